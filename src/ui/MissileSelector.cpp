/*
 * Keeps an image showing the equipped missile's icon. Each physics step compares the ship's
 * missile type with the last one handled, and only a change runs IconFor to find the picture and
 * ShowIconSprite to set it. Without a ship, type 0 is used.
 */
#include "ui/MissileSelector.h"

#include <algorithm>

#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiImage.h"

namespace brisal {

// With 3 pictures, type 5 gives 2 and type -1 gives 0. The count is tested first because
// std::clamp needs an upper bound not below the lower.
int ClampedIconIndex(int type, int count) {
    return count <= 0 ? -1 : std::clamp(type, 0, count - 1);
}

bool ShowIconSprite(UiImage* image, const std::string& sprite) {
    Engine* engine = Engine::Current();
    if (!image || !engine || sprite.empty()) return false;
    // A bare name gets the sprite folder for the existence test only; SetSprite receives the name
    // as given.
    const std::string path = sprite.find('/') == std::string::npos ? SpriteLibrary::kFolder + sprite : sprite;
    if (!engine->resources().Exists(path)) return false;
    image->shapes.clear();
    image->SetSprite(sprite);
    return true;
}

std::string MissileSelector::IconFor(int missileType) const {
    const int i = ClampedIconIndex(missileType, static_cast<int>(m_icons.size()));
    if (i >= 0) return m_icons[i];
    Engine* engine = Engine::Current();
    if (!engine || !engine->resources().Exists("GameData/WeaponImageData")) return {};
    const auto images = engine->resources().LoadAsset<WeaponImageData>("GameData/WeaponImageData");
    const int kind = std::clamp(missileType, 0, static_cast<int>(PersistentData::MISSILE_TYPE::MAX) - 1);
    return images ? images->GetImageForMissile(static_cast<PersistentData::MISSILE_TYPE>(kind))
                  : std::string();
}

void MissileSelector::OnStart() {
    OnFixedUpdate();
}

void MissileSelector::OnFixedUpdate() {
    const ShipData* ship = ShipData::instance();
    const int type = ship ? static_cast<int>(ship->data.equipedMissileType) : 0;
    if (type == _shown) return;
    // Stored whether or not a picture is found, so a type is tried once per change.
    _shown = type;
    ShowIconSprite(GetComponent<UiImage>(), IconFor(type));
}

void RegisterMissileSelectorType() {
    TypeRegistry::Get()
        .Component<MissileSelector>("MissileSelector")
        .Field("m_icons", &MissileSelector::m_icons);
}

}  // namespace brisal
