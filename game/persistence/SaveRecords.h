#pragma once
// The records the save system stores, and their conversion to and from SaveValue. The
// conversions behave like unboxing a stored object: an Int32 and an enumeration convert to
// each other, every other mismatch is a SaveTypeError.
#include <cstdint>
#include <stdexcept>

#include "game/persistence/SaveValue.h"
#include "game/persistence/VariableIds.h"

namespace persistence {

class SaveTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Vector3Serializable {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const Vector3Serializable&) const = default;
};

// ItemStore.ItemStoreData: a store item's purchase and selection state.
struct ItemStoreData {
  int32_t itemStoreObjectId = 0;
  bool isPurshased = false;
  bool isSelected = false;
  bool operator==(const ItemStoreData&) const = default;
};

// The in-memory summary of a slot; never stored as one record.
struct GameData {
  float timePlaying = 0;
  int32_t score = 0;
  int32_t coins = 0;
  int32_t deathsNumber = 0;
  int32_t killedEnemies = 0;
  int32_t currentSceneId = kSceneLevel01;
  bool operator==(const GameData&) const = default;
};

inline constexpr const char* kVector3TypeName = "Vector3Serializable";
inline constexpr const char* kItemStoreDataTypeName = "ItemStore.ItemStoreData";

SaveValue ToSaveValue(const Vector3Serializable& v);
SaveValue ToSaveValue(const ItemStoreData& v);
SaveValue SceneValue(int32_t sceneId);

template <class T>
T FromSaveValue(const SaveValue& v);

template <> int32_t FromSaveValue<int32_t>(const SaveValue& v);
template <> float FromSaveValue<float>(const SaveValue& v);
template <> bool FromSaveValue<bool>(const SaveValue& v);
template <> Vector3Serializable FromSaveValue<Vector3Serializable>(const SaveValue& v);
template <> ItemStoreData FromSaveValue<ItemStoreData>(const SaveValue& v);
template <> SaveValue FromSaveValue<SaveValue>(const SaveValue& v);

// Members of a class record by name, typed; SaveTypeError names what is missing.
int32_t MemberInt(const SaveClass& c, const char* name);
float MemberFloat(const SaveClass& c, const char* name);
bool MemberBool(const SaveClass& c, const char* name);
const SaveClass& ExpectClass(const SaveValue& v, const char* typeName);

}  // namespace persistence
