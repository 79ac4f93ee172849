// The sample export agent, run for one test on its own loopback address.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ExportAgentProcess {
 public:
  // Starts otk_export_agent with these arguments and waits until it listens.
  explicit ExportAgentProcess(std::vector<std::string> arguments);
  ~ExportAgentProcess();
  ExportAgentProcess(const ExportAgentProcess &) = delete;
  ExportAgentProcess &operator=(const ExportAgentProcess &) = delete;

  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// A sample export file's path.
std::string exportSample(const std::string &name);
