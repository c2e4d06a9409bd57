/*
 * Keeps the icon in step with the equipped bomb. OnFixedUpdate compares the type with the last one
 * shown and only on a change asks IconFor for a sprite, which comes from m_icons or else from the
 * weapon image data.
 */
#include "ui/BombSelector.h"

#include <algorithm>

#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/UiImage.h"
#include "ui/MissileSelector.h"

namespace brisal {

std::string BombSelector::IconFor(int bombType) const {
    const int i = ClampedIconIndex(bombType, static_cast<int>(m_icons.size()));
    if (i >= 0) return m_icons[i];
    Engine* engine = Engine::Current();
    if (!engine || !engine->resources().Exists("GameData/WeaponImageData")) return {};
    const auto images = engine->resources().LoadAsset<WeaponImageData>("GameData/WeaponImageData");
    // Keeps the cast within the real bomb types: -1 becomes 0, and MAX or above becomes MAX - 1.
    const int kind = std::clamp(bombType, 0, static_cast<int>(PersistentData::BOMB_TYPE::MAX) - 1);
    return images ? images->GetImageForBomb(static_cast<PersistentData::BOMB_TYPE>(kind)) : std::string();
}

void BombSelector::OnStart() {
    OnFixedUpdate();
}

void BombSelector::OnFixedUpdate() {
    const ShipData* ship = ShipData::instance();
    const int type = ship ? static_cast<int>(ship->data.equipedBombType) : 0;
    // _shown starts at -2, so the first pass sets the icon even for type 0, which also stands in
    // when there is no ship.
    if (type == _shown) return;
    _shown = type;
    ShowIconSprite(GetComponent<UiImage>(), IconFor(type));
}

void RegisterBombSelectorType() {
    TypeRegistry::Get().Component<BombSelector>("BombSelector").Field("m_icons", &BombSelector::m_icons);
}

}  // namespace brisal
