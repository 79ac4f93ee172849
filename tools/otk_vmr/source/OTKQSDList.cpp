#include "OTKQSDList.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char *kNoAddress = "0.0.0.0";

const char *name_of(const OTKNode *node) {
  const OTKCluster *record = node ? node->pOTKCluster() : nullptr;
  return record ? record->pElementName()->pString() : "";
}

int group_of(const OTKNode *node) { return node ? node->pCNode()->groupID() : 0; }

// Entries are KWObject pointers to the nodes.
template <int (*Compare)(const OTKNode *, const OTKNode *)>
int compare_entries(const void *first, const void *second) {
  auto node = [](const void *entry) { return OTKNodeCastDown(*static_cast<KWObject *const *>(entry)); };
  return Compare(node(first), node(second));
}

}  // namespace

std::string shown_ip_address(const OTKNode *node) {
  if (!node) return "";
  const KWIPAddress *address = node->pCNode()->pIPAddress();
  if (!address->isValid()) return "";
  std::string text = address->ipAddressText();
  return text == kNoAddress ? "" : text;
}

int NameCompare(const OTKNode *first, const OTKNode *second) { return std::strcmp(name_of(first), name_of(second)); }

int GroupCompare(const OTKNode *first, const OTKNode *second) {
  int a = group_of(first), b = group_of(second);
  if (a != b) return a < b ? -1 : 1;
  return NameCompare(first, second);
}

int IPCompare(const OTKNode *first, const OTKNode *second) {
  std::string a = shown_ip_address(first), b = shown_ip_address(second);
  if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
  int order = std::strcmp(a.c_str(), b.c_str());
  return order != 0 ? order : NameCompare(first, second);
}

void OTKNameQSDList::vCopyConstructor(const KWObject *source) { KWQSDList::vCopyConstructor(source); }
void OTKGroupQSDList::vCopyConstructor(const KWObject *source) { KWQSDList::vCopyConstructor(source); }
void OTKIPQSDList::vCopyConstructor(const KWObject *source) { KWQSDList::vCopyConstructor(source); }

void OTKNameQSDList::vqsort(void *base, long count, unsigned size) {
  std::qsort(base, count, size, compare_entries<NameCompare>);
}

void OTKGroupQSDList::vqsort(void *base, long count, unsigned size) {
  std::qsort(base, count, size, compare_entries<GroupCompare>);
}

void OTKIPQSDList::vqsort(void *base, long count, unsigned size) {
  std::qsort(base, count, size, compare_entries<IPCompare>);
}

OTKNameQSDList *OTKNameQSDListCastDown(KWObject *object) { return dynamic_cast<OTKNameQSDList *>(object); }
OTKGroupQSDList *OTKGroupQSDListCastDown(KWObject *object) { return dynamic_cast<OTKGroupQSDList *>(object); }
OTKIPQSDList *OTKIPQSDListCastDown(KWObject *object) { return dynamic_cast<OTKIPQSDList *>(object); }
