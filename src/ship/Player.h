#pragma once
// The ship of a run, on every ship template; the generator creates one per level. It sets itself
// up for each life from the active ship's data, waits through a short ready pause, then keeps pace
// with the level camera every physics step and rolls into its sideways motion. It is the hub other
// parts reach through UserPlayer: the game-wide pause, the travel distance (the run's score) and
// the run's counters live here. Steering is PlayerMovePanRecognizer's.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/ShipGunType.h"
#include "pickups/Pickup.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Signal.h"
#include "platform/physics/Collision.h"
#include "ship/ShipCollisionProperties.h"
#include "weapons/FireFormation.h"

namespace brisal {

class BombLauncher;
class Bullet;
class FireFormation;
class GameManager;
class Guns;
class MissileLauncher;
class PlayerBoost;
class PlayerMovePanRecognizer;
class PlayerOuterTrigger;
class PlayerPickup;
class Rigidbody;
class ShipDataWrapper;

// What a life of the ship takes from the active ship's data at set-up. A copy, not a view: the save
// entry the values come from is replaced when the saved data is erased or loaded during the run.
struct ShipRunValues {
    std::string shipID;
    int shield = 0;
    FireFormation::FIRE_FORMATION formation = FireFormation::SINGLE;
    bool backFire = false;
    SHIP_GUN_TYPE gunType = SHIP_GUN_TYPE::GUNS;
    int gunLevel = 0;
    int bombType = 0;
    int missileType = 0;

    static ShipRunValues From(const ShipDataWrapper& ship);
};

class Player : public Component {
public:
    enum PlayerEvent : int {
        EnteredBoostGates = 0,
        ExitedBoostGates = 1,
        EnteredShieldGates = 2,
        ExitedShieldGates = 3
    };
    using PauseCallback = std::function<void(bool)>;

    static constexpr float kReadyPauseSeconds = 1.5f;
    static constexpr float kMinPanDistanceCm = 0.5f;
    // Sideways motion per step below this leaves the ship level.
    static constexpr float kTiltDeadZone = 0.01f;
    static constexpr const char* kVFXListPath = "GameData/InGameVFXList";

    Ref<Guns> m_xGuns;
    Ref<MissileLauncher> m_xMissileLauncher;
    Ref<BombLauncher> m_xBombLauncher;
    TemplateRef explosionTemplate;
    TemplateRef boostTemplate;
    TemplateRef regenerationTemplate;
    bool isDead = false;
    bool isPaused = false;
    float shield = 50;
    float maxHealth = 100;
    float maxShield = 50;
    bool isIndestructable = false;
    Ref<FireFormation> fireFormation;
    Ref<PlayerOuterTrigger> outerTrigger;
    float frameMovementX = 0;
    float frameMovementY = 0;
    float target = 0;
    Vec3 previousLocalPosition{0.f};
    std::deque<Vec3> velocityArray;
    int numSmoothingSamples = 7;
    float maxTiltAngle = 45;
    float tiltSpeed = 300;
    float velocityToTiltMultiplier = -250;
    int m_iCarriedCoins = 0;
    bool HasStartedGame = false;

    int NumDeaths = 0;
    std::string DeathCause;
    int NumBombsUsed = 0, NumMissilesUsed = 0, NumSloMoUsed = 0;
    int NumBombsUsedSinceGameStart = 0, NumMissilesUsedSinceGameStart = 0, NumSloMoUsedSinceGameStart = 0;
    double TimeOfDeath = 0, TimeOfSpawn = 0;
    float DistanceAtSpawn = 0, DistanceAtDeath = 0;
    Signal<> OnWeaponStatusChange;

    // The ship created last; null outside a run.
    static Player* UserPlayer();

    // Distance flown along z in this run, never below 0.
    float PlayerTravelDistance() const;
    // Prepares the ship for a life: init at the start of a level, false at a continue.
    void Setup(bool init);
    void pauseGame(bool pause);
    // The ready pause at the start of each life: true from the set-up that starts it until it
    // lets the ship fly.
    bool InReadyPause() const { return _inReadyPause; }
    // Holds the ready pause (the pause panel opened over it): the ship stays paused and the
    // prompt hides, until RestartReadyPause runs the whole ready pause again.
    void HoldReadyPause();
    void RestartReadyPause();
    static void RegisterPauseCallback(Component& component, PauseCallback callback);
    static void DeregisterPauseCallback(Component& component);
    static int PauseCallbackCount();
    // Hides the ship and stops its steering (death, tutorial end).
    void teardown();
    void OnTutorialComplete();
    void enableParticles(bool enable);
    // Who holds the ship indestructible. Each source lets go on its own; the ship stays
    // indestructible while any holds it, and isIndestructable says whether one does.
    enum class Invulnerability : unsigned { Manual = 1, Continue = 2, Boost = 4, ShieldGate = 8 };
    void SetInvulnerable(Invulnerability source, bool held);
    bool HoldsInvulnerability(Invulnerability source) const {
        return (_invulnerable & static_cast<unsigned>(source)) != 0;
    }
    // The development switches and tests: the manual source.
    void setIndestructable(bool value) { SetInvulnerable(Invulnerability::Manual, value); }
    // Holds or releases the guns' fire (the fire control, or Space on the desktop).
    void enableShooting(bool val);
    float GetAmmoPercent() const;
    // An enemy bullet met the ship's body.
    void OnEnemyBullet(Bullet& bullet);
    // Contacts of the ship's body, in order: dodge bookkeeping, trees, enemy bullets, instant-death
    // hazards, then level geometry (push-back, stun, head-on death, shield damage).
    void HandleBodyContact(Object& other, const Collision& collision);
    void OnDamage(float value, const std::string& damageID);
    void OnDeath(const std::string& damageID);
    // Back to life at a respawn point, invulnerable for 2 seconds, guns refilled to half.
    void OnContinue();
    // The end of a run: coins banked, the fortune-wheel count raised, the best distance stored.
    void OnAfterDeath();
    void TransferCarriedCoinsToBank();
    // Coins collected in this run, banked only at its end (PlayerCoins.cpp).
    void AddCarriedCoins(int coins, const std::string& origin);
    void RemoveCarriedCoins(int coins);
    int GetCarriedCoins() const { return m_iCarriedCoins; }
    void DoubleCarriedCoins();
    // The ship's pickup rules; null only on a ship still being made.
    PlayerPickup* GetPlayerPickup() const { return _playerPickup.Get(); }
    static std::string LevelId();
    // The level's trees answer the ship's contacts through this (they live above the ship).
    using TreeContactHandler = std::function<void(Object&, const Collision&)>;
    static void SetTreeContactHandler(TreeContactHandler handler);
    ShipCollisionProperties CollisionTuning() const;
    // The acceleration of the last push-back, for the autopilot and tests.
    Vec3 lastPushAcceleration{0.f};
    void OnEvent(int playerEvent);
    bool InsideReducedCollisionArea() const { return _insideReducedCollisionArea; }
    bool Stunned() const;
    // Moves the ship back inside the band in front of the camera at cameraZ, and stops a pushed
    // body's motion out of it.
    void KeepInsideSteeringBand(float cameraZ);
    void SetTimeNotStunned(double unscaledTime) { _timeNotStunned = unscaledTime; }
    // Nearest active respawn point; with ignorePointsAhead only those not ahead of the ship.
    // The nearest respawn point in view (only chunks in view offer theirs), skipping points ahead
    // of the ship when ignorePointsAhead. A continue that finds none in view (the ship died far
    // into a chunk without a point, the ones behind already out of view) takes the last point the
    // ship passed in flight rather than a spot in front of what it just hit; only with no such
    // point either does it fall back to one unit behind the ship.
    Vec3 getNextRespawnPoint(bool ignorePointsAhead) const;
    void UpdateTilt();
    void OnShotTargetedMissile();
    void OnLaunchedBomb();

    PlayerMovePanRecognizer* recognizer() const { return _recognizer.get(); }
    // The active ship's values as of the last set-up; none when there was no ship data.
    const std::optional<ShipRunValues>& shipValues() const { return _shipValues; }
    std::optional<float> startingZOffset() const { return _startingZOffset; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;
    void OnContact(const Collision& collision) override;

private:
    void HitLevelGeometry(Object& other, const Collision& collision);
    Vec3 PushDirection(const Vec3& contactPoint) const;
    void PushBack(Vec3 dir, const ShipCollisionProperties& tuning, float factor);
    void DelayedUnstun();
    Routine HoldSteeringBand();
    void ShowCollisionEffect(const Vec3& worldPoint, const ShipCollisionProperties& tuning);
    Routine HideCollisionEffectAt(double unscaledTime);
    double _collisionVFXStartTime = 0;

    Routine ReadyGo();
    void ApplyShipData(const ShipDataWrapper& ship);
    void ReportLevelStart();
    void SetMeshRenderersEnabled(bool enabled);
    void RemoveRecognizers();

    void CreateCollisionEffect();

    Ref<PlayerBoost> _boost;
    unsigned _invulnerable = 0;  // Invulnerability bits
    Ref<GameManager> _gameManager;
    TemplateRef _challengeProgressVFXTemplate;
    Ref<Rigidbody> _rigidBody;
    std::shared_ptr<PlayerMovePanRecognizer> _recognizer;
    double _timeNotStunned = 0;
    bool _inReadyPause = false;
    bool _insideReducedCollisionArea = false;
    Ref<Object> _collisionVFXObj;
    std::optional<float> _startingZOffset;
    // The nearest point in view not ahead of the ship, noted every kRespawnNoteSteps physics
    // steps of flight.
    static constexpr int kRespawnNoteSteps = 10;
    std::optional<Vec3> _lastPassedRespawnPoint;
    int _stepsSinceRespawnNote = 0;
    // The nearest active respawn point to the ship (points ahead of it skipped when asked).
    std::optional<Vec3> NearestRespawnPoint(bool ignorePointsAhead) const;
    Pickup::PICKUPS _videoAdBoost = Pickup::Invalid;
    std::optional<ShipRunValues> _shipValues;
    Ref<PlayerPickup> _playerPickup;
};

}  // namespace brisal
