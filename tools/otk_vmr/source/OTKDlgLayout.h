// Stand-in for the Layout dialog until its branch is merged: only what the pop-ups reach.
#pragma once
#include "OTKDigraph.h"
#include "OTKDlgCluster.h"
#include "OTKDlgMask.h"
class otkdlglayout_popup1_objects;
class OTKDlgLayout : public KWObject {
 public:
  OTKDlgLayout() : cluster_(new OTKDlgCluster), mask_(new OTKDlgMask) {}
  ~OTKDlgLayout() override { delete cluster_; delete graph_; delete mask_; }
  OTKDigraph *pOTKDigraph() const { return graph_; }
  void pOTKDigraph(OTKDigraph *g) { graph_ = g; }
  OTKDlgCluster *pOTKDlgCluster() const { return cluster_; }
  OTKDlgMask *pOTKDlgMask() const { return mask_; }
 private:
  OTKDlgCluster *cluster_;
  OTKDlgMask *mask_;
  OTKDigraph *graph_ = nullptr;
};
inline OTKDlgLayout *pOTKDlgLayoutGlobal = nullptr;
