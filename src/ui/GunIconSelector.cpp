#include "ui/GunIconSelector.h"

#include <algorithm>

#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/SpriteLibrary.h"

namespace brisal {
namespace {

constexpr const char* kWeaponImageData = "GameData/WeaponImageData";

bool SpriteExists(const std::string& name) {
    Engine* engine = Engine::Current();
    if (!engine || name.empty()) return false;
    return engine->resources().Exists(SpriteLibrary::PathFor(name, engine->resources()));
}

SpriteShape Shape(ShapeType type, Color color, Vec4 box) {
    SpriteShape s;
    s.type = type;
    s.color = color;
    s.box = box;
    return s;
}

}  // namespace

int GunIconSelector::IconIndex(int gunType, int gunLevel) {
    // Type 1 at level 2 gives 2 + 3 = 5; type 7 at level -1 is clamped to type 2, level 0 and
    // gives 6.
    return std::clamp(gunLevel, 0, 2) + 3 * std::clamp(gunType, 0, 2);
}

std::vector<SpriteShape> GunIconSelector::FallbackShapes(int gunType, int gunLevel) {
    // Clamped as in IconIndex, so the shapes agree with the index chosen for the same input.
    gunType = std::clamp(gunType, 0, 2);
    gunLevel = std::clamp(gunLevel, 0, 2);
    std::vector<SpriteShape> shapes;
    shapes.push_back(Shape(ShapeType::RoundedRect, Color(0.1f, 0.12f, 0.18f, 0.8f), Box(0, 0, 1, 1)));
    switch (gunType) {
        case 0:  // a cannon shell
            shapes.push_back(
                Shape(ShapeType::RoundedRect, Color(0.95f, 0.75f, 0.2f, 1), Box(0.38f, 0.3f, 0.24f, 0.5f)));
            break;
        case 1: {  // a laser bolt
            SpriteShape bolt =
                Shape(ShapeType::Polygon, Color(0.3f, 1.f, 0.45f, 1), Box(0.3f, 0.25f, 0.4f, 0.55f));
            bolt.sides = 4;
            shapes.push_back(bolt);
            break;
        }
        default:  // a photon orb
            shapes.push_back(
                Shape(ShapeType::Circle, Color(0.55f, 0.6f, 1.f, 1), Box(0.28f, 0.28f, 0.44f, 0.44f)));
            break;
    }
    // One pip per level along the bottom.
    for (int i = 0; i <= gunLevel; ++i) {
        // Centres the pips on 0.5, with 0.18 between them and 0.05 taken off for half a pip's
        // width. Level 2 puts left edges at 0.27, 0.45 and 0.63; level 0 has one at 0.45.
        const float x = 0.5f - 0.09f * float(gunLevel) + 0.18f * float(i) - 0.05f;
        shapes.push_back(Shape(ShapeType::Circle, Color(1.f), Box(x, 0.08f, 0.1f, 0.1f)));
    }
    return shapes;
}

void SetIconOrShapes(UiImage& image, const std::string& sprite, std::vector<SpriteShape> fallback) {
    if (SpriteExists(sprite)) {
        // Each branch clears what the other sets, so an old sprite and new shapes are not left on
        // the image together.
        image.shapes.clear();
        image.SetSprite(sprite);
        return;
    }
    image.SetSprite({});
    image.shapes = std::move(fallback);
}

const std::string& GunIconSelector::IconName(int index) {
    // The scene's own list counts only when it has exactly nine names. The index is not checked
    // here and must be 0 to 8, as IconIndex ensures.
    if (static_cast<int>(m_icons.size()) == kIconCount) return m_icons[index];
    if (_defaultIcons.empty()) {
        // Sized before loading, so a missing asset leaves nine empty names and the load is not
        // tried again.
        _defaultIcons.resize(kIconCount);
        std::shared_ptr<const WeaponImageData> images;
        if (Engine* engine = Engine::Current(); engine && engine->resources().Exists(kWeaponImageData))
            images = engine->resources().LoadAsset<WeaponImageData>(kWeaponImageData);
        if (images) {
            // Undoes IconIndex: 5 becomes type 1, level 2.
            for (int i = 0; i < kIconCount; ++i)
                _defaultIcons[i] =
                    images->GetImageForGun(static_cast<PersistentData::GUNS_TYPE>(i / 3), i % 3);
        }
    }
    return _defaultIcons[index];
}

void GunIconSelector::ShowIcon(int gunType, int gunLevel) {
    const int index = IconIndex(gunType, gunLevel);
    if (index == _shown) return;
    UiImage* image = GetComponent<UiImage>();
    if (!image) return;
    // Recorded only once an image is found, so a missing one is looked for again next step. The
    // initial -1 matches no index, which lets the first call through.
    _shown = index;
    SetIconOrShapes(*image, IconName(index), FallbackShapes(gunType, gunLevel));
}

void GunIconSelector::OnStart() {
    if (!GetComponent<UiImage>()) Log::Warning("GunIconSelector on {} has no Image to set", name());
    if (!m_icons.empty() && static_cast<int>(m_icons.size()) != kIconCount)
        Log::Warning("GunIconSelector on {}: {} icons instead of {}; the weapon image data's are used",
                     name(), m_icons.size(), kIconCount);
    // Draws at once instead of waiting for the first physics step.
    OnFixedUpdate();
}

void GunIconSelector::OnFixedUpdate() {
    const ShipData* ship = ShipData::instance();
    if (!ship) return ShowIcon(0, 0);
    ShowIcon(static_cast<int>(ship->data.equipedGun), ship->data.equipedLevel);
}

void RegisterGunIconSelectorType() {
    TypeRegistry::Get()
        .Component<GunIconSelector>("GunIconSelector")
        .Field("m_icons", &GunIconSelector::m_icons);
}

}  // namespace brisal
