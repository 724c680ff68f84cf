// The campaign as a chain: no level missing between Level01 and the last one drawn, every
// locked door's key lying before it in the chain with no other key picked up between (the
// hero carries one key at a time), no level a copy of another, and the final bosses in
// their arenas.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "ChapterMaps.h"
#include "engine/content/FieldCodec.h"
#include "game/flow/Identifiers.h"

namespace chapter_test {
namespace {

using engine::Vec2;
using engine::tiled::MapObject;

std::vector<std::unique_ptr<LevelMap>> LoadCampaign() {
  std::vector<std::unique_ptr<LevelMap>> levels;
  for (const std::string& name : CampaignLevels()) {
    std::string error;
    auto level = LoadLevel(name, &error);
    EXPECT_NE(level, nullptr) << name << ": " << error;
    if (level) levels.push_back(std::move(level));
  }
  return levels;
}

std::optional<std::string> KeyAsset(const MapObject& o, const char* property) {
  const engine::tiled::Property* p = FindProp(o, property);
  if (p && p->value.is_string()) return p->value.get<std::string>();
  return std::nullopt;
}

TEST(CampaignChain, HasNoHolesFromTheFirstLevel) {
  const auto& names = CampaignLevels();
  ASSERT_FALSE(names.empty()) << "no content/scenes/LevelNN.tmj";
  const int last = LevelNumber(names.back());
  std::set<int> present;
  for (const std::string& n : names) present.insert(LevelNumber(n));
  std::string missing;
  for (int n = 1; n <= last; ++n)
    if (!present.count(n)) missing += " " + LevelName(n);
  EXPECT_LE(last, 63) << "the campaign ends at Level63";
  // The worlds are drawn side by side, so a level still being drawn is a hole for a while;
  // once the last level is there, any hole is a fault.
  if (!missing.empty() && last < 63)
    GTEST_SKIP() << "the doors chain Level01 to " << names.back() << " by number; still missing:" << missing;
  EXPECT_TRUE(missing.empty()) << "the doors chain Level01 to Level63 by number, but these are missing:" << missing;
}

// The share of open ground two levels have in common (cells open in both over cells open in
// either, rows counted from the top): a copy with a few walls moved is still a copy.
double SharedOpenGround(const LevelMap& a, const LevelMap& b) {
  auto open = [](const LevelMap& l) {
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < l.walking->height(); ++y)
      for (int x = 0; x < l.walking->width(); ++x)
        if (l.walking->IsWalkable(x, y)) cells.insert({x, l.walking->height() - 1 - y});
    return cells;
  };
  const auto ga = open(a), gb = open(b);
  size_t both = 0;
  for (const auto& c : ga) both += gb.count(c);
  const size_t either = ga.size() + gb.size() - both;
  return either ? static_cast<double>(both) / static_cast<double>(either) : 1.0;
}

constexpr double kAlike = 0.85;

TEST(CampaignChain, NoTwoLevelsAlike) {
  auto levels = LoadCampaign();
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) {
      const double shared = SharedOpenGround(*levels[a], *levels[b]);
      EXPECT_LT(shared, kAlike) << levels[a]->name << " and " << levels[b]->name << " share "
                                << static_cast<int>(shared * 100) << "% of their open ground: no level may copy another";
    }
}

// Walks the chain as a hero who takes every key he passes: a key replaces the one carried,
// and a door opens only with the key it names. One line per fault, naming level and cell.
std::vector<std::string> KeyChainFaults(const std::vector<const LevelMap*>& levels) {
  std::vector<std::string> faults;
  struct Carried {
    std::string asset, where;
  };
  std::optional<Carried> carried;
  std::set<std::string> unlocked;
  // Across a missing level nothing is known: its keys and doors are not drawn yet.
  bool afterHole = false;
  int previous = levels.empty() ? 0 : LevelNumber(levels.front()->name) - 1;
  for (const LevelMap* level : levels) {
    if (LevelNumber(level->name) != previous + 1) {
      afterHole = true;
      carried.reset();
    }
    previous = LevelNumber(level->name);
    // The key in the level of its own door is taken before the door, which is the level's way out.
    for (const MapObject* k : level->Of("Keys/Key")) {
      const std::string asset = KeyAsset(*k, "KeyController.keyObject").value_or("keys/Key01");
      if (unlocked.count(asset)) {
        faults.push_back(level->Where(*k) + ": " + asset + " already opened its door earlier in the chain");
        continue;
      }
      if (carried && carried->asset != asset)
        faults.push_back(level->Where(*k) + " replaces " + carried->asset + ", taken at " + carried->where +
                         ", before its door: the hero carries one key at a time");
      carried = Carried{asset, level->Where(*k)};
    }
    for (const MapObject* d : level->ExitDoors()) {
      std::optional<std::string> lock = KeyAsset(*d, "ScenePortal.keyObject");
      if (!lock) continue;
      if ((!carried && !afterHole) || (carried && carried->asset != *lock)) {
        faults.push_back(level->Where(*d) + " is locked by " + *lock + ", but no such key lies before it" +
                         (carried ? " (the hero carries " + carried->asset + " from " + carried->where + ")" : ""));
        continue;
      }
      if (carried && carried->asset == *lock) carried.reset();
      unlocked.insert(*lock);
    }
  }
  return faults;
}

std::vector<const LevelMap*> Pointers(const std::vector<std::unique_ptr<LevelMap>>& levels) {
  std::vector<const LevelMap*> out;
  for (const auto& l : levels) out.push_back(l.get());
  return out;
}

TEST(CampaignChain, EveryLockedDoorsKeyLiesBeforeIt) {
  for (const std::string& fault : KeyChainFaults(Pointers(LoadCampaign()))) ADD_FAILURE() << fault;
}

// A map with one object's properties or presence changed, as a careless edit would leave it.
std::unique_ptr<LevelMap> Edited(const std::string& name, const std::function<void(engine::tiled::Map&)>& edit) {
  std::string error;
  auto level = LoadLevel(name, &error);
  if (!level) return nullptr;
  engine::tiled::Map map = level->map;
  edit(map);
  return FromMap(name, std::move(map), &error);
}

void ForEachObject(engine::tiled::Map& map, const std::function<void(std::vector<MapObject>&, size_t)>& f) {
  for (auto& layer : map.layers)
    for (size_t i = layer.objects.size(); i-- > 0;) f(layer.objects, i);
}

TEST(CampaignChain, ACopiedLevelIsCaught) {
  // Level04 again, with a wall across one column: still the same level.
  std::string error;
  auto original = LoadLevel("Level04", &error);
  ASSERT_NE(original, nullptr) << error;
  auto copy = Edited("Level04", [](engine::tiled::Map& m) {
    for (auto& layer : m.layers) {
      if (layer.name != "Walls") continue;
      for (int row = 1; row < layer.height - 1; ++row)
        layer.data[static_cast<size_t>(row * layer.width + 12)] = layer.data[0];
    }
  });
  ASSERT_NE(copy, nullptr) << "the edited map builds";
  const double shared = SharedOpenGround(*original, *copy);
  EXPECT_GE(shared, kAlike);
  EXPECT_LT(shared, 1.0) << "the wall closed some ground";
}

TEST(CampaignChain, AKeyChainFaultIsCaught) {
  // Level03's door needs Key01, which lies in Level03: without that key, or with a second key
  // taken after it, the door cannot be opened.
  auto noKey = Edited("Level03", [](engine::tiled::Map& m) {
    ForEachObject(m, [](std::vector<MapObject>& objects, size_t i) {
      if (objects[i].type == "Keys/Key") objects.erase(objects.begin() + static_cast<long>(i));
    });
  });
  auto secondKey = Edited("Level03", [](engine::tiled::Map& m) {
    ForEachObject(m, [](std::vector<MapObject>& objects, size_t i) {
      if (objects[i].type != "Keys/Key") return;
      MapObject other = objects[i];
      other.id = 9999;
      for (auto& p : other.properties)
        if (p.name == "KeyController.keyObject") p.value = "keys/Key02";
      objects.push_back(other);
    });
  });
  ASSERT_TRUE(noKey && secondKey);
  std::string error;
  auto level02 = LoadLevel("Level02", &error);
  ASSERT_NE(level02, nullptr) << error;

  auto faults = KeyChainFaults({level02.get(), noKey.get()});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Level03 Doors/Door"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("locked by keys/Key01"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("at cell "), std::string::npos) << faults[0];

  faults = KeyChainFaults({level02.get(), secondKey.get()});
  ASSERT_EQ(faults.size(), 2u) << "the second key replaces the first, and the door stays locked";
  EXPECT_NE(faults[0].find("replaces keys/Key01"), std::string::npos) << faults[0];
}

// The final boss a map object places, from its template and any override on the map.
std::optional<game::FinalBossId> FinalBossOf(const MapObject& o) {
  if (o.type.rfind("Bosses/", 0) != 0) return std::nullopt;
  std::ifstream in(std::string(GAME_CONTENT_DIR) + "/templates/" + o.type + ".json");
  nlohmann::json t = nlohmann::json::parse(in, nullptr, false);
  std::string id;
  if (!t.is_discarded())
    for (const auto& c : t.value("components", nlohmann::json::array()))
      if (c.contains("fields") && c["fields"].contains("finalBossId")) id = c["fields"]["finalBossId"].get<std::string>();
  for (const auto& p : o.properties)
    if (p.name.size() >= 11 && p.name.compare(p.name.size() - 11, 11, "finalBossId") == 0 && p.value.is_string())
      id = p.value.get<std::string>();
  if (id.empty()) return std::nullopt;
  return engine::EnumParse<game::FinalBossId>(id);
}

TEST(CampaignChain, BossesAreToldFromTheirTemplates) {
  // The ten test arenas hold the ten bosses, one each: the reading above must tell them all.
  std::set<game::FinalBossId> seen;
  for (int n = 51; n <= 60; ++n) {
    engine::tiled::LoadError le;
    auto map = engine::tiled::LoadMap(std::string(GAME_TEST_FIXTURES) + "/maps/bosses/" + LevelName(n) + ".tmj", &le);
    ASSERT_TRUE(map) << le.message;
    for (const auto& layer : map->layers)
      for (const MapObject& o : layer.objects)
        if (auto id = FinalBossOf(o)) seen.insert(*id);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_FALSE(seen.count(game::FinalBossId::None));
}

TEST(CampaignChain, FinalBossesHoldTheirArenas) {
  auto levels = LoadCampaign();
  std::map<game::FinalBossId, std::string> heldBy;
  int arenas = 0;
  for (const auto& level : levels) {
    bool arena = false;
    for (const MapObject* o : level->Under("Bosses/"))
      if (auto id = FinalBossOf(*o)) {
        arena = true;
        heldBy.emplace(*id, level->name);
      }
    arenas += arena;
  }
  const int last = levels.empty() ? 0 : LevelNumber(levels.back()->name);
  // Each world ends at a boss.
  for (const auto& level : levels) {
    const int n = LevelNumber(level->name);
    if (n != 12 && n != 25 && n != 37 && n != 50 && n != 63) continue;
    bool held = false;
    for (const MapObject* o : level->Under("Bosses/")) held |= FinalBossOf(*o).has_value();
    EXPECT_TRUE(held) << level->name << " ends its world and holds no final boss";
  }
  if (last < 12) GTEST_SKIP() << "no world is drawn to its end yet (the last level is " << LevelName(last) << ")";
  if (last >= 25) {
    EXPECT_GE(arenas, 4) << "the first two worlds hold at least four final bosses";
  }
  if (last >= 63) {
    std::string missing;
    for (int v = 1; v <= 10; ++v)
      if (!heldBy.count(static_cast<game::FinalBossId>(v)))
        missing += " " + std::string(engine::EnumName(static_cast<game::FinalBossId>(v)));
    EXPECT_TRUE(missing.empty()) << "final bosses that no level holds:" << missing;
    EXPECT_EQ(heldBy.count(game::FinalBossId::PainlessRinho) ? heldBy[game::FinalBossId::PainlessRinho] : "", "Level63")
        << "the last boss, PainlessRinho, waits in Level63";
  }
}

}  // namespace
}  // namespace chapter_test
