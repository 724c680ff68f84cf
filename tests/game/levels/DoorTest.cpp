// Doors on the spot, in small maps built from the real templates: a key door refuses the
// hero until he brings its key from an earlier visit and then stays open for good; a second
// key replaces the first; return doors never open; a boss fight locks the doors; a door
// whose next level has no scene stays shut and says why.
#include "LevelsWorld.h"
#include "BuildPaths.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "game/flow/Reporters.h"
#include "game/flow/SceneHelper.h"
#include "game/levels/keys/KeyObject.h"
#include "game/levels/doors/ScenePortal.h"
#include "game/persistence/SaveSystem.h"

namespace levels_test {
namespace {

using game::GameState;
using game::KeyId;
using game::ScenePortal;
using game::SaveSystem;

// The helpers look objects up by name on each call, because a visit replaces the scene's objects
// and a pointer kept from an earlier visit would dangle. They give null when the scene has no such
// door.
struct DoorTest : LevelsWorld {
  ScenePortal* Door() {
    engine::GameObject* go = Named("Door");
    return go ? go->GetComponent<ScenePortal>() : nullptr;
  }
  ScenePortal* ReturnDoor() {
    engine::GameObject* go = Named("ReturnDoor");
    return go ? go->GetComponent<ScenePortal>() : nullptr;
  }
  // True only if the hint and all its parents are active. It is also false when there is no door
  // at all, so a test should assert Door() before it relies on a hidden hint.
  bool HintShown() {
    ScenePortal* door = Door();
    return door && door->keySpriteRenderer && door->keySpriteRenderer->gameObject()->activeInHierarchy();
  }
  // Reads the icon's own flag, whatever the state of the HUD above it.
  bool KeyIconShown() const { return hud->keyIcon->gameObject()->activeSelf(); }
  // The door's own look: the animator on its sprite child.
  engine::Animator* DoorLook() {
    engine::GameObject* go = Named("Door");
    if (!go) return nullptr;
    // Looks at direct children only and takes the first that has an Animator.
    for (engine::Transform* child : go->transform().children())
      if (auto* a = child->gameObject()->GetComponent<engine::Animator>()) return a;
    return nullptr;
  }
  // The scene is still the same and no door is opening.
  void ExpectShut(const char* why) {
    // Two signs are checked because an opening door moves the state to Loading, and the load
    // itself is run by a SceneHelper that exists only meanwhile.
    EXPECT_EQ(gm->gameState, GameState::InGame) << why;
    EXPECT_EQ(rt.FindObjectOfType<game::SceneHelper>(), nullptr) << why << ": no load was asked for";
  }
  // Past the portals' first second, when they start to react.
  void VisitAndWait(const std::string& scene) {
    Visit(scene);
    Seconds(1.1f);
  }
};

TEST_F(DoorTest, AKeyDoorRefusesUntilTheKeyIsBroughtOnALaterVisitThenStaysOpen) {
  InstallScene("LevelsKeyDoor", "Level03");
  // The next level must exist here, or the door would stay shut for want of a destination and the
  // key would prove nothing.
  InstallScene("LevelsDoorTo", "Level04");
  VisitAndWait("Level03");
  ASSERT_NE(Door(), nullptr);
  EXPECT_TRUE(Door()->doorNeedKey);
  engine::Transform* sprite = Door()->gameObject()->transform().Find("Sprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->gameObject()->GetComponent<engine::Animator>()->IsPlaying("Locked"))
      << "shown locked from the start, though the door asks before its sprite has woken";
  EXPECT_EQ(log.Count("no state named"), 0);
  EXPECT_FALSE(HintShown()) << "the hint waits for the hero";
  ASSERT_NE(DoorLook(), nullptr);
  EXPECT_TRUE(DoorLook()->IsPlaying("Locked")) << "set by the door as it is built, before its sprite's own start";

  PutHeroAt("Door");
  // Longer than the unlock animation, which is over within 1.1 seconds, so an unlocking started by
  // mistake would have shown by now.
  Seconds(2);
  EXPECT_TRUE(HintShown()) << "the key needed shows over the door";
  EXPECT_TRUE(Door()->doorIsLocked);
  ExpectShut("without the key");

  // The single step inside PutHeroAt is enough for the door to see the hero leave, so both the
  // hint and the key check are reset at once.
  PutHeroAt("ReturnDoor");
  EXPECT_FALSE(HintShown()) << "walking away hides the hint";
  EXPECT_FALSE(Door()->keyChecked) << "the next touch checks again";

  PutHeroAt("Key01");
  Seconds(0.1f);
  EXPECT_EQ(SaveSystem::LoadCurrentKey(), KeyId::Key01);
  EXPECT_TRUE(KeyIconShown());
  EXPECT_EQ(Named("Key01"), nullptr) << "taken";

  PutHeroAt("Door");
  Seconds(2);
  EXPECT_TRUE(HintShown()) << "the key carried is read once per visit: this visit began without it";
  ExpectShut("key picked up during this visit");

  // Takes the hero off the door before the reload, so that the next touch is a new entry.
  PutHeroAt("ReturnDoor");
  VisitAndWait("Level03");
  EXPECT_EQ(Named("Key01"), nullptr) << "the key carried is not lying in the level again";
  ASSERT_NE(Named("Key02"), nullptr);
  PutHeroAt("Door");
  EXPECT_EQ(Door()->openingDoor, true) << "the key is used at the first touch";
  // The unlock and the spent key are saved at the touch and not at the end of the animation: both
  // are already stored while the game is still InGame.
  EXPECT_TRUE(SaveSystem::LoadDoorIsUnlocked(KeyId::Key01));
  EXPECT_EQ(SaveSystem::LoadCurrentKey(), KeyId::None) << "used up";
  EXPECT_FALSE(KeyIconShown());
  EXPECT_EQ(gm->gameState, GameState::InGame) << "the door opens after its unlock animation";
  // The hero is not moved during this wait, so the opening needs no second touch.
  Seconds(1.1f);
  EXPECT_FALSE(Door()->doorNeedKey);
  EXPECT_EQ(gm->gameState, GameState::Loading) << "with the hero still in it, the unlocked door opens";
  EXPECT_EQ(ScenePortal::currentPortal.Get(), Door());

  // Visit puts the state back to InGame, so the Loading expected further down stands for a new
  // opening.
  VisitAndWait("Level03");
  EXPECT_FALSE(Door()->doorNeedKey) << "unlocked for good";
  EXPECT_FALSE(Door()->doorIsLocked);
  EXPECT_EQ(Named("Key01"), nullptr) << "a used key never comes back";
  PutHeroAt("Door");
  EXPECT_EQ(gm->gameState, GameState::Loading) << "opens like a plain door";
  EXPECT_FALSE(HintShown());
}

TEST_F(DoorTest, ASecondKeyReplacesTheFirstWhosePickUpIsBackOnTheNextVisit) {
  InstallScene("LevelsKeyDoor", "Level03");
  VisitAndWait("Level03");
  PutHeroAt("Key01");
  Seconds(0.1f);
  // There is one slot for the carried key: picking up Key02 overwrites Key01 and does not mark it
  // as used.
  PutHeroAt("Key02");
  Seconds(0.1f);
  EXPECT_EQ(SaveSystem::LoadCurrentKey(), KeyId::Key02);

  // Needed before trying the door. A key picked up in the same visit is ignored anyway, so only
  // after a reload does a refusal show that Key02 is the wrong key. This door takes Key01.
  VisitAndWait("Level03");
  EXPECT_NE(Named("Key01"), nullptr) << "only the key carried and used keys count as taken";
  EXPECT_EQ(Named("Key02"), nullptr);
  PutHeroAt("Door");
  Seconds(2);
  EXPECT_TRUE(HintShown()) << "the wrong key does not open it";
  ExpectShut("the wrong key");
  EXPECT_EQ(SaveSystem::LoadCurrentKey(), KeyId::Key02) << "and is not used up";
}

TEST_F(DoorTest, AReturnDoorNeverOpens) {
  InstallScene("LevelsDoorFrom", "Level02");
  InstallScene("LevelsDoorTo", "Level03");
  VisitAndWait("Level02");
  ASSERT_NE(ReturnDoor(), nullptr);
  EXPECT_TRUE(ReturnDoor()->isReturnPortal);
  EXPECT_TRUE(ReturnDoor()->LeadsSomewhere()) << "its destination exists: it is shut for being a return door";
  PutHeroAt("ReturnDoor");
  Seconds(3);
  ExpectShut("standing in the return door");
  // Three seconds of standing there do not even set the flag that would start an opening.
  EXPECT_FALSE(ReturnDoor()->openDoor);
}

TEST_F(DoorTest, ABossFightLocksTheDoorsForTheRestOfTheVisit) {
  InstallScene("LevelsDoorFrom", "Level02");
  InstallScene("LevelsDoorTo", "Level03");
  VisitAndWait("Level02");
  // The broadcast reaches every object that implements the reporter, and the doors lock within the
  // call, with no step in between.
  rt.Broadcast<game::IFinalBossStateReporter>([](auto& r) { r.StartBossFight(); });
  EXPECT_TRUE(Door()->doorIsLocked);
  EXPECT_TRUE(ReturnDoor()->doorIsLocked) << "every door of the scene";
  PutHeroAt("Door");
  Seconds(1);
  ExpectShut("during the fight");

  // Clears doorIsLocked at once. The flag alone does not tell whether a door will open: the checks
  // below find it false and the door still shut, because it was touched during the fight.
  rt.Broadcast<game::IFinalBossStateReporter>([](auto& r) { r.FinalBossWasKilled(); });
  EXPECT_FALSE(Door()->doorIsLocked);
  Seconds(1);
  // Leaving and coming back makes a new entry, so the refusal is not just the old contact going
  // on.
  PutHeroAt("ReturnDoor");
  PutHeroAt("Door");
  Seconds(1);
  ExpectShut("touched while locked: it stays shut for this visit");

  VisitAndWait("Level02");
  PutHeroAt("Door");
  EXPECT_EQ(gm->gameState, GameState::Loading) << "the next visit opens it";
}

TEST_F(DoorTest, TheLastLevelsDoorStaysShutAndSaysWhyWithOneLogLine) {
  // Only Level05 is installed, so the door's target, Level06, has no scene in the content root.
  InstallScene("LevelsDoorTo", "Level05");
  VisitAndWait("Level05");
  ASSERT_NE(Door(), nullptr);
  EXPECT_FALSE(Door()->LeadsSomewhere());
  EXPECT_EQ(Door()->sceneId, game::SceneId::Level06);
  engine::GameObject* notice = Door()->sealedNotice.Get();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeSelf());

  // Two rounds show that the notice comes and goes with each touch, while the log line counted
  // afterwards stays at one.
  for (int visit = 0; visit < 2; ++visit) {
    PutHeroAt("Door");
    Seconds(3);
    ExpectShut("no next level");
    EXPECT_TRUE(notice->activeSelf()) << "the reason shows while the hero stands there";
    PutHeroAt("ReturnDoor");
    EXPECT_FALSE(notice->activeSelf());
  }
  EXPECT_EQ(log.Count("Level06 does not exist"), 1) << "said once, at the door's creation";
  EXPECT_EQ(log.Count("ReturnDoor"), 0) << "a return door never leads anywhere, so it says nothing";
  // The notice is inactive again by now, so the search has to include inactive objects.
  auto* label = notice->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "The way on is not open yet");
}

TEST_F(DoorTest, TheCampaignsLastDoorSaysTheRoadEndsAndLoadsNothing) {
  // Unlike a level whose next scene is merely absent, the last level gets its own text and logs no
  // warning.
  InstallScene("LevelsDoorTo", "Level63");
  VisitAndWait("Level63");
  ASSERT_NE(Door(), nullptr);
  EXPECT_FALSE(Door()->LeadsSomewhere());
  engine::GameObject* notice = Door()->sealedNotice.Get();
  ASSERT_NE(notice, nullptr);
  auto* label = notice->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, ScenePortal::kRoadEndsText);

  PutHeroAt("Door");
  Seconds(3);
  ExpectShut("there is no level after the last");
  EXPECT_TRUE(notice->activeSelf()) << "the hero is told why";
  EXPECT_EQ(log.Count("does not exist"), 0) << "the campaign's end is no fault to warn about";
}

TEST(KeyAsset, OneSharedAssetPerFileAndClearErrorsForBadOnes) {
  // This test runs without LevelsWorld, so it sets the content root itself. The cache is cleared
  // too, because keys loaded under another root could still be in it.
  engine::Content::SetRoot(GAME_CONTENT_DIR);
  game::KeyObject::ClearCache();
  std::string error;
  const game::KeyObject* key = game::KeyObject::Load("keys/Key01", &error);
  ASSERT_NE(key, nullptr) << error;
  EXPECT_EQ(key->keyId, KeyId::Key01);
  EXPECT_TRUE(key->keySprite);
  // The name with its extension and the one without share a cache entry, so key assets can be
  // compared by pointer.
  EXPECT_EQ(game::KeyObject::Load("keys/Key01.json"), key) << "the same asset whichever way it is named";
  EXPECT_NE(game::KeyObject::Load("keys/Key02"), key);

  // A failed load returns null and names the asset asked for in the error text.
  EXPECT_EQ(game::KeyObject::Load("keys/NoSuchKey", &error), nullptr);
  EXPECT_NE(error.find("keys/NoSuchKey"), std::string::npos) << error;
}

}  // namespace
}  // namespace levels_test
