// The client of the NetWare Export Services agent: one request line per
// connection, the whole reply saved in the per-user "dumpfile", and per
// agent the generation of its last export for the next incremental request.
#pragma once

#include <list>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <string_view>

#include "general_id.h"

inline constexpr int kAgentPort = 1486;
// Connecting and every receive give up after this long.
inline constexpr int kAgentTimeoutSeconds = 120;
// The first line of a reply is classified once it has arrived, or once
// this many bytes have.
inline constexpr std::size_t kFirstChunkSize = 511;
// The longest generation kept from a reply header.
inline constexpr std::size_t kLongestGeneration = 31;
// The generation of an agent whose export was never received and stored whole.
inline constexpr const char *kNoGeneration = "0";

class IpxConnect {
 public:
  IpxConnect();

  // Builds `command` for the job's operation ("load" or "update"). A load
  // sets the agent's remembered generation back to none until it is kept.
  void group_cmd(GeneralId &job);
  // Sends `command` to the job's agent and saves the reply. 2: a reply with
  // data, and `job` holds the agent's entry with the reply's generation; 1:
  // the agent has nothing to do; -1: any failure (`replyFailure` then names
  // its cause).
  int connect_request(GeneralId &job);
  // Remembers the generation in `job` once its reply was stored whole; the
  // next update asks for the changes after it.
  void keepGeneration(const GeneralId &job);
  // Drops the agent's generation, so that its next job is a load.
  void forgetGeneration(const GeneralId &job);
  // True when an export of the agent was stored whole (an update can follow).
  bool hasGeneration(const GeneralId &job) const;
  // Classifies the first line of a reply: 2 data, 1 nothing to do, -1
  // failure (its cause in `replyFailure`).
  int check_response(std::string_view firstChunk);

  int socket = -1;
  std::unique_ptr<char[]> buffer;
  const std::string loadPrefix = "load:topology data;none;1;0;";
  const std::string updatePrefix = "update:topology data;none;1;";
  std::string command;
  std::list<GeneralId> knownAgents;
  sockaddr_in address{};
  const char *replyFailure = nullptr;

 private:
  // Names the cause of a failure; -1.
  int failure(const char *cause);
  void takeGeneration(GeneralId &job, std::string_view firstChunk);
  GeneralId *entryOf(const GeneralId &job);
};

extern IpxConnect ipxconnect;

// True for an IPv4 address in dotted-quad form.
bool isDottedQuad(const char *ip);
