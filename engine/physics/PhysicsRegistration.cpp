// Template and map names of the physics components and their fields.
#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Enum names must live in the enum's namespace: the field reader finds them by argument-
// dependent lookup.
ENGINE_ENUM_NAMES(RigidbodyType2D, {{"Dynamic", RigidbodyType2D::Dynamic},
                                    {"Kinematic", RigidbodyType2D::Kinematic},
                                    {"Static", RigidbodyType2D::Static}});
// CapsuleCollider2D::direction below has this type, so a new enumerator needs its own pair here
// before data can name it.
ENGINE_ENUM_NAMES(CapsuleDirection2D, {{"Vertical", CapsuleDirection2D::Vertical},
                                       {"Horizontal", CapsuleDirection2D::Horizontal}});

// The quoted strings are the spelling used by templates and maps, while the member pointers tie
// them to the code. A C++ member can be renamed freely as long as its string stays, but changing a
// string breaks the data that uses it.
ENGINE_REGISTER_COMPONENT(Rigidbody2D, "Rigidbody2D",
  r.Field("bodyType", &Rigidbody2D::bodyType);
  r.Field("mass", &Rigidbody2D::mass);
  r.Field("linearDrag", &Rigidbody2D::linearDrag);
  r.Field("angularDrag", &Rigidbody2D::angularDrag);
  r.Field("gravityScale", &Rigidbody2D::gravityScale);
  r.Field("freezeRotation", &Rigidbody2D::freezeRotation);
  r.Setter("isKinematic", [](Rigidbody2D& rb, const Json& j, FieldContext& ctx, std::string* err) {
    // isKinematic has no member of its own: it is a second way to write bodyType. If data gives
    // both keys, the one applied last decides.
    bool on = false;
    // A value that cannot be read leaves bodyType as it was and reports failure through the return
    // value.
    if (!FieldCodec<bool>::Read(on, j, ctx, err)) return false;
    // False means Dynamic, not "leave alone", so isKinematic: false also turns a Static body into
    // a Dynamic one. Static can only be chosen through bodyType.
    rb.bodyType = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    return true;
  });)

ENGINE_REGISTER_COMPONENT(Collider2D, "Collider2D",
  r.Field("offset", &Collider2D::offset);
  r.Field("isTrigger", &Collider2D::isTrigger);
  r.Field("friction", &Collider2D::friction);
  r.Field("bounciness", &Collider2D::bounciness);)

ENGINE_REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D",
  r.Base<Collider2D>();
  r.Field("size", &BoxCollider2D::size);)

ENGINE_REGISTER_COMPONENT(CircleCollider2D, "CircleCollider2D",
  r.Base<Collider2D>();
  r.Field("radius", &CircleCollider2D::radius);)

ENGINE_REGISTER_COMPONENT(CapsuleCollider2D, "CapsuleCollider2D",
  r.Base<Collider2D>();
  r.Field("size", &CapsuleCollider2D::size);
  r.Field("direction", &CapsuleCollider2D::direction);)

ENGINE_REGISTER_COMPONENT(PolygonCollider2D, "PolygonCollider2D",
  r.Base<Collider2D>();
  r.Field("points", &PolygonCollider2D::points);)

ENGINE_REGISTER_COMPONENT(EdgeCollider2D, "EdgeCollider2D",
  r.Base<Collider2D>();
  r.Field("points", &EdgeCollider2D::points);)

ENGINE_REGISTER_COMPONENT(TilemapCollider2D, "TilemapCollider2D",
  r.Base<Collider2D>();)

}  // namespace engine
