/*
 * Checks the damage feedback effect step by step in both of its modes. Without a damage material
 * the effect writes `_FlashAmount` into the sprite's own material; with one it swaps the shared
 * materials of the sprite and the plain renderers, then puts theirs back. The fixture's tests
 * first call Character(), which builds an object and points sprite, parts and effect at it, then
 * start a sequence, step the runtime and read the result. A last test, without the fixture, covers
 * ColorizeSprite.
 */
#include "game/effects/DamageFeedbackEffect.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/effects/ColorizeSprite.h"
#include "tests/game/effects/BlinkTestSupport.h"

namespace {

using namespace engine;
using blinktest::kStep;
using blinktest::PlainRenderer;
using blinktest::Steps;
using game::DamageFeedbackEffect;

class DamageFeedbackEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.fixedStepMode = true;
    rt.time.fixedDeltaTime = kStep;
    Steps(rt, 3);  // game time away from zero, so the wave is not trivially 1
  }
  // A character: a sprite on its root, two non-sprite renderers on children sharing a texture.
  GameObject* Character(const std::string& name, bool withDamageMaterial) {
    GameObject* go = rt.CreateObject(name);
    // Kept inactive until the renderers, their materials and the optional damage material are in
    // place, so the effect meets a finished character when it starts.
    go->SetActive(false);
    sprite = go->AddComponent<SpriteRenderer>();
    for (int i = 0; i < 2; ++i) {
      GameObject* part = rt.CreateObject(name + "Part" + std::to_string(i), &go->transform());
      auto* r = part->AddComponent<PlainRenderer>();
      r->SetSharedMaterial(partMaterial);
      parts[i] = r;
    }
    effect = go->AddComponent<DamageFeedbackEffect>();
    if (withDamageMaterial) effect->_damageMaterial = damageMaterial;
    go->SetActive(true);
    rt.StepFixed();  // first frame: renderers collected
    return go;
  }
  float Flash() const { return sprite->material().GetFloat("_FlashAmount"); }

  Runtime rt;
  // Must stay above partMaterial: members are initialised in declaration order, and the lambda
  // there reads this texture.
  std::shared_ptr<Texture> texture = Texture::White();
  MaterialHandle partMaterial = [this] {
    auto m = std::make_shared<Material>();
    m->name = "Part";
    m->mainTexture = texture;
    return m;
  }();
  MaterialHandle damageMaterial = [] {
    auto m = std::make_shared<Material>();
    m->name = "Damage";
    m->SetFloat("_FlashAmount", 1);
    return m;
  }();
  SpriteRenderer* sprite = nullptr;
  PlainRenderer* parts[2] = {nullptr, nullptr};
  DamageFeedbackEffect* effect = nullptr;
};

TEST_F(DamageFeedbackEffectTest, ShortFlashLastsThreeTenths) {
  Character("Goblin", false);
  effect->PlayDamageEffect();
  EXPECT_EQ(Flash(), 1);
  // Checks at 0.25 s and 0.35 s enclose the 0.3 s end without landing on it, where rounding of the
  // summed steps could tip the result.
  Steps(rt, 5);  // 0.25 s
  EXPECT_EQ(Flash(), 1);
  Steps(rt, 2);  // 0.35 s
  EXPECT_EQ(Flash(), 0);
}

TEST_F(DamageFeedbackEffectTest, TimedFlickerFollowsTheWaveThenClearsAndIgnoresRepeats) {
  Character("Goblin", false);
  effect->maxAmount = 0.8f;
  effect->blinkSpeed = 25;  // a cycle of 0.25 s: both halves of the wave show in 0.5 s
  effect->PlayBlinkDamageEffect(0.5f);
  EXPECT_TRUE(effect->playBlinkEffect);
  bool sawMin = false, sawWave = false;
  for (int i = 0; i < 10; ++i) {
    // The effect writes at the call and then once per step, so the value fits the current time on
    // each pass. At t = 0.2 the wave is cos(5) * 0.8 = 0.23; at t = 0.35 cos(8.75) is negative and
    // 0.5 is written instead. Small positive values pass unchanged, so 0.5 is no lower bound.
    EXPECT_FLOAT_EQ(Flash(), blinktest::Wave(rt.time.time, 25, 0.8f, 0.5f)) << "step " << i;
    sawMin |= Flash() == 0.5f;
    sawWave |= Flash() != 0.5f;
    effect->PlayBlinkDamageEffect(5);  // ignored: a flicker runs
    rt.StepFixed();
  }
  EXPECT_TRUE(sawMin && sawWave);
  Steps(rt, 2);
  EXPECT_FALSE(effect->playBlinkEffect);
  EXPECT_EQ(Flash(), 0);
  Steps(rt, 5);
  EXPECT_EQ(Flash(), 0);
}

TEST_F(DamageFeedbackEffectTest, EndlessFlickerReplacesEverySequenceAndRunsUntilStopped) {
  Character("Hero", false);
  effect->PlayBlinkDamageEffect(0.2f);
  effect->PlayDamageEffect();
  // The untimed call ends the timed flicker and the short flash started just before, leaving its
  // own routine as the single one running.
  effect->PlayBlinkDamageEffect();
  EXPECT_EQ(effect->RunningRoutineCount(), 1u);
  Steps(rt, 20);  // long past both the timed flicker and the short flash
  EXPECT_TRUE(effect->playBlinkEffect);
  EXPECT_FLOAT_EQ(Flash(), blinktest::Wave(rt.time.time, 10, 1, 0.5f));
  EXPECT_GT(Flash(), 0);

  effect->PlayBlinkDamageEffect(0.2f);  // ignored while the endless one runs
  effect->StopBlinkDamageEffect();
  // Read before any step: the stop itself clears the flash, without waiting for a frame.
  EXPECT_EQ(Flash(), 0);
  Steps(rt, 2);
  EXPECT_EQ(Flash(), 0);
  EXPECT_EQ(effect->RunningRoutineCount(), 0u);

  effect->PlayBlinkDamageEffect(0.2f);  // works again after the stop
  EXPECT_TRUE(effect->playBlinkEffect);
  Steps(rt, 6);
  EXPECT_FALSE(effect->playBlinkEffect);
}

TEST_F(DamageFeedbackEffectTest, DamageMaterialSwapsEveryRendererAndSharesCopiesPerTexture) {
  Character("Boss", true);
  ASSERT_EQ(effect->_rendereres.size(), 3u);
  effect->PlayBlinkDamageEffect();
  EXPECT_TRUE(effect->_blinking);
  // The sprite takes the damage material itself, while a plain renderer takes a copy of it that
  // carries the renderer's own texture. Both parts use the one texture, so one copy serves them.
  EXPECT_EQ(sprite->sharedMaterial(), damageMaterial);
  const MaterialHandle copy = parts[0]->sharedMaterial();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, damageMaterial);
  EXPECT_EQ(copy, parts[1]->sharedMaterial());  // one copy for the shared texture
  EXPECT_EQ(copy->mainTexture, texture);
  EXPECT_EQ(copy->GetFloat("_FlashAmount"), 1);
  EXPECT_EQ(DamageFeedbackEffect::SharedCopyCount(), 1u);
  Steps(rt, 10);  // stays until stopped
  EXPECT_EQ(sprite->sharedMaterial(), damageMaterial);
  effect->StopBlinkDamageEffect();
  EXPECT_FALSE(effect->_blinking);
  EXPECT_EQ(sprite->sharedMaterial(), Material::Default());
  EXPECT_EQ(parts[0]->sharedMaterial(), partMaterial);
  EXPECT_EQ(parts[1]->sharedMaterial(), partMaterial);

  // Building on a second character clears the shared cache first: it makes its own copy.
  DamageFeedbackEffect* first = effect;
  PlainRenderer* firstPart = parts[0];
  Character("Boss2", true);
  effect->PlayBlinkDamageEffect();
  // The first character still holds the materials it built before the cache was cleared, so its
  // second swap brings back the same copy, different from the one made for Boss2.
  first->PlayBlinkDamageEffect();
  EXPECT_NE(parts[0]->sharedMaterial(), firstPart->sharedMaterial());
  EXPECT_EQ(firstPart->sharedMaterial(), copy);
}

TEST_F(DamageFeedbackEffectTest, TimedSwapsAndDelayedBlinkRestoreTheOwnMaterials) {
  Character("Boss", true);
  effect->PlayBlinkDamageEffect(0.2f);
  EXPECT_EQ(sprite->sharedMaterial(), damageMaterial);
  Steps(rt, 5);
  EXPECT_EQ(sprite->sharedMaterial(), Material::Default());
  EXPECT_FALSE(effect->playBlinkEffect);

  effect->PlayDamageEffect();
  EXPECT_EQ(parts[0]->sharedMaterial()->name, "Damage");
  Steps(rt, 7);
  EXPECT_EQ(parts[0]->sharedMaterial(), partMaterial);

  effect->Blink(0.1f, 0.2f);
  EXPECT_EQ(sprite->sharedMaterial(), Material::Default());
  Steps(rt, 3);
  EXPECT_EQ(sprite->sharedMaterial(), damageMaterial);
  // The old blink would have restored at 0.1 + 0.2 = 0.3 s. The new one counts from this call:
  // swap at 0.5 s, restore at 0.7 s. It starts with the damage material still on, so the final
  // check also shows that the effect did not take that for the sprite's own.
  effect->Blink(0.5f, 0.2f);  // replaces the running blink; its restore never comes
  Steps(rt, 12);  // 0.6 s: the new blink has applied again
  EXPECT_EQ(sprite->sharedMaterial(), damageMaterial);
  Steps(rt, 4);   // 0.8 s: and restored 0.2 s later
  EXPECT_EQ(sprite->sharedMaterial(), Material::Default());
}

TEST_F(DamageFeedbackEffectTest, DestroyedMidSwapLeavesTheRenderersWithTheirOwnMaterials) {
  Character("Boss", true);
  effect->PlayBlinkDamageEffect();
  ASSERT_EQ(parts[1]->sharedMaterial()->name, "Damage");
  // Removes the component alone; the object and its renderers live on and must not keep the
  // swapped materials.
  rt.Destroy(effect);
  rt.StepFixed();
  EXPECT_EQ(sprite->sharedMaterial(), Material::Default());
  EXPECT_EQ(parts[1]->sharedMaterial(), partMaterial);
}

TEST_F(DamageFeedbackEffectTest, WithoutDamageMaterialBlinkDoesNothingAndStopsToleratesAMissingRenderer) {
  Character("Goblin", false);
  effect->Blink(0, 1);
  EXPECT_EQ(effect->RunningRoutineCount(), 0u);
  // After the next step `sprite` points to a destroyed component, so the rest of the test reads
  // the effect and no longer calls Flash().
  rt.Destroy(sprite);
  rt.StepFixed();
  effect->PlayBlinkDamageEffect();
  rt.StepFixed();
  effect->StopBlinkDamageEffect();
  EXPECT_FALSE(effect->playBlinkEffect);
}

TEST_F(DamageFeedbackEffectTest, SetMaterialRebuildsTheSwapMaterials) {
  Character("Goblin", false);
  effect->PlayBlinkDamageEffect(0.1f);
  Steps(rt, 4);
  effect->SetMaterial(damageMaterial);
  effect->PlayBlinkDamageEffect();
  EXPECT_EQ(sprite->sharedMaterial(), damageMaterial);
  EXPECT_EQ(parts[0]->sharedMaterial()->mainTexture, texture);
}

TEST(ColorizeSprite, PushesItsValuesToTheRenderersOwnMaterialEveryFrame) {
  Runtime rt;
  rt.fixedStepMode = true;
  GameObject* go = rt.CreateObject("Frozen");
  auto* sr = go->AddComponent<SpriteRenderer>();
  auto* c = go->AddComponent<game::ColorizeSprite>();
  c->flashAmount = 0.7f;
  c->color = {0, 0, 1, 1};
  c->flashColor = {1, 0, 0, 0.5f};
  rt.StepFixed();
  EXPECT_TRUE(sr->hasOwnMaterial());
  EXPECT_EQ(sr->material().GetFloat("_FlashAmount"), 0.7f);
  // `color` arrives in `_FlashColor` and `flashColor` in `_Color`; the two values differ, so an
  // exchange of the pair would show up.
  EXPECT_EQ(sr->material().GetColor("_FlashColor"), (Color{0, 0, 1, 1}));
  EXPECT_EQ(sr->material().GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(Material::Default()->GetFloat("_FlashAmount"), 0);
  // Spoils the value on purpose: it can be 0.7 again after the next step if the component writes
  // on each frame, not if it wrote once at the start.
  sr->material().SetFloat("_FlashAmount", 0);
  rt.StepFixed();
  EXPECT_EQ(sr->material().GetFloat("_FlashAmount"), 0.7f);
}

}  // namespace
