// Every notice identifier of the layout assistant with the buttons it shows.
#pragma once

#include "OTKMsgBox.h"

struct VmrNotice {
  const char *id;
  short type;
};

inline constexpr VmrNotice kVMRM051E{"VMRM051E", kNoticeOk};        // decimal field outside its range
inline constexpr VmrNotice kVMRM052E{"VMRM052E", kNoticeOk};        // whole-number field outside its range
inline constexpr VmrNotice kVMRM053E{"VMRM053E", kNoticeOk};        // paper or image width less borders too small
inline constexpr VmrNotice kVMRM054E{"VMRM054E", kNoticeOk};        // paper or image height less borders too small
inline constexpr VmrNotice kVMRM105E{"VMRM105E", kNoticeOk};        // registration for database events failed
inline constexpr VmrNotice kVMRM106E{"VMRM106E", kNoticeOk};        // the console title gives no view name
inline constexpr VmrNotice kVMRM110E{"VMRM110E", kNoticeOk};        // the management database could not be opened
inline constexpr VmrNotice kVMRM111E{"VMRM111E", kNoticeOk};        // the database lock could not be taken, or a write under it was not kept
inline constexpr VmrNotice kVMRM201W{"VMRM201W", kNoticeYesNo};     // confirm "Layout All Views"
inline constexpr VmrNotice kVMRM202W{"VMRM202W", kNoticeOk};        // coordinates beyond the console's range
inline constexpr VmrNotice kVMRM203W{"VMRM203W", kNoticeOkCancel};  // unchecking group clustering resets groups
inline constexpr VmrNotice kVMRM204I{"VMRM204I", kNoticeOk};        // no node has a valid IP address
inline constexpr VmrNotice kVMRM205I{"VMRM205I", kNoticeOk};        // the console changed views: no undo
inline constexpr VmrNotice kVMRM206I{"VMRM206I", kNoticeOk};        // the console was restarted: no undo
inline constexpr VmrNotice kVMRM301I{"VMRM301I", kNoticeOk};        // some elements not positioned, not shown
inline constexpr VmrNotice kVMRM501W{"VMRM501W", kNoticeOkCancel};  // confirm a print of many pages
inline constexpr VmrNotice kVMRM502E{"VMRM502E", kNoticeOk};        // no file name for printing to a file
inline constexpr VmrNotice kVMRM503W{"VMRM503W", kNoticeYesNo};     // the output file exists: overwrite?
inline constexpr VmrNotice kVMRM504W{"VMRM504W", kNoticeYesNo};     // some elements not positioned: print others?
inline constexpr VmrNotice kVMRM505E{"VMRM505E", kNoticeOk};        // no element positioned: nothing to print
inline constexpr VmrNotice kVMRM506E{"VMRM506E", kNoticeOk};        // no previewer command

// Shows the notice with its own buttons.
inline int show_notice(unsigned long owner, const VmrNotice &notice, const char *text, OTKConsole *console) {
  OTKMsgBox box;
  return box.show(owner, notice.type, notice.id, text, console);
}
