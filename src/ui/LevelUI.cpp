#include "ui/LevelUI.h"

#include <cmath>

#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "ui/GunIconSelector.h"

namespace brisal {
namespace {

constexpr const char* kWeaponImageData = "GameData/WeaponImageData";

void SetVisible(const ObjectRef& ref, bool visible) {
    if (Object* o = ref.Get(); o && o->activeSelf() != visible) o->SetActive(visible);
}

// Stand-ins for missing launcher pictures: a bomb is a round body, a missile a long one.
std::vector<SpriteShape> LauncherShapes(bool missile) {
    SpriteShape back;
    back.type = ShapeType::RoundedRect;
    back.color = Color(0.1f, 0.12f, 0.18f, 0.8f);
    SpriteShape body;
    body.type = missile ? ShapeType::RoundedRect : ShapeType::Circle;
    body.color = missile ? Color(0.9f, 0.35f, 0.25f, 1) : Color(0.25f, 0.25f, 0.28f, 1);
    body.box = missile ? Box(0.42f, 0.15f, 0.16f, 0.7f) : Box(0.22f, 0.18f, 0.56f, 0.56f);
    body.cornerRadius = 0.5f;
    SpriteShape tip;
    tip.type = missile ? ShapeType::Polygon : ShapeType::Rect;
    tip.sides = 3;
    tip.color = missile ? Color(1.f, 0.85f, 0.3f, 1) : Color(0.95f, 0.6f, 0.2f, 1);
    tip.box = missile ? Box(0.4f, 0.72f, 0.2f, 0.16f) : Box(0.46f, 0.72f, 0.08f, 0.14f);
    return {back, body, tip};
}

}  // namespace

float LevelUI::BarPercent(float value, float maximum) {
    if (!(maximum > 0.f) || !std::isfinite(value)) return 0.f;
    const float percent = value / maximum * 100.f;
    return percent < 0.f ? 0.f : (percent > 100.f ? 100.f : percent);
}

std::string LevelUI::DistanceLabel(float distance) {
    const long long metres = std::isfinite(distance) && distance > 0.f ? static_cast<long long>(distance) : 0;
    return std::to_string(metres) + " M";
}

void LevelUI::OnCreate() {
    SetVisible(_readyPrompt, false);
    SetReadyPrompt(_readyPrompt.Get());
}

void LevelUI::OnStart() {
    if (Button* b = m_xFireButton.Get()) {
        _firePressId = b->onPress.Connect([this] { OnStartFire(); });
        _fireReleaseId = b->onRelease.Connect([this] { OnEndFire(); });
    }
    if (Button* b = m_xSlowMotionButton.Get()) _slowMotionId = b->onClick.Connect([this] { OnSlowMotionSelected(); });
    if (Button* b = m_xSettingsButton.Get()) _settingsId = b->onClick.Connect([this] { OnSettingsButtonClicked(); });
    SetVisible(_shieldProgressDanger, false);
    SetVisible(_shieldProgress, true);
    UpdateWeaponsIcons();
    UpdateBars(Player::UserPlayer());
}

// Only the press and the release are passed on, so Space and the autopilot may hold fire too.
void LevelUI::OnStartFire() {
    _firing = true;
    if (Player* ship = Player::UserPlayer()) ship->enableShooting(true);
}

void LevelUI::OnEndFire() {
    _firing = false;
    if (Player* ship = Player::UserPlayer()) ship->enableShooting(false);
}

void LevelUI::OnSlowMotionSelected() {
    if (SlowMotion* slow = SlowMotion::instance()) slow->OnSlowMotion();
}

void LevelUI::OnSettingsButtonClicked() { Log::Info("Settings button pressed in the level"); }

void LevelUI::UpdateWeaponsIcons() {
    const ShipData* ship = ShipData::instance();
    std::shared_ptr<const WeaponImageData> images;
    if (Engine* engine = Engine::Current(); engine && engine->resources().Exists(kWeaponImageData))
        images = engine->resources().LoadAsset<WeaponImageData>(kWeaponImageData);
    const auto bomb = ship ? ship->data.equipedBombType : PersistentData::BOMB_TYPE::SINGLE;
    const auto missile = ship ? ship->data.equipedMissileType : PersistentData::MISSILE_TYPE::STRAIGHT;
    if (UiImage* icon = _equippedBombs.Get())
        SetIconOrShapes(*icon, images ? images->GetImageForBomb(bomb) : std::string(), LauncherShapes(false));
    if (UiImage* icon = _equippedMissiles.Get())
        SetIconOrShapes(*icon, images ? images->GetImageForMissile(missile) : std::string(), LauncherShapes(true));
}

void LevelUI::UpdateBars(const Player* ship) {
    const float shield = ship ? BarPercent(ship->shield, ship->maxShield) : 0.f;
    if (ProgressBar* bar = m_xShieldProgressBar.Get()) bar->SetValue(shield);
    const SlowMotion* slow = SlowMotion::instance();
    if (ProgressBar* bar = m_xSlowMotionProgressBar.Get())
        bar->SetValue(ship && slow ? BarPercent(slow->remainingTime(), slow->MaxDuration) : 0.f);
    if (ProgressBar* bar = m_xAmmoProgressBar.Get()) bar->SetValue(ship ? BarPercent(ship->GetAmmoPercent(), 1.f) : 0.f);
    // The distance counts from the ship's start, which it knows once placed.
    const bool placed = ship && ship->startingZOffset().has_value();
    if (Text* text = m_xDistanceText.Get()) text->SetText(DistanceLabel(placed ? ship->PlayerTravelDistance() : 0.f));
    const bool danger = ShowsDangerLook(shield, _dangerActiveShieldPercentage);
    SetVisible(_shieldProgressDanger, danger);
    SetVisible(_shieldProgress, !danger);
}

void LevelUI::OnUpdate() { UpdateBars(Player::UserPlayer()); }

// A display switched off mid-press never leaves the guns firing.
void LevelUI::OnDisable() {
    if (_firing) OnEndFire();
}

void LevelUI::OnDestroy() {
    if (Button* b = m_xFireButton.Get()) {
        if (_firePressId) b->onPress.Disconnect(_firePressId);
        if (_fireReleaseId) b->onRelease.Disconnect(_fireReleaseId);
    }
    if (Button* b = m_xSlowMotionButton.Get(); b && _slowMotionId) b->onClick.Disconnect(_slowMotionId);
    if (Button* b = m_xSettingsButton.Get(); b && _settingsId) b->onClick.Disconnect(_settingsId);
}

void RegisterLevelUITypes() {
    TypeRegistry::Get()
        .Component<LevelUI>("LevelUI")
        .Field("m_xShieldProgressBar", &LevelUI::m_xShieldProgressBar)
        .Field("m_xSlowMotionProgressBar", &LevelUI::m_xSlowMotionProgressBar)
        .Field("m_xAmmoProgressBar", &LevelUI::m_xAmmoProgressBar)
        .Field("_shieldProgress", &LevelUI::_shieldProgress)
        .Field("_shieldProgressDanger", &LevelUI::_shieldProgressDanger)
        .Field("_dangerActiveShieldPercentage", &LevelUI::_dangerActiveShieldPercentage)
        .Field("m_xDistanceText", &LevelUI::m_xDistanceText)
        .Field("_equippedMissiles", &LevelUI::_equippedMissiles)
        .Field("_equippedBombs", &LevelUI::_equippedBombs)
        .Field("_readyPrompt", &LevelUI::_readyPrompt)
        .Field("m_xFireButton", &LevelUI::m_xFireButton)
        .Field("m_xSlowMotionButton", &LevelUI::m_xSlowMotionButton)
        .Field("m_xSettingsButton", &LevelUI::m_xSettingsButton);
}

}  // namespace brisal
