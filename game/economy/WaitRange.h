/*
 * Holds the bounds of a wait and draws from them, and lets the content reader load them from
 * either JSON form and write them back as an object.
 */
#pragma once
// A random wait: a uniform draw in [min, max] seconds.
#include "engine/content/FieldCodec.h"
#include "engine/core/Random.h"

namespace game {

struct WaitRange {
  float min = 1;
  float max = 2;
  float Draw(engine::Random& random) const { return random.Range(min, max); }
};

}  // namespace game

namespace engine {
// {"min": 0.5, "max": 1} or [0.5, 1].
template <>
struct FieldCodec<game::WaitRange> {
  static bool Read(game::WaitRange& out, const Json& j, FieldContext& ctx, std::string* err) {
    // Parsed into a local so a failed read leaves out untouched. A missing key keeps the default,
    // not out's earlier value: {"min": 0.5} gives 0.5 to 2.
    game::WaitRange w;
    if (j.is_array() && j.size() == 2) {
      if (!FieldCodec<float>::Read(w.min, j[0], ctx, err) || !FieldCodec<float>::Read(w.max, j[1], ctx, err)) return false;
    } else if (j.is_object()) {
      if (j.contains("min") && !FieldCodec<float>::Read(w.min, j["min"], ctx, err)) return *err = "min: " + *err, false;
      if (j.contains("max") && !FieldCodec<float>::Read(w.max, j["max"], ctx, err)) return *err = "max: " + *err, false;
    } else {
      *err = std::string("expected {\"min\": .., \"max\": ..} or [min, max], got ") + JsonTypeName(j);
      return false;
    }
    out = w;
    return true;
  }
  static Json Write(const game::WaitRange& w) { return Json{{"min", w.min}, {"max", w.max}}; }
};
}  // namespace engine
