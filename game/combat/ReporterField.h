#pragma once
// Template fields that name an object whose IDamageReporter component is wanted (interfaces
// have no field codec of their own).
#include <string>

#include "engine/content/FieldCodec.h"
#include "game/combat/DamageContracts.h"
#include "game/flow/ServiceLinks.h"

namespace game::CombatSystem2D {

template <class T, engine::Ref<IDamageReporter> T::*Member>
bool ReporterSetter(T& owner, const engine::Json& j, engine::FieldContext& ctx, std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    (owner.*Member).Reset();
    return true;
  }
  engine::GameObject* go = ctx.ResolveObject(j, err);
  if (!go) return false;
  auto* r = go->GetComponent<IDamageReporter>();
  if (!r) return *err = "object " + ctx.DescribeObject(go) + " has no damage reporter", false;
  owner.*Member = RefTo(r);
  return true;
}

}  // namespace game::CombatSystem2D
