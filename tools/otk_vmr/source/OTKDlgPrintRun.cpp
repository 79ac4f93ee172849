// One print run: the console's current view read afresh, checked, paged and
// sent to the printer command, a file or a previewer in the background.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "OTKDigraph.h"
#include "OTKDlgPrint.h"
#include "OTKMain.h"
#include "OTKPSControl.h"
#include "common/safe_file.h"
#include "shell_quote.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"

namespace {

// More pages than this ask before they are printed.
constexpr int kPagesWithoutQuestion = 50;
constexpr std::size_t kTextBytes = 512;
constexpr const char *kViewVariable = "$VIEW";
// Left in a command for the shell to expand; callSystemShell sets the variable and looks for this
// text to learn whether the command places the file itself.
constexpr const char *kFileVariable = "$FILE";
constexpr const char *kHomeVariable = "~";
constexpr const char *kTemporaryDirectory = "/tmp/";
constexpr const char *kNoViewFileName = "otk_vmr";
constexpr const char *kPostScriptSuffix = ".ps";
// The space at the end is needed: options and the file argument are appended directly behind it.
constexpr const char *kPrintCommand = "lp -Tpostscript ";
// Stands for "/" of a view name wherever the name becomes part of a path.
constexpr char kPathSeparatorStandIn = '_';

// A format of ours filled in with its arguments: never a text from outside.
template <typename... Args>
std::string formatted(const char *format, Args... args) {
  char text[kTextBytes];
  // snprintf cuts a text that does not fit and still ends it with a null, so a very long path
  // shortens the message and does not overrun the buffer.
  std::snprintf(text, sizeof(text), format, args...);
  return text;
}

// Turns "a/b" into "a_b", so that a view name stays one component and cannot lead into another
// directory.
std::string as_path_component(std::string name) {
  std::replace(name.begin(), name.end(), '/', kPathSeparatorStandIn);
  return name;
}

// The shell's exit status; 128 and the signal for a shell that was killed.
int exit_status_of(int status) {
  // std::system gives -1 when no shell could be started; that is no wait status, so it is passed
  // on before the macros look at it.
  if (status == -1) return status;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A shell ended by signal 9 gives 137, as shells themselves report it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

// 0 when the writer can open the path as it will (never through a link),
// else the error; nothing is made or cut here.
int write_error(const char *path, bool exists) {
  if (exists) {
    otk::UniqueFd writable(open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return writable.valid() ? 0 : errno;
  }
  const std::string text = path;
  const std::size_t slash = text.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
  return access(directory.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string login_name() {
  const passwd *entry = getpwuid(getuid());
  // An unknown user id or an entry without a name gives an empty string, which setPageLabelText
  // leaves out.
  return entry && entry->pw_name ? entry->pw_name : "";
}

std::string local_date() {
  std::time_t now = std::time(nullptr);
  char text[64];
  // ctime_r needs room for at least 26 bytes and ends its text with a newline, which is stripped
  // below.
  if (!ctime_r(&now, text)) return "";
  std::string date = text;
  while (!date.empty() && date.back() == '\n') date.pop_back();
  return date;
}

}  // namespace

int OTKDlgPrint::execPrint(OTKDigraph *graph, otkdlgprint_window1_objects *, int calculateOnly) {
  if (!graph || !pOTKMain_) return kVmrBadArgument;
  OTKPSControl *settings = OTKPSControlCastDown(graph->pPSControl());
  if (!settings) return kVmrNoResource;
  graph->progressWindow(progressWindow_);
  OTKConsole *console = pOTKMain_->pOTKConsole();
  if (console->reinit(pOTKMain_->pOTKUserName()->pString()) & kConsoleGone) {
    displayStatus(vmr_message(kFooterNoConsole), 1);
    return kVmrFailed;
  }
  std::string view = currentViewName();
  if (view.empty()) {
    std::fputs(vmr_message(kMsgNoCurrentView), stderr);
    return kVmrFailed;
  }
  if (settings->printDest() == kPrintToPrinter && !calculateOnly && settings->printerCopies() < 1) {
    displayStatus(vmr_message(kFooterNoCopies), 1);
    return kVmrFailed;
  }
  if (settings->printDest() == kPrintToFile && !calculateOnly) {
    int checked = execPrePrintToFile(graph, &outputPath_);
    if (checked != kVmrOk) return checked;
  }
  displayStatus((view + vmr_message(kFooterReading)).c_str(), 1);

  int result = graph->readDB(1);
  if (result == kVmrNothingDone) displayStatus(vmr_message(kFooterNoElements), 1);
  if (result == kVmrOk) {
    short positioned = 0, unpositioned = 0;
    graph->queryVisibleNodes(&positioned, &unpositioned);
    if (unpositioned > 0 && positioned == 0) {
      show_notice(progressWindow_, kVMRM505E, vmr_message(kNoticeNothingPositioned), nullptr);
      displayStatus(vmr_message(kFooterPrintFailed), 1);
      result = kVmrFailed;
    } else if (unpositioned > 0 && show_notice(progressWindow_, kVMRM504W, vmr_message(kNoticeSomeNotPositioned),
                                               nullptr) != kNoticeFirstButton) {
      displayStatus(vmr_message(kFooterPrintCancelled), 1);
      result = kVmrFailed;
    }
  }
  if (result == kVmrOk) {
    graph->drawSetup();
    setPageLabelText();
    result = settings->setDevicePageInfo(graph);
  }
  if (result == kVmrOk && !calculateOnly && settings->numberOfPages() > kPagesWithoutQuestion) {
    std::string question = formatted(vmr_message(kNoticeManyPages), settings->numberOfPages());
    if (show_notice(progressWindow_, kVMRM501W, question.c_str(), nullptr) == kNoticeFirstButton) {
      if (display_) XFlush(display_);
    } else {
      displayStatus(vmr_message(kFooterPrintCancelled), 1);
      result = kVmrFailed;
    }
  }
  if (result == kVmrOk && !calculateOnly) {
    if (settings->printDest() == kPrintToPrinter)
      result = execPrintToPrinter(graph);
    else if (settings->printDest() == kPrintToFile)
      result = execPrintToFile(graph, &outputPath_);
    else
      result = execPrintToPreview(graph);
  }
  graph->emptyTopology();
  return result;
}

// Fills file with the path even when the writing fails. The path must be created successfully
// before the graph writes to it, otherwise the result is kVmrFailed without a write.
int OTKDlgPrint::writeTemporaryPostScript(OTKDigraph *graph, int single, KWText *file) {
  generateTmpPSFileName(file, currentViewName(), single);
  const std::string path = file->pString();
  // A name others can predict: made anew, never through a link or into another's file.
  int result = otk::create_predictable_file(path).valid() ? graph->writePostScriptFile(path.c_str()) : kVmrFailed;
  if (result != kVmrOk) std::fprintf(stderr, vmr_message(kMsgTemporaryFileFailed), path.c_str(), result);
  return result;
}

// Prints through a temporary file and waits for the command, whose exit status becomes the result.
// The footer is chosen from that result, so a failed write and a failed command show the same
// text.
int OTKDlgPrint::execPrintToPrinter(OTKDigraph *graph) {
  OTKPSControl *settings = OTKPSControlCastDown(graph->pPSControl());
  KWText file;
  int result = writeTemporaryPostScript(graph, 1, &file);
  std::string printer = settings->pPrinterName()->pString();
  if (result == kVmrOk) {
    std::string command = kPrintCommand;
    // Quoted so that a name with spaces or shell characters stays one argument. Without a name the
    // option is left out and lp picks its default destination.
    if (!printer.empty()) command += "-d " + shell_quote(printer) + " ";
    command += "-n " + std::to_string(settings->printerCopies()) + " ";
    result = callSystemShell(command.c_str(), currentViewName(), file.pString(), 0);
  }
  const char *shown = printer.empty() ? vmr_message(kDefaultPrinterName) : printer.c_str();
  if (result == kVmrOk)
    displayStatus(formatted(vmr_message(kFooterPrinted), shown, settings->numberOfPages()).c_str(), 1);
  else
    displayStatus(formatted(kFooterPrinterFailed, shown).c_str(), 1);
  return result;
}

// Expects a path that execPrePrintToFile has already expanded and checked.
int OTKDlgPrint::execPrintToFile(OTKDigraph *graph, KWText *path) {
  int result = graph->writePostScriptFile(path->pString());
  const char *footer = result == kVmrOk ? kFooterPrintedToFile : kFooterFileFailed;
  displayStatus(formatted(vmr_message(footer), path->pString()).c_str(), 1);
  return result;
}

// The previewer runs in the background, so this returns while it may still be reading the file;
// for that reason the file name is a numbered one (single is 0). With an empty preview command no
// shell is started and the result of the write stands.
int OTKDlgPrint::execPrintToPreview(OTKDigraph *graph) {
  OTKPSControl *settings = OTKPSControlCastDown(graph->pPSControl());
  KWText file;
  int result = writeTemporaryPostScript(graph, 0, &file);
  std::string previewer = settings->pPreviewCommand()->pString();
  if (result == kVmrOk && !previewer.empty())
    result = callSystemShell((previewer + " ").c_str(), currentViewName(), file.pString(), 1);
  displayStatus(vmr_message(result == kVmrOk ? kFooterPreviewerLaunched : kFooterPreviewerFailed), 1);
  return result;
}

// Joins directory and file name, then fills in the variables: "~/out" and "$VIEW.ps" with view
// "a/b" and home "/home/u" give "/home/u/out/a_b.ps". The path is stored before the check, whose
// result is returned.
int OTKDlgPrint::execPrePrintToFile(OTKDigraph *graph, KWText *path) {
  OTKPSControl *settings = OTKPSControlCastDown(graph->pPSControl());
  std::string directory = settings->pFileDirectory()->pString();
  KWText assembled((directory.empty() ? "" : directory + "/").c_str());
  assembled.strcat(settings->pFileName()->pString());
  if (assembled.length() == 0) {
    show_notice(progressWindow_, kVMRM502E, vmr_message(kNoticeNoFileName), nullptr);
    path->pString("");
    return kVmrFailed;
  }
  substVarInString(&assembled, kViewVariable, as_path_component(currentViewName()).c_str());
  substVarInString(&assembled, kHomeVariable, pOTKMain_->pHomeDirectory()->pString());
  path->pString(assembled.pString());
  return checkFileForWrite(assembled.pString());
}

// The file is made or cut only when the PostScript is written, so a print
// cancelled after this leaves what was there.
int OTKDlgPrint::checkFileForWrite(const char *path) {
  struct stat found;
  const bool exists = lstat(path, &found) == 0;
  if (exists) {
    std::string question = formatted(vmr_message(kNoticeFileExists), path);
    if (show_notice(progressWindow_, kVMRM503W, question.c_str(), nullptr) != kNoticeFirstButton) {
      displayStatus(vmr_message(kFooterPrintCancelled), 1);
      return kVmrFailed;
    }
    if (display_) XFlush(display_);
  }
  const int error = write_error(path, exists);
  if (error == 0) return kVmrOk;
  std::fprintf(stderr, vmr_message(kMsgFileNotWritable), path);
  std::fprintf(stderr, "%s: %s\n", kMsgErrorPrefix, std::strerror(error));
  displayStatus(vmr_message(kFooterPrintFailed), 1);
  return kVmrFailed;
}

// Builds one subshell line: "lp -n 1 " with view "v1" and file "/tmp/v1.7.ps" becomes (VIEW=v1;
// FILE=/tmp/v1.7.ps; lp -n 1 "$FILE"), with both values quoted. The command itself stays unquoted
// so that the shell expands its variables; callers must quote what they put into it.
int OTKDlgPrint::callSystemShell(const char *command, const char *view, const char *file, int background) {
  std::string text = command ? command : "";
  std::string line = "(";
  if (view && *view) line += "VIEW=" + shell_quote(view) + "; ";
  if (file && *file) line += "FILE=" + shell_quote(file) + "; ";
  line += text;
  // A command that names either variable is taken to place its own arguments, so even one with
  // only $VIEW gets no file appended.
  if (text.find(kFileVariable) == std::string::npos && text.find(kViewVariable) == std::string::npos)
    line += "\"$FILE\"";
  // With "&" the outer shell returns at once, so the status then tells of the launch and not of
  // how the command ended.
  line += background ? ") &" : ")";
  int status = exit_status_of(std::system(line.c_str()));
  if (status != 0) {
    std::fprintf(stderr, vmr_message(kMsgShellStatus), status);
    std::fprintf(stderr, vmr_message(kMsgShellLine), line.c_str());
  }
  return status;
}

// View "a/b" in process 4711 gives "/tmp/a_b.4711.ps" when single is set, the same name for each
// print of that view. Otherwise the run number is added, as in "/tmp/a_b.4711.3.ps", and counted
// up so that the next file does not replace one still on view.
int OTKDlgPrint::generateTmpPSFileName(KWText *out, const char *view, int single) {
  if (!out) return kVmrBadArgument;
  std::string name = kTemporaryDirectory;
  name += view && *view ? as_path_component(view) : kNoViewFileName;
  name += "." + std::to_string(static_cast<long>(getpid()));
  if (!single) name += "." + std::to_string(uniqueRunNumber_++);
  name += kPostScriptSuffix;
  out->pString(name.c_str());
  return kVmrOk;
}

// Replaces the first occurrence only and does not look into the inserted value again. A null value
// removes the variable; kVmrNothingDone means that it was not there and the text is unchanged.
int OTKDlgPrint::substVarInString(KWText *text, const char *variable, const char *value) {
  if (!text || text->length() == 0 || !variable || !*variable) return kVmrBadArgument;
  std::string content = text->pString();
  std::size_t at = content.find(variable);
  if (at == std::string::npos) return kVmrNothingDone;
  content.replace(at, std::strlen(variable), value ? value : "");
  text->pString(content.c_str());
  return kVmrOk;
}

int OTKDlgPrint::setPageLabelText() {
  OTKPSControl *settings = writer();
  if (!settings) return kVmrNoResource;
  // Without a console frame the first label keeps the text it had.
  if (OTKXWindow *frame = pOTKMain_->pOTKConsole()->pOTKFrameWindow())
    settings->pPageLabelText1()->pString(frame->pWindowName()->pString());
  std::string user = login_name();
  std::string date = local_date();
  std::string label = user;
  // The dash appears only between two parts, so a missing name or date leaves no stray separator.
  if (!user.empty() && !date.empty()) label += " - ";
  label += date;
  settings->pPageLabelText2()->pString(label.c_str());
  return kVmrOk;
}
