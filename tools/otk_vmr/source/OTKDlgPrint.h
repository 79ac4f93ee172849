// The print dialog: moves the print settings between the print window's form
// and the graph's PostScript writer, checks and saves them, and prints the
// console's current view to a printer, a file or a previewer.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "kw/kwobject.h"
#include "kw/kwtext.h"

class OTKDigraph;
class OTKMain;
class OTKPSControl;
class otkdlgprint_window1_objects;
struct VmrNotice;
namespace trellik {
class Event;
class TextField;
}  // namespace trellik

class OTKDlgPrint : public KWObject {
 public:
  OTKDlgPrint() = default;
  // A copy shares nothing: graph and window stay with the original.
  OTKDlgPrint(const OTKDlgPrint &other) : KWObject(other) {}
  OTKDlgPrint &operator=(const OTKDlgPrint &) { return *this; }
  ~OTKDlgPrint() override;
  void vCopyConstructor(const KWObject *) override {}
  void memberwiseConstructorShared(const OTKDlgPrint &) {}

  // Start-up, in this order: pOTKMain, init, execPrintDialog.
  int init(OTKMain *main, int argc, char **argv);
  int execPrintDialog(int *argc, char **argv);
  // The window filled and shown with its start-up message sent, without the
  // main loop (execPrintDialog runs the loop on it).
  int createPrintWindow();
  int processClientMessage(const trellik::Event &event);
  void displayStatus(const char *text, short flush);

  // The window's buttons and choices.
  int printApply(otkdlgprint_window1_objects *objects, unsigned long item, const trellik::Event *event);
  void printCalcButtonNotify(otkdlgprint_window1_objects *objects, unsigned long item, const trellik::Event *event);
  int printReset(otkdlgprint_window1_objects *objects, unsigned long item, const trellik::Event *event);
  int printDefaults(otkdlgprint_window1_objects *objects, unsigned long item, const trellik::Event *event);
  void printDestinationNotify(int value);
  void printFormatNotify(int value);
  void printPSScaleByNotify(int value);
  void printEPSScaleToNotify(int value);
  void expandDialog(int state);
  int expandDialog() const { return expandDialog_; }

  // The print run and its parts.
  int execPrint(OTKDigraph *graph, otkdlgprint_window1_objects *objects, int calculateOnly);
  int execPrintToPrinter(OTKDigraph *graph);
  int execPrintToFile(OTKDigraph *graph, KWText *path);
  int execPrintToPreview(OTKDigraph *graph);
  int execPrePrintToFile(OTKDigraph *graph, KWText *path);
  int checkFileForWrite(const char *path);
  int callSystemShell(const char *command, const char *view, const char *file, int background);
  int generateTmpPSFileName(KWText *out, const char *view, int single);
  static int substVarInString(KWText *text, const char *variable, const char *value);
  int setPageLabelText();

  // Form and settings.
  int setPrintPanelFields(otkdlgprint_window1_objects *objects, OTKDigraph *graph);
  int writePrintDefaults(otkdlgprint_window1_objects *objects);
  int printButtonPress(otkdlgprint_window1_objects *objects);
  int printButtonDone(otkdlgprint_window1_objects *objects);

  OTKMain *pOTKMain() const { return pOTKMain_; }
  void pOTKMain(OTKMain *main) { pOTKMain_ = main; }
  OTKDigraph *pOTKDigraph() const { return pOTKDigraph_; }
  unsigned long progressWindow() const { return progressWindow_; }
  otkdlgprint_window1_objects *pOTKDlgPrintTRKObjects() const { return pOTKDlgPrintTRKObjects_; }
  int uniqueRunNumber() const { return uniqueRunNumber_; }

 private:
  OTKPSControl *writer() const;
  const char *currentViewName() const;
  // Copies the choices into the writer in their order; 0, or the failing step's result.
  int writeFormSettings(otkdlgprint_window1_objects *objects, OTKPSControl &settings);
  int writeSizeSettings(otkdlgprint_window1_objects *objects, OTKPSControl &settings);
  int writeDisplaySettings(otkdlgprint_window1_objects *objects, OTKPSControl &settings);
  // The field's text stored by store; an empty field brings the notice and "Print failed.".
  int takeRequiredText(trellik::TextField *field, const VmrNotice &notice, const char *text, KWText *store);
  // Shared start of "Print" and the calculations: database, settings.
  int openAndSaveSettings(otkdlgprint_window1_objects *objects);
  // The PostScript written to a temporary file in /tmp (numbered unless single),
  // named in file; the write's result, reported when not 0.
  int writeTemporaryPostScript(OTKDigraph *graph, int single, KWText *file);

  OTKMain *pOTKMain_ = nullptr;
  OTKDigraph *pOTKDigraph_ = nullptr;
  unsigned long progressWindow_ = 0;
  otkdlgprint_window1_objects *pOTKDlgPrintTRKObjects_ = nullptr;
  Display *display_ = nullptr;
  int expandDialog_ = 0;
  int uniqueRunNumber_ = 0;
  // The output path of the run being made (destination "File").
  KWText outputPath_;
};

OTKDlgPrint *OTKDlgPrintCastDown(KWObject *object);

// The type of the client message the window sends itself once it is shown.
inline constexpr const char *kPrintStartMessageType = "Testing";

// The one print dialog of the process; the window's callbacks reach it here.
extern OTKDlgPrint *pOTKDlgPrintGlobal;
