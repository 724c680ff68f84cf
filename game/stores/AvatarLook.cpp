/*
 * Turns an avatar template into a colour and lays it over a sprite or an image. The hero and the
 * store preview share TintOf, which makes a short-lived instance of the template just to read its
 * tint. The hero looks up the repository's choice in Start and later follows the selection that
 * ItemStoreRepository broadcasts.
 */
#include "game/stores/AvatarLook.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/stores/ItemStoreRepository.h"

namespace game::ItemStore {

engine::Color AvatarLook::TintOf(const std::string& avatarPrefab) {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (avatarPrefab.empty() || !rt) return engine::Color::White();
  engine::GameObject* go = rt->Instantiate(avatarPrefab, {}, {});
  if (!go) return engine::Color::White();
  auto* look = go->GetComponent<AvatarLook>();
  // The colour is copied out before the instance is destroyed; `look` must not be used after that.
  const engine::Color tint = look ? look->tint : engine::Color::White();
  rt->Destroy(go);
  return tint;
}

void HeroAvatar::Start() { WearSelected(); }

void HeroAvatar::WearSelected() {
  ItemStoreRepository* repo = ItemStoreRepository::instance();
  // Without a repository the hero makes its own, placed under its transform. If that yields none
  // either, the current tint stays as it is.
  if (!repo && !repositoryTemplate.empty())
    if (engine::GameObject* go = gameObject()->runtime().Instantiate(repositoryTemplate, transform().position(), {}, &transform()))
      repo = go->GetComponent<ItemStoreRepository>();
  if (!repo) return;
  auto* avatar = dynamic_cast<AvatarStoreObject*>(repo->GetSelectedItem(ItemStoreType::Avatar));
  // With no avatar selected or purchased the path is empty, and TintOf turns that into white.
  Wear(avatar ? avatar->GetAvatarPrefab() : std::string());
}

void HeroAvatar::Wear(const std::string& avatarPrefab) {
  if (spriteHolder) spriteHolder->material().SetColor("_Color", AvatarLook::TintOf(avatarPrefab));
}

void HeroAvatar::OnItemSelected(ItemStoreObject* item) {
  if (auto* avatar = dynamic_cast<AvatarStoreObject*>(item)) Wear(avatar->GetAvatarPrefab());
}

void AvatarPreview::LoadAvatarPrefab(const std::string& avatarPrefab) {
  if (image) image->color = AvatarLook::TintOf(avatarPrefab);
}

}  // namespace game::ItemStore

using namespace game::ItemStore;
ENGINE_REGISTER_COMPONENT(AvatarLook, "ItemStore.AvatarLook", r.Field("tint", &AvatarLook::tint);)
ENGINE_REGISTER_COMPONENT(HeroAvatar, "ItemStore.HeroAvatar",
  r.Field("spriteHolder", &HeroAvatar::spriteHolder);
  r.Field("repositoryTemplate", &HeroAvatar::repositoryTemplate);)
ENGINE_REGISTER_COMPONENT(AvatarPreview, "ItemStore.AvatarPreview", r.Field("image", &AvatarPreview::image);)
