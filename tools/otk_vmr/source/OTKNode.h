// One element of a console view as a node of the view graph: its console
// position, its size, its name label, its layout group and IP address.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "OTKCluster.h"
#include "database_write.h"
#include "kw/kwnode.h"
#include "kw/kwtransform.h"

class OTKDigraph;
class OTKMain;

// The console's drawing range: a position beyond it is not positioned.
constexpr int kConsoleMaxCoordinate = 10000;
// Icon size when no icon file gives one; a node's size when none can be had.
constexpr int kDefaultIconSide = 32;
constexpr int kUnsizedNodeSide = 64;
constexpr int kIndicatorWidth = 128;
constexpr int kIndicatorHeight = 2;
constexpr int kStripChartWidth = 128;
constexpr int kStripChartHeight = 64;
// A bus with no usable second end runs this far to the right.
constexpr int kDefaultBusLength = 32;
constexpr int kMinBusExtent = 2;
constexpr int kBusLabelAnchorSide = 40;
// A group text longer than this is cut before the trailer is appended.
constexpr std::size_t kGroupTextKept = 72;
// Below the anchor: the only label placement.
constexpr int kLabelBelow = 0;

class OTKNode : public KWNode {
 public:
  explicit OTKNode(KWDigraph *graph = nullptr);
  OTKNode(const OTKNode &other) : KWNode(other) { memberwiseConstructorShared(other); }
  OTKNode &operator=(const OTKNode &other) {
    if (this != &other) {
      KWNode::operator=(other);
      memberwiseConstructorShared(other);
    }
    return *this;
  }
  ~OTKNode() override = default;
  void vCopyConstructor(const KWObject *source) override;
  // The copy gets its own copy of the record; both name the same colour cell.
  void memberwiseConstructorShared(const OTKNode &other);

  virtual int initGroupId(otkdb_buffer buf);
  virtual int initIPAddress(otkdb_buffer buf);

  // Takes record over.
  int initOTKNode(OTKMain *main, OTKDigraph *graph, OTKCluster *record, otkdb_buffer buf);
  int initOTKRectangularNode(OTKMain *main, otkdb_buffer buf);
  int initOTKBusNode(OTKMain *main, otkdb_buffer buf);
  static int stripGroupId(std::string &text);
  int writeOTKGroupID(OTKMain *main, otkdb_buffer buf);

  int getOTKRectangularSize(otkdb_buffer buf, int *w, int *h);
  int getOTKIconSize(int *w, int *h);
  int getOTKStripChartSize(otkdb_buffer buf, int *w, int *h);
  int getOTKIndicatorSize(otkdb_buffer buf, int *w, int *h);
  int getOTKBusSize(int *w, int *h);
  int setLayCoordsFromOTKRectangular(otkdb_buffer buf);
  int setLayCoordsFromOTKBus();
  short setOTKCoordsFromLay(const KWRect *frame);
  short setOTKRectangularCoordsFromLay(const KWRect *frame);
  short setOTKBusCoordsFromLay(const KWRect *frame);
  int whereisBusLabel(int *where, KWRect *anchor);
  int initOTKDisplayLabel(OTKMain *main, const KWRect *anchor, KWRect *label, int where);
  int isPositioned() const;
  ElementWrite writeDBNode();
  ElementWrite writeDBRectangularNode();
  ElementWrite writeDBBusNode();
  // Stores the node's group number in its element's group field only.
  ElementWrite writeDBGroupId(OTKMain *main);

  // 0 drawn, 1 not positioned, 4 no record. displayClass 2: monochrome.
  int draw(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC outlineGC,
           GC fillGC);
  int drawOTKBus(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC outlineGC);
  int drawOTKRectangular(KWTransform *transform, Display *display, unsigned long drawable, int displayClass,
                         GC outlineGC, GC fillGC);

  OTKCluster *pOTKCluster() const { return record_.get(); }
  // Takes the record over.
  void pOTKCluster(OTKCluster *record) { record_.reset(record); }
  OTKDigraph *pOTKDigraph() const { return pOTKDigraph_; }
  void pOTKDigraph(OTKDigraph *graph) { pOTKDigraph_ = graph; }
  KWRect *pOTKDisplayLabelRect() { return &labelRect_; }
  KWText *pElementTypeIconFile() { return &iconFile_; }
  bool isBus() const { return record_ && record_->otkElementCategory() == kOtkBus; }

  KW_SETTING(int, xOTK, 0)
  KW_SETTING(int, yOTK, 0)
  KW_SETTING(int, zOTK, 0)
  KW_SETTING(int, x1OTK, 0)
  KW_SETTING(int, y1OTK, 0)
  KW_SETTING(int, xIconSize, 0)
  KW_SETTING(int, yIconSize, 0)
  KW_SETTING(int, groupIdValid, 0)
  KW_SETTING(unsigned long, pixel, 0)

 private:
  const char *currentViewName() const;
  OTKMain *main() const;
  // True when the element in buf stands where this node is, in the current view.
  bool storedAt(otkdb_buffer buf, int x1, int y1) const;
  // Reads the element afresh into buf for a write: Stored when it is there
  // and still in the current view.
  ElementWrite readForWrite(otkdb_buffer buf) const;
  // Reads the element afresh and stores its position (and group) in the current view.
  ElementWrite writePosition(int x1, int y1);

  std::unique_ptr<OTKCluster> record_;
  OTKDigraph *pOTKDigraph_ = nullptr;
  KWRect labelRect_;
  KWText iconFile_;
};

OTKNode *OTKNodeCastDown(KWObject *object);

// The group number a "_groupId_Layout" text carries in its trailer "--n--"; 0 without one.
int group_number_of(const std::string &text);
// The leading dotted-number run of an address text, "" when it has none.
std::string ip_address_run(const char *text);
