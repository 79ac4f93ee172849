// The discovery run's one door to the management database: reads and writes
// of an element buffer by named category, the merge of addresses into the
// element's address groups, the commit of new elements (placement, NetWare
// agents, address index, console line) and their removal.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "otkdb.h"
#include "otkdb_handles.h"
#include "tri_btrees.h"

// The values `get` answers and `set` takes: five texts and five integers.
struct DbFields {
  std::string text[5];
  int number[5] = {0, 0, 0, 0, 0};
};

inline constexpr const char *kAddressGroupCategory = "otk-address-group";
inline constexpr const char *kPropertyCategory = "Property";
inline constexpr const char *kColorCategory = "Color";
inline constexpr const char *kTypeCategory = "type";
inline constexpr const char *kViewCategory = "view";
inline constexpr const char *kAgentCategory = "Agent";

// The names of the three address groups, as `get` takes them.
inline constexpr const char *kAddressGroupNames[3] = {
    "IP_Address,IPX_Address,Physical_Address,Frame_of_IP_Address,Frame_of_IPX_Address",
    "IP_Address1,IPX_Address1,Physical_Address1,Frame_of_IP_Address1,Frame_of_IPX_Address1",
    "IP_Address2,IPX_Address2,Physical_Address2,Frame_of_IP_Address2,Frame_of_IPX_Address2",
};

// The NetWare management agent schemas, in the order they are checked.
inline constexpr const char *kNetwareAgents[5] = {
    "snmp-mibII", "NetWare-Server-Alarm-MIB", "NetWare-Host-Ext-MIB", "NetWare-Server-MIB",
    "NetWare-Server-Trend-MIB",
};

class otkDB {
 public:
  enum indexMode { kIndexInsert = 1, kIndexRemove = 2 };

  // Sets up a new address index in the per-user directory; the database is
  // opened by storeAndCreateIndex.
  otkDB();
  explicit otkDB(const std::string &index_path);
  otkDB(const otkDB &) = delete;
  otkDB &operator=(const otkDB &) = delete;

  // Reads one category of the element; "view" and "Agent" iterate: start
  // with `counter` at 0, call again while the result is 2.
  int get(const char *category, const char *name, otkdb_buffer buf, DbFields &out, int &counter);
  int set(const char *category, otkdb_buffer buf, const char *name, const DbFields &values);

  int read(const char *name, otkdb_buffer buf);
  int init_buffer(const char *name, const char *type, otkdb_buffer buf);
  int getColor(otkdb_buffer buf, int *red, int *green, int *blue);
  int setColor(otkdb_buffer buf, int red, int green, int blue);
  int add(otkdb_buffer buf);
  int Delete(const char *name);

  // The write lock of the run's commits. Locks nest as the library nests
  // them; the outermost unlock commits, and only then are the adds and
  // deletes made under it indexed and reported. lock is false, and the
  // run's writes not all kept, when the database refused the lock; unlock is
  // false when the commit it ended failed.
  bool lock(int wait = 1);
  bool unlock();
  // A deleted element put back under the same lock: its commit reports it
  // neither deleted nor failed.
  void putBack(const std::string &name);
  // An element added under the same lock taken out again: its commit
  // reports it neither added nor failed.
  void takeBack(const std::string &name);
  // False once a write of this run was refused or not kept by the database;
  // the cause of the first such write names it.
  bool keptEveryWrite() const { return lostWriteCause_ == nullptr; }
  const char *lostWriteCause() const { return lostWriteCause_; }
  // How many writes of this run were refused or lost so far.
  int lostWriteCount() const { return lostWrites_; }
  void noteLostWrite(const char *cause);
  // Notes the write the library just refused as lost when otk_error says
  // the database could not do it, rather than that it was not to be done.
  void noteRefusal();
  int SetInitialColor(otkdb_buffer buf);
  int SetColorByName(otkdb_buffer buf, const char *color_name);

  int setAddress(otkdb_buffer buf, const std::string &ip, const std::string &ipx,
                 const std::string &physical, const std::string &ip_frame,
                 const std::string &ipx_frame);
  int setPosition(otkdb_buffer buf);
  int setNetwareAgents(otkdb_buffer buf);

  // The address index.
  int storeAndCreateIndex();
  void extractAddresses(const char *name, int mode);
  void insertKeysInTree(const char *name, const char *const addresses[9]);
  void deleteKeysInTree(const char *name, const char *const addresses[9]);
  // The owner of `address` in the tree of `kind` (IndexTree), or none.
  std::optional<std::string> getElementNameForIndex(int kind, const std::string &address);
  void DuplicateAddress(const char *address, const char *kind_word, const char *new_name,
                        const char *owner_name);

 private:
  int getAddressGroup(const char *name, otkdb_buffer buf, DbFields &out);
  int nextInIteration(const char *category, otkdb_buffer buf, DbFields &out, int &counter);
  int setView(otkdb_buffer buf, const DbFields &values);
  int setAgent(otkdb_buffer buf, const DbFields &values);
  int fillGroup(otkdb_buffer buf, int group, const std::string values[5]);

  struct PendingWrite {
    bool added;
    std::string name;
  };
  void settle(bool committed);

  std::unique_ptr<triBTrees> trees;
  NameList enumList;
  char **enumCursor = nullptr;
  int lockDepth_ = 0;
  std::vector<PendingWrite> pending_;
  const char *lostWriteCause_ = nullptr;
  int lostWrites_ = 0;
};

// The database access object of the run in progress; null between runs.
extern otkDB *potkdb;

// The colour name of an element type from the icon colour map, "BLACK" when
// the type is not listed; `color_name` holds at least 30 bytes. Always 1.
int GetColorOfComponent(const char *element_type, char *color_name);
