// The ship's side of combat: contacts with its body in a fixed order (enemy bullets, instant-death
// hazards, then level geometry with its push-back, stun and head-on death), damage to the shield,
// death, the continue and the end of the run.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "data/PersistentMods.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "goals/GameCenter.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "platform/physics/Physics.h"
#include "platform/storage/StorageModule.h"
#include "services/Analytics.h"
#include "shared/GameObjectManager.h"
#include "shared/SoundEffects.h"
#include "ship/FollowCamera.h"
#include "ship/GameManager.h"
#include "ship/Player.h"
#include "ship/PlayerDamageComponent.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ship/PlayerOuterTrigger.h"
#include "weapons/Bullet.h"
#include "weapons/Guns.h"

namespace brisal {
namespace {

constexpr float kExplosionSeconds = 4.f;
constexpr float kContinueInvulnerableSeconds = 2.f;
// Leaves x and z free, so a push slides the ship across the level plane without lifting or turning
// it.
constexpr int kPushConstraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;

// One handler serves every ship. As a function-local static it is built on first use, so it can be
// set at any point of start-up; while it is empty, contacts skip it.
Player::TreeContactHandler& TreeHandler() {
    static Player::TreeContactHandler handler;
    return handler;
}

// A hazard (mine, silo missile, zapper) does its own damage; the ship does not also treat it as a wall.
bool IsHazard(const Object& o) {
    return o.GetComponentInParent<PlayerDamageComponent>() != nullptr;
}

}  // namespace

void Player::SetTreeContactHandler(TreeContactHandler handler) {
    TreeHandler() = std::move(handler);
}

ShipCollisionProperties Player::CollisionTuning() const {
    const GameManager* manager = _gameManager.Get();
    return manager ? manager->CollisionProperties() : ShipCollisionProperties{};
}

void Player::OnContact(const Collision& collision) {
    if (!collision.object) return;
    HandleBodyContact(*collision.object, collision);
}

// The outer trigger hears of the bullet even when the ship is indestructible; only the damage is
// held back.
void Player::OnEnemyBullet(Bullet& bullet) {
    if (PlayerOuterTrigger* outer = outerTrigger.Get()) outer->OnPlayerCollision(bullet.object());
    if (isIndestructable) return;
    OnDamage(static_cast<float>(bullet.damage), "EnemyBullet");
}

void Player::HandleBodyContact(Object& other, const Collision& collision) {
    if (PlayerOuterTrigger* outer = outerTrigger.Get()) outer->OnPlayerCollision(other);
    if (const TreeContactHandler& tree = TreeHandler()) tree(other, collision);

    if (other.CompareTag("EnemyBullet")) {
        // Bullets are triggers and report through OnEnemyBullet; a solid one lands here.
        if (isIndestructable) return;
        const Bullet* b = other.GetComponent<Bullet>();
        // A solid object with the tag but no Bullet deals 0, which OnDamage neither subtracts nor
        // plays a sound for.
        OnDamage(b ? static_cast<float>(b->damage) : 0.f, "EnemyBullet");
        return;
    }
    // Must come before the hazard test: instant-death objects carry a PlayerDamageComponent too,
    // and IsHazard would let them pass without killing.
    if (PlayerDamageComponent::IsDamageInstantDeath(other)) {
        if (!isIndestructable) OnDeath(other.name());
        return;
    }
    if (IsHazard(other) || other.CompareTag("Pickup")) return;
    HitLevelGeometry(other, collision);
}

// Gives a level unit vector from the contact towards the ship. With the ship at (0, 0, 0) and a
// contact at (3, 1, 4), the height is dropped and (-3, 0, -4) / 5 gives (-0.6, 0, -0.8).
Vec3 Player::PushDirection(const Vec3& contactPoint) const {
    Vec3 dir = transform().position() - contactPoint;
    dir.y = 0;
    const float len = glm::length(dir);
    if (len > 1e-5f) return dir / len;
    // A contact straight above or below: push back along the ship's own backward axis.
    Vec3 back = -transform().forward();
    back.y = 0;
    const float bl = glm::length(back);
    return bl > 1e-5f ? back / bl : Vec3(0, 0, -1);
}

void Player::HitLevelGeometry(Object& other, const Collision& collision) {
    const ShipCollisionProperties tuning = CollisionTuning();
    const float damage = tuning._damage;
    const float factor = _insideReducedCollisionArea ? tuning._reducedCollisionFactor : 1.f;
    if (collision.contactCount > 0) {
        for (const ContactPoint& c : collision.contacts())
            Log::Info("CP: ({:.2f}, {:.2f}, {:.2f}), Norm: ({:.2f}, {:.2f}, {:.2f})", c.point.x, c.point.y,
                      c.point.z, c.normal.x, c.normal.y, c.normal.z);
        const ContactPoint& first = collision.GetContact(0);
        const Vec3 p = first.point;
        Vec3 dir = PushDirection(p);
        const Vec3 forward = transform().forward();
        const float dot = glm::dot(forward, -dir);
        if (dot > tuning._minDotHeadOn && !isIndestructable) {
            Log::Info("Collision Head on: {:.3f} {:.3f} PushDir ({:.2f}, {:.2f}, {:.2f})", dot,
                      tuning._minDotHeadOn, -dir.x, -dir.y, -dir.z);
            const float dot2 = glm::dot(forward, -first.normal);
            if (dot2 > tuning._minDotHeadOn) {
                Log::Info("Normal Head on: {:.3f} {:.3f}", dot2, tuning._minDotHeadOn);
                OnDeath(other.name());
                return;
            }
        }
        PushBack(dir, tuning, factor);
        ShowCollisionEffect(p, tuning);
    }
    if (!isIndestructable) OnDamage(damage, other.name());
}

void Player::PushBack(Vec3 dir, const ShipCollisionProperties& tuning, float factor) {
    dir.x *= tuning._sidewaysPushFactor;
    const float len = glm::length(dir);
    const Vec3 accel = (len > 0 ? dir / len : Vec3(0.f)) * tuning._pushForce * factor;
    lastPushAcceleration = accel;
    if (Rigidbody* body = _rigidBody.Get()) {
        body->SetConstraints(kPushConstraints);
        // One physics step of this acceleration.
        body->AddForce(accel, ForceMode::Acceleration);
    }
    _timeNotStunned = Time::unscaledTime() + tuning._stunDuration;
    StopRoutine("HoldSteeringBand");
    StartRoutine("HoldSteeringBand", HoldSteeringBand());
    if (_recognizer) _recognizer->DisableCurrentTouches(tuning._stunDuration);
    CancelInvoke("DelayedUnstun");
    Invoke("DelayedUnstun", tuning._stunDuration, [this] { DelayedUnstun(); });
}

// The unlocked body moves in the physics step, after the ship's own step work has clamped it: the
// band is held again after every physics step until the body is locked once more.
Routine Player::HoldSteeringBand() {
    for (;;) {
        co_await WaitFixedStep();
        const Rigidbody* body = _rigidBody.Get();
        if (const FollowCamera* cam = FollowCamera::MainCamera())
            KeepInsideSteeringBand(cam->transform().position().z);
        if (!body || body->constraints() == RigidbodyConstraints::FreezeAll) co_return;
    }
}

// Ends the slide of a push-back: the velocity it left would otherwise carry on. The body is then
// frozen again, and steering moves the ship through its transform.
void Player::DelayedUnstun() {
    if (Rigidbody* body = _rigidBody.Get()) {
        body->SetVelocity(Vec3(0.f));
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
}

void Player::ShowCollisionEffect(const Vec3& worldPoint, const ShipCollisionProperties& tuning) {
    Object* vfx = _collisionVFXObj.Get();
    if (!vfx) return;
    // The contact is converted to the ship's space because it is set as a local position; this
    // holds as long as the effect is a child of the ship.
    vfx->transform().SetLocalPosition(transform().InverseTransformPoint(worldPoint));
    vfx->SetActive(true);
    GameObjectManager::StartRecycledParticleSystems(vfx);
    _collisionVFXStartTime = Time::unscaledTime();
    const double until = _collisionVFXStartTime + tuning._vfxTimeToLive;
    // An earlier hit's routine would hide the effect before this hit's time is up.
    StopRoutine("HideCollisionEffect");
    StartRoutine("HideCollisionEffect", HideCollisionEffectAt(until));
}

Routine Player::HideCollisionEffectAt(double unscaledTime) {
    // Waits on the unscaled clock, so slow motion does not lengthen the effect.
    co_await WaitUntil([unscaledTime] { return Time::unscaledTime() >= unscaledTime; });
    if (Object* vfx = _collisionVFXObj.Get()) vfx->SetActive(false);
}

void Player::OnDamage(float value, const std::string& damageID) {
    if (isIndestructable || isDead) return;
    if (value > 0) shield -= value;
    if (shield <= 0)
        OnDeath(damageID);
    else if (value > 0)
        SoundEffects::Play(SoundEffects::kShipHit);
}

void Player::OnDeath(const std::string& damageID) {
    if (isDead) return;
    isDead = true;
    DeathCause = damageID;
    Log::Info("Player died: {}", damageID);
    SoundEffects::Play(SoundEffects::kShipDeath);
    if (explosionTemplate) {
        if (Object* fx =
                GameObjectManager::Spawn(explosionTemplate, transform().position(), Quat(1, 0, 0, 0))) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, kExplosionSeconds);
        }
    }
    teardown();
    pauseGame(true);
    if (PlayerPickup* pickups = _playerPickup.Get()) pickups->RevertTemporaryPickups();
    SaturatingIncrement(NumDeaths);
    SaveDataManager::RequestSave();
    TimeOfDeath = Time::unscaledTime();
    DistanceAtDeath = PlayerTravelDistance();
    // Every death settles the tracked challenges: one completed before a continue pays once and
    // its counter stands still for the rest of the run.
    if (PlayerStats* stats = PlayerStats::instance()) stats->reportChallenges();
    const Guns* guns = m_xGuns.Get();
    Log::Info(
        "Death: level {}, {:.1f} s and {:.1f} units since spawn, cause {}, ammunition {}, missiles {}, bombs "
        "{}, "
        "slow motions {}",
        LevelId(), TimeOfDeath - TimeOfSpawn, DistanceAtDeath - DistanceAtSpawn, DeathCause,
        guns ? guns->totalBullets : 0, NumMissilesUsed, NumBombsUsed, NumSloMoUsed);
}

// Does nothing for a living ship. The protection has its own source, so its end leaves a boost's
// or a manual hold in place.
void Player::OnContinue() {
    if (!isDead) return;
    isDead = false;
    Setup(false);
    SetInvulnerable(Invulnerability::Continue, true);
    pauseGame(false);
    // A release still pending from an earlier continue would cut this one's protection short.
    CancelInvoke("EndContinueInvulnerability");
    Invoke("EndContinueInvulnerability", kContinueInvulnerableSeconds,
           [this] { SetInvulnerable(Invulnerability::Continue, false); });
    if (Guns* guns = m_xGuns.Get()) guns->OnContinue();
    Analytics::OnEnteredScreen("InGame", "Continue", "none");
}

void Player::TransferCarriedCoinsToBank() {
    SaveDataManager::AddCoins(m_iCarriedCoins, "Collected");
    // Emptied after banking, so a second call cannot pay the same coins again.
    m_iCarriedCoins = 0;
}

std::string Player::LevelId() {
    const PlayerData* data = PlayerData::Get();
    return data ? data->activeLevel.generatorName : std::string();
}

void Player::OnAfterDeath() {
    TransferCarriedCoinsToBank();
    if (Engine::Get().GetSystem<StorageModule>()) {
        PreferenceStore& prefs = Prefs();
        // Kept until the wheel is spun, which may be never: the count stops at the top.
        prefs.SetInt("playsSinceFortuneWheel",
                     SaturatingAdd(std::max(prefs.GetInt("playsSinceFortuneWheel", 0), 0), 1));
    }
    // The score is the distance at the moment of death: a push-back in the fatal step may still
    // carry the wreck's body on a little before the run ends.
    const auto score = static_cast<std::int64_t>(isDead ? DistanceAtDeath : PlayerTravelDistance());
    const std::string id = GameCenter::getLeaderboardIDByLevel(LevelId());
    GameCenter::ReportScore(score, id);
    SaveDataManager::SetHighscore(id, score);
    SaveDataManager::RequestSave();
    if (PlayerStats* stats = PlayerStats::instance()) stats->reportChallenges();
    if (ShipData* ships = ShipData::instance()) {
        ships->mods.resetMods();
        ships->serializeMods();
    }
    if (PlayerData* data = PlayerData::Get()) data->OnAfterDeath();
    Log::Info("Run over: {} units on {}, coins banked", score, id);
}

}  // namespace brisal
