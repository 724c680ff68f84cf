/*
 * Converts typed values to SaveValue for storage and back again, checking the stored type on the
 * way out. The class readers first pass through ExpectClass, then fetch each field by name with
 * the Member functions. A wrong type, another class name or a missing member ends in
 * SaveTypeError, which SaveStore either lets through or replaces with a default.
 */
#include "game/persistence/SaveRecords.h"

namespace persistence {

namespace {

[[noreturn]] void _Mismatch(const SaveValue& v, const char* wanted) {
  throw SaveTypeError("stored " + v.TypeName() + " where " + wanted + " was expected");
}

const SaveValue& _Member(const SaveClass& c, const char* name) {
  const SaveMember* m = c.Find(name);
  if (m == nullptr) throw SaveTypeError(c.typeName + " has no member " + name);
  return m->value;
}

}  // namespace

SaveValue ToSaveValue(const Vector3Serializable& v) {
  // FromSaveValue looks these members up by name, so a name changed on one side only makes the
  // record unreadable.
  return SaveClass{kVector3TypeName, {{"x", v.x}, {"y", v.y}, {"z", v.z}}};
}

SaveValue ToSaveValue(const ItemStoreData& v) {
  // The spelling "isPurshased" is part of the stored format; records already on disk carry it.
  return SaveClass{kItemStoreDataTypeName,
                   {{"itemStoreObjectId", v.itemStoreObjectId}, {"isPurshased", v.isPurshased}, {"isSelected", v.isSelected}}};
}

SaveValue SceneValue(int32_t sceneId) { return SaveEnum{kSceneIdTypeName, sceneId}; }

template <>
int32_t FromSaveValue<int32_t>(const SaveValue& v) {
  if (const auto* i = v.TryAs<int32_t>()) return *i;
  // SceneValue stores a scene as an enumeration while LoadCurrentScene reads an int32_t, so this
  // branch is what lets scenes load. The enumeration's type name is not checked.
  if (const auto* e = v.TryAs<SaveEnum>()) return e->value;
  _Mismatch(v, "System.Int32");
}

template <>
float FromSaveValue<float>(const SaveValue& v) {
  if (const auto* f = v.TryAs<float>()) return *f;
  _Mismatch(v, "System.Single");
}

template <>
bool FromSaveValue<bool>(const SaveValue& v) {
  if (const auto* b = v.TryAs<bool>()) return *b;
  _Mismatch(v, "System.Boolean");
}

template <>
Vector3Serializable FromSaveValue<Vector3Serializable>(const SaveValue& v) {
  const SaveClass& c = ExpectClass(v, kVector3TypeName);
  return {MemberFloat(c, "x"), MemberFloat(c, "y"), MemberFloat(c, "z")};
}

template <>
ItemStoreData FromSaveValue<ItemStoreData>(const SaveValue& v) {
  const SaveClass& c = ExpectClass(v, kItemStoreDataTypeName);
  return {MemberInt(c, "itemStoreObjectId"), MemberBool(c, "isPurshased"), MemberBool(c, "isSelected")};
}

template <>
SaveValue FromSaveValue<SaveValue>(const SaveValue& v) {
  // Lets templated reads ask for the raw value, with no type check.
  return v;
}

const SaveClass& ExpectClass(const SaveValue& v, const char* typeName) {
  const auto* c = v.TryAs<SaveClass>();
  // The null test must come first, since a value that is not a class has no typeName to compare.
  if (c == nullptr || c->typeName != typeName) _Mismatch(v, typeName);
  return *c;
}

int32_t MemberInt(const SaveClass& c, const char* name) {
  const SaveValue& v = _Member(c, name);
  // Stricter than FromSaveValue<int32_t>: an enumeration in an integer field is refused.
  if (const auto* i = v.TryAs<int32_t>()) return *i;
  throw SaveTypeError(c.typeName + "." + name + " holds " + v.TypeName() + ", not System.Int32");
}

float MemberFloat(const SaveClass& c, const char* name) {
  const SaveValue& v = _Member(c, name);
  if (const auto* f = v.TryAs<float>()) return *f;
  throw SaveTypeError(c.typeName + "." + name + " holds " + v.TypeName() + ", not System.Single");
}

bool MemberBool(const SaveClass& c, const char* name) {
  const SaveValue& v = _Member(c, name);
  if (const auto* b = v.TryAs<bool>()) return *b;
  throw SaveTypeError(c.typeName + "." + name + " holds " + v.TypeName() + ", not System.Boolean");
}

}  // namespace persistence
