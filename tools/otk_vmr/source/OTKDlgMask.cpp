#include "OTKDlgMask.h"

#include <string>

#include "OTKDigraph.h"
#include "OTKDlgLayout.h"
#include "OTKMain.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

// A row: the network from column 0, the mask from column 18.
constexpr std::size_t kMaskColumn = 18;
constexpr int kOctets = 4;

std::string row_text(const KWIPAddress *entry) {
  std::string text(kListRowLength, ' ');
  std::string network = entry->ipAddressText();
  std::string mask = entry->subnetMaskText();
  text.replace(0, network.size(), network);
  text.replace(kMaskColumn, mask.size(), mask);
  // A replace that runs past the end lengthens the string, so the row is cut back to its fixed
  // length.
  text.resize(kListRowLength);
  return text;
}

void show_octets(const KWIPOctets *octets, trellik::NumericField *const (&fields)[kOctets]) {
  for (int i = 0; i < kOctets; ++i) fields[i]->set_number(octets->octetValue(i));
}

void set_editable(trellik::TextField *field, bool editable) {
  field->set_read_only(!editable);
  field->set_underline(editable);
}

}  // namespace

OTKDlgMask::~OTKDlgMask() {
  // A copied dialog shares the graph without owning it and must leave it to the original.
  if (ownsGraph_) delete pMaskOTKDigraph_;
}

void OTKDlgMask::vCopyConstructor(const KWObject *source) {
  // A source of another type, or null, leaves this object unchanged.
  if (const auto *mask = dynamic_cast<const OTKDlgMask *>(source)) memberwiseConstructorShared(*mask);
}

void OTKDlgMask::memberwiseConstructorShared(const OTKDlgMask &other) {
  pOTKDlgMaskTRKObjects_ = other.pOTKDlgMaskTRKObjects_;
  progressWindow_ = other.progressWindow_;
  pOTKDlgLayout_ = other.pOTKDlgLayout_;
  pMaskOTKDigraph_ = other.pMaskOTKDigraph_;
  main_ = other.main_;
  // Two owners would delete the same graph twice, so the copy only borrows it.
  ownsGraph_ = false;
}

trellik::ScrollList *OTKDlgMask::list() const {
  return pOTKDlgMaskTRKObjects_ ? pOTKDlgMaskTRKObjects_->layNetmaskMainList : nullptr;
}

// The cast is unchecked: it relies on loadListboxRow storing a KWIPAddress as the data of each
// row. The entry belongs to the graph, not to the list.
KWIPAddress *OTKDlgMask::entryOfRow(int row) const { return static_cast<KWIPAddress *>(row_data(list(), row)); }

OTKDigraph *OTKDlgMask::layoutGraph() const { return pOTKDlgLayout_ ? pOTKDlgLayout_->pOTKDigraph() : nullptr; }

trellik::Frame *OTKDlgMask::layoutFrame() const {
  return progressWindow_ ? dynamic_cast<trellik::Frame *>(progressWindow_->owner()) : nullptr;
}

// Empties the rows first, because they point into the graph. A borrowed graph is only let go, and
// whatever graph is stored next counts as owned.
void OTKDlgMask::deleteMaskOTKDigraph() {
  if (list()) emptyNetmaskListbox();
  OTKDigraph *graph = pMaskOTKDigraph_;
  pMaskOTKDigraph_ = nullptr;
  if (ownsGraph_) delete graph;
  ownsGraph_ = true;
}

int OTKDlgMask::init(OTKMain *main, OTKDlgLayout *layout, otkdlglayout_popup1_objects *,
                     otkdlgmask_layNetmaskPopup_objects *maskObjects) {
  main_ = main;
  pOTKDlgLayout_ = layout;
  pOTKDlgMaskTRKObjects_ = maskObjects;
  progressWindow_ = maskObjects ? maskObjects->layNetmaskPopup : nullptr;
  // The result decides whether openMaskPopup shows or hides the window.
  return loadListbox();
}

int OTKDlgMask::loadListbox() {
  OTKDigraph *master = layoutGraph();
  if (!main_ || !master) return kVmrBadArgument;
  // setMaskDListFromMaster refuses graphs that are not in circular style.
  master->layoutStyle(KW_STYLE_CIRCULAR);
  OTKDigraph *fresh = main_->newOTKDigraph(kDialogLayout, KW_STYLE_CIRCULAR, 0, 0, nullptr);
  // The old graph is dropped only once the new one exists, so a failure here leaves the current
  // list intact.
  if (!fresh) return kVmrNoResource;
  deleteMaskOTKDigraph();
  pMaskOTKDigraph_ = fresh;
  int result = fresh->readDB(0);
  if (result == kVmrOk) {
    fresh->pCGraph()->pCTailor()->clusterByIPAddress(1);
    fresh->pCGraph()->computeSubnetMaskDList();
    setMaskDListFromMaster(master, fresh);
    return loadListboxRows(fresh);
  }
  if (result == kVmrNothingDone) {
    // The message goes to the Layout window, since the pop-up is hidden on this result.
    if (trellik::Frame *frame = layoutFrame()) frame->set_left_footer(vmr_message(kFooterNoElements));
    trellik::bell();
  }
  return result;
}

// A mask kept in the master wins over the computed one; networks the master does not know keep
// theirs.
int OTKDlgMask::setMaskDListFromMaster(OTKDigraph *master, OTKDigraph *fresh) {
  if (!master || !fresh || master->layoutStyle() != KW_STYLE_CIRCULAR || fresh->layoutStyle() != KW_STYLE_CIRCULAR)
    return kVmrBadArgument;
  for (KWObject *object : *fresh->pCGraph()->pSubnetMaskDList()) {
    auto *entry = static_cast<KWIPAddress *>(object);
    if (const KWIPAddress *kept = searchSubNetDListForIPOctet(master, entry)) setSubNetMaskFromIPAddress(kept, entry);
  }
  return kVmrOk;
}

// Matches on the network octets alone, not the mask. The result points into the master's own list,
// so changing it changes the master. The master is left in circular style.
KWIPAddress *OTKDlgMask::searchSubNetDListForIPOctet(OTKDigraph *master, const KWIPAddress *entry) {
  if (!master || !entry) return nullptr;
  master->layoutStyle(KW_STYLE_CIRCULAR);
  for (KWObject *object : *master->pCGraph()->pSubnetMaskDList()) {
    auto *kept = static_cast<KWIPAddress *>(object);
    if (kept->pIPOctet()->isEqual(*entry->pIPOctet())) return kept;
  }
  return nullptr;
}

void OTKDlgMask::setSubNetMaskFromIPAddress(const KWIPAddress *from, KWIPAddress *to) {
  for (int i = 0; i < kOctets; ++i) to->pSubnetMask()->octetValue(i, from->pSubnetMask()->octetValue(i));
}

int OTKDlgMask::loadListboxRows(OTKDigraph *graph) {
  trellik::ScrollList *rows = list();
  if (!graph || !rows) return kVmrBadArgument;
  const KWDList *entries = graph->pCGraph()->pSubnetMaskDList();
  if (entries->isEmpty()) {
    emptyNetmaskListbox();
    show_notice(reinterpret_cast<unsigned long>(layoutFrame()), kVMRM204I, vmr_message(kNoticeNoIPAddresses),
                main_->pOTKConsole());
    return kVmrNothingDone;
  }
  rows->hide();
  emptyNetmaskListbox();
  int row = 0;
  // Rows are numbered in list order and each carries its entry as row data.
  for (KWObject *object : *entries) loadListboxRow(static_cast<KWIPAddress *>(object), kRowInsert, 0, row++);
  rows->show();
  // The list keeps exactly one row selected.
  rows->select(0, true);
  layNetmaskListSelect(0);
  return kVmrOk;
}

int OTKDlgMask::loadListboxRow(KWIPAddress *entry, int mode, int select, int row) {
  if (!list() || !entry) return kVmrBadArgument;
  return put_list_row(*list(), row_text(entry), entry, mode, select, row);
}

int OTKDlgMask::emptyNetmaskListbox() {
  if (!list()) return kVmrBadArgument;
  empty_list(*list());
  return kVmrOk;
}

int OTKDlgMask::layNetmaskListSelect(int row) {
  otkdlgmask_layNetmaskPopup_objects *set = pOTKDlgMaskTRKObjects_;
  if (!set) return kVmrBadArgument;
  // An explicit row is used as given; kFirstSelectedRow stands for whichever row is selected now.
  if (row == kFirstSelectedRow) row = list()->first_selected();
  KWIPAddress *entry = entryOfRow(row);
  if (!entry) return kVmrNothingDone;
  show_octets(entry->pIPOctet(), {set->layCircFirstIPNet, set->layCircSecondIPNet, set->layCircThirdIPNet,
                                  set->layCircFourthIPNet});
  show_octets(entry->pSubnetMask(), {set->layCircFirstNetmask, set->layCircSecondNetmask, set->layCircThirdNetmask,
                                     set->layCircFourthNetmask});
  // The octets the network's class fixes cannot be edited.
  if (entry->isClassC()) {
    set_editable(set->layCircSecondNetmask, false);
    set_editable(set->layCircThirdNetmask, false);
    set->layCircFourthNetmask->take_caret();
  } else if (entry->isClassB()) {
    set_editable(set->layCircSecondNetmask, false);
    // Must be unlocked explicitly, because a class C row selected earlier left it read-only.
    set_editable(set->layCircThirdNetmask, true);
    set->layCircThirdNetmask->take_caret();
  } else {
    set_editable(set->layCircSecondNetmask, true);
    set_editable(set->layCircThirdNetmask, true);
    set->layCircSecondNetmask->take_caret();
  }
  return kVmrOk;
}

int OTKDlgMask::layNetmaskApplyRow(otkdlgmask_layNetmaskPopup_objects *set, int select, int row) {
  KWIPAddress *entry = entryOfRow(row);
  if (!set || !entry) return kVmrOk;
  KWIPOctets typed;
  trellik::NumericField *const fields[kOctets] = {set->layCircFirstNetmask, set->layCircSecondNetmask,
                                                  set->layCircThirdNetmask, set->layCircFourthNetmask};
  for (int i = 0; i < kOctets; ++i) typed.octetValue(i, static_cast<unsigned char>(fields[i]->number()));
  if (!typed.isEqual(*entry->pSubnetMask())) {
    for (int i = 0; i < kOctets; ++i) entry->pSubnetMask()->octetValue(i, typed.octetValue(i));
    loadListboxRow(entry, kRowReplace, select, row);
    OTKDigraph *master = layoutGraph();
    if (master) {
      if (KWIPAddress *kept = searchSubNetDListForIPOctet(master, entry)) {
        setSubNetMaskFromIPAddress(entry, kept);
      } else if (KWIPAddress *copy = entry->newIPAddress()) {
        copy->vCopyConstructor(entry);
        master->pCGraph()->pSubnetMaskDList()->append(copy);
      }
      master->writeModelFile(main_->pLayoutModelFile()->pString());
    }
  }
  layNetmaskListSelect(row);
  return kVmrOk;
}

int OTKDlgMask::layNetmaskApply(otkdlgmask_layNetmaskPopup_objects *set) {
  if (!set || !list() || list()->first_selected() < 0) return kVmrNothingDone;
  int result = layNetmaskApplyRow(set, 1, list()->first_selected());
  if (result == kVmrOk) displayStatus(kFooterBlank);
  return result;
}

int OTKDlgMask::layNetmaskReset(otkdlgmask_layNetmaskPopup_objects *) {
  // Entries change only on Apply, so refilling the fields brings back the last applied mask.
  layNetmaskListSelect(kFirstSelectedRow);
  return kVmrOk;
}

int OTKDlgMask::layNetmaskDefaults(otkdlgmask_layNetmaskPopup_objects *set) {
  KWIPAddress *entry = list() ? entryOfRow(list()->first_selected()) : nullptr;
  if (!set || !entry) return kVmrNothingDone;
  // The default is worked out on a copy. Were the entry itself changed, layNetmaskApplyRow would
  // see no difference from the typed mask and would neither update the row nor save.
  KWIPAddress *copy = entry->newIPAddress();
  if (!copy) return kVmrNoResource;
  copy->vCopyConstructor(entry);
  copy->setDefaultSubnetMask();
  show_octets(copy->pSubnetMask(), {set->layCircFirstNetmask, set->layCircSecondNetmask, set->layCircThirdNetmask,
                                    set->layCircFourthNetmask});
  delete copy;
  return layNetmaskApply(set);
}

void OTKDlgMask::displayStatus(const char *text) {
  if (!progressWindow_) return;
  progressWindow_->set_left_footer(text);
  // Sends the footer text to the display now rather than with later output.
  trellik::flush();
}

OTKDlgMask *OTKDlgMaskCastDown(KWObject *object) { return dynamic_cast<OTKDlgMask *>(object); }
