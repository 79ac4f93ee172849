#include "OTKDigraph.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "OTKMain.h"
#include "OTKModelFile.h"
#include "OTKPSControl.h"
#include "database_write.h"
#include "otkdb_errors.h"
#include "trellik/frame.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_results.h"

namespace {

constexpr mode_t kModelFileDirMode = 0755;

const char *text_property(otkdb_buffer buf, const char *name) {
  return otkdb_get_property(buf, name, nullptr).value.text;
}

// Frees an enumeration handle however a pass ends.
struct EnumerationCloser {
  void operator()(void *handle) const { otkdb_free_enumeration_handle(handle); }
};
using Enumeration = std::unique_ptr<void, EnumerationCloser>;

struct ListCloser {
  void operator()(char **list) const { otkdb_free_list(list); }
};
using NameList = std::unique_ptr<char *, ListCloser>;

}  // namespace

OTKDigraph::OTKDigraph() : KWDigraph(nullptr) {}

OTKDigraph::OTKDigraph(int style) : KWDigraph(nullptr) { init(style); }

// The library's destructor discards the nodes and edges, which destroys their records.
OTKDigraph::~OTKDigraph() = default;

void OTKDigraph::vCopyConstructor(const KWObject *source) {
  const auto *graph = dynamic_cast<const OTKDigraph *>(source);
  if (!graph) return;
  KWDigraph::vCopyConstructor(source);
  memberwiseConstructorShared(*graph);
}

void OTKDigraph::memberwiseConstructorShared(const OTKDigraph &other) {
  indexStale_ = true;
  namingStale_ = true;
  pOTKMain_ = other.pOTKMain_;
  tailor_ = other.tailor_;
  progressWindow_ = other.progressWindow_;
  dlgObjectType_ = other.dlgObjectType_;
}

void OTKDigraph::emptyTopology() {
  KWDigraph::emptyTopology();
  nodeIndex_.clear();
  edgeIndex_.clear();
  indexStale_ = false;
  namingStale_ = true;
}

// These factory overrides give the library the derived types. The static casts in node(), edge(),
// addNode() and addEdge() callers rely on them, so a plain KWNode or KWEdge must not be made here.
// A failed allocation gives null.
KWEdge *OTKDigraph::newEdge() { return new (std::nothrow) OTKEdge(this); }

KWNode *OTKDigraph::newNode() { return new (std::nothrow) OTKNode(this); }

KWDigraph *OTKDigraph::newDigraph() { return new (std::nothrow) OTKDigraph; }

KWPSControl *OTKDigraph::newPSControl() { return new (std::nothrow) OTKPSControl; }

KWMasterModelFile *OTKDigraph::newMasterModelFile() { return new (std::nothrow) OTKModelFile(this); }

int OTKDigraph::writeModelFile(const char *path) {
  // The result is not looked at, as the directory usually exists already; if it can't be made, the
  // write below decides the outcome. mkdir makes the last path component only.
  if (pOTKMain_) mkdir(pOTKMain_->pModelFileDir()->pString(), kModelFileDirMode);
  return KWDigraph::writeModelFile(path);
}

int OTKDigraph::writePostScriptFile(const char *path) {
  if (!path) return kVmrBadArgument;
  int result = KWDigraph::writePostScriptFile(path);
  if (result != kVmrOk) std::fprintf(stderr, vmr_message(kMsgPrintToFileFailed), path);
  return result;
}

OTKConsole *OTKDigraph::console() const { return pOTKMain_ ? pOTKMain_->pOTKConsole() : nullptr; }

// Without a main object or console this gives an empty name rather than null, so callers can
// dereference it.
const char *OTKDigraph::currentViewName() const {
  OTKConsole *known = console();
  return known ? known->pCurrentOTKViewName()->pString() : "";
}

template <typename Body>
int OTKDigraph::forEachElementOfView(int no_record, Body body) {
  Enumeration handle(otkdb_enumerate_elements(currentViewName(), 0));
  if (!handle && otk_error == OTKDB_ERR_STORAGE) {
    std::fprintf(stderr, vmr_message(kMsgReadFailed), otk_error);
    return kVmrFailed;
  }
  if (!handle) return kVmrNothingDone;
  otkdb_buffer buf;
  int result = kVmrOk;
  const char *name = nullptr;
  while (result == kVmrOk && (name = otkdb_get_next_element(handle.get()))) {
    std::unique_ptr<OTKCluster> record(new (std::nothrow) OTKCluster);
    if (!record) return no_record;
    result = record->initCluster(name, buf);
    if (result == kVmrOk) result = body(record, name, buf);
  }
  return result;
}

int OTKDigraph::readDB(short locked) {
  if (locked == kReadLocked && !lock_database(progressWindow())) return kVmrFailed;
  // Each read outside a transaction is a transaction of its own, which costs
  // far more than the read itself: one read transaction for the whole view,
  // which a writer in another process neither waits for nor is refused by.
  bool reading = locked == kReadInOneGo && otkdb_begin_read();
  int result = readDBNodes();
  if (result == kVmrOk) result = readDBEdges();
  pendingEdges_.clear();
  if (reading) otkdb_end_read();
  if (locked == kReadLocked) otkdb_unlock();
  return result;
}

// The one walk over the view: nodes are made at once, and what each element
// says about edges is kept until every node is there to be joined.
int OTKDigraph::readDBNodes() {
  indexStale_ = true;
  pendingEdges_.clear();
  forgetNaming();
  int result = forEachElementOfView(kVmrNoResource, [this](std::unique_ptr<OTKCluster> &record, const char *name,
                                                           otkdb_buffer buf) {
    noteNaming(name, buf);
    if (record->layElementCategory() == kLayEdge) {
      const char *one = text_property(buf, "Object1");
      const char *two = text_property(buf, "Object2");
      pendingEdges_.push_back({std::move(record), one ? one : "", {two ? two : ""}});
      return kVmrOk;
    }
    if (record->layElementCategory() != kLayNode) return kVmrOk;
    auto *added = static_cast<OTKNode *>(addNode());
    if (!added) {
      std::fputs(vmr_message(kMsgNoNodeAdded), stderr);
      return kVmrBadArgument;
    }
    PendingEdges connections{nullptr, name, {}};
    NameList list(otkdb_enumerate_connections(buf));
    for (char **p = list.get(); p && *p; ++p) connections.to.emplace_back(*p);
    if (!connections.to.empty()) pendingEdges_.push_back(std::move(connections));
    added->initOTKNode(pOTKMain_, this, record.release(), buf);
    return kVmrOk;
  });
  namingStale_ = result != kVmrOk;
  return result;
}

int OTKDigraph::readDBEdges() {
  for (PendingEdges &pending : pendingEdges_) {
    for (const std::string &to : pending.to) {
      OTKEdge *made = addEdgeFromNames(pending.from.c_str(), to.c_str());
      if (!made || !pending.link) continue;
      made->pOTKCluster(pending.link.release());
      indexEdge(made);
    }
  }
  pendingEdges_.clear();
  return kVmrOk;
}

int OTKDigraph::writeDB() {
  DatabaseWrite batch(progressWindow());
  if (!batch.locked()) return kVmrFailed;
  int result = writeDBNodes(batch);
  return batch.end() ? result : kVmrFailed;
}

// An element skipped is neither a failure nor out of the console's range:
// it is no longer in the view.
int OTKDigraph::writeDBNodes(DatabaseWrite &batch) {
  int result = kVmrOk;
  for (std::size_t i = 0; i < numberOfNodes(); ++i) {
    ElementWrite outcome = node(i)->writeDBNode();
    batch.count(outcome);
    int written = kVmrOk;
    if (outcome == ElementWrite::Refused) written = kVmrFailed;
    else if (outcome == ElementWrite::Stored && !node(i)->isPositioned()) written = kVmrNothingDone;
    if (written > result) result = written;
  }
  return result;
}

int OTKDigraph::addElement(OTKCluster *record, otkdb_buffer buf) {
  const char *name = record->pElementName()->pString();
  if (record->layElementCategory() == kLayNode) {
    auto *added = static_cast<OTKNode *>(addNode());
    if (!added) return kVmrNoResource;
    std::string kept = name;
    added->initOTKNode(pOTKMain_, this, record, buf);
    indexNode(added);
    addEdgesFromNodeDBBuffer(kept.c_str(), buf);
    return addEdgesFromOTKLinks(kept.c_str());
  }
  if (record->layElementCategory() == kLayEdge) return addEdgeFromCluster(record, buf) ? kVmrOk : kVmrNoResource;
  return kVmrOk;
}

int OTKDigraph::addEdgesFromOTKLinks(const char *name) {
  int result = namingStale_ ? addEdgesFromWholeView(name) : addEdgesFromNamingElements(name);
  if (result == kVmrNothingDone) {
    const char *view = currentViewName();
    std::fprintf(stderr, vmr_message(kMsgViewEmptyInLinks), *view ? view : "(NULL)");
  }
  return result;
}

void OTKDigraph::addEdgesNaming(const char *name, std::unique_ptr<OTKCluster> &record, const char *element,
                                otkdb_buffer buf) {
  if (record->layElementCategory() == kLayEdge) {
    const char *one = text_property(buf, "Object1");
    const char *two = text_property(buf, "Object2");
    if (one && two && (std::strcmp(one, name) == 0 || std::strcmp(two, name) == 0) &&
        addEdgeFromCluster(record.get(), buf))
      record.release();
  } else if (record->layElementCategory() == kLayNode) {
    NameList list(otkdb_enumerate_connections(buf));
    for (char **p = list.get(); p && *p; ++p)
      if (std::strcmp(*p, name) == 0) addEdgeFromNames(element, name);
  }
}

// Learns again who names whom on the way.
int OTKDigraph::addEdgesFromWholeView(const char *name) {
  forgetNaming();
  int result = forEachElementOfView(kVmrNoResource, [this, name](std::unique_ptr<OTKCluster> &record,
                                                                 const char *element, otkdb_buffer buf) {
    noteNaming(element, buf);
    addEdgesNaming(name, record, element, buf);
    return kVmrOk;
  });
  namingStale_ = result != kVmrOk;
  return result;
}

// Each element is read as it is now: one that has left the view or is gone
// since it was noted is passed over, as the view's walk would not meet it.
int OTKDigraph::addEdgesFromNamingElements(const char *name) {
  auto naming = namedBy_.find(name);
  if (naming == namedBy_.end()) return kVmrOk;
  const std::vector<std::string> elements = naming->second;
  int result = kVmrOk;
  otkdb_buffer buf;
  for (const std::string &element : elements) {
    std::unique_ptr<OTKCluster> record(new (std::nothrow) OTKCluster);
    if (!record) return kVmrNoResource;
    if (record->initCluster(element.c_str(), buf) != kVmrOk) {
      if (otk_error != OTKDB_ERR_NOT_FOUND) result = kVmrFailed;
      continue;
    }
    if (inCurrentView(buf)) addEdgesNaming(name, record, element.c_str(), buf);
  }
  return result;
}

bool OTKDigraph::inCurrentView(otkdb_buffer buf) const {
  NameList views(otkdb_enumerate_views(buf));
  const char *current = currentViewName();
  for (char **each = views.get(); each && *each; ++each)
    if (std::strcmp(*each, current) == 0) return true;
  return false;
}

void OTKDigraph::followElement(const char *name, otkdb_buffer buf, bool in_view) {
  if (in_view) noteNaming(name, buf);
  else forgetElement(name);
}

// A name the element still names keeps the element's place among those naming it.
void OTKDigraph::noteNaming(const char *element, otkdb_buffer buf) {
  std::vector<std::string> names;
  NameList list(otkdb_enumerate_connections(buf));
  for (char **p = list.get(); p && *p; ++p) names.emplace_back(*p);
  for (const char *end : {"Object1", "Object2"})
    if (const char *named = text_property(buf, end)) names.emplace_back(named);
  std::vector<std::string> &before = namesOf_[element];
  for (const std::string &old : before)
    if (std::find(names.begin(), names.end(), old) == names.end()) dropNaming(old, element);
  for (const std::string &named : names) {
    std::vector<std::string> &naming = namedBy_[named];
    if (std::find(naming.begin(), naming.end(), element) == naming.end()) naming.emplace_back(element);
  }
  before = std::move(names);
}

void OTKDigraph::forgetElement(const char *name) {
  auto known = namesOf_.find(name);
  if (known == namesOf_.end()) return;
  for (const std::string &named : known->second) dropNaming(named, name);
  namesOf_.erase(known);
}

void OTKDigraph::dropNaming(const std::string &named, const char *element) {
  auto naming = namedBy_.find(named);
  if (naming == namedBy_.end()) return;
  std::vector<std::string> &elements = naming->second;
  elements.erase(std::remove(elements.begin(), elements.end(), element), elements.end());
  if (elements.empty()) namedBy_.erase(naming);
}

void OTKDigraph::forgetNaming() {
  namesOf_.clear();
  namedBy_.clear();
}

// An edge is replaced: the old one is discarded and a new one made from the buffer, and
// kVmrNothingDone then says that there was no old one. A node is updated in place, so its entering
// edges and the edges that have records of their own survive.
int OTKDigraph::refreshElement(OTKCluster *record, otkdb_buffer buf) {
  std::string name = record->pElementName()->pString();
  if (record->layElementCategory() == kLayEdge) {
    int deleted = deleteEdgeFromOTKName(name.c_str());
    if (!addEdgeFromCluster(record, buf)) return kVmrFailed;
    return deleted;
  }
  if (record->layElementCategory() != kLayNode) return kVmrOk;
  OTKNode *found = locateNodeFromOTKName(name.c_str());
  if (!found) return kVmrNothingDone;
  // Edges without a record came from connection lists and are rebuilt below; keeping them would
  // double them. They are gathered first because discarding an edge changes the list being walked.
  std::vector<KWEdge *> own_connections;
  for (KWObject *object : *found->pLeavingEdgeDList()) {
    auto *leaving = static_cast<OTKEdge *>(object);
    if (!leaving->pOTKCluster()) own_connections.push_back(leaving);
  }
  for (KWEdge *leaving : own_connections) discardEdge(leaving);
  found->initOTKNode(pOTKMain_, this, record, buf);
  addEdgesFromNodeDBBuffer(name.c_str(), buf);
  return kVmrOk;
}

OTKEdge *OTKDigraph::addEdgeFromCluster(OTKCluster *record, otkdb_buffer buf) {
  if (!record) return nullptr;
  OTKEdge *made = addEdgeFromNames(text_property(buf, "Object1"), text_property(buf, "Object2"));
  if (made) {
    made->pOTKCluster(record);
    indexEdge(made);
  }
  return made;
}

int OTKDigraph::addEdgesFromNodeDBBuffer(const char *name, otkdb_buffer buf) {
  NameList list(otkdb_enumerate_connections(buf));
  for (char **p = list.get(); p && *p; ++p) addEdgeFromNames(name, *p);
  return kVmrOk;
}

// Missing or empty names, and names with no node in this graph, give null. Callers depend on this
// to skip connections that lead out of the view.
OTKEdge *OTKDigraph::addEdgeFromNames(const char *name1, const char *name2) {
  if (!name1 || !*name1 || !name2 || !*name2) return nullptr;
  OTKNode *first = locateNodeFromOTKName(name1);
  OTKNode *second = locateNodeFromOTKName(name2);
  if (!first || !second) return nullptr;
  return static_cast<OTKEdge *>(addEdge(first, second));
}

// The first node or edge of a name is the one found, as a search of the lists would.
void OTKDigraph::indexElements() const {
  if (!indexStale_) return;
  nodeIndex_.clear();
  edgeIndex_.clear();
  for (std::size_t i = 0; i < numberOfNodes(); ++i)
    if (OTKCluster *record = node(i)->pOTKCluster()) nodeIndex_.emplace(record->pElementName()->pString(), node(i));
  for (std::size_t i = 0; i < numberOfEdges(); ++i)
    if (OTKCluster *record = edge(i)->pOTKCluster()) edgeIndex_.emplace(record->pElementName()->pString(), edge(i));
  indexStale_ = false;
}

void OTKDigraph::indexNode(OTKNode *added) {
  if (!indexStale_ && added->pOTKCluster()) nodeIndex_.emplace(added->pOTKCluster()->pElementName()->pString(), added);
}

void OTKDigraph::indexEdge(OTKEdge *added) {
  if (!indexStale_ && added->pOTKCluster()) edgeIndex_.emplace(added->pOTKCluster()->pElementName()->pString(), added);
}

void OTKDigraph::forgetEdge(OTKEdge *gone) {
  if (!gone->pOTKCluster()) return;
  auto found = edgeIndex_.find(gone->pOTKCluster()->pElementName()->pString());
  if (found != edgeIndex_.end() && found->second == gone) edgeIndex_.erase(found);
}

void OTKDigraph::forgetNode(OTKNode *gone) {
  for (const KWDList *ends : {gone->pLeavingEdgeDList(), gone->pEnteringEdgeDList()})
    for (KWObject *object : *ends) forgetEdge(static_cast<OTKEdge *>(object));
  if (!gone->pOTKCluster()) return;
  auto found = nodeIndex_.find(gone->pOTKCluster()->pElementName()->pString());
  if (found != nodeIndex_.end() && found->second == gone) nodeIndex_.erase(found);
}

OTKNode *OTKDigraph::locateNodeFromOTKName(const char *name) const {
  if (!name) return nullptr;
  indexElements();
  auto found = nodeIndex_.find(name);
  return found == nodeIndex_.end() ? nullptr : found->second;
}

OTKEdge *OTKDigraph::locateEdgeFromOTKName(const char *name) const {
  if (!name) return nullptr;
  indexElements();
  auto found = edgeIndex_.find(name);
  return found == edgeIndex_.end() ? nullptr : found->second;
}

int OTKDigraph::deleteNodeFromOTKName(const char *name) {
  OTKNode *found = locateNodeFromOTKName(name);
  if (!found) return kVmrNothingDone;
  forgetNode(found);
  discardNode(found);
  return kVmrOk;
}

int OTKDigraph::deleteEdgeFromOTKName(const char *name) {
  OTKEdge *found = locateEdgeFromOTKName(name);
  if (!found) return kVmrNothingDone;
  forgetEdge(found);
  discardEdge(found);
  return kVmrOk;
}

// Two passes are needed. Labels are placed from the node positions of the first pass, and placing
// them resizes the frame rectangle that the positions are computed against, so the second pass
// repeats the conversion with the final frame.
short OTKDigraph::setOTKCoordsFromLay() {
  short result = kVmrOk;
  for (std::size_t i = 0; i < numberOfNodes(); ++i) result = node(i)->setOTKCoordsFromLay(pFrameBoundingRect());
  setOTKLabelRectFromOTKNodes();
  for (std::size_t i = 0; i < numberOfNodes(); ++i) result = node(i)->setOTKCoordsFromLay(pFrameBoundingRect());
  return result;
}

short OTKDigraph::setOTKLabelRectFromOTKNodes() {
  short result = kVmrOk;
  for (std::size_t i = 0; i < numberOfNodes(); ++i) {
    OTKNode *each = node(i);
    if (!each->isBus()) {
      // The anchor is a copy, so the label code can't change the node's own rectangle through the
      // pointer.
      KWRect anchor = *each->pRect();
      result = static_cast<short>(each->initOTKDisplayLabel(pOTKMain_, &anchor, each->pOTKDisplayLabelRect(), kLabelBelow));
      continue;
    }
    KWRect anchor;
    int where = kLabelBelow;
    each->whereisBusLabel(&where, &anchor);
    // The anchor of a bus label is shifted by the top left corner of the bounding rectangle, so
    // this has to run before updateBounds below recomputes that rectangle.
    anchor.x(anchor.x() + pBoundingRect()->left());
    anchor.y(anchor.y() + pBoundingRect()->top());
    result = static_cast<short>(each->initOTKDisplayLabel(pOTKMain_, &anchor, each->pOTKDisplayLabelRect(), where));
  }
  updateBounds(1);
  // Labels are added after updateBounds, which works out the rectangle afresh and would otherwise
  // drop them.
  updateBoundsFromOTKLabels();
  return result;
}

int OTKDigraph::updateBoundsFromOTKLabels() {
  for (std::size_t i = 0; i < numberOfNodes(); ++i) {
    OTKNode *each = node(i);
    const KWRect *label = each->pOTKDisplayLabelRect();
    // Labels of nodes without a position, and labels with no area, would stretch the bounds for
    // nothing visible.
    if (each->isPositioned() && label->width() > 0 && label->height() > 0) pBoundingRect()->updateBounds(*label);
  }
  resizeFrameBoundingRect();
  return kVmrOk;
}

// Sizes the bounds to the paint window of the first pane. The y axis points up, so bottom is top
// minus height. With left 30, top -10 and a paint window of 800 by 600, the result is left 0, top
// 0, right 800, bottom -600; a left of -20 would be kept and give right 780. Without a console,
// pane or paint window the bounds stay as they are.
int OTKDigraph::updateBoundsFromOTKConsole(OTKConsole *known) {
  if (!known) return kVmrOk;
  auto *pane = OTKConsoleViewCastDown(known->pOTKConsoleViewDList()->first());
  if (!pane || !pane->pOTKPaintWindow()) return kVmrOk;
  KWRect *bounds = pBoundingRect();
  if (bounds->left() > 0) bounds->left(0);
  if (bounds->top() < 0) bounds->top(0);
  bounds->right(bounds->left() + pane->pOTKPaintWindow()->width());
  bounds->bottom(bounds->top() - pane->pOTKPaintWindow()->height());
  return kVmrOk;
}

// Returns 1 as soon as one node lacks a position. Either counter may be null.
int OTKDigraph::queryVisibleNodes(short *positioned, short *unpositioned) const {
  short shown = 0, hidden = 0;
  for (std::size_t i = 0; i < numberOfNodes(); ++i) {
    if (node(i)->isPositioned()) ++shown;
    else ++hidden;
  }
  if (positioned) *positioned = shown;
  if (unpositioned) *unpositioned = hidden;
  return hidden > 0 ? 1 : 0;
}

short OTKDigraph::draw(KWTransform *transform, Display *display, unsigned long drawable, int displayClass, GC lineGC,
                       GC busGC, GC fillGC, short *drawn, short *hidden) {
  // Edges go first so that the nodes are painted over their ends.
  for (std::size_t i = 0; i < numberOfEdges(); ++i) edge(i)->draw(transform, display, drawable, displayClass, lineGC);
  short largest = 0, shown = 0, unshown = 0;
  for (std::size_t i = 0; i < numberOfNodes(); ++i) {
    OTKNode *each = node(i);
    int result = each->draw(transform, display, drawable, displayClass, each->isBus() ? busGC : lineGC, fillGC);
    // A node's draw result of 0 counts as drawn and 1 as hidden; larger values enter neither count
    // but show in the returned maximum.
    if (result == 0) ++shown;
    if (result == 1) ++unshown;
    if (result > largest) largest = static_cast<short>(result);
  }
  if (drawn) *drawn = shown;
  if (hidden) *hidden = unshown;
  return largest;
}

void OTKDigraph::displayStatus(const char *text) {
  if (!progressWindow()) return;
  reinterpret_cast<trellik::Frame *>(progressWindow())->set_left_footer(text);
  trellik::update_display();
}

KWText *OTKDigraph::searchDListForText(KWDList *list, const char *text) {
  for (KWObject *object : *list) {
    auto *entry = dynamic_cast<KWText *>(object);
    if (entry && entry->isEqual(text)) return entry;
  }
  return nullptr;
}

void OTKDigraph::deleteDList(KWDList *list) { list->deleteAllFromDList(); }

OTKDigraph *OTKDigraphCastDown(KWObject *object) { return dynamic_cast<OTKDigraph *>(object); }
