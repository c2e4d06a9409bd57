/*
 * Turns a press of the missile button into launches. A straight volley leaves within
 * OnShootMissile, while a homing press only sets startTracking and lights up the targets; OnUpdate
 * then waits for a tap and calls shootTrackingMissiles. Both ways read the fire points into the
 * shared _points buffer and launch through SpawnMissile. Setup supplies the type, capacity and
 * stock, and every change to the stock here is clamped between 0 and capacity.
 */
#include "weapons/MissileLauncher.h"

#include <algorithm>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "data/PlayerData.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/Highlighter.h"
#include "weapons/Missile.h"
#include "weapons/ProjectileEffect.h"

namespace brisal {
namespace {

void EndSlowMotion() {
    if (SlowMotion* slow = SlowMotion::instance()) slow->endSlowMotion();
}

}  // namespace

void MissileLauncher::OnCreate() {
    FindParts();
}

// Looks first for a formation above the launcher, then on the object tagged "Player". It runs
// again from Setup, and from a homing press that finds no highlighter, because the highlighter may
// appear after the launcher was created.
void MissileLauncher::FindParts() {
    highlighter = Ref<Highlighter>(Highlighter::Find());
    FireFormation* formation = GetComponentInParent<FireFormation>();
    if (!formation) {
        if (Object* ship = FindWithTag("Player")) formation = ship->GetComponent<FireFormation>();
    }
    fireFormation = Ref<FireFormation>(formation);
}

// A type outside the enum's range becomes STRAIGHT. Capacity is settled first because it bounds
// the stock: a capacity of 5 with 8 missiles stored gives 5, and a negative capacity gives 0 for
// both. An open choosing state is dropped.
void MissileLauncher::Setup(const ShipDataWrapper& ship) {
    const int kind = ship.GetActiveMissileType();
    type = kind >= 0 && kind <= static_cast<int>(MISSILE_TYPE::MAX) ? static_cast<MISSILE_TYPE>(kind)
                                                                    : MISSILE_TYPE::STRAIGHT;
    capacity = std::max(ship.GetMissileCapacityValue(), 0);
    totalBullets = std::clamp(ship.GetActiveMissileQuantity(), 0, capacity);
    startTracking = false;
    FindParts();
}

void MissileLauncher::incBullets(int value) {
    // The sign is ignored, so -3 adds 3; with 9 in stock and a capacity of 10 the result is 10.
    totalBullets = std::clamp(totalBullets + std::abs(value), 0, capacity);
}

Player* MissileLauncher::ShipPlayer() const {
    if (Player* p = GetComponentInParent<Player>()) return p;
    return Player::UserPlayer();
}

bool MissileLauncher::OnShootMissile() {
    if (totalBullets <= 0) return false;
    // A homing press spends nothing yet: the stock drops only when a target is tapped, though the
    // press already reports true.
    if (IsHoming()) {
        startTracking = true;
        if (!highlighter) FindParts();
        if (Highlighter* h = highlighter.Get()) h->AddHighlights();
        return true;
    }
    shootStraightMissiles();
    EndSlowMotion();
    return true;
}

Object* MissileLauncher::SpawnMissile(const TemplateRef& templ, const Vec3& at, const Vec3& direction,
                                      Object* target, float damageMultiplier) {
    if (!templ) {
        Log::Error("MissileLauncher on {}: no missile template for type {}", name(), static_cast<int>(type));
        return nullptr;
    }
    Object* bullets = FindObject("Bullets");
    Object* o = GameObjectManager::Spawn(templ, Vec3(0.f), Quat(1, 0, 0, 0),
                                         bullets ? &bullets->transform() : nullptr);
    if (!o) return nullptr;
    if (ProjectileEffect* effect = o->GetComponent<ProjectileEffect>()) effect->IsPooled = true;
    // A world position, whatever the holder's own place.
    o->transform().SetPosition(at);
    // These calls must follow the spawn, as Missile::OnEnable clears the direction, target and
    // multiplier. A null target leaves the missile flying straight.
    if (Missile* missile = o->GetComponent<Missile>()) {
        missile->setDirection(direction);
        missile->launchTracking(target);
        missile->SetDamageMultiplier(damageMultiplier);
    }
    return o;
}

void MissileLauncher::shootStraightMissiles() {
    if (totalBullets <= 0) return;
    if (const FireFormation* formation = fireFormation.Get())
        formation->getFirePoints(_points);
    else
        _points.clear();
    // One missile per fire point, even past the last one in stock once the volley has begun.
    for (const FirePoint& point : _points) {
        // With 2 in stock and 4 fire points the count runs 1, 0, 0, 0 while all four missiles
        // leave.
        totalBullets = std::clamp(totalBullets - 1, 0, capacity);
        FirePoint aimed;
        upDownAdjust.CalculateFireRay(point, aimed);
        SpawnMissile(missileTemplateStraight, aimed.position, aimed.direction, nullptr, 1.f);
    }
    ++_launches;
    Log::Info("Straight missiles away: {} (frame {})", _points.size(), Time::frameCount());
    // The usage counters rise by one per volley, however many missiles it held. The status signal
    // comes last, so listeners see the reduced stock.
    if (Player* ship = ShipPlayer()) {
        SaturatingIncrement(ship->NumMissilesUsed);
        SaturatingIncrement(ship->NumMissilesUsedSinceGameStart);
        ship->OnWeaponStatusChange.Raise();
    }
}

// The highlights and slow motion are ended before the stock check, so the choosing state closes
// even when nothing can be fired.
void MissileLauncher::shootTrackingMissiles(Object* target) {
    if (Highlighter* h = highlighter.Get()) h->RemoveHighlightsSoon();
    EndSlowMotion();
    if (totalBullets <= 0) return;
    const bool twice = type == MISSILE_TYPE::DOUBLE;
    const TemplateRef& templ = twice ? missileTemplateHeatSeekingX2 : missileTemplateHeatSeeking;
    if (const FireFormation* formation = fireFormation.Get())
        formation->getFirePoints(_points);
    else
        _points.clear();
    // Each missile carries the full damage: with a template damage of 20, the double kind deals 40
    // per hit, and four fire points send four such missiles for one from the stock. The points are
    // used as they are, without the adjuster, since these missiles steer themselves.
    for (const FirePoint& point : _points)
        SpawnMissile(templ, point.position, point.direction, target, twice ? 2.f : 1.f);
    ++_launches;
    Log::Info("Homing missiles away: {} at {} (frame {})", _points.size(),
              target ? target->name() : "nothing", Time::frameCount());
    const PlayerData* data = PlayerData::Get();
    if (!(data && data->debugInfiniteAmmo)) totalBullets = std::clamp(totalBullets - 1, 0, capacity);
    if (Player* ship = ShipPlayer()) ship->OnShotTargetedMissile();
}

// The choosing state: the first finger (or the mouse) on a highlighted target launches at it.
void MissileLauncher::OnUpdate() {
    if (!startTracking) return;
    Highlighter* h = highlighter.Get();
    if (!h) return;
    Object* target = h->TappedTarget();
    if (!target) return;
    // Cleared before launching, so one tap gives one launch; until a target is tapped the state
    // stays open across frames.
    startTracking = false;
    shootTrackingMissiles(target);
    // Works after the launch because the highlights are removed only after a delay, which leaves
    // time for the chosen target to show.
    h->OnSelected(target);
}

void RegisterMissileLauncherFields() {
    TypeRegistry::Get()
        .Component<MissileLauncher>("MissileLauncher")
        .Field("missileTemplateStraight", &MissileLauncher::missileTemplateStraight)
        .Field("missileTemplateHeatSeeking", &MissileLauncher::missileTemplateHeatSeeking)
        .Field("missileTemplateHeatSeekingX2", &MissileLauncher::missileTemplateHeatSeekingX2)
        .Field("totalBullets", &MissileLauncher::totalBullets)
        .Field("capacity", &MissileLauncher::capacity);
}

}  // namespace brisal
