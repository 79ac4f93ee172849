// The sortable lists of the grouping dialog: each orders a list of view
// graph nodes by one column of the dialog's rows, ties broken by name.
#pragma once

#include "OTKNode.h"
#include "kw/kwqsdlist.h"

// Comparisons of two nodes, below 0 when first sorts before second.
// A missing name equals an empty one and sorts before any other.
int NameCompare(const OTKNode *first, const OTKNode *second);
// Lower circular-layout group numbers first; equal groups by name.
int GroupCompare(const OTKNode *first, const OTKNode *second);
// Nodes with an address (not "0.0.0.0") first, addresses compared as texts;
// equal addresses, or none on both sides, by name.
int IPCompare(const OTKNode *first, const OTKNode *second);

class OTKNameQSDList : public KWQSDList {
 public:
  OTKNameQSDList() = default;
  KW_OBJECT_COPIES(OTKNameQSDList, KWQSDList)
  ~OTKNameQSDList() override = default;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKNameQSDList &) {}
  void vqsort(void *base, long count, unsigned size) override;
};

class OTKGroupQSDList : public KWQSDList {
 public:
  OTKGroupQSDList() = default;
  KW_OBJECT_COPIES(OTKGroupQSDList, KWQSDList)
  ~OTKGroupQSDList() override = default;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKGroupQSDList &) {}
  void vqsort(void *base, long count, unsigned size) override;
};

class OTKIPQSDList : public KWQSDList {
 public:
  OTKIPQSDList() = default;
  KW_OBJECT_COPIES(OTKIPQSDList, KWQSDList)
  ~OTKIPQSDList() override = default;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKIPQSDList &) {}
  void vqsort(void *base, long count, unsigned size) override;
};

OTKNameQSDList *OTKNameQSDListCastDown(KWObject *object);
OTKGroupQSDList *OTKGroupQSDListCastDown(KWObject *object);
OTKIPQSDList *OTKIPQSDListCastDown(KWObject *object);

// The address text a row shows and the IP sort compares: "" when the node has
// none or only "0.0.0.0".
std::string shown_ip_address(const OTKNode *node);
