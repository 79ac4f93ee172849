// A writer killed between any two of its writes loses no key: a child
// process inserts and removes keys in a map file and reports each finished
// step; the test kills it at a random moment, reopens the file, finds every
// key whose insertion finished and none whose removal finished, each once,
// and lets the next writer go on in the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "rw/block_file.h"
#include "rw/disk_btree.h"
#include "test_dir.h"
#include "file_image.h"

namespace {

// Small nodes so that splits, borrows and merges come often.
rw::BTreeOptions crashOptions() {
  rw::BTreeOptions options;
  options.halfOrder = 2;
  options.minimumFill = 2;
  return options;
}

// Reports go as lines: "B+key" or "B-key" before a step, "D" after it, "E"
// when a step failed.
void report(int fd, const std::string &line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

[[noreturn]] void runWriter(const std::string &path, unsigned seed, int fd) {
  std::unique_ptr<rw::BlockFile> file;
  std::unique_ptr<rw::DiskBTree> tree;
  if (rw::BlockFile::open(path, &file) != rw::Status::kOk ||
      rw::DiskBTree::open(*file, crashOptions(), &tree) != rw::Status::kOk) {
    report(fd, "E");
    _exit(2);
  }
  std::vector<std::string> keys;
  tree->walk([&](std::string_view key, std::int32_t) { keys.emplace_back(key); });
  std::mt19937 random(seed);
  for (int step = 0;; ++step) {
    const bool insert = keys.empty() || random() % 100 < 60;
    std::string key;
    if (insert) {
      key = "k" + std::to_string(seed) + "." + std::to_string(step);
    } else {
      const std::size_t i = random() % keys.size();
      key = keys[i];
      keys[i] = keys.back();
      keys.pop_back();
    }
    report(fd, std::string("B") + (insert ? "+" : "-") + key);
    rw::Offset record = rw::kNoOffset;
    std::int32_t value = 0;
    rw::Status status;
    const char *call = "allocate";
    if (insert) {
      status = file->allocate(static_cast<std::int32_t>(random() % 40), &record);
      if (status == rw::Status::kOk) status = tree->insert(key, record), call = "insert";
      keys.push_back(key);
    } else {
      status = tree->find(key, &value), call = "find";
      if (status == rw::Status::kOk) status = tree->remove(key), call = "remove";
      if (status == rw::Status::kOk) status = file->deallocate(value), call = "deallocate";
    }
    report(fd, status == rw::Status::kOk ? "D" : std::string("E ") + call + ": " + rw::describe(status));
  }
}

struct CrashRound {
  int stepsBeforeKill;
  int delayMicroseconds;
};

TEST(BTreeCrash, KilledWriterLosesNoKey) {
  rwtest::TestDir dir;
  const std::string path = dir.path("crash.dat");
  std::set<std::string> held;     // keys whose insertion finished and removal did not start
  std::set<std::string> removed;  // keys whose removal finished
  std::mt19937 random(1486);
  for (int round = 0; round < 40; ++round) {
    const CrashRound crash{static_cast<int>(20 + random() % 300), static_cast<int>(random() % 400)};
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      runWriter(path, static_cast<unsigned>(round + 1), pipeFds[1]);
    }
    close(pipeFds[1]);
    FILE *reports = fdopen(pipeFds[0], "r");
    ASSERT_NE(reports, nullptr);
    char line[256];
    std::string inFlight;
    int done = 0;
    bool killed = false;
    while (std::fgets(line, sizeof line, reports) != nullptr) {
      std::string text(line);
      text.pop_back();
      ASSERT_NE(text[0], 'E') << text << " in round " << round << " after " << done << " steps";
      if (text[0] == 'B') {
        inFlight = text.substr(1);
        if (inFlight[0] == '-') held.erase(inFlight.substr(1));
      } else {
        if (inFlight[0] == '+') held.insert(inFlight.substr(1));
        if (inFlight[0] == '-') removed.insert(inFlight.substr(1));
        inFlight.clear();
        ++done;
      }
      if (!killed && done == crash.stepsBeforeKill) {
        usleep(static_cast<useconds_t>(crash.delayMicroseconds));
        // Stopped first, the writer dies between two system calls: a kill
        // inside a write that crosses a page boundary could tear one node or
        // free-list node, which no in-place format can tell from a sound one.
        kill(child, SIGSTOP);
        int stopped = 0;
        waitpid(child, &stopped, WUNTRACED);
        kill(child, SIGKILL);
        killed = true;
      }
    }
    fclose(reports);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    std::unique_ptr<rw::BlockFile> file;
    ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk) << "round " << round;
    std::unique_ptr<rw::DiskBTree> tree;
    ASSERT_EQ(rw::DiskBTree::open(*file, crashOptions(), &tree), rw::Status::kOk) << "round " << round;
    ASSERT_EQ(tree->walk([](std::string_view, std::int32_t) {}), rw::Status::kOk);
    for (const std::string &key : held) {
      std::int32_t value = 0;
      ASSERT_EQ(tree->find(key, &value), rw::Status::kOk) << key << " lost in round " << round;
    }
    for (const std::string &key : removed) {
      std::int32_t value = 0;
      ASSERT_EQ(tree->find(key, &value), rw::Status::kNotFound) << key << " back in round " << round;
    }
    // The step cut short happened or did not; either way the walk lists
    // each key once, and only keys that a search finds.
    std::vector<std::string> walked;
    ASSERT_EQ(tree->walk([&](std::string_view key, std::int32_t) { walked.emplace_back(key); }), rw::Status::kOk);
    ASSERT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    ASSERT_EQ(std::adjacent_find(walked.begin(), walked.end()), walked.end()) << "round " << round;
    std::set<std::string> present(walked.begin(), walked.end());
    if (!inFlight.empty() && present.count(inFlight.substr(1)) != 0) held.insert(inFlight.substr(1));
    if (!inFlight.empty() && present.count(inFlight.substr(1)) == 0) removed.insert(inFlight.substr(1));
    ASSERT_EQ(present, held) << "round " << round;
    // Blocks may have leaked, but none is used twice.
    std::vector<std::int32_t> blocks = {file->startBlock() - 4};
    tree->walk([&](std::string_view, std::int32_t value) { blocks.push_back(value - 4); });
    rwtest::FileImage image = rwtest::FileImage::load(path);
    image.ring();
    image.checkSpace(blocks, {image.tree(file->startBlock(), {16, 2, 2})});
    EXPECT_EQ(image.problems().find("overlap"), std::string::npos) << image.problems() << "round " << round;
    EXPECT_EQ(tree->entries(), static_cast<std::int32_t>(held.size()));
    tree.reset();
    file.reset();
  }
}

}  // namespace

namespace {

// The copies a killed writer can leave behind, made by hand: a split whose
// left half was not trimmed yet, and a key moved up but still in its leaf.
TEST(BTreeCrash, StaleCopiesAreMendedOnOpening) {
  rwtest::TestDir dir;
  const std::string path = dir.path("stale.dat");
  rw::Offset left = rw::kNoOffset, right = rw::kNoOffset;
  {
    std::unique_ptr<rw::BlockFile> file;
    ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
    std::unique_ptr<rw::DiskBTree> tree;
    ASSERT_EQ(rw::DiskBTree::open(*file, crashOptions(), &tree), rw::Status::kOk);
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(tree->insert("k" + std::to_string(i), i), rw::Status::kOk);
    rwtest::FileImage image = rwtest::FileImage::load(path);
    ASSERT_EQ(image.word(tree->root()), 1);  // root [k3] over [k1 k2] and [k4 k5]
    left = image.word(tree->root() + 4);
    right = image.word(tree->root() + 8);
  }
  // Nodes of half order 2: count, 5 children, 4 values, 4 keys of 16.
  auto leaf = [](std::vector<std::string> keys, std::vector<std::int32_t> values) {
    rwtest::Bytes node;
    node.word(static_cast<std::int32_t>(keys.size())).words(5, -1);
    for (std::int32_t v : values) node.word(v);
    node.words(4 - static_cast<int>(values.size()), 0);
    for (const std::string &k : keys) node.padded(k, 16);
    return node.zeros(16 * (4 - static_cast<int>(keys.size())));
  };
  std::vector<std::uint8_t> bytes = rwtest::FileImage::load(path).bytes();
  const rwtest::Bytes untrimmed = leaf({"k1", "k2", "k4", "k5"}, {1, 2, 4, 5});
  const rwtest::Bytes movedUp = leaf({"k3", "k4", "k5"}, {3, 4, 5});
  std::copy(untrimmed.get().begin(), untrimmed.get().end(), bytes.begin() + left);
  std::copy(movedUp.get().begin(), movedUp.get().end(), bytes.begin() + right);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::unique_ptr<rw::BlockFile> file;
  ASSERT_EQ(rw::BlockFile::open(path, &file), rw::Status::kOk);
  std::unique_ptr<rw::DiskBTree> tree;
  ASSERT_EQ(rw::DiskBTree::open(*file, crashOptions(), &tree), rw::Status::kOk);
  EXPECT_EQ(tree->entries(), 5);
  auto keys = [&tree] {
    std::vector<std::string> walked;
    EXPECT_EQ(tree->walk([&](std::string_view key, std::int32_t) { walked.emplace_back(key); }), rw::Status::kOk);
    return walked;
  };
  EXPECT_EQ(keys(), (std::vector<std::string>{"k1", "k2", "k3", "k4", "k5"}));
  // The copies are gone from the file, so no later change brings one back.
  rwtest::FileImage mended = rwtest::FileImage::load(path);
  mended.tree(file->startBlock(), {16, 2, 2});
  EXPECT_EQ(mended.problems(), "");
  ASSERT_EQ(tree->remove("k3"), rw::Status::kOk);
  ASSERT_EQ(tree->remove("k2"), rw::Status::kOk);
  EXPECT_EQ(keys(), (std::vector<std::string>{"k1", "k4", "k5"}));
  std::int32_t value = 0;
  EXPECT_EQ(tree->find("k3", &value), rw::Status::kNotFound);
}

}  // namespace
