// The combat templates load with their fields and work together: a launcher template fires its
// bullet template with its muzzle flash, the bomb bursts into the explosion template.
#include "CombatFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/combat/ExplosionController.h"
#include "game/combat/ExplosiveProjectileGameObject.h"
#include "game/combat/OneShootController.h"

namespace combat_test {
namespace {

// Installs the game's content into the combat fixture's runtime, so paths such as
// Combat/BasicBullet build the real templates. The tests then instantiate a template, run the
// clock and check the objects that it creates in turn.
class TemplateTest : public CombatTest {
 protected:
  TemplateTest() { Content::Install(rt); }
};

TEST_F(TemplateTest, EveryCombatTemplateBuilds) {
  for (const char* path : {"Combat/BasicBullet", "Combat/Fireball", "Combat/ExplosiveProjectile", "Combat/Explosion",
                           "Combat/HitSpark", "Combat/MuzzleFlash", "Combat/EnemyLauncher"}) {
    SCOPED_TRACE(path);
    // A fresh capture for each path, so the last line quoted on failure belongs to the template
    // that failed.
    LogCapture log;
    GameObject* go = rt.Instantiate(path, Vec2{50, 50});
    ASSERT_NE(go, nullptr) << (log.lines().empty() ? "" : log.lines().back());
    rt.Destroy(go);
  }
  Step();
}

TEST_F(TemplateTest, LauncherFiresItsBulletWithItsFlash) {
  GameObject* holder = rt.CreateObject("holder");
  // A half turn about y makes the holder face left, which is why the bullet's x velocity is
  // expected to be -9 and not 9.
  holder->transform().SetEulerAngles({0, 180, 0});
  GameObject* launcher = rt.Instantiate("Combat/EnemyLauncher", Vec2{0, 0}, {}, &holder->transform());
  ASSERT_NE(launcher, nullptr);
  auto* w = launcher->GetComponent<OneShootController>();
  ASSERT_NE(w, nullptr);
  w->weaponHolder = holder;
  ASSERT_TRUE(w->shootEffect);
  GameObject* flash = w->shootEffect->gameObject();
  EXPECT_FALSE(flash->activeSelf());
  // The flash and the bullet are both looked for before any step runs, so Attack must produce them
  // within the call.
  w->Attack();
  EXPECT_TRUE(flash->activeSelf());
  GameObject* bullet = nullptr;
  for (GameObject* g : rt.AllObjects())
    if (g->name == "BasicBullet") bullet = g;
  ASSERT_NE(bullet, nullptr);
  auto* p = bullet->GetComponent<ProjectileGameObject>();
  EXPECT_NEAR(p->velocity().x, -9, 1e-4);
  EXPECT_TRUE(p->targetTags.Contains("Player"));
  RunUntil(0.35);
  EXPECT_FALSE(flash->activeSelf());
}

TEST_F(TemplateTest, BombBurstsIntoTheExplosionTemplate) {
  // Out of the bomb's own reach, inside the blast's.
  Target* hero = StaticTarget("hero", {0.8f, 0}, "Player", "Player", {0.5f, 0.5f});
  GameObject* bomb = rt.Instantiate("Combat/ExplosiveProjectile", Vec2{0, 0});
  ASSERT_NE(bomb, nullptr);
  Ref<GameObject> ref(bomb);
  RunUntil(0.65);
  EXPECT_FALSE(ref);
  EXPECT_NE(rt.FindObjectOfType<ExplosionController>(), nullptr);
  // The explosion has only just appeared, and its contact with the hero needs steps to be
  // reported.
  Step(2);
  // Exactly one hit of 1 in total: the bomb itself adds none, and the blast does not strike twice.
  EXPECT_EQ(hero->hits, std::vector<int>{1});
}

}  // namespace
}  // namespace combat_test
