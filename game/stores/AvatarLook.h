#pragma once
// The hero's looks. An avatar template carries an AvatarLook (the tint laid over the hero's
// artwork); HeroAvatar on the hero wears the selected one and changes it when another is
// selected in the store; AvatarPreview shows a look on the store page.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/stores/ItemStore.h"

namespace game::ItemStore {

class AvatarLook : public engine::Component {
  ENGINE_CLASS(AvatarLook)
 public:
  engine::Color tint{1, 1, 1, 1};

  // The look of an avatar template; white (the hero's own) for none or a template without one.
  static engine::Color TintOf(const std::string& avatarPrefab);
};

class HeroAvatar : public engine::Component, public IItemStoreReporter {
  ENGINE_CLASS(HeroAvatar)
 public:
  engine::Ref<engine::SpriteRenderer> spriteHolder;
  std::string repositoryTemplate = "Store/ItemStoreRepository";  // the avatar list when no store is open

  // Wears the saved selection.
  void WearSelected();
  void Wear(const std::string& avatarPrefab);

  void OnItemPurchased(int, ItemStoreObject*) override {}
  void OnItemSelected(ItemStoreObject* item) override;
  void OnOpenItemStore() override {}
  void OnCloseItemStore() override {}

  void Start() override;
};

class AvatarPreview : public engine::Component, public IAvatarLoader {
  ENGINE_CLASS(AvatarPreview)
 public:
  engine::Ref<engine::Image> image;
  void LoadAvatarPrefab(const std::string& avatarPrefab) override;
};

}  // namespace game::ItemStore
