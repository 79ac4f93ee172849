// The graph of one console view: read from the management database, laid
// out by the layout library, written back, drawn into the overview.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "OTKConsole.h"
#include "OTKEdge.h"
#include "OTKNode.h"
#include "OTKTailor.h"
#include "kw/kwsetting.h"
#include "kw/kwdigraph.h"

class OTKMain;

// Dialog types: which settings file a graph reads.
constexpr int kDialogNone = 0;
constexpr int kDialogLayout = 1;
constexpr int kDialogOverview = 2;
constexpr int kDialogPrint = 3;

// How readDB reads: without the lock, under it, or in one read transaction.
constexpr short kReadUnlocked = 0;
constexpr short kReadLocked = 1;
constexpr short kReadInOneGo = 2;

// execLayout modes.
constexpr short kLayoutCurrentView = 0;
constexpr short kLayoutAllViews = 1;
constexpr short kLayoutNamedView = 2;

// Buses laid out as rectangles of this size.
constexpr int kBusRectWidth = 48;
constexpr int kBusRectHeight = 40;
constexpr const char *kHomeView = "Home";

class OTKDigraph : public KWDigraph {
 public:
  OTKDigraph();
  explicit OTKDigraph(int style);
  OTKDigraph(const OTKDigraph &) = delete;
  OTKDigraph &operator=(const OTKDigraph &other) {
    if (this != &other) {
      KWDigraph::operator=(other);
      memberwiseConstructorShared(other);
    }
    return *this;
  }
  ~OTKDigraph() override;
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKDigraph &other);

  void emptyTopology() override;
  KWEdge *newEdge() override;
  KWNode *newNode() override;
  int writeModelFile(const char *path) override;
  int writePostScriptFile(const char *path) override;
  KWDigraph *newDigraph() override;
  KWPSControl *newPSControl() override;
  KWMasterModelFile *newMasterModelFile() override;
  virtual int updateBoundsFromOTKLabels();

  // Reading and writing the view.
  int readDB(short locked);
  int readDBNodes();
  int readDBEdges();
  int writeDB();
  // Counts each node's write into batch.
  int writeDBNodes(DatabaseWrite &batch);

  // Incremental changes.
  int addElement(OTKCluster *record, otkdb_buffer buf);
  int refreshElement(OTKCluster *record, otkdb_buffer buf);
  int addEdgesFromOTKLinks(const char *name);
  OTKEdge *addEdgeFromCluster(OTKCluster *record, otkdb_buffer buf);
  int addEdgesFromNodeDBBuffer(const char *name, otkdb_buffer buf);
  OTKEdge *addEdgeFromNames(const char *name1, const char *name2);
  OTKNode *locateNodeFromOTKName(const char *name) const;
  OTKEdge *locateEdgeFromOTKName(const char *name) const;
  int deleteNodeFromOTKName(const char *name);
  int deleteEdgeFromOTKName(const char *name);
  // True when the element read into buf is in the view shown.
  bool inCurrentView(otkdb_buffer buf) const;
  // What the graph knows of which elements of the view name which: told of
  // each element read for a change (in the view or not) and of each one
  // deleted, a new node finds its links without reading the whole view.
  // A change passed over unread makes the next new node read the view.
  void followElement(const char *name, otkdb_buffer buf, bool in_view);
  void forgetElement(const char *name);
  void loseTrackOfNaming() { namingStale_ = true; }

  // Geometry and drawing.
  short setOTKCoordsFromLay();
  short setOTKLabelRectFromOTKNodes();
  int updateBoundsFromOTKConsole(OTKConsole *console);
  int queryVisibleNodes(short *positioned, short *unpositioned) const;
  short draw(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC lineGC, GC busGC,
             GC fillGC, short *drawn, short *hidden);
  void displayStatus(const char *text);

  // Lists.
  static KWText *searchDListForText(KWDList *list, const char *text);
  static void deleteDList(KWDList *list);

  // The layout run.
  int init(int style);
  int setLayTailorFromFile(OTKMain *main);
  int setLayTailorFromArgs(int argc, char **argv);
  int processLayArg(const char *option);
  int processLayPostScriptArg(const char *option);
  int execLayout(short mode, const char *view, OTKDigraph **undo);
  // The views the last execLayout could not lay out or write back, in the order met.
  const std::vector<std::string> &failedViews() const { return failedViews_; }
  int layoutToDeviceSize(int width, int height);
  int shrinkBusesToPoints();
  int shrinkBusesToRects();
  int makeBusesHorizontal();
  int flipBusesOrientation();
  int setBusesStretchy();
  int setBusesInvertible();
  int setLayCoordsFromOTKBus();
  int drawSetup();
  int changeBusConnectPads();
  int moveBusConnect(OTKEdge *edge, OTKNode *bus, short end);

  OTKMain *pOTKMain() const { return pOTKMain_; }
  void pOTKMain(OTKMain *main) { pOTKMain_ = main; }
  OTKTailor *pOTKTailor() { return &tailor_; }
  KW_SETTING(unsigned long, progressWindow, 0)
  KW_SETTING(int, dlgObjectType, kDialogNone)

 private:
  const char *currentViewName() const;
  OTKConsole *console() const;
  OTKNode *node(std::size_t index) const { return static_cast<OTKNode *>(nodeAt(index)); }
  OTKEdge *edge(std::size_t index) const { return static_cast<OTKEdge *>(edgeAt(index)); }
  // Applies resize to every bus node.
  template <typename Change>
  void forEachBus(Change change);
  // Reads and classifies every element of the current view into a record and
  // hands it to body until a result is not 0; no_record when a record cannot be made.
  template <typename Body>
  int forEachElementOfView(int no_record, Body body);
  int layoutOneView(short mode, OTKDigraph **undo, int &largest_write);
  void queueNamesOfView(KWDList &waiting, KWDList &done);
  int writeModelDump();
  // The name indexes made again from the graph when a change they do not
  // follow (a read, a copy) has left them stale.
  void indexElements() const;
  void indexNode(OTKNode *node);
  void indexEdge(OTKEdge *edge);
  // Takes the node and the edges that end at it out of the indexes.
  void forgetNode(OTKNode *node);
  void forgetEdge(OTKEdge *edge);
  // Joins the new node of the name to the element read into buf where the
  // element names it: a link's end or a node's connection.
  void addEdgesNaming(const char *name, std::unique_ptr<OTKCluster> &record, const char *element, otkdb_buffer buf);
  int addEdgesFromNamingElements(const char *name);
  int addEdgesFromWholeView(const char *name);
  void noteNaming(const char *element, otkdb_buffer buf);
  // Takes the element from those naming the name.
  void dropNaming(const std::string &named, const char *element);
  void forgetNaming();

  OTKMain *pOTKMain_ = nullptr;
  OTKTailor tailor_;
  std::vector<std::string> failedViews_;
  // What the read of the view found about edges, in the order of its elements:
  // a link (with its record) or a node's connections.
  struct PendingEdges {
    std::unique_ptr<OTKCluster> link;
    std::string from;
    std::vector<std::string> to;
  };
  std::vector<PendingEdges> pendingEdges_;
  // The nodes and edges that carry an element, by its name: events look
  // elements up one at a time in views of thousands.
  mutable std::unordered_map<std::string, OTKNode *> nodeIndex_;
  mutable std::unordered_map<std::string, OTKEdge *> edgeIndex_;
  mutable bool indexStale_ = true;
  // The names each element of the view names, and the elements naming each
  // name in the order they were first read (the view's order).
  std::unordered_map<std::string, std::vector<std::string>> namesOf_;
  std::unordered_map<std::string, std::vector<std::string>> namedBy_;
  bool namingStale_ = true;
};

OTKDigraph *OTKDigraphCastDown(KWObject *object);
