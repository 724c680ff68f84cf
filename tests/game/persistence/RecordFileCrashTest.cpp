// A writer killed at arbitrary moments must leave every record either as it was or as the
// last value written, never torn. The child announces each write on a pipe before starting it
// and again when it is done; the parent kills it right after a seeded announcement, plus a
// seeded amount of busy work, so the kill lands at varying points inside a write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "support/TempFolder.h"
#include "game/persistence/RecordFile.h"

using namespace persistence;
using test_support::TempFolder;

namespace {

constexpr int kFiles = 3;

// Value i goes to file i % kFiles. Records are large so that writing one takes a while, and
// the padding length follows from i, so a torn record cannot pass as another one.
SaveValue Record(int32_t i) {
  const size_t pad = 1 + static_cast<size_t>(i) * 7919 % (512 * 1024);
  return SaveClass{"Crash.Record", {{"i", i}, {"pad", std::string(pad, static_cast<char>('a' + i % 26))}}};
}

std::string FilePath(const TempFolder& folder, int file) { return folder / (std::to_string(file) + ".dat"); }

[[noreturn]] void _Writer(const TempFolder& folder, int fd) {
  for (int32_t i = kFiles;; ++i) {
    const SaveValue record = Record(i);
    const char start = 'S';
    if (::write(fd, &start, 1) != 1) ::_exit(3);
    WriteRecordFile(FilePath(folder, i % kFiles), record);
    const char done = 'D';
    if (::write(fd, &done, 1) != 1) ::_exit(3);
  }
}

}  // namespace

TEST(RecordFileCrash, AKilledWriterLeavesEveryRecordOldOrNew) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 24; ++round) {
    TempFolder folder;
    for (int f = 0; f < kFiles; ++f) WriteRecordFile(FilePath(folder, f), Record(f));

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      _Writer(folder, fds[1]);
    }
    ::close(fds[1]);
    const int starts = 1 + static_cast<int>(rng() % 6);
    int started = 0;
    int done = 0;
    char c;
    while (started < starts && ::read(fds[0], &c, 1) == 1) (c == 'S' ? started : done)++;
    volatile uint32_t spin = 0;
    for (uint32_t n = rng() % 200000; n > 0; --n) spin = spin + 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

    for (int f = 0; f < kFiles; ++f) {
      SCOPED_TRACE("round " + std::to_string(round) + " file " + std::to_string(f));
      std::optional<SaveValue> v;
      ASSERT_NO_THROW(v = ReadRecordFile(FilePath(folder, f)));
      ASSERT_TRUE(v.has_value());
      const int32_t i = v->As<SaveClass>().members.at(0).value.As<int32_t>();
      EXPECT_EQ(i % kFiles, f);
      // Write k (from 0) stores kFiles + k; every write reported done has landed, and none
      // past the ones that had started.
      const int newestDone = done - 1 < f ? f : kFiles + f + kFiles * ((done - 1 - f) / kFiles);
      EXPECT_GE(i, newestDone);
      EXPECT_LT(i, kFiles + started + 1);
      EXPECT_EQ(*v, Record(i));
    }
  }
}
