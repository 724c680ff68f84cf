// The shared identifiers: values the save format depends on, name tables that templates use,
// and the scene-name rules.
#include <gtest/gtest.h>

#include "engine/content/FieldCodec.h"
#include "game/flow/Identifiers.h"
#include "game/flow/SceneIds.h"
#include "game/flow/Tags.h"

using namespace game;

namespace {

// Scoped enums do not compare with plain numbers, so this exposes the stored value for the checks
// below.
template <class E>
int32_t V(E e) {
  return static_cast<int32_t>(e);
}

TEST(Identifiers, ValuesGapsAndDuplicatesAreTheSavedOnes) {
  EXPECT_EQ(V(EnemySleepMode::SleepAfterFiveSeconds), 4);
  // Two names share the value 4. Giving either one a number of its own would change the meaning of
  // values already saved.
  EXPECT_EQ(EnemySleepMode::SleepAfterFiveSeconds, EnemySleepMode::SleepAfterFourSeconds);
  EXPECT_EQ(VariableId::UsedKeys, VariableId::ItemStoreData);
  EXPECT_EQ(V(VariableId::UsedKeys), 0x20000);
  EXPECT_EQ(V(VariableId::Dragons), 0x10000);
  EXPECT_EQ(V(VariableId::CurrentKey), 16);
  EXPECT_EQ(V(VariableId::HeroXpPoints), 20);
  EXPECT_EQ(V(VariableId::CurrentSlot), 0xFF0001);
  EXPECT_EQ(V(GameState::Loading), 1);
  EXPECT_EQ(V(GameState::InStore), 5);
  EXPECT_EQ(V(KeyId::None), -1);
  EXPECT_EQ(V(DragonId::Void), 12);
  EXPECT_EQ(V(CombatSystem2D::PowerUpId::Random), -2);
  EXPECT_EQ(V(AnimationId::StandAttackEmpty), 14);
  EXPECT_EQ(V(AnimationId::Open), 43);
  EXPECT_EQ(V(EnemyAwakeMode::AwakeByVision), 6);
  EXPECT_EQ(V(FinalBossId::NightShadow), 10);
  EXPECT_EQ(V(LayerCheckerType::AutomaticRayCast), 4);
  EXPECT_EQ(V(SceneId::Level63), 63);
  EXPECT_EQ(engine::EnumTable<AnimationId>().size(), 43u);
  // The cast makes a value that the enum does not name, and the lookup answers with an empty name
  // instead of failing.
  EXPECT_TRUE(engine::EnumName(static_cast<AnimationId>(13)).empty()) << "13 has no name";
  EXPECT_TRUE(engine::EnumName(static_cast<VariableId>(8)).empty());
}

TEST(Identifiers, NameTablesReadBothSpellingsOfADuplicate) {
  // Parsing either name of a duplicate gives the same value, so templates may use both spellings.
  EXPECT_EQ(engine::EnumParse<EnemySleepMode>("SleepAfterFiveSeconds"), EnemySleepMode::SleepAfterFourSeconds);
  EXPECT_EQ(engine::EnumParse<VariableId>("ItemStoreData"), VariableId::UsedKeys);
  EXPECT_EQ(engine::EnumParse<SlotId>("Slot2"), SlotId::Slot2);
  EXPECT_EQ(engine::EnumParse<CombatSystem2D::PowerUpId>("HeavyThunder"), CombatSystem2D::PowerUpId::HeavyThunder);
  EXPECT_EQ(engine::EnumName(SceneId::Level07), "Level07");
  EXPECT_EQ(engine::EnumName(SceneId::MainScreen), "MainScreen");
  // The 64 entries are the main screen and the 63 levels.
  EXPECT_EQ(engine::EnumTable<SceneId>().size(), 64u);
  EXPECT_EQ(TagName(TagId::Enemy), "Enemy");
  EXPECT_EQ(engine::EnumName(PlatformId::Android), "Android");
}

TEST(Identifiers, SceneNameParse) {
  struct Case {
    const char* name;
    SceneId id;
  };
  // Only "Level" with two digits from 01 to 63 names a level. A small first letter, a single
  // digit, the number 64, a trailing space and an empty name all fall back to the main screen.
  const Case cases[] = {
      {"Level01", SceneId::Level01}, {"Level63", SceneId::Level63}, {"MainScreen", SceneId::MainScreen},
      {"Room", SceneId::MainScreen}, {"level01", SceneId::MainScreen}, {"Level64", SceneId::MainScreen},
      {"Level1", SceneId::MainScreen}, {"", SceneId::MainScreen}, {"Level01 ", SceneId::MainScreen},
  };
  // The quotes in the message make an empty name or a trailing space visible when a case fails.
  for (const Case& c : cases) EXPECT_EQ(GetSceneIdFromName(c.name), c.id) << "'" << c.name << "'";
}

TEST(Identifiers, OnlyMainScreenIsAMenuScene) {
  EXPECT_TRUE(IsMenuScene(SceneId::MainScreen));
  for (int i = 1; i <= kLastLevel; ++i) EXPECT_FALSE(IsMenuScene(static_cast<SceneId>(i))) << i;
  EXPECT_TRUE(IsMenuScene(GetSceneIdFromName("Room"))) << "an unknown scene counts as the main screen";
}

// No runtime is created in this test, so the lookup has no scene to ask and must still give an
// answer.
TEST(Identifiers, NoActiveSceneMeansMainScreen) { EXPECT_EQ(GetCurrentSceneId(), SceneId::MainScreen); }

}  // namespace
