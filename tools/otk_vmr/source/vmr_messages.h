// Every text the layout assistant shows: standard error and output lines,
// notices, footers, labels. Most are looked up in a catalogue before use.
#pragma once

#include <libintl.h>

#include "common/catalog.h"

// The English text is itself the lookup key, so rewording a constant cuts it off from its
// translations until the catalogues follow. With no translation, dgettext returns the pointer it
// was given. The result belongs to the library or the caller and must not be freed or changed.
inline const char *vmr_message(const char *text) { return dgettext(otk::kMessagesDomain, text); }
// Works like vmr_message but searches the labels domain. A text is found only in the domain that
// holds it, so a label passed to vmr_message would normally come back in English.
inline const char *vmr_label(const char *text) { return dgettext(otk::kLabelsDomain, text); }

// Start-up.
inline constexpr const char *kMsgInvalidStartup = "otk_vmr error: invalid startup parameters.\n";
// An array of separate strings, each with its own catalogue key, not one joined literal. The
// pieces break in mid-sentence and carry their own blanks and line ends: "the Ostrak " runs on
// into "Manager". They have to be written in order with nothing added between them.
inline constexpr const char *kBanner[] = {
    "\nVimmar\n",
    "This module is intended to be started from the Ostrak ",
    "Manager \nConsole's \"Tools\" menu.  The \"Layout...,\"",
    "\"Overview...,\" and \n\"Print...\" options from that menu invoke ",
    "this module.  \nThis module should not be run stand-alone.\n\n",
};
inline constexpr const char *kMsgDatabaseOpenFailed = "otk_vmr error: Ostrak Manager data base open failed.\n";
// The wording for a notice box, without the program prefix that marks lines on standard error.
inline constexpr const char *kNoticeDatabaseOpenFailed = "Ostrak Manager database open failed.\n";
// Unlike the banner's pieces, each entry is a full line with its own prefix and line end. They
// still form one warning and make sense only when all three are written in order.
inline constexpr const char *kMsgNoUserName[] = {
    "otk_vmr warning: Neither $USER or $OTK_NAME environment variables have been set.\n",
    "otk_vmr warning: One of these should be set to your user name in\n",
    "otk_vmr warning: the .cshrc or .profile file.\n",
};
inline constexpr const char *kMsgFontNotLoaded = "otk_vmr warning: unable to load font '%s' specified in resource file.\n";
inline constexpr const char *kMsgNoFontAtAll = "otk_vmr warning: unable to load ANY icon label display fonts.\n";
// Takes the return code as text. Passing the integer itself to %s would be undefined behaviour, so
// it has to be turned into a string first.
inline constexpr const char *kMsgXlibReturnCode = "otk_vmr warning: Xlib return code %s.\n";
// The precision stops the name after 67 bytes, so a name of 200 bytes shows its first 67 followed
// by three dots. The dots are part of the format and appear for short names too, which makes the
// text fit only for names beyond the limit.
inline constexpr const char *kMsgViewNameTooLong = "otk_vmr error: view name '%.67s...' is too long.\n";

// Notices.
inline constexpr const char *kNoticePrefix = "Vimmar:\n\n";
inline constexpr const char *kButtonYes = "Yes";
inline constexpr const char *kButtonNo = "No";
inline constexpr const char *kButtonOk = "Ok";
inline constexpr const char *kButtonCancel = "Cancel";

// Field validators.
inline constexpr const char *kMsgInvalidInt = "Invalid value specified in \"%s\".\nIt must be a number between %d and %d.";
// The arguments are the field's label, the lower limit and the upper limit, the limits as doubles.
// They are rounded to two decimals, so a lower limit of 0.004 would be shown as 0.00.
inline constexpr const char *kMsgInvalidFloat = "Invalid value specified in \"%s\".\nIt must be a number between %.2f and %.2f.";
inline constexpr const char *kFooterFieldReset = "Invalid field has been reset to previous value.";
// Why a field refused what was typed into it.
inline constexpr const char *kFooterNumberRange = "This field takes a number from %s to %s.";
// Takes the limit as an int, unlike the number range above, whose limits arrive as ready-made
// strings.
inline constexpr const char *kFooterTextLength = "This field holds at most %d characters.";

// Console tracker.
inline constexpr const char *kMsgNoDirectoryInCommand = "otk_vmr warning: Unable to parse directory from WM_COMMAND property.\n";
inline constexpr const char *kMsgViewNameEmpty = "otk_vmr error: view name is empty.\n";
// The blank at the start of each line is part of the text and of the lookup key, so trimming it
// would lose the translation.
inline constexpr const char *kNoticeNoViewName = " Unable to determine current view name\n from Ostrak Manager Console title.\n";
inline constexpr const char *kMsgNoUserInTitle = "otk_vmr warning: unable to parse OTK user name from Ostrak Manager Console title.\n";
inline constexpr const char *kMsgScrollBeforeCanvas = "otk_vmr error: scroll window found before canvas window (internal error).\n";

// View graph and nodes.
inline constexpr const char *kMsgReadFailed = "otk_vmr error: Ostrak Manager data base read failed with rc = %d.\n";
inline constexpr const char *kMsgInvalidCategory = "otk_vmr warning: invalid element category in cluster record.\n";
inline constexpr const char *kMsgLockFailed = "otk_vmr error: data base lock failed.\n";
// Carries no detail of its own; the matching standard error line is a separate text with a
// separate key. The write failure below is split in the same way, with the return code only in the
// error line.
inline constexpr const char *kNoticeLockFailed = "Ostrak Manager database lock failed.\n";
inline constexpr const char *kMsgWriteFailed = "otk_vmr error: Ostrak Manager data base write failed with rc = %d.\n";
inline constexpr const char *kNoticeWriteFailed = "Ostrak Manager database write failed.\n";
inline constexpr const char *kMsgNoNodeAdded = "otk_vmr error: unable to add node to graph.\n";
inline constexpr const char *kMsgViewEmptyInLinks = "otk_vmr warning: view '%s' empty in addEdgesFroMOTKLinks.\n";
inline constexpr const char *kMsgPrintToFileFailed = "otk_vmr error: print to file '%s' failed.\n";
// The first half of a two-line warning. It ends after "element type", and the next constant
// supplies the type, so neither line is complete without the other.
inline constexpr const char *kMsgNoIconSize = "otk_vmr warning: unable to determine icon size for element type \n";
// The first argument is the element type and the second the icon file name. Both are strings, so
// swapping them would compile and print a misleading line.
inline constexpr const char *kMsgNoIconSizeDetail = "otk_vmr warning:   %s, icon file name %s.\n";

// Layout run.
inline constexpr const char *kMsgUnknownOption = "otk_vmr warning: invalid argument - Unknown option -%c ignored.\n";
// Takes the single letter that follows -p: the letter z is reported as -pz. The text above reports
// a plain option letter in the same way.
inline constexpr const char *kMsgUnknownPostScriptOption = "otk_vmr warning: invalid argument - Unknown PostScipt option -p%c ignored.\n";
// Begins with a colon and ends with a blank, so a name or title belongs in front of it. The laying
// out and writing texts have the same shape and stand for the steps that follow.
inline constexpr const char *kFooterReading = ": reading view... ";
inline constexpr const char *kFooterLayingOut = ": laying out view... ";
inline constexpr const char *kFooterWriting = ": writing view... ";
inline constexpr const char *kFooterNoElements = "No elements in view.";
// Shown as it stands, never looked up.
inline constexpr const char *kFooterLayoutFailed = "The layout of this view failed.";
// The neighbouring literals join into one string, so this long notice is a single catalogue entry.
// It names the Hierarchical, Bus Size, Narrow and Node Frame Percent labels in its wording, and
// has to change with them if they are renamed.
inline constexpr const char *kNoticeOutOfRange =
    "The layout generated coordinates outside the range of\nthe Console's display capabilities.  Some elements will be\n"
    "auto-positioned by the Console. If you are using Hierarchical\nlayout, try setting the Bus Size to \"Narrow\".  For all layout \n"
    "styles, try reducing the Node Frame Percent in order to\nproduce a smaller diagram.\n\nExpect slow window manager response "
    "until the OTK Console\nand VMR Overview have been fully updated.";
// Takes the view's name, which tells the views apart when one run lays out several.
inline constexpr const char *kMsgBatchLayoutFailed = "otk_vmr error: the layout of view '%s' failed.\n";
inline constexpr const char *kMsgNoColorCell = "otk_vmr warning: Unable to allocate color cell for draw.\n";

// Titles and footers the dialogs share.
inline constexpr const char *kLabelVimmar = "Vimmar";
inline constexpr const char *kFooterSavingSettings = "Saving settings...";
// Has the same wording as kFooterConsoleNotFound, so both find the same catalogue entry. Changing
// one alone would need a second translation.
inline constexpr const char *kFooterNoConsole = "Unable to find OTK Console on desktop.";

// Print run and print window.
inline constexpr const char *kFooterPageCount = "Number of pages: %d column(s) by %d row(s).";
// Both sizes are doubles in inches, and the escaped quote prints as the inch mark: 8.5 and 11 give
// 8.50" wide by 11.00" high.
inline constexpr const char *kFooterImageSize = "Size of EPSF image: %.2f\" wide by %.2f\" high.";
inline constexpr const char *kNoticeNoFileName = "You must specify a filename to print.";
inline constexpr const char *kNoticeNoPreviewCommand = "You must specify a previewer command.";
inline constexpr const char *kFooterPrintFailed = "Print failed.";
inline constexpr const char *kFooterValidationFailed = "Validation failed.";
// The border counts twice because it lies on both sides: a width of 8.5 with a border of 1 leaves
// 6.5 inches. The wording says "larger than", so a remainder equal to the printed limit is
// described as invalid. The single argument is that limit, as a double.
inline constexpr const char *kNoticeWidthBorder =
    "Invalid width/border values. The width\nminus two times the border must be larger\nthan %.2f inches.";
// The same rule for the height, with the border taken off at top and bottom: 11 with a border of 1
// leaves 9 inches.
inline constexpr const char *kNoticeHeightBorder =
    "Invalid height/border values. The height\nminus two times the border must be larger\nthan %.2f inches.";
inline constexpr const char *kMsgNoCurrentView = "otk_vmr warning: current view name not found from console title.\n";
// For a view with nothing to print. It asks no question, unlike the next notice, where some
// elements are positioned and the user can go on with those.
inline constexpr const char *kNoticeNothingPositioned =
    "The elements in this view have not been \npositioned and cannot be printed.\nUse the \"Layout...\" option on the "
    "\"Tools\" \nmenu to position the devices.";
// Ends in a question, so it needs buttons for an answer and the caller has to act on the reply.
inline constexpr const char *kNoticeSomeNotPositioned =
    "Some of the elements in this view have\nnot been positioned and cannot be printed.\nUse the \"Layout...\" option "
    "on the \"Tools\" \nmenu to position the devices.\n\nDo you want to continue and process \nonly the positioned "
    "elements?";
// The argument is the total number of pages, not the columns and rows that kFooterPageCount lists:
// 3 columns by 4 rows would be 12 pages.
inline constexpr const char *kNoticeManyPages = "You have requested printing of %d pages.\n\nDo you wish to continue?";
inline constexpr const char *kNoticeFileExists = "Output file '%s' exists.\n\nDo you want to overwrite it?";
inline constexpr const char *kFooterPrintCancelled = "Print cancelled.";
inline constexpr const char *kFooterNoCopies = "Print refused: the number of copies is 0.";
// Ends with a colon and a line end, so the reason has to follow on a line of its own.
inline constexpr const char *kMsgFileNotWritable = "otk_vmr error: File '%s' cannot be written:\n";
// Has neither colon nor line end, the form perror expects: it would add a colon, a blank, the
// system's error text and a line end. It would also have to run before another call changes errno.
inline constexpr const char *kMsgErrorPrefix = "otk_vmr error";
// The file name comes first and the integer return code second. Any translation has to keep both
// the order and the types of these conversions.
inline constexpr const char *kMsgTemporaryFileFailed =
    "otk_vmr error: writing of temporary ps file '%s' failed with return code %d.\n";
// Takes the destination as a string and then the page count as an int.
inline constexpr const char *kFooterPrinted = "Print completed to '%s', %d page(s).";
// The angle brackets set this entry apart from an ordinary printer name. Code that compares a
// field with it has to use the same form, looked up or not, that was put into the field.
inline constexpr const char *kDefaultPrinterName = "<default>";
// Shown as it stands, never looked up.
inline constexpr const char *kFooterPrinterFailed = "Print failed to printer '%s'.";
inline constexpr const char *kFooterPrintedToFile = "Print completed to file '%s'.";
inline constexpr const char *kFooterFileFailed = "Print failed to file '%s'.";
inline constexpr const char *kFooterPreviewerLaunched = "Previewer launched (see stderr for messages).";
inline constexpr const char *kFooterPreviewerFailed = "Previewer launch failed.";
// Ends by announcing the command, which kMsgShellLine then prints on its own line. The two belong
// together, in this order.
inline constexpr const char *kMsgShellStatus =
    "otk_vmr warning: shell print command exited with return code %d; command string:\n";
// Puts the command in single quotes for reading only. The quotes do not escape anything inside it,
// so the printed line may not be fit to paste back into a shell.
inline constexpr const char *kMsgShellLine = "otk_vmr warning:   '%s'.\n";
inline constexpr const char *kMsgPrintNeedsDisplay = "otk_vmr error: the Print window needs an X display.\n";

// PostScript page writer.
inline constexpr const char *kMsgPsIconNotOpened = "otk_vmr warning: could not open icon file '%s' for ps output.\n";
// Ends in a comma because kMsgPsMaskIgnored finishes the sentence on the next line. Only the first
// of the two takes an argument.
inline constexpr const char *kMsgPsMaskSizeDiffers = "otk_vmr warning: different icon and iconmask sizes for %s,\n";
inline constexpr const char *kMsgPsMaskIgnored = "otk_vmr warning:   iconmask ignored.\n";
// Has no line end, unlike the warnings above it, so whatever is written next continues on the same
// line unless the caller ends it.
inline constexpr const char *kMsgPsNoBusLabel = "otk_vmr warning: could not output label for '%s'.";

// Layout window and About pop-up labels.
inline constexpr const char *kLabelLayoutIcon = "Layout";
inline constexpr const char *kLabelLayoutStyle = "Layout Style:";
inline constexpr const char *kLabelHierarchical = "Hierarchical";
inline constexpr const char *kLabelCircular = "Circular";
inline constexpr const char *kLabelSymmetric = "Symmetric";
// The notice that asks before laying out all views quotes this label, so the two should be renamed
// together.
inline constexpr const char *kLabelLayoutAllViews = "Layout All Views";
inline constexpr const char *kLabelNodeFramePercent = "Node Frame Percent:";
inline constexpr const char *kLabelGroupingOptions = "Grouping Options:";
inline constexpr const char *kLabelEdgeDegree = "Edge Degree:";
inline constexpr const char *kLabelClusterBy = "Cluster By:";
// A key of its own beside the "IP Address:" label further down. The colon makes them different
// texts, and each needs its own translation.
inline constexpr const char *kLabelIPAddress = "IP Address";
inline constexpr const char *kLabelGroupID = "Group ID";
inline constexpr const char *kLabelNetmask = "Netmask...";
inline constexpr const char *kLabelGroups = "Groups...";
inline constexpr const char *kLabelApply = "Apply";
inline constexpr const char *kLabelReset = "Reset";
inline constexpr const char *kLabelDefaults = "Defaults";
inline constexpr const char *kLabelUndo = "Undo";
inline constexpr const char *kLabelAbout = "About...";
inline constexpr const char *kLabelLevelOrientation = "Level Orientation:";
inline constexpr const char *kLabelHorizontal = "Horizontal";
inline constexpr const char *kLabelVertical = "Vertical";
inline constexpr const char *kLabelLevelAlignment = "Level Alignment:";
inline constexpr const char *kLabelTop = "Top";
// One word stands between Top and Bottom and also before Left and Right, so a single translation
// has to suit both directions.
inline constexpr const char *kLabelCenter = "Center";
inline constexpr const char *kLabelBottom = "Bottom";
inline constexpr const char *kLabelLeft = "Left";
inline constexpr const char *kLabelRight = "Right";
inline constexpr const char *kLabelLevelFramePercent = "Level Frame Percent:";
inline constexpr const char *kLabelMinimumSlope = "Minimum Slope:";
inline constexpr const char *kLabelBusSize = "Bus Size:";
inline constexpr const char *kLabelWide = "Wide";
// The out-of-range notice tells the user to choose this value by name, so a new wording here has
// to be carried over there.
inline constexpr const char *kLabelNarrow = "Narrow";
inline constexpr const char *kLabelAsIs = "As Is";
inline constexpr const char *kLabelTall = "Tall";
inline constexpr const char *kLabelShort = "Short";
inline constexpr const char *kLabelStaggerEndNodes = "Stagger End Nodes:";
inline constexpr const char *kLabelPixels = "pixels";
inline constexpr const char *kLabelGranularity = "Granularity:";
inline constexpr const char *kLabelThreshold = "Threshold:";
inline constexpr const char *kLabelStartSeed = "Start Seed:";
inline constexpr const char *kLabelIncremental = "Incremental:";
// The trailing blanks are part of the string and of its lookup key. Trimming them changes the
// title's width and loses the translation.
inline constexpr const char *kLabelAboutTitle = "About          ";
inline constexpr const char *kLabelVimmarFor = "Vimmar for";
inline constexpr const char *kLabelVersionPlaceholder = "Ostrak Manager x.x, Morvane x.x";
inline constexpr const char *kLabelAboutPurpose = "Automated mapping services for Ostrak Manager.";
// The first half of a sentence that kLabelAboutUse completes. They are separate labels, so they
// have to be placed one above the other, and a translation has to break at a similar point.
inline constexpr const char *kLabelAboutStyles = "Circular, hierarchical and symmetric layouts";
inline constexpr const char *kLabelAboutUse = "of the view the console shows, with undo.";
// Shown as it stands, never looked up.
inline constexpr const char *kAboutVersion = "Ostrak Manager 2.3, Morvane 2.x";

// Layout dialog.
inline constexpr const char *kNoticeLayoutAllViews =
    "You have selected the \"Layout All Views\" option.\n This option can take up to a few minutes,\n"
    "depending on the number of elements.\nDo you want to continue?\n";
// The newline falls inside the sentence and a blank ends the text. Both are part of the key that
// finds the translation.
inline constexpr const char *kNoticeGroupIDReset =
    "If you uncheck the Group ID box, any manually set \ngroup IDs will be reset on the next layout. ";
// One of two reasons for refusing an undo: the positions kept belong to another view than the one
// now shown. The next notice covers a restarted console, so the user learns which of the two
// happened.
inline constexpr const char *kNoticeViewChanged =
    "You have changed views since the previous layout. \nUndo cannot be processed.";
inline constexpr const char *kNoticeConsoleRestarted =
    "You have restarted the Ostrak Manager Console since\nthe previous layout. Undo cannot be processed.";
inline constexpr const char *kFooterProcessingUndo = "Processing undo...";
inline constexpr const char *kMsgNoDisplay = "otk_vmr error: no X display for the %s window.\n";
// Says that the undo is kept, so this text fits only where the saved positions are still held
// after the failed write and the user can try again.
inline constexpr const char *kMsgUndoWriteFailed =
    "otk_vmr error: the positions before the layout of view '%s' could not be written back; undo is kept.\n";

// Grouping and netmask pop-ups.
inline constexpr const char *kFooterBlank = " ";
// Shown as it stands, never looked up.
inline constexpr const char *kFooterNoGroupField = "Groupid field in schema not found.";
inline constexpr const char *kFooterGroupFieldsNotSet = "One or more groupid fields not set: schema incorrect.";
// Quotes the "Refresh List" button, so it has to change along with kLabelRefreshList.
inline constexpr const char *kFooterViewChangedSinceList =
    "The console shows another view since the list was read. Press \"Refresh List\".";
inline constexpr const char *kNoticeNoIPAddresses =
    "None of the nodes in this view have valid IP addresses. \nThe Netmask dialog will not be displayed.";
inline constexpr const char *kLabelGroupingTitle = "Circular Layout Grouping";
inline constexpr const char *kLabelSortBy = "Sort By:";
inline constexpr const char *kLabelByName = "Name";
inline constexpr const char *kLabelByGroup = "Group";
inline constexpr const char *kLabelGroupFilter = "Group Filter:";
inline constexpr const char *kLabelRefreshList = "Refresh List";
inline constexpr const char *kLabelUngroupAll = "Ungroup All";
// Differs from kLabelByName by its colon alone. The two are separate catalogue keys and cannot
// replace each other.
inline constexpr const char *kLabelNameField = "Name:";
inline constexpr const char *kLabelTypeField = "Type:";
inline constexpr const char *kLabelIPAddressField = "IP Address:";
inline constexpr const char *kLabelGroupIDField = "Group ID:";
inline constexpr const char *kLabelNetmaskTitle = "Clrcular Layout Netmask";
inline constexpr const char *kLabelIPNetwork = "IP Network";
inline constexpr const char *kLabelSubnetMask = "Subnet Mask";
inline constexpr const char *kLabelIPNetworkField = "IP Network:";
inline constexpr const char *kLabelSubnetMaskField = "Subnet Mask:";
inline constexpr const char *kLabelOctetDot = ".";
inline constexpr const char *kLabelFilterAll = "All";
inline constexpr const char *kLabelFilterUngrouped = "Ungrouped";
// Has to be looked up before the number is filled in. The catalogue knows "Group %d"; a finished
// text such as "Group 7" would find no entry.
inline constexpr const char *kLabelFilterGroup = "Group %d";
inline constexpr const char *kLabelFilterMaxExceeded = "*Max. exceeded*";

// Overview window.
// Shown as it stands where no console is known, looked up where it is gone.
inline constexpr const char *kTitleNoConsole = "Vimmar: (NONE)";
inline constexpr const char *kLabelOverviewIcon = "Overview";
inline constexpr const char *kLabelRefreshContents = "Refresh Contents";
// This label and the next name the two ways of handling traps. They are full texts, so switching
// modes means replacing the whole label.
inline constexpr const char *kLabelProcessAllTraps = "Process all traps";
inline constexpr const char *kLabelProcessChangeTraps = "Process change traps";
inline constexpr const char *kFooterConsoleNotFound = "Unable to find OTK Console on desktop.";
// Shown as it stands, never looked up.
inline constexpr const char *kFooterRegistering = "Registering for OTK database traps...";
// A single blank, not an empty string. That matters for a lookup, because gettext keeps the empty
// key for the catalogue's own header and would return that header as the text.
inline constexpr const char *kFooterEmpty = " ";
inline constexpr const char *kFooterUnpositioned =
    "Unpositioned elements cannot be displayed; Use Layout... to set coordinates.";
// The overview's version of the print notice: it speaks of display instead of printing and asks no
// question, so one button is enough to close it.
inline constexpr const char *kNoticeUnpositioned =
    "Some of the elements in this view have\nnot been positioned and cannot be displayed.\nUse the \"Layout...\" "
    "option on the \"Tools\" \nmenu to position the devices.";
// The argument is the reason, as a string. The text ends its line, so kMsgRestartConsole can
// follow as a line of its own.
inline constexpr const char *kMsgNoDatabaseCallback =
    "otk_vmr error: unable to register Ostrak Manager database callback - %s.\n";
inline constexpr const char *kMsgRestartConsole = "otk_vmr error: restart Ostrak Manager Console to reset.\n";
inline constexpr const char *kMsgNoRendezvous = "otk_vmr error: unable to register OTK db rendezvous - %s.\n";
// Tells the user that only automatic updating is lost, so it suits a case where the window stays
// open and can still be refreshed by hand.
inline constexpr const char *kNoticeNoDatabaseTraps =
    "Unable to register for Ostrak Manager database traps.\nThe overview window will not be updated "
    "automatically.\nQuit and restart the Ostrak Manager Console\nto reset the trap feature.\n";
// Takes a string naming where the message was to be put, not the message text, which is not
// available when the fetch has failed.
inline constexpr const char *kMsgNoMessageInfo = "otk_vmr error: unable to fetch message into %s.\n";
inline constexpr const char *kMsgOverviewNoDisplay = "otk_vmr error: the Overview window needs an X display.\n";
// Separate from the start-up text for a failed open, so that standard error shows the failure came
// from a refresh.
inline constexpr const char *kMsgRefreshOpenFailed = "otk_vmr error: data base open failed on overview refresh.\n";
