// One firing of a job: a stop job's console line, or one discovery run of a
// start job from the request to the agent into the management database.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "console_line.h"
#include "messages.h"
#include "export_reader.h"
#include "global.h"
#include "ipx_connect.h"
#include "ipx_results.h"
#include "object_map.h"
#include "otk_db.h"
#include "scheduler_engine.h"
#include "tri_btrees.h"
#include "user_dirs.h"

namespace {

constexpr const char *kLoadOperation = "load";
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

// The object map and the database access object of one run, opened on the
// agent's reply; both are closed and their handles reset when it ends.
bool run_export(const GeneralId &agent, const std::string &directory, const std::string &map_path) {
  struct Handles {
    ~Handles() {
      closeObjectMap();
      potkdb = nullptr;
    }
    std::unique_ptr<otkDB> database;
  } handles;
  if (!openObjectMap(map_path)) return false;
  holdObjectMapRecords();
  handles.database = std::make_unique<otkDB>(directory + kIndexFileName);
  potkdb = handles.database.get();
  if (!handles.database->storeAndCreateIndex()) return false;
  startIpxParser(agent.ip, agent.stamp, (directory + kReplyFileName).c_str());
  return true;
}

}  // namespace

int FireJob(ScheduledJob &job) {
  GeneralId working = job.gid;
  const std::string started = firing_time_text();
  if (!job.isStartJob()) {
    PutConsoleLine(ipx::text::kStopJobLine, working.name, started.c_str());
    return ipx::kSuccess;
  }
  PutConsoleLine(ipx::text::kStartJobLine, working.op, working.name, started.c_str());
  const std::string operation = working.op;
  ipxconnect.group_cmd(working);
  int answer = ipxconnect.connect_request(working);
  if (answer == ipx::kFailure) {
    ++working.failures;
    job.gid = working;
    return ipx::kFailure;
  }
  if (answer == ipx::kNothingToDo) return ipx::kNothingToDo;

  const std::string directory = get_otkdb_dir();
  const std::string map_path = directory + working.ip + kMapSuffix;
  if (operation == kLoadOperation && !empty_run_file(map_path)) return ipx::kFailure;
  if (!empty_run_file(directory + kIndexFileName)) return ipx::kFailure;
  if (!run_export(working, directory, map_path)) return ipx::kFailure;
  PutConsoleLine(ipx::text::kOperationCompleted, operation.c_str(), started.c_str());
  return ipx::kSuccess;
}
