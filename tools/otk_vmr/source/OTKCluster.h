// What the database says about one element of a view: name, type, category
// and glyph colour.
#pragma once

#include "kw/kwsetting.h"
#include "kw/kwtext.h"
#include "otkdb.h"

// layElementCategory values.
constexpr int kLayInvalid = 0;
constexpr int kLayNode = 1;
constexpr int kLayEdge = 2;

// otkElementCategory values.
constexpr int kOtkInvalid = 0;
constexpr int kOtkComponent = 1;
constexpr int kOtkStripChart = 2;
constexpr int kOtkView = 3;
constexpr int kOtkConnection = 4;
constexpr int kOtkBus = 5;
constexpr int kOtkIndicator = 6;

class OTKCluster : public KWObject {
 public:
  OTKCluster() = default;
  OTKCluster(const OTKCluster &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKCluster &operator=(const OTKCluster &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKCluster &other);

  // Reads the element into buf and classifies it by its type; 0, or 2.
  int initCluster(const char *name, otkdb_buffer buf);

  KW_SETTING(int, layElementCategory, kLayInvalid)
  KW_SETTING(int, otkElementCategory, kOtkInvalid)
  KW_SETTING(int, glyphR, 0)
  KW_SETTING(int, glyphG, 0)
  KW_SETTING(int, glyphB, 0)
 public:
  KWText *pElementName() { return &elementName_; }
  KWText *pElementTypeName() { return &elementTypeName_; }
  const KWText *pElementName() const { return &elementName_; }
  const KWText *pElementTypeName() const { return &elementTypeName_; }

 private:
  KWText elementName_;
  KWText elementTypeName_;
};

OTKCluster *OTKClusterCastDown(KWObject *object);
