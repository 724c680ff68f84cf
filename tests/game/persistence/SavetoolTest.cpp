// Runs the built savetool as a user would, on files in a temporary folder.
#include <gtest/gtest.h>
#include "BuildPaths.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"
#include "game/persistence/CipherStream.h"
#include "game/persistence/NrbfEncoder.h"
#include "game/persistence/SaveStore.h"

using namespace persistence;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

namespace {

// What one run of the tool left behind. The texts are copies read from the output files, so an
// earlier result stays valid after a later run overwrites them.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Single quotes make the shell pass the text through untouched, which the JSON arguments need. A
// quote inside closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that can't be opened reads as an empty string, so a lost output shows up as a failed
// comparison and not as an exception.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Tool() runs one shell command at a time, with its output captured in the test's own folder.
// Tests keep their records in that folder too, so nothing outlives the fixture.
class SavetoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so an unbuilt tool gives this one
    // message instead of a string of shell errors.
    if (!std::filesystem::exists(tool)) GTEST_FAIL() << "savetool is not built at " << tool;
  }

  ToolRun Tool(const std::vector<std::string>& args) {
    std::string cmd = Quote(tool);
    for (const auto& a : args) cmd += " " + Quote(a);
    // Both output files sit at the top of the folder, outside Slot0, so a dump of the slot does
    // not list them.
    cmd += " >" + Quote(folder / "out.txt") + " 2>" + Quote(folder / "err.txt");
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. A command that did not exit normally
    // counts as -1, which no expected status matches.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(folder / "out.txt"), Slurp(folder / "err.txt")};
  }

  std::string tool = std::string(GAME_BUILD_DIR) + "/savetool";
  TempFolder folder;
};

}  // namespace

// The game's own store writes the records and the tool must read them. Item 3 lands in 020003.dat,
// while doors use names counted up from 131072, as the later tests show.
TEST_F(SavetoolTest, DecodesWhatTheGameWrites) {
  SaveStore store(folder.path());
  store.SavePlayerPosition(1.5f, -2.0f);
  store.SaveCurrentScene(12);
  store.SaveItemStoreData(3, ItemStoreData{3, true, false});
  store.SaveTimePlaying(0.1f);
  const std::string slot = folder / "Slot0";

  ToolRun r = Tool({"decode", slot + "/000007.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The position is saved from x and y alone, yet z is printed as 0.0. Whole floats keep their
  // ".0", which tells them apart from integers.
  EXPECT_EQ(r.out, "{\"type\":\"Vector3Serializable\",\"value\":{\"x\":1.5,\"y\":-2.0,\"z\":0.0}}\n");
  EXPECT_EQ(Tool({"decode", slot + "/000001.dat"}).out, "{\"type\":\"SceneId\",\"value\":12}\n");
  EXPECT_EQ(Tool({"decode", slot + "/020003.dat"}).out,
            "{\"type\":\"ItemStore.ItemStoreData\",\"value\":{\"itemStoreObjectId\":3,\"isPurshased\":true,"
            "\"isSelected\":false}}\n");
  // The float prints in its short form 0.1, not as the longer decimal its exact 32-bit value would
  // give.
  EXPECT_EQ(Tool({"decode", slot + "/000003.dat"}).out, "{\"type\":\"System.Single\",\"value\":0.1}\n");
}

TEST_F(SavetoolTest, EncodesRecordsTheGameReads) {
  const std::string slot = folder / "Slot0";
  // The slot folder is made by hand because here the tool writes first and the store is built only
  // afterwards.
  std::filesystem::create_directories(slot);
  struct Case {
    std::string file;
    std::string json;
  };
  // The 7 for a Single and the 4 and 0 in the vector are JSON integers on purpose: the named type
  // decides how they are stored, so they must load as floats.
  for (const Case& c : std::vector<Case>{
           {"000005.dat", R"({"type":"System.Int32","value":250})"},
           {"000003.dat", R"({"type":"System.Single","value":7})"},
           {"000001.dat", R"({"type":"SceneId","value":33})"},
           {"000007.dat", R"({"type":"Vector3Serializable","value":{"x":4,"y":-0.5,"z":0}})"},
           {"020002.dat", R"({"type":"ItemStore.ItemStoreData","value":{"itemStoreObjectId":2,"isPurshased":true,"isSelected":true}})"},
           {"131074.dat", R"({"type":"System.Boolean","value":true})"}}) {
    ToolRun r = Tool({"encode", slot + "/" + c.file, c.json});
    EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
  }
  // This store has saved nothing itself, so each value below has to come from a file the tool
  // wrote. Door 2 is 131072 + 2, hence 131074.dat.
  SaveStore store(folder.path());
  EXPECT_EQ(store.LoadCoins(), 250);
  EXPECT_EQ(store.LoadTimePlaying(), 7.0f);
  EXPECT_EQ(store.LoadCurrentScene(), 33);
  EXPECT_EQ(store.LoadPlayerPosition(), (Vector3Serializable{4, -0.5f, 0}));
  EXPECT_EQ(store.LoadItemStoreData(2), (ItemStoreData{2, true, true}));
  EXPECT_TRUE(store.LoadDoorIsUnlocked(2));
  // Byte for byte what the game itself writes.
  EXPECT_EQ(ReadBytes(slot + "/000005.dat"), EncryptBytes(EncodeNrbf(250)));
}

TEST_F(SavetoolTest, DecodeThenEncodeReproducesTheFile) {
  const std::string path = folder / "state.dat";
  // One value of each awkward kind: a nested class, an enum, a null, a very small float, and 3
  // beside 2.0f. If the JSON lost the difference between the last two, the encoded bytes would no
  // longer match.
  const SaveValue state = SaveClass{"Door.State", {{"name", "gate"}, {"scene", SaveEnum{"SceneId", 4}},
                                                   {"at", ToSaveValue(Vector3Serializable{0.3f, 1e-7f, 0})},
                                                   {"count", 3}, {"ratio", 2.0f}, {"none", SaveNull{}}}};
  WriteRecordFile(path, state);
  ToolRun decoded = Tool({"decode", path});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  std::string json = decoded.out;
  // Decode ends its output with a newline, which is not part of the JSON argument.
  json.pop_back();
  const std::string copy = folder / "copy.dat";
  ToolRun encoded = Tool({"encode", copy, json});
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_EQ(ReadBytes(copy), ReadBytes(path));
}

// A damaged record must not stop the dump: the remaining files are still listed in name order, and
// only the exit status tells that something failed.
TEST_F(SavetoolTest, DumpListsEveryRecordWithItsValueOrError) {
  SaveStore store(folder.path());
  store.SaveCoins(5);
  store.SaveUnlockDoor(1);
  WriteBytes(folder / "Slot0/000002.dat", {1, 2, 3});
  // A leftover temporary file; the expected listing has no line for it.
  WriteBytes(folder / "Slot0/.000009.dat.tmp", {9});
  ToolRun r = Tool({"dump", folder / "Slot0"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "000002.dat error: stream does not start with a SerializationHeader record at offset 0\n"
            "000005.dat {\"type\":\"System.Int32\",\"value\":5}\n"
            "131073.dat {\"type\":\"System.Boolean\",\"value\":true}\n");
}

// The options are accepted before and after the command word, and both places are used here.
TEST_F(SavetoolTest, PlainFilesAndOtherKeys) {
  const std::string plain = folder / "game.data";
  ToolRun w = Tool({"--plain", "encode", plain,
                R"({"type":"Persistence.GameData","value":{"currentScene":2,"playerLastPosition":{"x":1,"y":2,"z":0},"timePlaying":5.5,"deaths":1}})"});
  ASSERT_EQ(w.status, 0) << w.err;
  EXPECT_EQ(ReadBytes(plain)[0], 0x00);  // the stream header, not cipher text
  // The position went in as a bare object and comes out wrapped with its type name, so the tool
  // filled in the member's class from the type of the outer record.
  EXPECT_EQ(Tool({"decode", "--plain", plain}).out,
            "{\"type\":\"Persistence.GameData\",\"value\":{\"currentScene\":2,\"playerLastPosition\":{\"type\":"
            "\"Persistence.VectorSerializable3\",\"value\":{\"x\":1.0,\"y\":2.0,\"z\":0.0}},\"timePlaying\":5.5,"
            "\"deaths\":1}}\n");

  const std::string keyed = folder / "k.dat";
  ASSERT_EQ(Tool({"--key", "0xDEADBEEF", "encode", keyed, R"({"type":"System.Int32","value":1})"}).status, 0);
  EXPECT_EQ(ReadBytes(keyed), EncryptBytes(EncodeNrbf(1), 0xDEADBEEFu));
  // The same key in lower case and without the 0x prefix must be read as the same number.
  EXPECT_EQ(Tool({"--key", "deadbeef", "decode", keyed}).out, "{\"type\":\"System.Int32\",\"value\":1}\n");
  // The default key turns the first word into something other than a stream header, so decoding
  // fails instead of printing wrong values.
  EXPECT_EQ(Tool({"decode", keyed}).status, 1);
}

TEST_F(SavetoolTest, BadInputIsAOneLineErrorAndStatusOne) {
  // The tail rule XORs these bytes with the default key's low bytes, so the first decodes to 0xFF
  // ^ 0x41 = 0xBE, while a stream has to begin with 0x00.
  WriteBytes(folder / "junk.dat", {0xFF, 0x00, 0x10});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Status 1 is for bad data or files, status 2 for a wrong command line. 4294967296 is 2^32,
  // which would become 0 if it were cut to 32 bits instead of refused.
  const std::vector<Case> cases = {
      {{"decode", folder / "junk.dat"}, 1, "savetool: " + (folder / "junk.dat") + ": stream does not start"},
      {{"decode", folder / "missing.dat"}, 1, "no such file"},
      {{"encode", folder / "x.dat", "{not json"}, 1, "parse error"},
      {{"encode", folder / "x.dat", R"({"type":"System.Int32","value":4294967296})"}, 1, "out of range"},
      {{"encode", folder / "x.dat", R"({"type":"Vector3Serializable","value":{"x":1,"y":2}})"}, 1, "exactly 3 members"},
      {{"encode", folder / "x.dat", R"({"type":"ItemStore.ItemStoreData","value":{"itemStoreObjectId":1,"isPurshased":1,"isSelected":false}})"}, 1, "isPurshased: expected true or false"},
      {{"encode", folder / "x.dat", R"({"value":3})"}, 1, "expected {\"type\""},
      {{"dump", folder / "nothing"}, 1, "savetool: "},
      {{"decode"}, 2, "usage:"},
      {{"--key", "xyz", "decode", folder / "junk.dat"}, 2, "--key needs"},
      {{"--frobnicate"}, 2, "unknown option"},
  };
  for (const Case& c : cases) {
    ToolRun r = Tool(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Only data errors are held to a single line; the usage cases are checked for their text and
    // status alone.
    if (c.status == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // Several cases aim at this one path, so a single check at the end shows that none of the
  // refused encodes created the file.
  EXPECT_FALSE(std::filesystem::exists(folder / "x.dat"));
}
