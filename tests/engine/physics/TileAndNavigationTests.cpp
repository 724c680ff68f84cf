/*
 * Builds small tile maps from rows of characters and turns them into merged colliders and
 * navigation grids. Colliders are checked with point and ray queries, grids by walking the paths
 * they return and testing each leg. The agent tests then follow those paths step by step. Map rows
 * count down from the top while world and grid y count up, so each conversion passes through
 * ToWorld. Agents use the active navigation grid, which is global, so a test that activates a grid
 * directly also deactivates it.
 */
#include "PhysicsFixture.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "engine/physics/NavigationGrid.h"
#include "engine/physics/TileColliders.h"

namespace physics_test {

namespace {
// A map built in code: 'W' wall, 'B' block, '.' floor, ' ' hole; row 0 at the top.
tiled::Map MakeMap(const std::vector<std::string>& rows) {
  tiled::Map map;
  // The width comes from the first row, so there must be at least one row and all must be equally
  // long. The layer data is one flat array, and a short row would shift everything after it.
  map.width = static_cast<int>(rows[0].size());
  map.height = static_cast<int>(rows.size());
  map.tileWidth = map.tileHeight = 16;
  map.orientation = "orthogonal";
  tiled::Tileset ts;
  // Map cells store the tile id plus firstGid, and 0 means empty. Floor, wall and block have ids
  // 0, 1 and 2, so they appear in the layer data as 1, 2 and 3.
  ts.firstGid = 1;
  ts.name = "ground";
  ts.tileWidth = ts.tileHeight = 16;
  ts.tileCount = 3;
  ts.columns = 3;
  // The order has to match the numbers chosen for the characters when the layer data is filled
  // below.
  const char* kinds[] = {"floor", "wall", "block"};
  for (int i = 0; i < 3; ++i) {
    tiled::Tile t;
    t.id = i;
    t.properties.push_back({"collider", "string", kinds[i], ""});
    ts.tiles.push_back(t);
  }
  map.tilesets.push_back(ts);
  tiled::Layer layer;
  layer.kind = tiled::Layer::Kind::Tile;
  layer.name = "Ground";
  layer.width = map.width;
  layer.height = map.height;
  for (const std::string& row : rows)
    for (char ch : row) layer.data.push_back(ch == '.' ? 1u : ch == 'W' ? 2u : ch == 'B' ? 3u : 0u);
  map.layers.push_back(layer);
  return map;
}

// Turns map pixels, y down, into world units of one tile, y up. In a map 7 rows high, pixel (48,
// 32) becomes (3, 7 - 2) = (3, 5), the upper left corner of column 3, row 2.
Vec2 ToWorld(const tiled::Map& map, double px, double py) {
  return {static_cast<float>(px / map.tileWidth), static_cast<float>(map.height - py / map.tileHeight)};
}

// Row r lies at world y from 6 - r to 7 - r. The inner walls form a U turned upside down: its
// closed side is at y = 4, and the cells at columns 4 and 5, y = 3, can be left only downwards.
// The two blanks are a hole at y = 1.
const std::vector<std::string> kRoom = {
    "WWWWWWWWWW",
    "W........W",
    "W..WWWW..W",
    "W..W..W..W",
    "W........W",
    "W...  ...W",
    "WWWWWWWWWW",
};
}  // namespace

using TileTest = PhysicsTest;

TEST_F(TileTest, MergeCoversEveryCellOnceWithFewRectangles) {
  const int w = 6, h = 4;
  std::vector<uint8_t> cells = {
      1, 1, 1, 1, 1, 1,
      1, 0, 0, 0, 0, 1,
      1, 0, 1, 1, 0, 1,
      1, 1, 1, 1, 1, 1,
  };
  auto rects = TileColliders::MergeCells(cells, w, h);
  // Counts how often each cell is covered. Filled cells must give exactly 1 and empty ones 0, so a
  // gap, an overlap and a rectangle that spills over an empty cell all fail the same comparison.
  std::vector<int> cover(cells.size(), 0);
  for (auto& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++cover[static_cast<size_t>(y * w + x)];
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cover[i], cells[i]) << "cell " << i;
  EXPECT_LE(rects.size(), 6u);  // 16 cells
}

TEST_F(TileTest, TileLayerBuildsFewMergedCollidersThatQueriesHit) {
  tiled::Map map = MakeMap(kRoom);
  GameObject* layerObject = rt.CreateObject("Ground");
  std::string error;
  ASSERT_TRUE(TileColliders::Build(rt, map, map.layers[0], layerObject,
                                   [&](double px, double py) { return ToWorld(map, px, py); }, &error))
      << error;
  // Empty cells are left out, which makes 68 of the 70. The check below then allows at most 16
  // fixtures, so one fixture per tile, or even one per pair, would fail.
  int tiles = 0;
  for (uint32_t g : map.layers[0].data) tiles += g != 0;
  EXPECT_LT(physics.fixtureCount() * 4, static_cast<size_t>(tiles));

  // Tile (col 3, row 2) is a wall: world cell x in [3,4), y in [4,5).
  Collider2D* wall = Physics2D::OverlapPoint({3.5f, 4.5f}, M({"Wall"}));
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->gameObject()->tag, "Untagged");
  EXPECT_FALSE(wall->isTrigger);
  // Floor becomes a trigger on the Ground layer, so queries can find it while nothing collides
  // with it.
  Collider2D* floor = Physics2D::OverlapPoint({1.5f, 5.5f}, M({"Ground"}));
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->gameObject()->tag, "Ground");
  EXPECT_TRUE(floor->isTrigger);
  // The hole has no floor under it.
  EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 1.5f}, M({"Ground"})), nullptr);
  // The ray starts in the middle of column 1 and must stop at the wall's left face, x = 3. Merging
  // cells must not move the outer edges.
  RaycastHit2D hit = Physics2D::Raycast({1.5f, 4.5f}, {1, 0}, 5, M({"Wall"}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.x, 3, 1e-4);
}

TEST_F(TileTest, LayerAndTagComeFromPropertiesAndBadValuesAreRefused) {
  tiled::Map map = MakeMap({"BB", ".."});
  // A property on the layer replaces the tag its colliders would otherwise get.
  map.layers[0].properties.push_back({"tag", "string", "Breakable", ""});
  GameObject* layerObject = rt.CreateObject("Props");
  std::string error;
  auto toWorld = [&](double px, double py) { return ToWorld(map, px, py); };
  ASSERT_TRUE(TileColliders::Build(rt, map, map.layers[0], layerObject, toWorld, &error)) << error;
  // The map is two rows high, so the upper row of blocks lies at y from 1 to 2.
  Collider2D* block = Physics2D::OverlapPoint({0.5f, 1.5f}, M({"Block"}));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->gameObject()->tag, "Breakable");

  // Index 2 is the block tile. An unknown layer name must make Build fail with a message, not fall
  // back to some default layer.
  map.tilesets[0].tiles[2].properties.push_back({"layer", "string", "NoSuchLayer", ""});
  EXPECT_FALSE(TileColliders::Build(rt, map, map.layers[0], layerObject, toWorld, &error));
  EXPECT_NE(error.find("property 'layer' names no physics layer"), std::string::npos) << error;
  // Index 0 is the floor tile, first used in column 0 of row 1, which is the cell the message must
  // name. The block tile still has its bad layer at this point, and the message must report the
  // floor's value all the same.
  map.tilesets[0].tiles[0].properties[0].value = "lava";
  EXPECT_FALSE(TileColliders::Build(rt, map, map.layers[0], layerObject, toWorld, &error));
  EXPECT_NE(error.find("tile layer 'Ground', cell (0, 1): property 'collider' is \"lava\""), std::string::npos)
      << error;
}

using NavigationTest = PhysicsTest;

TEST_F(NavigationTest, PathGoesAroundWallsWithoutCuttingCorners) {
  tiled::Map map = MakeMap(kRoom);
  std::string error;
  auto grid = NavigationGrid::FromMap(map, [&](double px, double py) { return ToWorld(map, px, py); }, &error);
  ASSERT_TRUE(grid) << error;
  // Grid cells count y from the bottom: row 5 of the seven is y = 1, and row 2 is y = 4.
  EXPECT_FALSE(grid->IsWalkable(4, 1));  // the hole
  EXPECT_FALSE(grid->IsWalkable(3, 4));  // a wall
  // From inside the U (row 3, cols 4-5) out and round to the right side.
  std::vector<Vec2> path;
  Vec2 from{4.5f, 3.5f}, to{8.5f, 5.5f};
  ASSERT_TRUE(grid->FindPath(from, to, path));
  EXPECT_EQ(path.back(), to);
  // The path does not have to contain the starting point, so the first leg is measured from there.
  // Each leg must be clear in a straight line, because an agent walks directly from corner to
  // corner.
  Vec2 p = from;
  for (Vec2 c : path) {
    EXPECT_TRUE(grid->LineOfSight(p, c)) << p.x << "," << p.y << " -> " << c.x << "," << c.y;
    p = c;
  }
  EXPECT_LE(path.size(), 4u);  // smoothed: a few corners, not a cell-by-cell walk
  // Sealing the U's opening leaves no way out.
  grid->SetWalkable(4, 2, false);
  grid->SetWalkable(5, 2, false);
  EXPECT_FALSE(grid->FindPath(from, to, path));
}

TEST_F(NavigationTest, DoorGapIsTheOnlyWayThrough) {
  // Cells of a new grid are walkable, so only the dividing column has to be set.
  NavigationGrid grid(9, 5, {0, 0});
  for (int y = 0; y < 5; ++y) grid.SetWalkable(4, y, false);
  grid.SetWalkable(4, 4, true);  // the door at the top
  std::vector<Vec2> path;
  ASSERT_TRUE(grid.FindPath({1.5f, 0.5f}, {7.5f, 0.5f}, path));
  bool throughDoor = false;
  Vec2 p{1.5f, 0.5f};
  for (Vec2 c : path) {
    ASSERT_TRUE(grid.LineOfSight(p, c));
    // The door cell begins at y = 4. The limit is slightly lower to allow for rounding in a corner
    // that lies on its edge.
    if (c.y > 3.9f) throughDoor = true;
    p = c;
  }
  EXPECT_TRUE(throughDoor);
  // A diagonal squeeze between two blocked corners is not a door.
  NavigationGrid pinch(2, 2, {0, 0});
  // The free cells (0, 0) and (1, 1) touch only at one point, with both other cells blocked.
  pinch.SetWalkable(1, 0, false);
  pinch.SetWalkable(0, 1, false);
  EXPECT_FALSE(pinch.FindPath({0.5f, 0.5f}, {1.5f, 1.5f}, path));
}

TEST_F(NavigationTest, MarksCellsFromColliders) {
  // The crate spans x 2.1 to 2.9 and y 1.1 to 1.9, so it stays inside cell (2, 1) and must not
  // block its neighbours.
  Box("Crate", {2.5f, 1.5f}, {0.8f, 0.8f}, "Block");
  Box("Zone", {0.5f, 0.5f}, {1, 1}, "Trigger", true);
  NavigationGrid grid(4, 3, {0, 0});
  // The mask holds all layers, so the zone is passed over because it is a trigger and not because
  // of its layer.
  grid.MarkColliders(physics, Physics2D::kAllLayers);
  EXPECT_FALSE(grid.IsWalkable(2, 1));
  EXPECT_TRUE(grid.IsWalkable(0, 0));  // triggers do not block
  EXPECT_TRUE(grid.IsWalkable(1, 1));
}

TEST_F(NavigationTest, AgentReachesItsDestinationWithAndWithoutABody) {
  tiled::Map map = MakeMap(kRoom);
  std::string error;
  auto grid = NavigationGrid::FromMap(map, [&](double px, double py) { return ToWorld(map, px, py); }, &error);
  ASSERT_TRUE(grid);
  GameObject* surface = rt.CreateObject("NavigationSurface");
  // Inactive before it gets its grid: handing over a grid does not make it the active one, only
  // activating the surface does.
  surface->SetActive(false);
  surface->AddComponent<NavMeshSurface2D>()->SetGrid(grid);
  EXPECT_EQ(NavigationGrid::Active(), nullptr);
  surface->SetActive(true);  // the level manager activates the surface
  EXPECT_EQ(NavigationGrid::Active(), grid.get());

  // The same walk is done once by writing the transform and once through a dynamic body, and both
  // have to obey the same limits.
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "rigid body" : "transform");
    GameObject* enemy = withBody ? Ball("Enemy", {4.5f, 3.5f}, 0.3f, RigidbodyType2D::Dynamic)
                                 : rt.CreateObject("Enemy");
    if (!withBody) enemy->transform().SetPosition({4.5f, 3.5f});
    auto* agent = enemy->AddComponent<NavMeshAgent2D>();
    agent->speed = 4;
    agent->stoppingDistance = 0.1f;
    ASSERT_TRUE(agent->SetDestination({8.5f, 5.5f, 0}));
    EXPECT_TRUE(agent->hasPath());
    // The straight line to the target is about 4.47 long, so a value above 5 shows that the
    // distance is measured along the path around the wall.
    EXPECT_GT(agent->remainingDistance(), 5);
    // The limit ends the test if the agent gets stuck. At speed 4, 300 steps of 1/60 s are enough
    // for 20 units, far more than the way round needs.
    for (int i = 0; i < 300 && agent->hasPath(); ++i) {
      Step();
      int x, y;
      // Checked after each step, so an agent that clips a wall on the way fails even if it
      // arrives.
      ASSERT_TRUE(grid->WorldToCell(enemy->transform().position().xy(), x, y));
      EXPECT_TRUE(grid->IsWalkable(x, y)) << "walked into " << x << "," << y;
    }
    EXPECT_FALSE(agent->hasPath());
    // The agent may stop 0.1 short of the target, and the rest of the 0.2 allows for the length of
    // a step.
    EXPECT_LT(Vec2::Distance(enemy->transform().position().xy(), {8.5f, 5.5f}), 0.2f);
    if (withBody) {
      // A body keeps its velocity until someone changes it, so the agent has to clear it on
      // arrival or the enemy would slide on.
      EXPECT_EQ(enemy->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
    }

    agent->SetDestination({1.5f, 1.5f, 0});
    // Set after a new destination has been given, so the agent has somewhere to go and must still
    // stay exactly where it is.
    agent->isStopped = true;
    Vec3 before = enemy->transform().position();
    Step(10);
    EXPECT_EQ(enemy->transform().position(), before);
    // Removed at once, so that the first enemy is gone before the second is created at the same
    // place.
    rt.DestroyImmediate(enemy);
  }
}

// An agent told a target every frame searches the grid again only when it or the target enters
// another cell or the grid changes; in between its corners are exactly a fresh search's.
TEST_F(NavigationTest, AgentSearchesAgainOnlyForANewCellOrAnEditedGrid) {
  tiled::Map map = MakeMap(kRoom);
  std::string error;
  auto grid = NavigationGrid::FromMap(map, [&](double px, double py) { return ToWorld(map, px, py); }, &error);
  ASSERT_TRUE(grid);
  // No surface is involved here, so the test makes the grid active itself and has to undo that at
  // the end.
  grid->SetActive(true);
  GameObject* enemy = rt.CreateObject("Enemy");
  auto* agent = enemy->AddComponent<NavMeshAgent2D>();

  struct Case {
    Vec2 agent, target;
    bool searches;
    const char* why;
  };
  // The order matters: each case is compared with the agent and target cells left by the one
  // before. Moving from (8.5, 5.5) to (8.2, 5.7) stays in cell (8, 5) and needs no search, while
  // 7.5 lies in cell 7 and does.
  const Case cases[] = {
      {{4.5f, 3.5f}, {8.5f, 5.5f}, true, "first destination"},
      {{4.5f, 3.5f}, {8.5f, 5.5f}, false, "same target"},
      {{4.5f, 3.5f}, {8.2f, 5.7f}, false, "the target moved inside its cell"},
      {{4.2f, 3.8f}, {8.9f, 5.1f}, false, "both moved inside their cells"},
      {{4.2f, 3.8f}, {7.5f, 5.5f}, true, "the target entered the next cell"},
      {{5.5f, 3.5f}, {7.6f, 5.4f}, true, "the agent entered the next cell"},
      {{5.5f, 3.5f}, {4.5f, 1.5f}, true, "into the hole: the nearest floor stands in"},
      {{5.5f, 3.5f}, {4.4f, 1.6f}, false, "elsewhere in the hole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    enemy->transform().SetPosition({c.agent.x, c.agent.y, 0});
    uint64_t before = grid->searches();
    bool ok = agent->SetDestination({c.target.x, c.target.y, 0});
    // The difference is taken before the test makes its own search on the same grid just below.
    EXPECT_EQ(grid->searches() - before, c.searches ? 1u : 0u);
    std::vector<Vec2> fresh;
    EXPECT_EQ(ok, grid->FindPath(c.agent, c.target, fresh));
    // Must hold for reused paths too: when the target moves within its cell, the corners have to
    // follow its exact position although nothing was searched.
    EXPECT_EQ(agent->corners(), fresh);
  }
  // Sealed inside the U: an edited grid is searched again, and a failed search is remembered.
  enemy->transform().SetPosition({4.5f, 3.5f, 0});
  // Gives the agent a working path first, so the failure below comes from the edit and has an old
  // path to drop.
  agent->SetDestination({8.5f, 5.5f, 0});
  uint64_t before = grid->searches();
  grid->SetWalkable(4, 2, false);
  grid->SetWalkable(5, 2, false);
  EXPECT_FALSE(agent->SetDestination({8.5f, 5.5f, 0}));
  EXPECT_FALSE(agent->SetDestination({8.6f, 5.4f, 0}));
  // Two calls, one search. The second target is in the same cell as the first and the grid has not
  // changed again, so the failure is answered from memory.
  EXPECT_EQ(grid->searches(), before + 1);
  EXPECT_FALSE(agent->hasPath());
  grid->SetActive(false);
}

}  // namespace physics_test
