// Record files against what shares their folder: a second writer of the same record, the
// temporaries a killed writer leaves, and things that are not files in place of a record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/TempFolder.h"
#include "game/persistence/RecordFile.h"
#include "game/persistence/SaveStore.h"

using namespace persistence;
using test_support::TempFolder;
using test_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

// The padding length follows from i (4096 + i), so the members check one another: a file that
// mixes writes with different i cannot equal the record rebuilt from its own writer and i.
SaveValue Record(int32_t writer, int32_t i) {
  return SaveClass{"Race.Record", {{"writer", writer}, {"i", i}, {"pad", std::string(4096 + i, 'p')}}};
}

// Lists the folder's own entries, dot files included, so a forgotten temporary shows up. A set
// makes the comparison independent of the order in which the directory is read.
std::set<std::string> Names(const TempFolder& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder.path())) names.insert(e.path().filename().string());
  return names;
}

// A process id that no process has: a child that has exited and been reaped.
pid_t DeadPid() {
  // An exited child keeps its id until it is waited for, so the id is free only after the reaping
  // below.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST(RecordFileSafety, TwoWritersOfOneRecordBothSucceed) {
  constexpr int kWrites = 200;
  TempFolder folder;
  const std::string path = folder / "000005.dat";
  // The pipe is a starting gun: the child blocks on it until the parent writes one byte, so the
  // two loops overlap instead of running one after the other.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(3);
    int failures = 0;
    for (int i = 0; i < kWrites; ++i) {
      // Assertions in the child would be recorded only in its own copy of the test state, so it
      // counts failures and hands the verdict over as its exit status: 0 for none, 1 for some, 3
      // if the start signal never came.
      try {
        WriteRecordFile(path, Record(2, i));
      } catch (const SaveIoError&) {
        ++failures;
      }
    }
    ::_exit(failures == 0 ? 0 : 1);
  }
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int failures = 0;
  for (int i = 0; i < kWrites; ++i) {
    try {
      WriteRecordFile(path, Record(1, i));
    } catch (const SaveIoError& e) {
      // Only the first failure is reported with its text; the rest are just counted.
      if (failures++ == 0) ADD_FAILURE() << e.what();
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(go[0]);
  ::close(go[1]);
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second writer failed";

  const std::optional<SaveValue> v = ReadRecordFile(path);
  ASSERT_TRUE(v);
  const SaveClass& c = v->As<SaveClass>();
  // Either writer may come last, so the expected record is rebuilt from the stored writer (member
  // 0) and i (member 1).
  EXPECT_EQ(*v, Record(c.members.at(0).value.As<int32_t>(), c.members.at(1).value.As<int32_t>()));
  EXPECT_EQ(Names(folder), std::set<std::string>{"000005.dat"}) << "no temporary left behind";
}

TEST(RecordFileSafety, EachWriteHasItsOwnTemporaryNameBesideTheRecord) {
  TempFolder folder;
  const std::string path = folder / "000005.dat";
  const std::string a = TemporaryRecordPath(path);
  const std::string b = TemporaryRecordPath(path);
  EXPECT_NE(a, b);
  for (const std::string& temp : {a, b}) {
    EXPECT_EQ(fs::path(temp).parent_path(), fs::path(folder.path()));
    const std::string name = fs::path(temp).filename().string();
    EXPECT_TRUE(name.starts_with(".000005.dat.")) << name;
    EXPECT_TRUE(IsTemporaryRecordName(name)) << name;
    EXPECT_EQ(TemporaryRecordWriter(name), ::getpid()) << name;
  }

  // A writer id is found only in a leading dot, a record name, a positive id that fits, a dash,
  // digits and ".tmp". Dots inside the record name do no harm: ".a.b.dat.77-12.tmp" gives 77.
  const struct {
    const char* name;
    std::optional<pid_t> writer;
  } names[] = {
      {".000005.dat.1234-0.tmp", 1234},
      {".a.b.dat.77-12.tmp", 77},
      {".000005.dat.tmp", std::nullopt},  // the single shared name of older versions
      {".000005.dat.x1-2.tmp", std::nullopt},
      {".000005.dat.12-.tmp", std::nullopt},
      {".000005.dat.-3.tmp", std::nullopt},
      {".000005.dat.0-3.tmp", std::nullopt},
      {".000005.dat.99999999999999999999-3.tmp", std::nullopt},
      {".1-2.tmp", std::nullopt},
      {"000005.dat.12-3.tmp", std::nullopt},
      {".000005.dat.12-3.dat", std::nullopt},
  };
  for (const auto& n : names) EXPECT_EQ(TemporaryRecordWriter(n.name), n.writer) << n.name;
}

TEST(RecordFileSafety, TemporariesOfDeadWritersGoWithTheNextWrite) {
  TempFolder folder;
  const pid_t dead = DeadPid();
  const std::string deadName = ".000005.dat." + std::to_string(dead) + "-0.tmp";
  const std::string otherDead = ".000009.dat." + std::to_string(dead) + "-4.tmp";
  // The parent process outlives this test, so its id stands for another writer that is still
  // running.
  const std::string live = ".000006.dat." + std::to_string(::getppid()) + "-0.tmp";
  const std::string mine = ".000007.dat." + std::to_string(::getpid()) + "-999999.tmp";
  for (const std::string& name : {deadName, otherDead, std::string(".000005.dat.tmp"), live, mine,
                                  std::string(".hidden.dat"), std::string("000008.dat")}) {
    WriteBytes(folder / name, {1, 2, 3});
  }
  // One write clears leftovers of dead writers for other records too (000009), and the temporary
  // that carries no id.
  WriteRecordFile(folder / "000005.dat", Record(1, 1));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"000005.dat", live, mine, ".hidden.dat", "000008.dat"}));
  EXPECT_EQ(RemoveStaleTemporaryRecords(folder.path()), 0);
}

TEST(RecordFileSafety, AFifoOrAFolderInPlaceOfARecordIsRefusedWithoutBlocking) {
  TempFolder folder;
  const std::string fifo = folder / "Slot0/000002.dat";
  fs::create_directories(folder / "Slot0");
  // Nothing ever writes to this fifo, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder / "Slot0/000005.dat");
  for (const std::string& path : {fifo, folder / "Slot0/000005.dat"}) {
    SCOPED_TRACE(path);
    try {
      ReadRecordFile(path);
      ADD_FAILURE() << "read";
    } catch (const SaveIoError& e) {
      EXPECT_EQ(std::string(e.what()), "not a regular file: " + path);
    }
  }
  std::vector<std::string> log;
  SaveStore store(folder.path(), [&](const std::string& line) { log.push_back(line); });
  // 000002 is the score's record in the default slot, so the typed read meets the fifo, logs the
  // error and returns the 9 passed in.
  EXPECT_EQ(store.LoadGameObjectState<int32_t>(VariableIds::Score, 9), 9);
  EXPECT_EQ(log.back(), "ERROR EX not a regular file: " + fifo);
}
