/*
 * Runs the ship's guns on two clocks. The physics step takes back spent bullets, advances the fire
 * clock and fires a volley when one is due; the frame update probes the same fire points again to
 * place the target marker and draw the debug rays. Both refill the shared list _points, so neither
 * may rely on what the other left there. OnCreate loads the bullet templates that volleys look up
 * by name, and Setup copies the ship's values in.
 */
#include "weapons/Guns.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "data/PlayerData.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/LineRenderer.h"
#include "shared/GameObjectManager.h"
#include "shared/SoundEffects.h"
#include "ship/FollowCamera.h"
#include "ship/SlowMotion.h"
#include "weapons/Bullet.h"
#include "weapons/Highlighter.h"
#include "weapons/ProjectileEffect.h"

namespace brisal {

// Ordered by kind, then level. The names have to agree with the patterns in BulletName, since
// OnCreate loads templates by this list and FireVolley looks them up by that name.
const std::vector<std::string>& Guns::GetBulletResourceNames() {
    static const std::vector<std::string> names = {"bullet_L1",       "bullet_L2",       "bullet_L3",
                                                   "bulletLaser_L1",  "bulletLaser_L2",  "bulletLaser_L3",
                                                   "bulletPhoton_L1", "bulletPhoton_L2", "bulletPhoton_L3"};
    return names;
}

std::string Guns::BulletName() const {
    static const char* const kFamilies[] = {"bullet_L{0}", "bulletLaser_L{0}", "bulletPhoton_L{0}"};
    // Clamping keeps an out-of-range kind or level on a listed name. Kind 1 with level 1 gives
    // "bulletLaser_L2", as the stored level counts from zero.
    const int family = std::clamp(gunsType, 0, 2);
    return fmt::format(fmt::runtime(kFamilies[family]), std::clamp(gunLevel, 0, 2) + 1);
}

const char* Guns::ShotClip() const {
    static const char* const kClips[] = {"Audio/Shot", "Audio/LaserGun", "Audio/PhotonGun"};
    return kClips[std::clamp(gunsType, 0, 2)];
}

void Guns::OnCreate() {
    Resources& resources = Engine::Get().resources();
    for (const std::string& name : GetBulletResourceNames()) {
        const std::string path = BulletTemplatePath(name);
        if (resources.Exists(path) && resources.LoadTemplate(path))
            _bulletTemplates[name] = TemplateRef(path);
    }
    fireFormation = Ref<FireFormation>(GetComponent<FireFormation>());
    parentObj = Ref<Object>(FindObject("Bullets"));
}

void Guns::Setup(const ShipDataWrapper& ship) {
    gunsType = static_cast<int>(ship.GetGunTypeValue());
    gunLevel = ship.GetGunLevelValue();
    capacity = ship.GetAmmoCapacityValue();
    fireRate = ship.GetFirerateValue();
    totalBullets = ship.GetAmmoValue();
    // Only forgets the bullets in flight; none is despawned here, and the range check no longer
    // covers them.
    bullets.clear();
    parentObj = Ref<Object>(FindObject("Bullets"));
    fireFormation = Ref<FireFormation>(GetComponent<FireFormation>());
}

void Guns::incBullets(float capacityFraction) {
    // Rounded towards zero: with a capacity of 50, a fraction of 0.25 gives 12. A negative
    // fraction adds its absolute amount.
    const int a = static_cast<int>(std::trunc(static_cast<float>(capacity) * capacityFraction));
    totalBullets += std::abs(a);
    Log::Info("Adding {}/{} bullets", a, capacity);
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow.
    totalBullets = std::clamp(totalBullets, 0, std::max(capacity, 0));
}

FireFormation::FIRE_FORMATION Guns::Formation() const {
    const FireFormation* f = fireFormation.Get();
    return f ? f->fireFormation : FireFormation::SINGLE;
}

bool Guns::HasBehindFire() const {
    const FireFormation* f = fireFormation.Get();
    return f && f->enableBehind;
}

float Guns::SpeedFactor() const {
    return CompareTag("Player") ? SlowMotion::playerSpeed() : SlowMotion::gameSpeed();
}

void Guns::TakeBackSpentBullets() {
    const Vec3 ship = transform().position();
    std::erase_if(bullets, [&](const Ref<Object>& r) {
        Object* b = r.Get();
        // A pooled bullet still exists, so its reference is not null. Without the pool check a
        // bullet that already went back after a hit could be despawned a second time.
        if (!b || GameObjectManager::IsInPool(b)) return true;
        if (glm::distance(b->transform().position(), ship) <= fireRange) return false;
        GameObjectManager::TryDespawn(b, 0);
        return true;
    });
}

void Guns::OnFixedUpdate() {
    // Done before firing, so that entries of pooled bullets are gone before a spawn may hand the
    // same object out again.
    TakeBackSpentBullets();
    // The clock also runs while shooting is off or ammunition is out, so the first volley after a
    // pause need not wait.
    accumulator += Time::fixedDeltaTime();
    if (!enableShooting || totalBullets <= 0) return;
    const float rate = fireRate * SpeedFactor();
    // A stopped world (or a gun without a rate) fires nothing.
    if (!(rate > 0)) return;
    // At a fireRate of 2 and normal speed the wait is 0.5 seconds; at half speed it is 1 second.
    // Setting the clock to zero drops the surplus, so a long pause gives one volley and not a
    // burst.
    if (accumulator > 1.f / rate) {
        accumulator = 0;
        FireVolley();
    }
}

// Null when OnCreate did not load a template of that name; the caller then spawns nothing and
// plays no sound.
const TemplateRef* Guns::BulletTemplate(const std::string& name) {
    auto it = _bulletTemplates.find(name);
    if (it != _bulletTemplates.end()) return &it->second;
    Log::Error("Bullet has been destroyed!!");
    return nullptr;
}

void Guns::FireVolley() {
    const FireFormation* formation = fireFormation.Get();
    const TemplateRef* templ = BulletTemplate(BulletName());
    Transform* parent = parentObj ? &parentObj->transform() : nullptr;
    const FollowCamera* cam = FollowCamera::MainCamera();
    // With a moveSpeedMod of 10 and a bulletSpeed of 15 the shots get 25; without a camera they
    // get 15.
    const float speed = (cam ? cam->moveSpeedMod : 0.f) + bulletSpeed;
    if (formation && templ) {
        formation->getFirePoints(_points);
        for (const FirePoint& point : _points) {
            FirePoint aimed;
            // The result can be ignored: on a miss, aimed holds the formation's own point. That
            // direction may not have unit length, so it is divided by its length below, and a zero
            // one is skipped.
            upDownAdjust.CalculateFireRay(point, aimed);
            const float len = glm::length(aimed.direction);
            if (!(len > 0)) continue;
            Object* b =
                GameObjectManager::Spawn(*templ, aimed.position, LookRotation(aimed.direction / len), parent);
            // A template that cannot be made costs its shot, never an empty entry.
            if (!b) continue;
            bullets.emplace_back(b);
            if (Bullet* bullet = b->GetComponent<Bullet>()) {
                // Tells the bullet to go back to the pool on Retire instead of being destroyed.
                bullet->IsPooled = true;
                bullet->setSpeed(speed);
            }
            if (ProjectileEffect* effect = b->GetComponent<ProjectileEffect>()) effect->IsPooled = true;
        }
    }
    // One sound a volley, in the step it leaves: the first shot is heard with the key.
    if (formation && templ) SoundEffects::Play(ShotClip(), kShotVolume);
    const PlayerData* data = PlayerData::Get();
    if (!(data && data->debugInfiniteAmmo))
        totalBullets = std::clamp(totalBullets - 1, 0, std::max(capacity, 0));
}

void Guns::OnUpdate() {
    const PlayerData* data = PlayerData::Get();
    upDownAdjust.debugDrawRays = data && data->debugDrawProbeRays;
    // Volleys add their probe rays to this list too. Clearing it first leaves just the rays of
    // this frame's straight-ahead look.
    upDownAdjust.probeRays.clear();
    const FireFormation* formation = fireFormation.Get();
    if (!formation) return;
    bool any = false;
    Object* marked = nullptr;
    formation->getFirePoints(_points);
    for (const FirePoint& point : _points) {
        const float len = glm::length(point.direction);
        // Straight ahead means along world z: a tolerance of 1e-4 on the cosine allows about 0.8
        // degrees.
        if (!(len > 0) || std::fabs(point.direction.z / len - 1.f) > kStraightAheadTolerance) continue;
        FirePoint aimed;
        any = true;
        marked = upDownAdjust.CalculateFireRay(point, aimed) ? aimed.target.Get() : nullptr;
    }
    // When no point looks straight ahead, as with a shot straight down, the earlier mark is left
    // as it was.
    if (any) {
        _markedTarget = Ref<Object>(marked);
        ShowTargetMarker(marked);
    }
    DrawProbeRays();
}

// The marker goes on what the straight-ahead fan finds, for the player's guns only.
void Guns::ShowTargetMarker(Object* target) {
    if (!CompareTag("Player")) return;
    // Looked up once: a level without one never pays for the search again.
    if (!_highlighterLooked) _highlighter = Ref<Highlighter>(Highlighter::Find());
    _highlighterLooked = true;
    Highlighter* h = _highlighter.Get();
    if (!h) return;
    if (target)
        h->PlaceTargetOnGameObject(target);
    else
        h->RemoveTargetFromGameObject(nullptr);
}

// One thin line per probe ray of this frame's straight-ahead fans: red where it met an enemy or a
// switch, grey where it missed. Lines left over from a wider fan are emptied.
void Guns::DrawProbeRays() {
    const auto& rays = upDownAdjust.probeRays;
    if (rays.empty() && _probeRayLines.empty()) return;
    // Lines are added up to the largest number needed so far and then reused. Two straight barrels
    // with 3 rays a side need 14; back on one barrel, 7 are drawn and 7 emptied.
    while (_probeRayLines.size() < rays.size()) {
        Object* line = Engine::Get().CreateObject("ProbeRay", &transform());
        LineRenderer* r = line->AddComponent<LineRenderer>();
        r->SetWidth(0.04f, 0.04f);
        _probeRayLines.emplace_back(r);
    }
    for (size_t i = 0; i < _probeRayLines.size(); ++i) {
        LineRenderer* r = _probeRayLines[i].Get();
        if (!r) continue;
        if (i >= rays.size()) {
            r->SetPositions({});
            continue;
        }
        const Color color = rays[i].hit ? Color(1.f, 0.2f, 0.2f, 1.f) : Color(0.7f, 0.7f, 0.7f, 0.5f);
        r->SetColors(color, color);
        r->SetPositions({rays[i].from, rays[i].to});
    }
}

// gunsType and gunLevel are not registered here; Setup fills them from the ship data.
void RegisterGunsFields() {
    TypeRegistry::Get()
        .Component<Guns>("Guns")
        .Field("fireRate", &Guns::fireRate)
        .Field("totalBullets", &Guns::totalBullets)
        .Field("capacity", &Guns::capacity)
        .Field("fireRange", &Guns::fireRange)
        .Field("bulletSpeed", &Guns::bulletSpeed)
        .Field("enableShooting", &Guns::enableShooting);
}

}  // namespace brisal
