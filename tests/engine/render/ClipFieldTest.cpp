// Clip fields: a template names a clip as "sprites/<sheet>.json#<clip>", the same way a sprite
// field names the clip's first frame; bad paths and clip names fail with a clear error, and a
// loaded clip stays valid for the whole run.
#include <SDL2/SDL_image.h>
#include "BuildPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Gives the tests a component whose fields hold clips. The pointers are borrowed: the holder never
// frees a clip, so a clip has to outlive each holder that names it.
struct ClipHolder : Component {
  ENGINE_CLASS(ClipHolder)
  const AnimationClip* clip = nullptr;
  // A second field, so that an explicit JSON null can be checked beside a clip that is set.
  const AnimationClip* other = nullptr;
};

}  // namespace

// The JSON templates below must use these exact strings for the type and its fields, and the error
// test looks for the field name in the log.
ENGINE_REGISTER_COMPONENT(ClipHolder, "Test.ClipHolder", r.Field("clip", &ClipHolder::clip);
                          r.Field("other", &ClipHolder::other);)

namespace {

// A content folder with one four-frame sheet: "Walk" plays frames 2 and 3, "Idle" frame 0.
class ClipFieldTest : public ::testing::Test {
 protected:
  // The folders come first because an ofstream does not create them and would fail without a word.
  // The content root is set once the sheet is on disk.
  void SetUp() override {
    std::filesystem::create_directories(folder / "sprites");
    std::filesystem::create_directories(folder / "templates/Test");
    // 40 x 10 pixels hold four 10 x 10 frames side by side. The pixels are left as created, since
    // these tests look only at frames and clips.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(image, (folder / "sprites/clipwalker.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(image);
    Write("sprites/clipwalker.json", R"({"image": "clipwalker.png", "pixelsPerUnit": 10,
      "frames": [{"x":0,"y":0,"w":10,"h":10}, {"x":10,"y":0,"w":10,"h":10},
                 {"x":20,"y":0,"w":10,"h":10}, {"x":30,"y":0,"w":10,"h":10}],
      "clips": {"Idle": {"frames": [0]}, "Walk": {"frames": [2, 3], "fps": 8}}})");
    Content::SetRoot(folder.path());
    Content::Install(rt);
  }
  // The root is set through a static call and would outlast this test, leaving later ones to look
  // in this test's folder.
  void TearDown() override { Content::SetRoot(GAME_CONTENT_DIR); }

  // The temporary stream closes at the end of the statement, so the text is on disk when the call
  // returns.
  void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }
  // A template with one ClipHolder whose "clip" field is `value` (JSON text).
  void Holder(const std::string& name, const std::string& value) {
    // The value is pasted in as it stands, so a caller who wants a JSON string must pass the
    // quotes too; a bare 3 becomes a number.
    Write("templates/Test/" + name + ".json", R"({"name": ")" + name +
                                                  R"(", "components": [{"type": "Test.ClipHolder", "fields": {"clip": )" +
                                                  value + "}}]}");
  }

  // Members are destroyed in reverse order, so the folder outlives the runtime and the log.
  test_support::TempFolder folder{"clipfield"};
  Runtime rt;
  LogCapture log;
};

TEST_F(ClipFieldTest, AClipFieldReadsTheNamedClipAndASpriteFieldTheSameClipsFirstFrame) {
  Write("templates/Test/Walker.json", R"({"name": "Walker", "components": [
    {"type": "Test.ClipHolder", "fields": {"clip": "sprites/clipwalker.json#Walk", "other": null}},
    {"type": "SpriteRenderer", "fields": {"sprite": "sprites/clipwalker.json#Walk"}}]})");
  GameObject* go = rt.Instantiate("Test/Walker");
  ASSERT_NE(go, nullptr) << (log.lines().empty() ? "" : log.lines().back());
  const AnimationClip* clip = go->GetComponent<ClipHolder>()->clip;
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Walk");
  EXPECT_EQ(clip->frames, (std::vector<int>{2, 3}));
  EXPECT_FLOAT_EQ(clip->fps, 8);
  EXPECT_EQ(go->GetComponent<ClipHolder>()->other, nullptr);
  const auto sheet = SpriteSheet::Load("sprites/clipwalker.json");
  ASSERT_TRUE(sheet);
  // Walk plays frames 2 and 3, so its first frame is sprite 2. Handles are compared, so the field
  // must hold the very sprite that the loaded sheet holds.
  EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sprite, sheet->sprites[2]);

  GameObject* copy = rt.Instantiate(go, {1, 0, 0}, {});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<ClipHolder>()->clip, clip) << "a copy names the same clip";
  EXPECT_EQ(copy->GetComponent<ClipHolder>()->other, nullptr);
}

TEST_F(ClipFieldTest, ABadPathOrClipNameFailsNamingTheFieldAndWhatIsWrong) {
  struct Bad {
    const char* value;
    const char* message;
  };
  // In turn: no '#' at all, nothing after it, a name the sheet lacks, a sheet that is not there,
  // and a value that is not a string.
  for (const Bad& b : {Bad{R"("sprites/clipwalker.json")", "clip 'sprites/clipwalker.json' has no '#<clip>' part"},
                       Bad{R"("sprites/clipwalker.json#")", "has no '#<clip>' part"},
                       Bad{R"("sprites/clipwalker.json#Fly")", "no such clip in sprites/clipwalker.json"},
                       Bad{R"("sprites/nothing.json#Idle")", "clip 'sprites/nothing.json#Idle': sprites/nothing.json: "},
                       Bad{"3", "expected a clip \"sprites/<sheet>.json#<clip>\", got integer"}}) {
    SCOPED_TRACE(b.value);
    // Cleared for each case, so that the last line read below cannot come from an earlier one.
    log.Clear();
    Holder("BadClip", b.value);
    // Each case rewrites the same template path; a cached template would hide the new text.
    Content::ClearCaches();
    EXPECT_EQ(rt.Instantiate("Test/BadClip"), nullptr);
    ASSERT_FALSE(log.lines().empty());
    const std::string& line = log.lines().back();
    EXPECT_NE(line.find("field 'clip'"), std::string::npos) << line;
    EXPECT_NE(line.find(b.message), std::string::npos) << line;
  }
  Holder("NoClip", R"("")");
  Content::ClearCaches();
  GameObject* go = rt.Instantiate("Test/NoClip");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<ClipHolder>()->clip, nullptr) << "\"\" is no clip";
}

TEST_F(ClipFieldTest, ASpriteFieldTakesAFrameNumberAndRefusesOneBeyondTheSheet) {
  const auto sheet = SpriteSheet::Load("sprites/clipwalker.json");
  ASSERT_TRUE(sheet);
  // The sheet has frames 0 to 3, so 4 is the first number out of range. The second is too big for
  // a 32-bit int and must be refused rather than wrap round to some valid frame. The message has
  // to repeat the digits as written.
  for (const char* bad : {"4", "99999999999"}) {
    SCOPED_TRACE(bad);
    log.Clear();
    Write("templates/Test/Framed.json", std::string(R"({"name": "Framed", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "sprites/clipwalker.json#)") + bad + R"("}}]})");
    Content::ClearCaches();
    EXPECT_EQ(rt.Instantiate("Test/Framed"), nullptr);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find(std::string("no frame ") + bad), std::string::npos) << log.lines().back();
  }
  Write("templates/Test/Framed.json", R"({"name": "Framed", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "sprites/clipwalker.json#3"}}]})");
  Content::ClearCaches();
  GameObject* go = rt.Instantiate("Test/Framed");
  ASSERT_NE(go, nullptr);
  // 3 is the last valid frame, which pins the limit from the other side.
  EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sprite, sheet->sprites[3]);
}

TEST_F(ClipFieldTest, ALoadedClipOutlivesTheSheetCache) {
  std::string error;
  const AnimationClip* idle = SpriteSheet::LoadClip("sprites/clipwalker.json#Idle", &error);
  ASSERT_NE(idle, nullptr) << error;
  // Components keep raw clip pointers, so clearing the cache must not free the clip. Loading it
  // again must also give the same address, or equal clips would no longer compare equal.
  SpriteSheet::ClearCache();
  EXPECT_EQ(idle->name, "Idle");
  EXPECT_EQ(SpriteSheet::LoadClip("sprites/clipwalker.json#Idle", &error), idle);
  EXPECT_EQ(FieldCodec<const AnimationClip*>::Write(idle), "sprites/clipwalker.json#Idle");
  // A clip built in code came from no sheet, so there is no path to write and the codec gives
  // null.
  const AnimationClip madeInCode{"Made", {0}, 1, true, {}};
  EXPECT_TRUE(FieldCodec<const AnimationClip*>::Write(&madeInCode).is_null());
}

}  // namespace
