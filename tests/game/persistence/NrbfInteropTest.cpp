// Checks our records against .NET's own binary formatter: the records it wrote (committed
// under fixtures/saves/dotnet) must be byte for byte what we write for the same values, and,
// where mono is installed, a live .NET program must read what we write.
#include <gtest/gtest.h>
#include "BuildPaths.h"
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"
#include "game/persistence/GamePersistenceStore.h"
#include "game/persistence/RecordFile.h"
#include "game/persistence/SaveRecords.h"

using namespace persistence;
using test_support::ReadBytes;
using test_support::TempFolder;

namespace {

// One row serves both tests: `file` names the committed fixture as well as the files written to
// temporary folders.
struct Reference {
  const char* file;
  SaveValue value;
  const char* described;  // how the .NET reader prints it
};

// The order matters: the live test joins the descriptions in this order and compares them with the
// reader's whole output.
std::vector<Reference> References() {
  return {
      {"int.dat", 42, "System.Int32 42"},
      {"negative.dat", -123456, "System.Int32 -123456"},
      {"float.dat", 0.1f, "System.Single 0.1"},
      {"true.dat", true, "System.Boolean true"},
      {"false.dat", false, "System.Boolean false"},
      {"scene.dat", SceneValue(5), "SceneId 5"},
      {"vector.dat", ToSaveValue(Vector3Serializable{1.5f, -2, 0}), "Vector3Serializable 1.5 -2 0"},
      {"item.dat", ToSaveValue(ItemStoreData{3, true, false}), "ItemStore.ItemStoreData 3 true false"},
      {"game.data", legacy::ToSaveValue(legacy::GameData{7, {2.5f, -1, 0}, 30.25f, 2}),
       "Persistence.GameData 7 2.5 -1 0 30.25 2"},
  };
}

// Only game.data is stored as a plain stream; the other records go through the cipher. Reading or
// writing with the wrong choice would break the byte comparisons.
RecordCodec CodecFor(const std::string& file) { return RecordCodec{file != "game.data"}; }

std::string Fixture(const std::string& file) { return std::string(GAME_TEST_FIXTURES) + "/saves/" + file; }

// A file that cannot be opened gives an empty string, so a missing output shows up as a text
// mismatch.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// std::system returns a wait status, not an exit code. A command that did not exit normally gives
// -1, so callers that compare with 0 treat it as failed.
int Shell(const std::string& cmd) {
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

TEST(NrbfInterop, RecordsOfTheReferenceWriterAreWhatWeWrite) {
  TempFolder folder;
  for (const Reference& r : References()) {
    SCOPED_TRACE(r.file);
    const std::string theirs = Fixture(std::string("dotnet/") + r.file);
    ASSERT_TRUE(std::filesystem::exists(theirs));
    // Checks both directions, since equal bytes alone would not show that the decoder understands
    // them.
    EXPECT_EQ(ReadRecordFile(theirs, CodecFor(r.file)), r.value);
    WriteRecordFile(folder / r.file, r.value, CodecFor(r.file));
    EXPECT_EQ(ReadBytes(folder / r.file), ReadBytes(theirs));
  }
}

TEST(NrbfInterop, TheReferenceReaderReadsWhatWeWrite) {
  // Both the runtime and the compiler must be found, because the helper program is built from
  // source here.
  if (Shell("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "mono is not installed (Debian packages mono-runtime and mono-mcs); "
                    "the live .NET round trip is skipped";
  }
  TempFolder folder;
  const std::string exe = folder / "Game.exe";
  // The quotes keep paths with spaces whole, and the compiler's messages go to a file so that a
  // failure can print them.
  ASSERT_EQ(Shell("mcs -nologo -out:'" + exe + "' '" + Fixture("nrbf_interop.cs") + "' >'" + (folder / "mcs.txt") +
                  "' 2>&1"),
            0)
      << Slurp(folder / "mcs.txt");

  std::filesystem::create_directories(folder / "ours");
  std::filesystem::create_directories(folder / "theirs");
  std::string expected;
  for (const Reference& r : References()) {
    WriteRecordFile(folder / ("ours/" + std::string(r.file)), r.value, CodecFor(r.file));
    // Adds one line per record, such as "scene.dat SceneId 5".
    expected += std::string(r.file) + " " + r.described + "\n";
  }
  ASSERT_EQ(Shell("mono '" + exe + "' read '" + (folder / "ours") + "' >'" + (folder / "read.txt") + "'"), 0);
  EXPECT_EQ(Slurp(folder / "read.txt"), expected);

  // And a fresh run of its writer still matches what we write.
  ASSERT_EQ(Shell("mono '" + exe + "' write '" + (folder / "theirs") + "'"), 0);
  // Compares with the files already written to "ours" by the first loop, so that loop must run
  // before this one.
  for (const Reference& r : References()) {
    EXPECT_EQ(ReadBytes(folder / ("theirs/" + std::string(r.file))), ReadBytes(folder / ("ours/" + std::string(r.file))))
        << r.file;
  }
}
