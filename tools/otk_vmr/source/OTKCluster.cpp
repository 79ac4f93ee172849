/*
 * Reads one element from the database and sorts it into a layout category and an element category
 * by the prefix of its type. initCluster fills the name, type, categories and colour in that
 * order, returning early on failure, so a failed call can leave some fields new and others old.
 */
#include "OTKCluster.h"

#include <cstdio>
#include <cstring>

#include "vmr_messages.h"
#include "vmr_results.h"

namespace {

// One row of the classification table: a type that begins with prefix gets both codes.
struct Category {
  const char *prefix;
  int otk;
  int lay;
};

// Tested in this order: the first prefix that matches wins.
constexpr Category kCategories[] = {
    {"component.", kOtkComponent, kLayNode}, {"view._graph", kOtkStripChart, kLayNode},
    {"view._indicator", kOtkIndicator, kLayNode}, {"view.", kOtkView, kLayNode},
    {"bus.", kOtkBus, kLayNode}, {"connection.", kOtkConnection, kLayEdge},
};

}  // namespace

void OTKCluster::vCopyConstructor(const KWObject *source) {
  // A source of another type, or null, leaves this object unchanged.
  if (const auto *record = dynamic_cast<const OTKCluster *>(source)) memberwiseConstructorShared(*record);
}

void OTKCluster::memberwiseConstructorShared(const OTKCluster &other) {
  layElementCategory_ = other.layElementCategory_;
  otkElementCategory_ = other.otkElementCategory_;
  elementName_ = other.elementName_;
  elementTypeName_ = other.elementTypeName_;
  glyphR_ = other.glyphR_;
  glyphG_ = other.glyphG_;
  glyphB_ = other.glyphB_;
}

int OTKCluster::initCluster(const char *name, otkdb_buffer buf) {
  if (!otkdb_read(name, buf)) {
    std::fprintf(stderr, vmr_message(kMsgReadFailed), otk_error);
    return kVmrFailed;
  }
  elementName_.pString(name);
  const char *type = otkdb_get_element_type(buf);
  if (!type) return kVmrFailed;
  elementTypeName_.pString(type);
  // Reset first, so that an object used again does not keep the category of its previous element
  // when no prefix matches.
  layElementCategory_ = kLayInvalid;
  otkElementCategory_ = kOtkInvalid;
  for (const Category &category : kCategories) {
    // For example, "view._graph.cpu" stops at the "view._graph" row as a strip chart; were "view."
    // tested earlier, it would be classed as a plain view.
    if (std::strncmp(type, category.prefix, std::strlen(category.prefix)) != 0) continue;
    layElementCategory_ = category.lay;
    otkElementCategory_ = category.otk;
    break;
  }
  if (layElementCategory_ == kLayInvalid) {
    std::fputs(vmr_message(kMsgInvalidCategory), stderr);
    return kVmrFailed;
  }
  int red = 0, green = 0, blue = 0;
  // A missing colour is no failure: the glyph becomes black, and components already written by the
  // failed call are discarded.
  if (!otkdb_get_color(buf, &red, &green, &blue)) red = green = blue = 0;
  glyphR_ = red;
  glyphG_ = green;
  glyphB_ = blue;
  return kVmrOk;
}

OTKCluster *OTKClusterCastDown(KWObject *object) { return dynamic_cast<OTKCluster *>(object); }
