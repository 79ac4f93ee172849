/*
 * Gives node lists three sort orders: by element name, by group and by shown IP address. Each
 * order is a comparison of two nodes that compare_entries adapts to std::qsort, and the vqsort of
 * each list class picks one. Equal groups or addresses fall back to the name; entries with equal
 * names end in no fixed order, since std::qsort is not stable.
 */
#include "OTKQSDList.h"

#include <cstdlib>
#include <cstring>

namespace {

// A missing node or record gives "", which strcmp sorts before other names.
const char *name_of(const OTKNode *node) {
  const OTKCluster *record = node ? node->pOTKCluster() : nullptr;
  return record ? record->pElementName()->pString() : "";
}

int group_of(const OTKNode *node) { return node ? node->pCNode()->groupID() : 0; }

// Dotted text of a node's shown address into text (16 bytes), "" for none; no allocation per comparison.
void address_text(const OTKNode *node, char (&text)[16]) {
  text[0] = '\0';
  if (!node) return;
  const KWIPAddress *address = node->pCNode()->pIPAddress();
  if (!address->isValid() || address->pIPOctet()->value() == 0) return;
  char *out = text;
  for (int i = 0; i < 4; ++i) {
    unsigned octet = address->pIPOctet()->octetValue(i);
    if (i > 0) *out++ = '.';
    if (octet >= 100) *out++ = static_cast<char>('0' + octet / 100);
    if (octet >= 10) *out++ = static_cast<char>('0' + octet / 10 % 10);
    *out++ = static_cast<char>('0' + octet % 10);
  }
  *out = '\0';
}

// Entries are pointers to nodes of a view graph, which makes only OTKNodes.
template <int (*Compare)(const OTKNode *, const OTKNode *)>
int compare_entries(const void *first, const void *second) {
  // std::qsort passes the address of an array slot, so the entry is read through once to reach the
  // node pointer.
  auto node = [](const void *entry) { return static_cast<const OTKNode *>(*static_cast<KWObject *const *>(entry)); };
  return Compare(node(first), node(second));
}

}  // namespace

std::string shown_ip_address(const OTKNode *node) {
  char text[16];
  address_text(node, text);
  return text;
}

int NameCompare(const OTKNode *first, const OTKNode *second) { return std::strcmp(name_of(first), name_of(second)); }

int GroupCompare(const OTKNode *first, const OTKNode *second) {
  int a = group_of(first), b = group_of(second);
  // Comparing instead of subtracting avoids overflow when the group numbers lie far apart.
  if (a != b) return a < b ? -1 : 1;
  return NameCompare(first, second);
}

int IPCompare(const OTKNode *first, const OTKNode *second) {
  char a[16], b[16];
  address_text(first, a);
  address_text(second, b);
  if ((a[0] == '\0') != (b[0] == '\0')) return a[0] == '\0' ? 1 : -1;
  int order = std::strcmp(a, b);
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
