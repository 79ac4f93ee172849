// A graph edge; one made from a link element owns the link's record.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "OTKCluster.h"
#include "kw/kwsetting.h"
#include "kw/kwedge.h"
#include "kw/kwtransform.h"

class OTKDigraph;

class OTKEdge : public KWEdge {
 public:
  explicit OTKEdge(KWDigraph *graph = nullptr) : KWEdge(graph) {}
  OTKEdge(const OTKEdge &other) : KWEdge(other) { memberwiseConstructorShared(other); }
  OTKEdge &operator=(const OTKEdge &other) {
    if (this != &other) {
      KWEdge::operator=(other);
      memberwiseConstructorShared(other);
    }
    return *this;
  }
  ~OTKEdge() override = default;
  void vCopyConstructor(const KWObject *source) override;
  // The copy gets its own copy of the record; both name the same colour cell.
  void memberwiseConstructorShared(const OTKEdge &other);

  // 0 drawn, 1 an end node is not positioned. displayClass 2: monochrome.
  virtual int draw(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC gc);

  OTKCluster *pOTKCluster() const { return record_.get(); }
  // Takes the record over.
  void pOTKCluster(OTKCluster *record) { record_.reset(record); }
  OTKDigraph *pOTKDigraph() const { return pOTKDigraph_; }
  void pOTKDigraph(OTKDigraph *graph) { pOTKDigraph_ = graph; }
  KW_SETTING(unsigned long, pixel, 0)

 private:
  std::unique_ptr<OTKCluster> record_;
  OTKDigraph *pOTKDigraph_ = nullptr;
};

OTKEdge *OTKEdgeCastDown(KWObject *object);
