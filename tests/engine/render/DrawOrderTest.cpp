// The render system keeps its draw order between frames; whatever changes (renderers added,
// destroyed, disabled, deactivated, re-sorted, moved in depth or height, directly or through
// a parent), each frame must draw exactly what a fresh sort of every enabled renderer gives.
#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/SortingLayers.h"

namespace rendertest {

namespace {

// Draws nothing; writes its name into the frame's log when drawn.
class OrderProbe : public Renderer {
  ENGINE_CLASS(OrderProbe)
 public:
  std::vector<const OrderProbe*>* log = nullptr;
  bool GetBounds(WorldRect& out) const override {
    Vec3 p = transform().position();
    out = {{p.x - 0.5f, p.y - 0.5f}, {p.x + 0.5f, p.y + 0.5f}};
    return true;
  }
  void Draw(RenderContext&) override { log->push_back(this); }
};

// The order as the documented rule gives it for every enabled probe in view.
std::vector<const OrderProbe*> Expected(Runtime& rt) {
  std::vector<const OrderProbe*> all;
  for (OrderProbe* p : rt.FindObjectsOfType<OrderProbe>())
    if (p->enabled() && std::fabs(p->transform().position().x) < 5.4f) all.push_back(p);
  auto key = [](const OrderProbe* p) {
    Vec3 pos = p->transform().position();
    return std::make_tuple(p->sortingLayerID(), p->sortingOrder, -pos.z, -pos.y, p->seq());
  };
  std::sort(all.begin(), all.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
  return all;
}

}  // namespace

TEST_F(RenderFixture, KeptDrawOrderMatchesAFreshSortThroughEveryKindOfChange) {
  std::vector<const OrderProbe*> log;
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* layers[] = {"Ground", "Props", "Characters", "Effects"};
  std::vector<GameObject*> parents;
  std::vector<Ref<GameObject>> made;
  for (int i = 0; i < 4; ++i) parents.push_back(rt.CreateObject("Parent"));
  auto add = [&] {
    GameObject* go = rt.CreateObject("Probe", pick(3) == 0 ? &parents[pick(4)]->transform() : nullptr);
    go->transform().SetPosition({pick(9) - 4.f, pick(5) * 0.5f, pick(3) * 1.f});
    made.emplace_back(go);
    auto* p = go->AddComponent<OrderProbe>();
    p->log = &log;
    p->sortingLayerName = layers[pick(4)];
    p->sortingOrder = pick(3);
  };
  for (int i = 0; i < 60; ++i) add();
  for (int frame = 0; frame < 120; ++frame) {
    SCOPED_TRACE(frame);
    std::vector<OrderProbe*> probes = rt.FindObjectsOfType<OrderProbe>();
    // Between one and a few changes a frame, some frames none at all.
    for (int n = pick(4); n > 0 && !probes.empty(); --n) {
      OrderProbe* p = probes[pick(static_cast<int>(probes.size()))];
      Transform& t = p->transform();
      switch (pick(10)) {
        case 0: add(); break;
        case 1: rt.Destroy(p->gameObject()); break;
        case 2: p->SetEnabled(!p->enabled()); break;
        case 3: p->sortingOrder = pick(3); break;
        case 4: p->sortingLayerName = layers[pick(4)]; break;
        case 5: t.SetPosition({t.position().x, t.position().y, pick(3) * 1.f}); break;
        case 6: t.SetPosition({t.position().x, pick(5) * 0.5f, t.position().z}); break;
        case 7: parents[pick(4)]->transform().SetPosition({0, pick(3) * 0.5f, pick(2) * 1.f}); break;
        case 8: p->gameObject()->SetActive(false); break;
        default: rt.Destroy(p); break;
      }
    }
    for (const Ref<GameObject>& g : made)
      if (g && !g->activeSelf() && pick(3) == 0) g->SetActive(true);
    log.clear();
    Frame();
    ASSERT_GT(log.size(), 20u);
    ASSERT_EQ(log, Expected(rt));
  }
}

}  // namespace rendertest
