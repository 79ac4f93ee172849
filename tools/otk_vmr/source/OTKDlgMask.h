// The netmask dialog: lists the IP networks among the nodes of the console's
// current view with their masks and lets the user change a mask's variable
// octets. Masks set here live in the Layout dialog graph's subnet list and
// are saved with the layout settings file.
#pragma once

#include "kw/kwobject.h"
#include "kw/kwsetting.h"
#include "otkdlgmask_layNetmaskPopup_objects.h"
#include "popup_controls.h"

class KWIPAddress;
class OTKDigraph;
class OTKDlgLayout;
class OTKMain;
class otkdlglayout_popup1_objects;

class OTKDlgMask : public KWObject {
 public:
  OTKDlgMask() = default;
  OTKDlgMask(const OTKDlgMask &other) : KWObject(other) { memberwiseConstructorShared(other); }
  OTKDlgMask &operator=(const OTKDlgMask &other) {
    if (this != &other) memberwiseConstructorShared(other);
    return *this;
  }
  ~OTKDlgMask() override;
  void vCopyConstructor(const KWObject *source) override;
  // Shares the four fields; the private graph stays the source's to delete.
  void memberwiseConstructorShared(const OTKDlgMask &other);

  int init(OTKMain *main, OTKDlgLayout *layout, otkdlglayout_popup1_objects *layoutObjects,
           otkdlgmask_layNetmaskPopup_objects *maskObjects);
  int loadListbox();
  int setMaskDListFromMaster(OTKDigraph *master, OTKDigraph *fresh);
  KWIPAddress *searchSubNetDListForIPOctet(OTKDigraph *master, const KWIPAddress *entry);
  void setSubNetMaskFromIPAddress(const KWIPAddress *from, KWIPAddress *to);
  int loadListboxRows(OTKDigraph *graph);
  int loadListboxRow(KWIPAddress *entry, int mode, int select, int row);
  int emptyNetmaskListbox();
  int layNetmaskListSelect(int row);
  int layNetmaskApplyRow(otkdlgmask_layNetmaskPopup_objects *set, int select, int row);
  int layNetmaskApply(otkdlgmask_layNetmaskPopup_objects *set);
  int layNetmaskReset(otkdlgmask_layNetmaskPopup_objects *set);
  int layNetmaskDefaults(otkdlgmask_layNetmaskPopup_objects *set);
  void displayStatus(const char *text);

  KW_SETTING(otkdlgmask_layNetmaskPopup_objects *, pOTKDlgMaskTRKObjects, nullptr)
  KW_SETTING(trellik::Frame *, progressWindow, nullptr)
  KW_SETTING(OTKDlgLayout *, pOTKDlgLayout, nullptr)
  KW_SETTING(OTKDigraph *, pMaskOTKDigraph, nullptr)

 private:
  trellik::ScrollList *list() const;
  KWIPAddress *entryOfRow(int row) const;
  // The Layout dialog's graph, which keeps the masks.
  OTKDigraph *layoutGraph() const;
  trellik::Frame *layoutFrame() const;
  // Deletes the private graph after the rows that name its entries.
  void deleteMaskOTKDigraph();

  OTKMain *main_ = nullptr;
  // The private graph is this object's own, not a copy's.
  bool ownsGraph_ = true;
};

OTKDlgMask *OTKDlgMaskCastDown(KWObject *object);
