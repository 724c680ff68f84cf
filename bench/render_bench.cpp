// One frame of 2 000 sprites through the software renderer at 960 x 540: sorting, culling
// and drawing as the game does it, headless.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RotatedSpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"

namespace {

using namespace engine;

SpriteHandle Checker() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      Uint32 c = ((x / 8 + y / 8) % 2) ? SDL_MapRGBA(s->format, 200, 80, 40, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 0);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
    }
  auto sp = std::make_shared<Sprite>();
  sp->texture = std::make_shared<Texture>(s, "checker");
  sp->rect = {0, 0, 32, 32};
  sp->pixelsPerUnit = 32;
  return sp;
}

// A headless window, its render system and a main camera ten units tall.
struct SpriteScene {
  Runtime rt;
  std::unique_ptr<Window> window = Window::Create([] {
    WindowOptions o;
    o.headless = true;
    return o;
  }());
  RenderSystem render{rt, window.get()};
  SpriteScene() {
    GameObject* cam = rt.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5;
  }
  // The i-th of many sprites: anywhere within `half` of the centre, its layer and order from i.
  SpriteRenderer* Add(const SpriteHandle& sprite, int i, Vec2 half) {
    static const char* const layers[] = {"Ground", "Props", "Characters", "Effects"};
    GameObject* go = rt.CreateObject("S");
    go->transform().SetPosition({rt.random.Range(-half.x, half.x), rt.random.Range(-half.y, half.y), 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayerName = layers[i % 4];
    sr->sortingOrder = i % 7;
    return sr;
  }
};

void BM_TwoThousandSprites(benchmark::State& state) {
  const bool rotated = state.range(0) != 0;
  SpriteScene scene;
  Runtime& rt = scene.rt;
  RenderSystem& render = scene.render;
  Window* window = scene.window.get();
  SpriteHandle sprite = Checker();
  for (int i = 0; i < 2000; ++i) {
    SpriteRenderer* sr = scene.Add(sprite, i, {9, 5});
    Transform& t = sr->transform();
    if (rotated) t.SetEulerAngles({0, (i % 2) ? 180.f : 0.f, rt.random.Range(0.f, 360.f)});
    else if (i % 2) t.SetEulerAngles({0, 180, 0});
    if (i % 10 == 0) sr->material().SetFloat("_FlashAmount", 0.5f);
  }
  render.UpdateVisibility();
  render.DrawFrame();
  const uint64_t made = RotatedSpriteCache::Shared().made();
  for (auto _ : state) {
    render.UpdateVisibility();
    render.DrawFrame();
    SDL_RenderFlush(window->renderer());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = render.lastFrame().drawn;
  // Turned copies made per frame once the first frame has made its own: 0 when all are kept.
  state.counters["turnedMade"] =
      static_cast<double>(RotatedSpriteCache::Shared().made() - made) / static_cast<double>(state.iterations());
  RotatedSpriteCache::Shared().Clear();
}
BENCHMARK(BM_TwoThousandSprites)->Arg(0)->Arg(1)->ArgName("rotated")->Unit(benchmark::kMillisecond);

// Sprites that turn every frame, as thrown blades and fireballs do: 300 cells of a sheet, each at
// its own speed, so the turned copies rarely repeat from one frame to the next.
void BM_SpinningSprites(benchmark::State& state) {
  SpriteScene scene;
  Runtime& rt = scene.rt;
  RenderSystem& render = scene.render;
  Window* window = scene.window.get();
  SpriteHandle sheet = Checker();
  std::vector<SpriteHandle> cells;
  for (int i = 0; i < 4; ++i) {
    auto cell = std::make_shared<Sprite>(*sheet);
    cell->rect = {(i % 2) * 16, (i / 2) * 16, 16, 16};
    cell->pixelsPerUnit = 32;
    cells.push_back(cell);
  }
  std::vector<Transform*> spinning;
  std::vector<float> speed;
  for (int i = 0; i < 300; ++i) {
    GameObject* go = rt.CreateObject("Spin");
    go->transform().SetPosition({rt.random.Range(-9.f, 9.f), rt.random.Range(-5.f, 5.f), 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = cells[i % 4];
    spinning.push_back(&go->transform());
    speed.push_back(rt.random.Range(3.f, 17.f) * ((i % 2) ? -1.f : 1.f));
  }
  float t = 0;
  for (auto _ : state) {
    t += 1;
    for (size_t i = 0; i < spinning.size(); ++i) spinning[i]->SetEulerAngles({0, (i % 3) ? 0.f : 180.f, speed[i] * t});
    render.UpdateVisibility();
    render.DrawFrame();
    SDL_RenderFlush(window->renderer());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  RotatedSpriteCache::Shared().Clear();
}
BENCHMARK(BM_SpinningSprites)->Unit(benchmark::kMillisecond);

// The render system's own work for 2 000 sprites, a tenth of them moving, without the blits:
// which renderers a camera sees (and their notifications), and the frame's draw order with
// nothing left in view to draw (drawOrder:1).
void BM_VisibilityAndOrder(benchmark::State& state) {
  const bool order = state.range(0) != 0;
  SpriteScene scene;
  Runtime& rt = scene.rt;
  RenderSystem& render = scene.render;
  SpriteHandle sprite = Checker();
  std::vector<Transform*> moving;
  for (int i = 0; i < 2000; ++i) {
    SpriteRenderer* sr = scene.Add(sprite, i, {18, 10});
    // Clear sprites are still culled and sorted, but blit nothing.
    if (order) sr->color.a = 0;
    if (i % 10 == 0) moving.push_back(&sr->transform());
  }
  float t = 0;
  for (auto _ : state) {
    t += 1.f / 60;
    for (size_t i = 0; i < moving.size(); ++i) {
      Vec3 p = moving[i]->position();
      moving[i]->SetPosition({p.x + std::sin(t + i) * 0.05f, p.y + std::cos(t + i) * 0.05f, 0});
    }
    render.UpdateVisibility();
    if (order) render.DrawFrame();
  }
}
BENCHMARK(BM_VisibilityAndOrder)->Arg(0)->Arg(1)->ArgName("drawOrder")->Unit(benchmark::kMicrosecond);

// Level05's frame as the game draws it with the camera walking across the map, its static tile
// layers through their view textures (viewCache:1) or tile by tile (viewCache:0).
void BM_Level05Frame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "render_bench_level05";
  std::filesystem::create_directories(dir);
  {
    bench::BenchGame g(dir.string());
    if (!g.Load("Level05")) {
      state.SkipWithError("Level05 did not load");
      return;
    }
    g.Frames(2);
    for (TileLayerRenderer* t : g.rt.FindObjectsOfType<TileLayerRenderer>()) t->cacheView = state.range(0) != 0;
    Camera* cam = Camera::main();
    Vec3 start = cam->transform().position();
    int frame = 0;
    for (auto _ : state) {
      // A walk of 3 units per second, there and back.
      float t = static_cast<float>(frame++ % 600) / 60.f;
      float x = t < 5 ? t * 3 : (10 - t) * 3;
      cam->transform().SetPosition({start.x + x, start.y + x * 0.3f, start.z});
      g.render->UpdateVisibility();
      g.render->DrawFrame();
      SDL_RenderFlush(g.window->renderer());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level05Frame)->Arg(1)->Arg(0)->ArgName("viewCache")->Unit(benchmark::kMillisecond);

}  // namespace
