// The object records of one run step: every exported object named since the
// last step, with its new values from the reply next to its old values from
// the object map.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// One attribute or relation of an object; empty texts are unset.
struct nmsAttributeOldnNew {
  std::string name;
  std::string otherClass;
  std::string oldValue;
  std::string newValue;
  std::string statement;
};

// Whether an object's previous state has been looked up in the object map.
enum MapState { kMapNotLookedUp = 0, kMapFound = 1, kMapAbsent = 2 };

class oix {
 public:
  static constexpr int kSlots = 10;

  oix(const char *className, const char *identifier, const char *statement, int slotLimit, int mapState);
  oix(const std::string &className, const std::string &identifier, const std::string &statement,
      int slotLimit, int mapState);

  bool oidExists(const std::string &identifier) const { return this->identifier == identifier; }

  // A value from the reply; each call takes the next free slot. Values that
  // find no free slot are dropped.
  void addNewAttribute(std::string_view statement, std::string_view name, std::string_view value,
                       const char *otherClass, const char *relationStatement);
  // A value from the object map, set beside the reply's value of the same
  // attribute, or into a slot of its own.
  void addOldAttribute(const char *statement, const char *name, const char *value);

  std::string identifier;
  std::string className;
  std::string statement;
  int slotLimit;
  int slotsInUse = 0;
  int oldValuesLoaded = 0;
  nmsAttributeOldnNew slots[kSlots];
  int mapState;
};

// Records in the order they were added, with an index by identifier beside
// them so that a look-up costs the same however long the list grows.
class OixList {
 public:
  using Records = std::list<std::unique_ptr<oix>>;
  using iterator = Records::iterator;
  using const_iterator = Records::const_iterator;

  iterator begin() { return records_.begin(); }
  iterator end() { return records_.end(); }
  const_iterator begin() const { return records_.begin(); }
  const_iterator end() const { return records_.end(); }
  bool empty() const { return records_.empty(); }
  std::size_t size() const { return records_.size(); }
  std::unique_ptr<oix> &front() { return records_.front(); }
  std::unique_ptr<oix> &back() { return records_.back(); }

  void push_back(std::unique_ptr<oix> record);
  // Hands the record at `at` out of the list.
  std::unique_ptr<oix> take(iterator at);
  void clear();
  // The first record of `identifier` in list order, or end().
  iterator find(const std::string &identifier);

 private:
  struct Entry {
    iterator first;
    std::size_t records;  // how many records carry the identifier
  };

  // Drops `at`, which carries `identifier`, from the index before it leaves the list.
  void unindex(iterator at, const std::string &identifier);

  Records records_;
  std::unordered_map<std::string, Entry> index_;
};

// The records named since the last run step, in order of completion.
extern OixList oix_list;

// The record of `identifier` in oix_list, or the list's end.
OixList::iterator findInOixList(const std::string &identifier);
