// Templates and maps name the physics enumerations by their names.
#include <gtest/gtest.h>

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// Context for fields that need no object lookup: a read that does try to resolve an object gets
// null and an error text instead of a crash.
struct NoObjects : FieldContext {
  GameObject* ResolveObject(const Json&, std::string* error) override {
    *error = "no objects here";
    return nullptr;
  }
  std::string DescribeObject(const GameObject*) const override { return {}; }
};

// Through the registry, as the template loader reads them.
bool ReadField(Component& c, const std::string& typeName, const std::string& field, const Json& value,
               std::string* err) {
  // The lookup has two stages, type then field. An unknown type name leaves f null as well, so
  // both failures end in the same message.
  const ComponentType* t = ComponentRegistry::Get().Find(typeName);
  const FieldInfo* f = t ? ComponentRegistry::Get().FindField(*t, field) : nullptr;
  // The comma operator stores the message first and then returns false.
  if (!f) return *err = "no field " + field, false;
  NoObjects ctx;
  return f->read(c, value, ctx, err);
}

TEST(PhysicsFieldNames, BodyTypesAndCapsuleDirectionsReadByName) {
  std::string err;
  Rigidbody2D body;
  EXPECT_TRUE(ReadField(body, "Rigidbody2D", "bodyType", Json("Kinematic"), &err)) << err;
  EXPECT_EQ(body.bodyType, RigidbodyType2D::Kinematic);
  EXPECT_TRUE(ReadField(body, "Rigidbody2D", "bodyType", Json("Static"), &err)) << err;
  EXPECT_EQ(body.bodyType, RigidbodyType2D::Static);
  CapsuleCollider2D capsule;
  EXPECT_TRUE(ReadField(capsule, "CapsuleCollider2D", "direction", Json("Horizontal"), &err)) << err;
  EXPECT_EQ(capsule.direction, CapsuleDirection2D::Horizontal);

  // Emptied so that the text searched below can only come from the refused read. The message has
  // to quote the unknown name, so that a typing error in a template can be found.
  err.clear();
  EXPECT_FALSE(ReadField(body, "Rigidbody2D", "bodyType", Json("Floating"), &err));
  EXPECT_NE(err.find("Floating"), std::string::npos) << err;
}

}  // namespace
