// Every text the layout assistant shows: standard error and output lines,
// notices, footers, labels. Most are looked up in a catalogue before use.
#pragma once

#include <libintl.h>

#include "common/catalog.h"

inline const char *vmr_message(const char *text) { return dgettext(otk::kMessagesDomain, text); }
inline const char *vmr_label(const char *text) { return dgettext(otk::kLabelsDomain, text); }

// Start-up.
inline constexpr const char *kMsgInvalidStartup = "otk_vmr error: invalid startup parameters.\n";
inline constexpr const char *kBanner[] = {
    "\nVimmar\n",
    "This module is intended to be started from the Ostrak ",
    "Manager \nConsole's \"Tools\" menu.  The \"Layout...,\"",
    "\"Overview...,\" and \n\"Print...\" options from that menu invoke ",
    "this module.  \nThis module should not be run stand-alone.\n\n",
};
inline constexpr const char *kMsgDatabaseOpenFailed = "otk_vmr error: Ostrak Manager data base open failed.\n";
inline constexpr const char *kNoticeDatabaseOpenFailed = "Ostrak Manager database open failed.\n";
inline constexpr const char *kMsgNoUserName[] = {
    "otk_vmr warning: Neither $USER or $OTK_NAME environment variables have been set.\n",
    "otk_vmr warning: One of these should be set to your user name in\n",
    "otk_vmr warning: the .cshrc or .profile file.\n",
};
inline constexpr const char *kMsgFontNotLoaded = "otk_vmr warning: unable to load font '%s' specified in resource file.\n";
inline constexpr const char *kMsgNoFontAtAll = "otk_vmr warning: unable to load ANY icon label display fonts.\n";
inline constexpr const char *kMsgXlibReturnCode = "otk_vmr warning: Xlib return code %s.\n";
inline constexpr const char *kMsgDialogNotYet = "otk_vmr error: the %s dialog is not available in this version.\n";
inline constexpr const char *kMsgViewNameTooLong = "otk_vmr error: view name '%.67s...' is too long.\n";

// Notices.
inline constexpr const char *kNoticePrefix = "Vimmar:\n\n";
inline constexpr const char *kButtonYes = "Yes";
inline constexpr const char *kButtonNo = "No";
inline constexpr const char *kButtonOk = "Ok";
inline constexpr const char *kButtonCancel = "Cancel";

// Field validators.
inline constexpr const char *kMsgInvalidInt = "Invalid value specified in \"%s\".\nIt must be a number between %d and %d.";
inline constexpr const char *kMsgInvalidFloat = "Invalid value specified in \"%s\".\nIt must be a number between %.2f and %.2f.";
inline constexpr const char *kFooterFieldReset = "Invalid field has been reset to previous value.";

// Console tracker.
inline constexpr const char *kMsgNoDirectoryInCommand = "otk_vmr warning: Unable to parse directory from WM_COMMAND property.\n";
inline constexpr const char *kMsgViewNameEmpty = "otk_vmr error: view name is empty.\n";
inline constexpr const char *kNoticeNoViewName = " Unable to determine current view name\n from Ostrak Manager Console title.\n";
inline constexpr const char *kMsgNoUserInTitle = "otk_vmr warning: unable to parse OTK user name from Ostrak Manager Console title.\n";
inline constexpr const char *kMsgScrollBeforeCanvas = "otk_vmr error: scroll window found before canvas window (internal error).\n";

// View graph and nodes.
inline constexpr const char *kMsgReadFailed = "otk_vmr error: Ostrak Manager data base read failed with rc = %d.\n";
inline constexpr const char *kMsgInvalidCategory = "otk_vmr warning: invalid element category in cluster record.\n";
inline constexpr const char *kMsgLockFailed = "otk_vmr error: data base lock failed.\n";
inline constexpr const char *kNoticeLockFailed = "Ostrak Manager database lock failed.\n";
inline constexpr const char *kMsgNoNodeAdded = "otk_vmr error: unable to add node to graph.\n";
inline constexpr const char *kMsgViewEmptyInLinks = "otk_vmr warning: view '%s' empty in addEdgesFroMOTKLinks.\n";
inline constexpr const char *kMsgPrintToFileFailed = "otk_vmr error: print to file '%s' failed.\n";
inline constexpr const char *kMsgNoIconSize = "otk_vmr warning: unable to determine icon size for element type \n";
inline constexpr const char *kMsgNoIconSizeDetail = "otk_vmr warning:   %s, icon file name %s.\n";

// Layout run.
inline constexpr const char *kMsgUnknownOption = "otk_vmr warning: invalid argument - Unknown option -%c ignored.\n";
inline constexpr const char *kMsgUnknownPostScriptOption = "otk_vmr warning: invalid argument - Unknown PostScipt option -p%c ignored.\n";
inline constexpr const char *kFooterReading = ": reading view... ";
inline constexpr const char *kFooterLayingOut = ": laying out view... ";
inline constexpr const char *kFooterWriting = ": writing view... ";
inline constexpr const char *kFooterNoElements = "No elements in view.";
// Shown as it stands, never looked up.
inline constexpr const char *kFooterLayoutFailed = "The layout of this view failed.";
inline constexpr const char *kNoticeOutOfRange =
    "The layout generated coordinates outside the range of\nthe Console's display capabilities.  Some elements will be\n"
    "auto-positioned by the Console. If you are using Hierarchical\nlayout, try setting the Bus Size to \"Narrow\".  For all layout \n"
    "styles, try reducing the Node Frame Percent in order to\nproduce a smaller diagram.\n\nExpect slow window manager response "
    "until the OTK Console\nand VMR Overview have been fully updated.";
inline constexpr const char *kMsgBatchLayoutFailed = "otk_vmr error: the layout of view '%s' failed.\n";
inline constexpr const char *kMsgNoColorCell = "otk_vmr warning: Unable to allocate color cell for draw.\n";

// Overview window.
inline constexpr const char *kLabelVimmar = "Vimmar";
// Shown as it stands where no console is known, looked up where it is gone.
inline constexpr const char *kTitleNoConsole = "Vimmar: (NONE)";
inline constexpr const char *kLabelOverviewIcon = "Overview";
inline constexpr const char *kLabelRefreshContents = "Refresh Contents";
inline constexpr const char *kLabelProcessAllTraps = "Process all traps";
inline constexpr const char *kLabelProcessChangeTraps = "Process change traps";
inline constexpr const char *kFooterConsoleNotFound = "Unable to find OTK Console on desktop.";
// Shown as it stands, never looked up.
inline constexpr const char *kFooterRegistering = "Registering for OTK database traps...";
inline constexpr const char *kFooterEmpty = " ";
inline constexpr const char *kFooterUnpositioned =
    "Unpositioned elements cannot be displayed; Use Layout... to set coordinates.";
inline constexpr const char *kNoticeUnpositioned =
    "Some of the elements in this view have\nnot been positioned and cannot be displayed.\nUse the \"Layout...\" "
    "option on the \"Tools\" \nmenu to position the devices.";
inline constexpr const char *kMsgNoDatabaseCallback =
    "otk_vmr error: unable to register Ostrak Manager database callback - %s.\n";
inline constexpr const char *kMsgRestartConsole = "otk_vmr error: restart Ostrak Manager Console to reset.\n";
inline constexpr const char *kMsgNoRendezvous = "otk_vmr error: unable to register OTK db rendezvous - %s.\n";
inline constexpr const char *kNoticeNoDatabaseTraps =
    "Unable to register for Ostrak Manager database traps.\nThe overview window will not be updated "
    "automatically.\nQuit and restart the Ostrak Manager Console\nto reset the trap feature.\n";
inline constexpr const char *kMsgNoMessageInfo = "otk_vmr error: unable to fetch message into %s.\n";
inline constexpr const char *kMsgOverviewNoDisplay = "otk_vmr error: the Overview window needs an X display.\n";
inline constexpr const char *kMsgRefreshOpenFailed = "otk_vmr error: data base open failed on overview refresh.\n";
