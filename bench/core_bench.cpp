// The component runtime's hot paths: a frame of per-frame components, scene-wide finds,
// and many routines waiting on timers.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Its Update does next to nothing, so the time per frame is mostly the runtime's own cost of
// calling it.
struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1.f; }
};
struct Rare : Component {};
struct Sleeper : Component {
  Routine Nap() {
    // The timers outlast 1000 game seconds, so frames before that measure waiting routines, not
    // resumed ones.
    for (;;) co_await WaitForSeconds(1000.f);
  }
};

void BM_FrameWithPerFrameComponents(benchmark::State& state) {
  Runtime rt;
  rt.fixedStepMode = true;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.CreateObject("o")->AddComponent<Spinner>();
  // One untimed step takes the first-frame work of the new components out of the measurement.
  rt.StepFixed();
  for (auto _ : state) rt.StepFixed();
  // An inverted rate is time divided by count, in seconds: a 100 us frame over 10000 components
  // gives 10 ns each.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithPerFrameComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Finds cost what they return: with 10 000 objects and a handful of matches the find stays flat.
void BM_FindAmongManyObjects(benchmark::State& state) {
  Runtime rt;
  const int n = static_cast<int>(state.range(0));
  const int matches = static_cast<int>(state.range(1));
  for (int i = 0; i < n; ++i) rt.CreateObject("o")->AddComponent<Spinner>();
  for (int i = 0; i < matches; ++i) rt.CreateObject("r")->AddComponent<Rare>();
  (void)rt.FindObjectsOfType<Rare>();
  for (auto _ : state) {
    auto v = rt.FindObjectsOfType<Rare>();
    benchmark::DoNotOptimize(v.data());
    benchmark::DoNotOptimize(rt.FindObjectOfType<Rare>());
  }
}
// Object count, then matches. The first two differ only in scene size, the first and last only in
// matches, which separates the two costs.
BENCHMARK(BM_FindAmongManyObjects)->Args({10000, 4})->Args({100, 4})->Args({10000, 1000})->Unit(benchmark::kNanosecond);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  Runtime rt;
  rt.fixedStepMode = true;
  const int n = static_cast<int>(state.range(0));
  auto* host = rt.CreateObject("host")->AddComponent<Sleeper>();
  for (int i = 0; i < n; ++i) host->StartRoutine(host->Nap());
  rt.StepFixed();
  for (auto _ : state) rt.StepFixed();
}
// The run with 0 routines is the baseline: what the other adds is the price of 10000 waiting ones.
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
