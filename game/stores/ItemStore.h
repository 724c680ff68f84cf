#pragma once
// The item store's vocabulary: item categories, the avatars' store identifiers, and the
// interfaces through which the store reaches the player's money, the purchase listeners and
// the avatar display (each found among the active components when needed).
#include <cstdint>

#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/persistence/SaveRecords.h"

namespace game::ItemStore {

enum class ItemStoreType : int32_t { All = 0, Avatar = 1, Weapon = 2 };

// Emily and July share a value, so they share one saved record.
enum class AvatarId : int32_t {
  Shinoa = 1, Nana = 2, Emily = 3, July = 3, Elda = 4, Lulu = 5, Jill = 6, Koyuki = 7, Mapple = 8, Megumi = 9,
  Grace = 16, Ruby = 17, Angel = 18, Mariana = 19, Mimi = 20, Encarnacion = 21, Mary = 22, Zoe = 23, Blue = 24,
  Kyo = 25, Pink = 32
};

using ItemStoreData = persistence::ItemStoreData;

class ItemStoreObject;

class IItemStoreGetterInfo {
 public:
  virtual ~IItemStoreGetterInfo() = default;
  virtual int GetUserMoney() = 0;
};

class IItemStoreReporter {
 public:
  virtual ~IItemStoreReporter() = default;
  // `userMoney` is the balance after the price.
  virtual void OnItemPurchased(int userMoney, ItemStoreObject* itemStoreObject) = 0;
  virtual void OnItemSelected(ItemStoreObject* itemStoreObject) = 0;
  virtual void OnOpenItemStore() = 0;
  virtual void OnCloseItemStore() = 0;
};

class IAvatarLoader {
 public:
  virtual ~IAvatarLoader() = default;
  // Shows the avatar made from this template path.
  virtual void LoadAvatarPrefab(const std::string& avatarPrefab) = 0;
};

ENGINE_ENUM_NAMES(ItemStoreType, {{"All", ItemStoreType::All}, {"Avatar", ItemStoreType::Avatar}, {"Weapon", ItemStoreType::Weapon}})
ENGINE_ENUM_NAMES(AvatarId, {{"Shinoa", AvatarId::Shinoa},   {"Nana", AvatarId::Nana},     {"Emily", AvatarId::Emily},
                             {"July", AvatarId::July},       {"Elda", AvatarId::Elda},     {"Lulu", AvatarId::Lulu},
                             {"Jill", AvatarId::Jill},       {"Koyuki", AvatarId::Koyuki}, {"Mapple", AvatarId::Mapple},
                             {"Megumi", AvatarId::Megumi},   {"Grace", AvatarId::Grace},   {"Ruby", AvatarId::Ruby},
                             {"Angel", AvatarId::Angel},     {"Mariana", AvatarId::Mariana}, {"Mimi", AvatarId::Mimi},
                             {"Encarnacion", AvatarId::Encarnacion}, {"Mary", AvatarId::Mary}, {"Zoe", AvatarId::Zoe},
                             {"Blue", AvatarId::Blue},       {"Kyo", AvatarId::Kyo},       {"Pink", AvatarId::Pink}})

}  // namespace game::ItemStore
