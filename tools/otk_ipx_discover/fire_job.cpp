// One firing of a job: a stop job's console line, or one discovery run of a
// start job from the request to the agent into the management database.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "console_line.h"
#include "directory_lock.h"
#include "messages.h"
#include "export_reader.h"
#include "global.h"
#include "ipx_connect.h"
#include "ipx_placement.h"
#include "ipx_results.h"
#include "object_map.h"
#include "otk_db.h"
#include "otkdb.h"
#include "scheduler_engine.h"
#include "tri_btrees.h"
#include "user_dirs.h"

namespace {

constexpr const char *kLoadOperation = "load";
constexpr const char *kUpdateOperation = "update";
constexpr const char *kReplyFileName = "dumpfile";
constexpr const char *kIndexFileName = "otk_index.dat";
constexpr const char *kMapSuffix = ".dat";

// "01/31/96 14:05:01 ": the time a firing started, as its lines show it.
std::string firing_time_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d ", local.tm_mon + 1,
                local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

bool empty_run_file(const std::string &path) {
  if (EmptyIndexFile(path)) return true;
  if (global.debugLevel != 0) std::fprintf(stderr, ipx::text::kCannotErase, path.c_str());
  return false;
}

void make_load(GeneralId &agent) { std::snprintf(agent.op, sizeof agent.op, "%s", kLoadOperation); }

// An update reads the agent's previous export from its object map; without
// a usable map it would store half the picture, so a load is fetched instead.
void load_without_map(GeneralId &agent, const std::string &map_path) {
  if (std::strcmp(agent.op, kUpdateOperation) != 0) return;
  const MapFileState state = objectMapFileState(map_path);
  if (state == MapFileState::kUsable) return;
  PutConsoleLine(ipx::text::kUpdateDoneAsLoad, map_path.c_str(),
                 state == MapFileState::kMissing ? ipx::text::kMapMissing : ipx::text::kMapUnusable);
  make_load(agent);
}

// Why a run that had the agent's reply did not store it whole; `needsLoad`
// when the object map or the database no longer hold the agent's last
// export, so that only a load brings them level again.
struct RunFailure {
  const char *cause;
  bool needsLoad;
};

// The object map and the database access object of one run, opened on the
// agent's reply; both are closed and their handles reset when it ends.
std::optional<RunFailure> run_export(const GeneralId &agent, const std::string &directory,
                                     const std::string &map_path) {
  struct Handles {
    ~Handles() {
      closeObjectMap();
      potkdb = nullptr;
    }
    std::unique_ptr<otkDB> database;
  } handles;
  if (!openObjectMap(map_path)) return RunFailure{ipx::text::kCauseMapNotOpened, true};
  holdObjectMapRecords();
  handles.database = std::make_unique<otkDB>(directory + kIndexFileName);
  potkdb = handles.database.get();
  if (!handles.database->storeAndCreateIndex()) return RunFailure{ipx::text::kCauseDatabaseNotOpened, false};
  const int parsed = startIpxParser(agent.ip, agent.stamp, (directory + kReplyFileName).c_str());
  // The records held during the run are stored before the run's outcome is told.
  writeBackObjectMap();
  KeepPlacements(handles.database->keptEveryWrite());
  if (!handles.database->keptEveryWrite()) return RunFailure{handles.database->lostWriteCause(), true};
  if (objectMapCorrupt()) return RunFailure{ipx::text::kCauseMapCorrupt, true};
  if (objectMapWriteFailed()) return RunFailure{ipx::text::kCauseMapNotWritten, true};
  if (parsed != kParseAccepted) return RunFailure{ipx::text::kCauseReplyUnreadable, false};
  return std::nullopt;
}

void put_failure(const std::string &operation, const std::string &started, const char *cause) {
  PutConsoleLine(ipx::text::kOperationFailed, operation.c_str(), started.c_str(), cause);
}

}  // namespace

int FireJob(ScheduledJob &job) {
  GeneralId working = job.gid;
  const std::string started = firing_time_text();
  if (!job.isStartJob()) {
    PutConsoleLine(ipx::text::kStopJobLine, working.name, started.c_str());
    return ipx::kSuccess;
  }
  // A load that did not complete is fetched as a load again.
  if (std::strcmp(working.op, kUpdateOperation) == 0 && !ipxconnect.hasGeneration(working)) make_load(working);
  PutConsoleLine(ipx::text::kStartJobLine, working.op, working.name, started.c_str());

  const std::string directory = get_otkdb_dir();
  // Held from the request, which rewrites "dumpfile", until the map is closed.
  DirectoryLock hold(directory, kAgentTimeoutSeconds);
  if (!hold.held()) {
    put_failure(working.op, started, ipx::text::kCauseDirectoryBusy);
    return ipx::kFailure;
  }
  // Jobs of other users write the same database: one at a time, and each
  // places its icons from what the database holds once it is its turn.
  DirectoryLock database(otkutil_get_database_dir(), kAgentTimeoutSeconds);
  if (!database.held()) {
    put_failure(working.op, started, ipx::text::kCauseDatabaseBusy);
    return ipx::kFailure;
  }
  RenewPlacementsIfOthersWrote();
  const std::string map_path = directory + working.ip + kMapSuffix;
  load_without_map(working, map_path);
  const std::string operation = working.op;
  ipxconnect.group_cmd(working);
  int answer = ipxconnect.connect_request(working);
  if (answer == ipx::kFailure) {
    ++working.failures;
    job.gid = working;
    put_failure(operation, started, ipxconnect.replyFailure);
    return ipx::kFailure;
  }
  if (answer == ipx::kNothingToDo) return ipx::kNothingToDo;

  if (operation == kLoadOperation && !empty_run_file(map_path)) {
    put_failure(operation, started, ipx::text::kCauseMapNotEmptied);
    return ipx::kFailure;
  }
  if (!empty_run_file(directory + kIndexFileName)) {
    put_failure(operation, started, ipx::text::kCauseIndexNotEmptied);
    return ipx::kFailure;
  }
  if (const std::optional<RunFailure> failure = run_export(working, directory, map_path)) {
    if (failure->needsLoad) ipxconnect.forgetGeneration(working);
    put_failure(operation, started, failure->cause);
    return ipx::kFailure;
  }
  ipxconnect.keepGeneration(working);
  PutConsoleLine(ipx::text::kOperationCompleted, operation.c_str(), started.c_str());
  return ipx::kSuccess;
}
