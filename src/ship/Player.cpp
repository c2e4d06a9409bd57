/*
 * Carries the ship through its lives: OnCreate gathers its parts, Setup prepares a life, the
 * physics step flies and tilts it, and teardown hides and silences it. OnStart must note the
 * camera's distance before Setup, which moves the ship and then places the camera by that
 * distance. Pausing goes through pauseGame, which sets the flag that the physics step obeys and
 * tells a static list of listeners. That list and the current ship are forgotten at engine
 * teardown.
 */
#include "ship/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "data/InGameVFXList.h"
#include "data/PlayerData.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Saturating.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "shared/EngineStatics.h"
#include "shared/TutorialState.h"
#include "ship/FollowCamera.h"
#include "ship/GameManager.h"
#include "ship/PlayerBoost.h"
#include "ship/PlayerHull.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ship/PlayerOuterTrigger.h"
#include "ship/ShipReadyPrompt.h"
#include "ship/SlowMotion.h"
#include "weapons/BombLauncher.h"
#include "weapons/FireFormation.h"
#include "weapons/Guns.h"
#include "weapons/MissileLauncher.h"

namespace brisal {
namespace {

// The weak component tells whether the listener still lives; key is its bare address, compared but
// never followed. Both are needed, since a new component may be given the address of a dead one.
struct PauseListener {
    Ref<Component> component;
    const Component* key = nullptr;
    Player::PauseCallback callback;
};

Ref<Player> s_userPlayer;
std::vector<PauseListener> s_pauseCallbacks;

// Called before either static is filled, so whichever comes first arranges the clearing of both.
void ResetStaticsAtTeardown() {
    EngineStatics::ResetAtTeardown(&s_userPlayer, [] {
        s_userPlayer.Reset();
        s_pauseCallbacks.clear();
    });
}

bool TutorialActive() {
    return TutorialState::IsRunning();
}

// Null without an engine or an input module; callers then skip their gesture work.
GestureManager* Gestures() {
    Engine* engine = Engine::Current();
    InputModule* input = engine ? engine->GetSystem<InputModule>() : nullptr;
    return input ? &input->gestures() : nullptr;
}

}  // namespace

Player* Player::UserPlayer() {
    return s_userPlayer.Get();
}

void Player::OnCreate() {
    ResetStaticsAtTeardown();
    // The ship created last becomes the user's ship.
    s_userPlayer = Ref<Player>(this);
    NumDeaths = 0;

    outerTrigger = Ref<PlayerOuterTrigger>(GetComponentInChildren<PlayerOuterTrigger>(true));
    if (!outerTrigger) Log::Error("Failed to find outer trigger on ship!");

    _boost = Ref<PlayerBoost>(GetComponent<PlayerBoost>());
    if (PlayerBoost* boost = _boost.Get()) boost->SetPlayer(this);
    _rigidBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
    m_xGuns = Ref<Guns>(GetComponent<Guns>());
    fireFormation = Ref<FireFormation>(GetComponent<FireFormation>());
    m_xMissileLauncher = Ref<MissileLauncher>(GetComponentInChildren<MissileLauncher>(true));
    m_xBombLauncher = Ref<BombLauncher>(GetComponentInChildren<BombLauncher>(true));

    if (Object* settings = FindObject("GameSettings"))
        _gameManager = Ref<GameManager>(settings->GetComponent<GameManager>());
    // Has to follow the search for the GameManager, which supplies the effect.
    CreateCollisionEffect();

    // One listener that does nothing, so raising the event never finds it empty.
    OnWeaponStatusChange.Connect([] {});
    if (PlayerHull* hull = GetComponentInChildren<PlayerHull>(true)) hull->SetPlayer(this);

    // Levels without effects data (tests, the test level) simply show no challenge effect.
    Resources& resources = Engine::Get().resources();
    if (resources.Exists(kVFXListPath))
        _challengeProgressVFXTemplate =
            resources.LoadAsset<InGameVFXList>(kVFXListPath)->GetVFXTemplate("ChallengeProgress");

    // A pickup component already on the ship is kept, so there are never two handlers from here.
    PlayerPickup* pickup = GetComponent<PlayerPickup>();
    _playerPickup = Ref<PlayerPickup>(pickup ? pickup : object().AddComponent<PlayerPickup>());
}

// The effect is made once, as a child that moves with the ship, and stays inactive until something
// switches it on. Without a manager or a template _collisionVFXObj remains empty.
void Player::CreateCollisionEffect() {
    const GameManager* manager = _gameManager.Get();
    if (!manager) return;
    const TemplateRef effect = manager->CollisionProperties()._vfxObj;
    if (!effect) return;
    Object* vfx = Instantiate(effect, transform().position(), transform().rotation(), &transform());
    if (!vfx) return;
    vfx->SetActive(false);
    _collisionVFXObj = Ref<Object>(vfx);
}

void Player::OnStart() {
    FollowCamera* cam = FollowCamera::MainCamera();
    // A ship at z 12 with its camera at z 2 gives an offset of 10, so a later respawn at z 100
    // puts the camera at 90.
    if (cam) cam->setCameraOffset(transform().position().z - cam->transform().position().z);
    // A new run holds no protection from the last; set-up may give some (the development switch).
    _invulnerable = 0;
    isIndestructable = false;
    Setup(true);
    if (PlayerStats* stats = PlayerStats::instance()) stats->data.totalPlays.Add(1);
    isDead = false;
    m_iCarriedCoins = 0;
}

// Each source holds a bit of its own, so one source ending its protection does not end another's.
// With bits 1 and 2 held, releasing 1 leaves 2 and the ship stays indestructible. Holding the same
// source twice counts once, and a single release ends it.
void Player::SetInvulnerable(Invulnerability source, bool held) {
    const auto bit = static_cast<unsigned>(source);
    _invulnerable = held ? (_invulnerable | bit) : (_invulnerable & ~bit);
    isIndestructable = _invulnerable != 0;
}

// With init true the ship goes to the nearest respawn point in any direction; with false, points
// ahead of it are passed over, so a respawn cannot carry it forward.
void Player::Setup(bool init) {
    enableParticles(true);
    SetMeshRenderersEnabled(true);

    // The wrapper lives for this call only; the ship keeps copies of what it needs.
    if (const std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData())
        ApplyShipData(*ship);
    else
        Log::Warning("Player: no active ship data; flying with the template's shield of {}", maxShield);

    // The development switch: nothing hurts the ship.
    if (const PlayerData* data = PlayerData::Get(); data && data->debugIsImmortal)
        SetInvulnerable(Invulnerability::Manual, true);
    if (_playerPickup) _playerPickup->OnShipSetup();
    // The save gives the boost up once. The field keeps it, so a later Setup hands it out again
    // without asking the save for another.
    if (_videoAdBoost == Pickup::Invalid) _videoAdBoost = SaveDataManager::GetAndConsumeVideoAdBoost();
    if (_videoAdBoost != Pickup::Invalid && _playerPickup)
        _playerPickup->HandlePickup(_videoAdBoost, "VideoAdBoost");

    if (Guns* guns = m_xGuns.Get()) guns->enableShooting = false;
    // This empties the gesture manager, so it has to come before the new recogniser is added
    // below.
    RemoveRecognizers();

    const Vec3 here = transform().position();
    const Vec3 point = getNextRespawnPoint(!init);
    // The respawn point gives x and z; the ship keeps its own height. The camera is placed after
    // this move because it is set from the ship's new z.
    transform().SetPosition(Vec3(point.x, here.y, point.z));
    if (FollowCamera* cam = FollowCamera::MainCamera()) cam->resetCameraPos();

    // Set in the first life and kept, so distance counts from the first start across respawns.
    // Being optional, a start at z 0 still counts as set.
    if (!_startingZOffset) _startingZOffset = transform().position().z;
    // Starting the samples afresh from the new place keeps the jump to the respawn point out of
    // the tilt.
    previousLocalPosition = transform().localPosition();
    velocityArray.clear();

    // Needs _startingZOffset, set just above.
    DistanceAtSpawn = PlayerTravelDistance();
    TimeOfSpawn = Time::unscaledTime();
    NumBombsUsed = NumMissilesUsed = NumSloMoUsed = 0;

    _recognizer = std::make_shared<PlayerMovePanRecognizer>(this, kMinPanDistanceCm);
    if (GestureManager* gestures = Gestures()) gestures->Add(_recognizer);

    StartRoutine("ReadyGo", ReadyGo());
    // A death stopped the slow-motion refill; each life starts it again.
    if (SlowMotion* slow = SlowMotion::instance()) slow->OnShipSetup();
}

ShipRunValues ShipRunValues::From(const ShipDataWrapper& ship) {
    ShipRunValues v;
    v.shipID = ship.GetShipID();
    v.shield = ship.GetShieldValue();
    v.formation = ship.GetFormationValue();
    v.backFire = ship.GetBackFire();
    v.gunType = ship.GetGunTypeValue();
    v.gunLevel = ship.GetGunLevelValue();
    v.bombType = ship.GetActiveBombType();
    v.missileType = ship.GetActiveMissileType();
    return v;
}

void Player::ApplyShipData(const ShipDataWrapper& ship) {
    _shipValues = ShipRunValues::From(ship);
    if (FireFormation* formation = fireFormation.Get()) {
        formation->SetFormation(_shipValues->formation);
        formation->SetEnableBackFire(_shipValues->backFire);
    }
    // A life starts with its shield full.
    maxShield = shield = static_cast<float>(_shipValues->shield);
    // The guns and launchers get the wrapper itself, which is gone once Setup has moved on, so
    // they must not keep a reference to it.
    if (Guns* guns = m_xGuns.Get()) guns->Setup(ship);
    if (MissileLauncher* missiles = m_xMissileLauncher.Get()) missiles->Setup(ship);
    if (BombLauncher* bombs = m_xBombLauncher.Get()) bombs->Setup(ship);
}

// The flag goes up before the first wait, so HoldReadyPause can step in even before the pause has
// begun. It comes down before pauseGame(false), so listeners told of the resumption already find
// the ready pause over. A tutorial leaves the pause state untouched.
Routine Player::ReadyGo() {
    if (TutorialActive()) co_return;
    _inReadyPause = true;
    co_await WaitEndOfFrame();
    pauseGame(true);
    if (Object* prompt = ShipReadyPrompt::Get()) prompt->SetActive(true);
    co_await WaitSeconds(kReadyPauseSeconds);
    _inReadyPause = false;
    pauseGame(false);
    if (Object* prompt = ShipReadyPrompt::Get()) prompt->SetActive(false);
}

// Turns the timed ready pause into one without an end: the countdown is stopped and the prompt
// hidden, and the ship stays paused until pauseGame(false) or RestartReadyPause. Outside a ready
// pause it does nothing.
void Player::HoldReadyPause() {
    if (!_inReadyPause) return;
    StopRoutine("ReadyGo");
    _inReadyPause = false;
    pauseGame(true);
    if (Object* prompt = ShipReadyPrompt::Get()) prompt->SetActive(false);
}

void Player::RestartReadyPause() {
    if (isDead) return;
    // Stopping the old countdown first keeps it from ending the new pause early.
    StopRoutine("ReadyGo");
    if (TutorialActive()) {  // a tutorial flies without a ready pause
        pauseGame(false);
        return;
    }
    StartRoutine("ReadyGo", ReadyGo());
}

void Player::pauseGame(bool pause) {
    // Set before the listeners are told, so one that reads isPaused sees the new state.
    isPaused = pause;
    // A copy: a listener may deregister (or register) while being told.
    const std::vector<PauseListener> listeners = s_pauseCallbacks;
    // The component is checked at its turn, so one destroyed by an earlier listener is skipped.
    // One that was merely deregistered meanwhile still hears this pause, because the loop runs
    // over the copy.
    for (const PauseListener& l : listeners)
        if (l.component && l.callback) l.callback(pause);
}

void Player::RegisterPauseCallback(Component& component, PauseCallback callback) {
    ResetStaticsAtTeardown();
    for (PauseListener& l : s_pauseCallbacks) {
        // A second registration replaces the first, so nobody hears a pause twice.
        if (l.key == &component && l.component) {
            l.callback = std::move(callback);
            return;
        }
    }
    // Dropping dead entries here keeps the list from growing with components that never
    // deregistered.
    std::erase_if(s_pauseCallbacks, [](const PauseListener& l) { return !l.component; });
    s_pauseCallbacks.push_back({Ref<Component>(&component), &component, std::move(callback)});
}

void Player::DeregisterPauseCallback(Component& component) {
    std::erase_if(s_pauseCallbacks,
                  [&](const PauseListener& l) { return l.key == &component || !l.component; });
}

int Player::PauseCallbackCount() {
    return static_cast<int>(
        std::count_if(s_pauseCallbacks.begin(), s_pauseCallbacks.end(),
                      [](const PauseListener& l) { return static_cast<bool>(l.component); }));
}

void Player::OnUpdate() {
    HasStartedGame = true;
    if (_playerPickup) _playerPickup->ProcessTemporaryPickups();
}

void Player::OnFixedUpdate() {
    if (isDead || isPaused) return;
    const FollowCamera* cam = FollowCamera::MainCamera();
    // Uses the camera's own speed, boost and slow motion included; without a main camera the ship
    // does not advance.
    const float d = (cam ? cam->getSpeed() : 0.f) * Time::fixedDeltaTime();
    // A stunned ship is not flown from here and adds no travel distance; it is just held inside
    // the band around the camera.
    if (!Stunned()) {
        transform().SetPosition(transform().position() + transform().forward() * d);
        if (PlayerStats* stats = PlayerStats::instance())
            stats->data.addTravelDistance(d, SlowMotion::isSlowMotionActive(), PlayerBoost::BoostActive);
    } else if (cam)
        KeepInsideSteeringBand(cam->transform().position().z);
    // A few times a second is enough (a chunk takes seconds to fly through) and spares the search.
    if (++_stepsSinceRespawnNote >= kRespawnNoteSteps) {
        _stepsSinceRespawnNote = 0;
        // Remembered for getNextRespawnPoint, which falls back on it when no tagged point is left
        // behind the ship. Finding none keeps the earlier one.
        if (std::optional<Vec3> passed = NearestRespawnPoint(true)) _lastPassedRespawnPoint = passed;
    }
    UpdateTilt();
    const Vec3 local = transform().localPosition();
    velocityArray.push_back(local - previousLocalPosition);
    // The floor of 0 matters: with a negative sample count the loop would go on to pop an empty
    // queue. A count of 0 leaves no samples, and the ship levels out.
    while (static_cast<int>(velocityArray.size()) > std::max(numSmoothingSamples, 0))
        velocityArray.pop_front();
    previousLocalPosition = local;
}

// Rolls the ship by its mean sideways movement per physics step. Steps of 0.1, 0.2 and 0.3 average
// 0.2; if that is outside the dead zone, a multiplier of 100 asks for 20 degrees, which a
// maxTiltAngle of 15 cuts to 15.
void Player::UpdateTilt() {
    float v = 0;
    if (!velocityArray.empty()) {
        for (const Vec3& step : velocityArray) v += step.x;
        v /= static_cast<float>(velocityArray.size());
    }
    frameMovementX = (v > -kTiltDeadZone && v < kTiltDeadZone) ? 0.f : v;

    // Brings the angle into -180 to 180, so a roll read as 350 counts as -10 and the way to a
    // target of 5 is 15 degrees, not 345 the other way round.
    float a = transform().localEulerAngles().z;
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;

    target = std::clamp(frameMovementX * velocityToTiltMultiplier, -maxTiltAngle, maxTiltAngle);
    const float s = tiltSpeed * Time::fixedDeltaTime();
    float roll;
    // The last step covers just what is left, so the ship settles on the target instead of
    // swinging about it. With a step of 0.5 and a target of 5, 3 goes to 3.5, while 4.8 goes
    // straight to 5.
    if (std::fabs(s) > std::fabs(target - a))
        roll = target - a;
    else
        roll = target < a ? -s : s;
    transform().Rotate(Vec3(0, 0, 1), roll, Space::Self);
}

std::optional<Vec3> Player::NearestRespawnPoint(bool ignorePointsAhead) const {
    const Vec3 ship = transform().position();
    const Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Object* point : Engine::Get().FindAllWithTag("RespawnPoint")) {
        const Vec3 p = point->transform().position();
        // A point level with the ship is not ahead and still counts.
        if (ignorePointsAhead && p.z > ship.z) continue;
        const float dist = glm::distance(p, ship);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = point;
        }
    }
    // Empty when no point is tagged, or when all of them were passed over as ahead.
    if (!best) return std::nullopt;
    return best->transform().position();
}

// Tries the nearest tagged point, then, if points ahead are barred, the remembered one as long as
// it is not ahead either. Failing both, it answers with the middle of the corridor's x axis at 0,
// one unit behind the ship, so the caller always gets a place.
Vec3 Player::getNextRespawnPoint(bool ignorePointsAhead) const {
    if (std::optional<Vec3> p = NearestRespawnPoint(ignorePointsAhead)) return *p;
    const Vec3 ship = transform().position();
    if (ignorePointsAhead && _lastPassedRespawnPoint && _lastPassedRespawnPoint->z <= ship.z)
        return *_lastPassedRespawnPoint;
    return Vec3(0, ship.y, ship.z - 1);
}

float Player::PlayerTravelDistance() const {
    const float z = transform().position().z;
    if (!_startingZOffset) {
        Log::Error("Failed to set Player starting position offset before querying distance!");
        return z;
    }
    // A ship behind its start counts as 0, not as a negative distance.
    return std::max(0.f, z - *_startingZOffset);
}

// A push-back throws the ship while steering is off; the band that steering keeps is also what the
// camera is built to show, so the throw stops at its edges and the ship never leaves the screen.
void Player::KeepInsideSteeringBand(float cameraZ) {
    using Band = PlayerMovePanRecognizer;
    const Vec3 p = transform().position();
    // The z limits move with the camera: at camera z 50, a kMinZAheadOfCamera of 5 would hold the
    // ship at 55 or beyond. Height is left alone.
    const Vec3 kept(std::clamp(p.x, Band::kMinX, Band::kMaxX), p.y,
                    std::clamp(p.z, cameraZ + Band::kMinZAheadOfCamera, cameraZ + Band::kMaxZAheadOfCamera));
    if (kept == p) return;
    transform().SetPosition(kept);
    // At an edge the throw goes no further: what would carry the body on across it is dropped.
    if (Rigidbody* body = _rigidBody.Get(); body && body->constraints() != RigidbodyConstraints::FreezeAll) {
        Vec3 v = body->velocity();
        // With kMinX at -4, a ship thrown to -4.3 is put back to -4 and a leftward speed of -2
        // becomes 0, while +2, which leads back inside, is kept.
        if ((kept.x > p.x && v.x < 0) || (kept.x < p.x && v.x > 0)) v.x = 0;
        if ((kept.z > p.z && v.z < 0) || (kept.z < p.z && v.z > 0)) v.z = 0;
        body->SetVelocity(v);
    }
}

bool Player::Stunned() const {
    // Measured in unscaled time, so a changed time scale does not stretch or shorten the stun.
    return Time::unscaledTime() < _timeNotStunned;
}

void Player::OnEvent(int playerEvent) {
    switch (playerEvent) {
        case EnteredBoostGates:
        case EnteredShieldGates:
            // One flag serves both kinds of gate and does not count entries: any exit event clears
            // it.
            _insideReducedCollisionArea = true;
            break;
        case ExitedBoostGates:
        case ExitedShieldGates:
            _insideReducedCollisionArea = false;
            break;
        default:
            break;
    }
}

void Player::enableParticles(bool enable) {
    for (ParticleSystem* ps : object().GetComponentsInChildren<ParticleSystem>()) {
        if (enable)
            ps->Play(false);
        else
            ps->Stop(false);
    }
}

void Player::SetMeshRenderersEnabled(bool enabled) {
    for (MeshRenderer* mr : object().GetComponentsInChildren<MeshRenderer>()) mr->SetEnabled(enabled);
}

void Player::RemoveRecognizers() {
    // Clears every recogniser in the manager, not just the ship's own.
    if (GestureManager* gestures = Gestures()) gestures->RemoveAll();
}

// Leaves the object and its components in place, so Setup can bring particles, meshes and steering
// back.
void Player::teardown() {
    enableParticles(false);
    SetMeshRenderersEnabled(false);
    if (_playerPickup) _playerPickup->StopMagnet();
    RemoveRecognizers();
}

void Player::OnTutorialComplete() {
    teardown();
    pauseGame(true);
}

void Player::enableShooting(bool val) {
    if (Guns* guns = m_xGuns.Get()) guns->enableShooting = val;
}

float Player::GetAmmoPercent() const {
    const PlayerData* data = PlayerData::Get();
    if (data && data->debugInfiniteAmmo) return 1.f;
    const Guns* guns = m_xGuns.Get();
    // Also keeps the division below from a capacity of 0. 30 bullets of 120 give 0.25.
    if (!guns || guns->capacity <= 0) return 0.f;
    return std::clamp(static_cast<float>(guns->totalBullets) / static_cast<float>(guns->capacity), 0.f, 1.f);
}

void Player::OnShotTargetedMissile() {
    // The pickup is handled before the event is raised, so listeners read the state after it.
    if (_playerPickup) _playerPickup->TryRevertTemporaryPickup(Pickup::Missle);
    OnWeaponStatusChange.Raise();
}

void Player::OnLaunchedBomb() {
    if (_playerPickup) _playerPickup->TryRevertTemporaryPickup(Pickup::Bomb);
    SaturatingIncrement(NumBombsUsed);
    // Setup sets NumBombsUsed back to 0 for a new life but leaves this count running.
    SaturatingIncrement(NumBombsUsedSinceGameStart);
    OnWeaponStatusChange.Raise();
}

void Player::OnDestroy() {
    // The recogniser was given a pointer to this ship, so it must not outlive it in the manager.
    // RemoveRecognizers may have taken it out already, hence the check.
    if (GestureManager* gestures = Gestures(); gestures && _recognizer && gestures->Contains(*_recognizer))
        gestures->Remove(*_recognizer);
    // A newer ship may have taken the place, and then keeps it.
    if (s_userPlayer.Get() == this) s_userPlayer.Reset();
}

}  // namespace brisal
