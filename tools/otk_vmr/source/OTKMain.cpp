#include "OTKMain.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "OTKDigraph.h"
#include "OTKDlgPrint.h"
#include "OTKDlgLayout.h"
#include "OTKDlgView.h"
#include "OTKPSControl.h"
#include "common/catalog.h"
#include "control_set_key.h"
#include "otkdb.h"
#include "trellik/font.h"
#include "trellik/icon_file.h"
#include "trellik/toolkit.h"
#include "vmr_messages.h"
#include "vmr_notices.h"
#include "vmr_results.h"
#include "x_error_handlers.h"

namespace {

constexpr const char *kApplicationClass = "Otk_vmr";
constexpr const char *kDefaultOtkHome = "/opt/QRVNtool/otk";
constexpr const char *kNoUserName = "OTK_NAME";
constexpr const char *kFallbackFont = "lucida-10";
constexpr const char *kServerDefaultFont = "<server-default>";
constexpr char kHelpPath[] =
    "HELPPATH=/opt/QRVNtool/otk/help:/opt/QRVNtool/otk/lib/locale:/usr/dovra/lib/locale:/usr/dovra/lib/help";
// Views named on the command line are refused beyond this length, as in titles.
constexpr std::size_t kMaxViewArgument = OTKConsole::kMaxViewName;

// An empty variable counts as unset, so the callers' fallbacks apply to both.
const char *environment(const char *name) {
  const char *value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// One start option. takes_view means that the argument after it is a view name and is used up with
// it.
struct Mode {
  const char *option;
  int startup;
  bool takes_view;
};

constexpr Mode kModes[] = {
    {"-overview", kStartOverview, false},        {"-layout", kStartLayout, false},
    {"-print", kStartPrint, false},              {"-clayout", kStartCircularBatch, true},
    {"-hlayout", kStartHierarchicalBatch, true}, {"-slayout", kStartSymmetricBatch, true},
};

struct DatabaseCloser {
  void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};
using ResourceDatabase = std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseCloser>;

// The size of a string resource counts its closing null, which is dropped here: "abc" with size 4
// gives three characters. When nothing is found, value is left as it was.
bool look_up(XrmDatabase database, const char *name, const char *klass, std::string &value) {
  char *type = nullptr;
  XrmValue found{};
  if (!database || !XrmGetResource(database, name, klass, &type, &found) || !found.addr) return false;
  value.assign(found.addr, found.size && found.addr[found.size - 1] == '\0' ? found.size - 1 : found.size);
  return true;
}

int style_of_batch(int startup) {
  if (startup == kStartCircularBatch) return KW_STYLE_CIRCULAR;
  if (startup == kStartSymmetricBatch) return KW_STYLE_SYMMETRIC;
  return KW_STYLE_HIERARCHICAL;
}

}  // namespace

// Steps over one character whatever it is, so the text must not be empty.
const char *skipspace(const char *text) { return text + 1; }

OTKMain::~OTKMain() { console_.emptyWinInfo(); }

void OTKMain::vCopyConstructor(const KWObject *source) {
  if (const auto *context = dynamic_cast<const OTKMain *>(source)) *this = *context;
}

// Members are copied by hand, so a new one has to be added here. The font is shared by pointer;
// the icon size cache is left out, as it fills itself on demand.
void OTKMain::memberwiseConstructorShared(const OTKMain &other) {
  viewArg_ = other.viewArg_;
  homeDirectory_ = other.homeDirectory_;
  otkHomeDirectory_ = other.otkHomeDirectory_;
  userName_ = other.userName_;
  iconDirectory_ = other.iconDirectory_;
  iconFontName_ = other.iconFontName_;
  defaultsFile_ = other.defaultsFile_;
  layoutModelFile_ = other.layoutModelFile_;
  overviewModelFile_ = other.overviewModelFile_;
  printModelFile_ = other.printModelFile_;
  modelFileDir_ = other.modelFileDir_;
  console_ = other.console_;
  startupOpt_ = other.startupOpt_;
  trkOTKIconFont_ = other.trkOTKIconFont_;
  iconFont_ = other.iconFont_;
}

// Returns the process exit status: a refused command line gives kExitBadStartup, a missing
// resource kExitNoResource, and otherwise the chosen mode decides.
int OTKMain::run(int argc, char **argv) {
  int rest_argc = 0;
  char **rest_argv = nullptr;
  if (getPrimaryArgs(argc, argv, &rest_argc, &rest_argv) != kVmrOk) {
    printfBanner();
    return kExitBadStartup;
  }
  // Relies on the three batch modes having neighbouring values, 3 to 5; a new batch mode must fall
  // inside that range.
  bool batch = startupOpt() >= kStartCircularBatch && startupOpt() <= kStartSymmetricBatch;
  if (batch && viewArg_.length() > kMaxViewArgument) {
    std::fprintf(stderr, vmr_message(kMsgViewNameTooLong), viewArg_.pString());
    return kExitBadStartup;
  }
  otk::set_locale_and_bind_domains();

  // The toolkit takes its own options out of what follows the mode option.
  std::vector<char *> toolkit_argv{argv[0]};
  // The program name goes back in front, since the rest begins after the mode option. "prog
  // -clayout v1 -x" becomes "prog", "-x" and a closing null, with toolkit_argc 2 because the null
  // is not counted.
  toolkit_argv.insert(toolkit_argv.end(), rest_argv, rest_argv + rest_argc);
  toolkit_argv.push_back(nullptr);
  int toolkit_argc = rest_argc + 1;
  trellik::initialize(toolkit_argc, toolkit_argv.data(), kApplicationClass);
  if (batch) trellik::set_batch(true);
  INSTANCE = trellik::create_key();

  // Has to come after the toolkit start, because loading the icon font asks for the display, and
  // before console_.init, which needs the user name and uses the object that holds the match
  // property.
  readOTKMainDefaults();
  if (!otkdb_open()) {
    std::fputs(vmr_message(kMsgDatabaseOpenFailed), stderr);
    show_notice(0, kVMRM110E, vmr_message(kNoticeDatabaseOpenFailed), nullptr);
    return kExitNoResource;
  }
  // Xlib's default handler ends the process on a protocol error, so another one stands in while
  // the mode runs. The null handler further down brings the default back.
  if (trellik::has_display()) XSetErrorHandler(handleXErrorWarn);
  console_.init(userName_.pString());

  int status = kExitOk;
  if (batch) {
    status = runBatch(toolkit_argc - 1, toolkit_argv.data() + 1);
  } else if (startupOpt() == kStartPrint) {
    status = runPrint(toolkit_argc - 1, toolkit_argv.data() + 1);
  } else if (startupOpt() == kStartLayout) {
    status = runLayoutDialog(toolkit_argc - 1, toolkit_argv.data() + 1);
  } else {
    // The overview gets the arguments with the program name in front; the other modes get them
    // without it.
    status = runOverview(toolkit_argc, toolkit_argv.data());
  }
  if (trellik::has_display()) XSetErrorHandler(nullptr);
  return status;
}

int OTKMain::runBatch(int argc, char **argv) {
  std::unique_ptr<OTKDigraph> graph(newOTKDigraph(kDialogLayout, style_of_batch(startupOpt()), 1, argc, argv));
  if (!graph) return kExitNoResource;
  short mode = kLayoutNamedView;
  if (viewArg_.isEqual("*")) mode = kLayoutAllViews;
  if (viewArg_.isEqual("$")) mode = kLayoutCurrentView;
  graph->execLayout(mode, viewArg_.pString(), nullptr);
  for (const std::string &view : graph->failedViews()) std::fprintf(stderr, vmr_message(kMsgBatchLayoutFailed), view.c_str());
  return graph->failedViews().empty() ? kExitOk : kVmrBatchFailedStatus;
}

int OTKMain::runPrint(int argc, char **argv) {
  OTKDlgPrint dialog;
  dialog.pOTKMain(this);
  if (dialog.init(this, argc, argv) != kVmrOk) return kExitNoResource;
  return dialog.execPrintDialog(&argc, argv);
}

int OTKMain::runLayoutDialog(int argc, char **argv) {
  std::unique_ptr<OTKDlgLayout> dialog(new (std::nothrow) OTKDlgLayout);
  if (!dialog) return kExitNoResource;
  // Only a lack of resources stops this dialog; it opens after any other init result, while print
  // and overview give up on everything but kVmrOk.
  if (dialog->init(this, argc, argv) == kVmrNoResource) return kExitNoResource;
  return dialog->execTailorDialog(dialog->pOTKDigraph()->layoutStyle(), &argc, argv);
}

int OTKMain::runOverview(int argc, char **argv) {
  if (!trellik::has_display()) {
    std::fputs(vmr_message(kMsgOverviewNoDisplay), stderr);
    return kExitNoResource;
  }
  OTKDlgView overview;
  if (overview.init(this, argc, argv) != kVmrOk) return kExitNoResource;
  return overview.execOverviewDialog(&argc, argv);
}

// Splits off the mode option and its view name. With "prog -clayout v1 -x", argc is 4 and 3 are
// used, leaving one argument. restArgv points into argv and copies nothing; on failure both
// outputs stay unset, so the caller must check the result first.
int OTKMain::getPrimaryArgs(int argc, char **argv, int *restArgc, char ***restArgv) {
  startupOpt(kStartInvalid);
  const Mode *mode = nullptr;
  if (argc >= 2) {
    for (const Mode &each : kModes)
      if (std::strcmp(argv[1], each.option) == 0) mode = &each;
  }
  if (!mode || (mode->takes_view && argc < 3)) {
    std::fputs(vmr_message(kMsgInvalidStartup), stderr);
    return kVmrFailed;
  }
  startupOpt(mode->startup);
  int used = mode->takes_view ? 3 : 2;
  if (mode->takes_view) viewArg_.pString(argv[2]);
  *restArgc = argc - used;
  *restArgv = argv + used;
  return kVmrOk;
}

void OTKMain::printfBanner() {
  for (const char *text : kBanner) std::fputs(vmr_message(text), stderr);
}

// The order is fixed by what each step needs: the home directory goes into the defaults file name
// and the model file names, and the OTK home directory and defaults file name must be known before
// the defaults are read.
int OTKMain::readOTKMainDefaults() {
  readHomeDirectory();
  readOTKHomeDirectory();
  readOTKDefaultsFileName();
  readOTKUserName();
  readOTKDefaultsFile();
  readDefaultFileNames();
  // putenv keeps the pointer instead of copying the text, so the buffer must outlive this call and
  // be writable; a local array would leave the environment pointing at dead storage.
  static char help_path[sizeof(kHelpPath)];
  std::memcpy(help_path, kHelpPath, sizeof(kHelpPath));
  putenv(help_path);
  return kVmrOk;
}

int OTKMain::readHomeDirectory() {
  const char *home = environment("HOME");
  homeDirectory_.pString(home ? home : ".");
  return kVmrOk;
}

int OTKMain::readOTKHomeDirectory() {
  const char *home = environment("OTKHOME");
  otkHomeDirectory_.pString(home ? home : kDefaultOtkHome);
  return kVmrOk;
}

int OTKMain::readOTKDefaultsFileName() {
  const char *file = environment("OTKDEFAULTS");
  defaultsFile_.pString(file ? file : (std::string(homeDirectory_.pString()) + "/.OTKdefaults").c_str());
  return kVmrOk;
}

// OTK_NAME goes before USER. With neither set, a fixed name is used and messages are printed, but
// the result is still kVmrOk, so start-up goes on.
int OTKMain::readOTKUserName() {
  const char *name = environment("OTK_NAME");
  if (!name) name = environment("USER");
  if (name) {
    userName_.pString(name);
    return kVmrOk;
  }
  userName_.pString(kNoUserName);
  for (const char *text : kMsgNoUserName) std::fputs(vmr_message(text), stderr);
  return kVmrOk;
}

int OTKMain::readOTKDefaultsFile() {
  XrmInitialize();
  std::string product = std::string(otkHomeDirectory_.pString()) + "/defaults";
  ResourceDatabase merged(XrmGetFileDatabase(product.c_str()));
  // XrmMergeDatabases lets the user's entries override the product's, uses up the user database
  // and may change target, which can be null if the product file is missing. Ownership is
  // therefore given up before the merge and taken back from target after it.
  XrmDatabase target = merged.release();
  if (XrmDatabase user = XrmGetFileDatabase(defaultsFile_.pString())) XrmMergeDatabases(user, &target);
  merged.reset(target);

  std::string value;
  if (look_up(merged.get(), "otk.console.iconpath_2.x", "otk.console.iconPath_2.x", value))
    iconDirectory_.pString(value.c_str());
  else
    iconDirectory_.pString((std::string(otkHomeDirectory_.pString()) + "/icons").c_str());

  std::string font;
  if (!look_up(merged.get(), "otk.console.icon.font", "otk.console.icon.Font", font)) font.clear();
  // The loader rewrites font, so the name stored next is that of the font in use, or empty if
  // there is none.
  loadTrkOTKIconFont(font);
  iconFontName_.pString(font.c_str());

  // An empty entry is ignored, so the console keeps the match property it already has.
  if (look_up(merged.get(), "vmr.console.matchcommand", "vmr.console.matchCommand", value) && !value.empty())
    console_.pMatchWMCommandXPropString()->pString(value.c_str());
  return kVmrOk;
}

// Only puts the paths together; nothing is created or looked for on disk.
int OTKMain::readDefaultFileNames() {
  std::string home = homeDirectory_.pString();
  modelFileDir_.pString((home + "/.VMRdefaults").c_str());
  layoutModelFile_.pString((home + "/.VMRdefaults/layout").c_str());
  overviewModelFile_.pString((home + "/.VMRdefaults/overview").c_str());
  printModelFile_.pString((home + "/.VMRdefaults/print").c_str());
  return kVmrOk;
}

// Tries the requested font, then the fallback, then the server default. An empty name is the
// signal to go on: a name that fails to load is cleared, which opens the next step, and a font
// that loads leaves the name filled and skips the rest.
int OTKMain::loadTrkOTKIconFont(std::string &name) {
  iconFont_ = nullptr;
  trkOTKIconFont(0);
  // Fonts live on the X server: a run with no display has none to load.
  if (!trellik::has_display()) {
    name.clear();
    return kVmrNoResource;
  }
  if (!name.empty()) {
    iconFont_ = trellik::Font::by_name(name);
    if (!iconFont_) {
      std::fprintf(stderr, vmr_message(kMsgFontNotLoaded), name.c_str());
      name.clear();
    }
  }
  if (name.empty()) {
    name = kFallbackFont;
    iconFont_ = trellik::Font::by_name(name);
    if (!iconFont_) name.clear();
  }
  if (name.empty()) {
    // This text only marks the choice for the stored name; the font itself is found by family and
    // scale.
    name = kServerDefaultFont;
    iconFont_ = trellik::Font::default_family(trellik::FontScale::medium);
    if (!iconFont_) {
      std::fputs(vmr_message(kMsgNoFontAtAll), stderr);
      name.clear();
    }
  }
  trkOTKIconFont(iconFont_ ? iconFont_->x_font()->fid : 0);
  return iconFont_ ? kVmrOk : kVmrNoResource;
}

// Without a font, width and height are left untouched, so the caller must check the result.
bool OTKMain::iconLabelExtent(const char *text, int *width, int *height) const {
  if (!iconFont_ || trkOTKIconFont() == 0) return false;
  *width = iconFont_->text_width(text);
  *height = iconFont_->height();
  return true;
}

bool OTKMain::iconSize(const std::string &path, int *width, int *height) const {
  auto known = iconSizes_.find(path);
  if (known == iconSizes_.end()) {
    trellik::IconLoad icon = trellik::icon_load(path);
    std::pair<int, int> size{0, 0};
    if (icon.status == trellik::IconStatus::ok) size = {icon.image.width, icon.image.height};
    // Failed reads are stored as well, so an unreadable file is not tried again at each call.
    known = iconSizes_.emplace(path, size).first;
  }
  if (known->second.first == 0) return false;
  *width = known->second.first;
  *height = known->second.second;
  return true;
}

OTKDigraph *OTKMain::newOTKDigraph(int dlgType, int style, int fromFile, int argc, char **argv) {
  auto *graph = new (std::nothrow) OTKDigraph(style == kStyleFromFile ? KW_STYLE_HIERARCHICAL : style);
  if (!graph) return nullptr;
  graph->pOTKMain(this);
  graph->dlgObjectType(dlgType);
  if (auto *writer = OTKPSControlCastDown(graph->pPSControl())) writer->setFilePrintFields(homeDirectory_.pString(), nullptr);
  // The style of the call wins over the file's, and the options change that style's settings.
  if (fromFile == 1) graph->setLayTailorFromFile(this);
  if (style != kStyleFromFile) graph->layoutStyle(style);
  if (fromFile == 1 && argc > 0) graph->setLayTailorFromArgs(argc, argv);
  return graph;
}

OTKMain *OTKMainCastDown(KWObject *object) { return dynamic_cast<OTKMain *>(object); }
