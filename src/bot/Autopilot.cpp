#include "bot/Autopilot.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "bot/HazardSense.h"
#include "level/ObstacleGate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ship/SlowMotion.h"
#include "weapons/Abilities.h"
#include "weapons/BombLauncher.h"
#include "weapons/FireAdjuster.h"
#include "weapons/Guns.h"
#include "weapons/Highlighter.h"
#include "weapons/Missile.h"
#include "weapons/MissileLauncher.h"

namespace brisal {
namespace {

constexpr Vec2 kFingerStart{960.f, 540.f};
// A wiggle that crosses the 0.5 cm path threshold at any screen density up to 600 dpi.
constexpr float kPrimePixels = 70.f;
// Score lost per unit a lane lies off a gate's middle (free distance scores 1 per unit).
constexpr float kGateCentring = 3.f;
// The ship's body (1.5 x 1.8) and a gate door's depth (0.25 x the gate's z scale of 4).
constexpr float kShipHalfWidth = 0.75f, kShipHalfLength = 0.9f, kDoorHalfDepth = 0.5f;
constexpr float kDoorMargin = 0.25f;
constexpr double kTargetSearchSeconds = 0.25;
// On the way across to another lane the ship also flies on: about this much forward per unit
// sideways (the finger's move is split between the two), plus its half length and a margin.
constexpr float kForwardPerSideways = 0.5f, kCrossingMargin = 0.6f;
constexpr float kColumnSpacing = 0.25f;

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

unsigned ObstacleMask() {
    // Hazards (on "Trigger") are judged by HazardSense, which knows a beam about to light from an
    // unlit one; their solid parts are no walls.
    return Layers::kAll & ~Layers::Mask("Player", "Pickup", "UI", "IgnoreRaycast", "Trigger");
}

}  // namespace

float Autopilot::FreeDistance(const Vec3& from, unsigned mask) const {
    RaycastHit hit;
    if (Physics().Raycast(from, Vec3(0, 0, 1), hit, lookAhead, mask, TriggerQuery::Ignore))
        return hit.distance;
    return lookAhead;
}

bool Autopilot::TargetInLane(const Vec3& from) const {
    FireAdjuster fan;
    FirePoint aimed;
    return fan.CalculateFireRay(FirePoint{from, Vec3(0, 0, 1), {}}, aimed);
}

// Coins and pickups are triggers on their own layer: a ray that looks for nothing else.
bool Autopilot::PickupInLane(const Vec3& from, float distance) const {
    RaycastHit hit;
    return Physics().Raycast(from, Vec3(0, 0, 1), hit, distance, Layers::Mask("Pickup"),
                             TriggerQuery::Collide);
}

// Every lane scores the distance it is free ahead (the narrowest of five rays across the ship's
// width and a margin: a wall the ship only grazes still costs it shield), less a small cost for the way
// across, so the bot keeps its lane unless another is clearly better. How far the ship can slide towards
// `side` (+1 right, -1 left) before its flank meets something: rays from the ship's nose, middle and tail. A
// wall the ship flies alongside hides from the lane rays, which start inside it.
float Autopilot::SideRoom(const Vec3& ship, float side, unsigned mask) const {
    float room = 1e9f;
    for (float dz : {-0.9f, 0.f, 0.9f}) {
        RaycastHit hit;
        if (Physics().Raycast(Vec3(ship.x, ship.y, ship.z + dz), Vec3(side, 0, 0), hit,
                              2 * PlayerMovePanRecognizer::kMaxX, mask, TriggerQuery::Ignore))
            room = std::min(room, hit.distance);
    }
    return room;
}

// The x of the nearest gate between the ship's tail and the look-ahead, if any. The bot reads the
// gate's place as a player sees the gatehouse; when it may pass it still learns from its rays.
std::optional<Vec3> Autopilot::GateAhead(const Vec3& ship) const {
    std::optional<Vec3> best;
    float bestZ = 1e9f;
    Engine::Current()->ForEachObjectOfType<ObstacleGate>([&](const ObstacleGate& gate) {
        const Vec3 at = gate.transform().position();
        if (at.z < ship.z - 1.5f || at.z > ship.z + lookAhead || at.z >= bestZ) return;
        bestZ = at.z;
        best = at;
    });
    return best;
}

float Autopilot::ChooseLane(const Player& player) const {
    const Vec3 ship = player.transform().position();
    float bestX = ship.x;
    float bestScore = -1e9f;
    const unsigned mask = ObstacleMask();
    const float edge = PlayerMovePanRecognizer::kMaxX - laneHalfWidth;
    const std::optional<Vec3> gate = GateAhead(ship);
    const std::optional<float> gateX = gate ? std::optional<float>(gate->x) : std::nullopt;
    const float roomLeft = SideRoom(ship, -1, mask), roomRight = SideRoom(ship, 1, mask);
    hazards_.Retake(ship, lookAhead);
    const HazardSense& hazards = hazards_;
    SurveyColumns(ship, mask);
    for (float x = -edge; x <= edge + 1e-3f; x += laneSpacing) {
        // A lane past a wall beside the ship cannot be reached without scraping it.
        const float across = std::fabs(x - ship.x) + laneHalfWidth;
        if (across > (x < ship.x ? roomLeft : roomRight) && std::fabs(x - ship.x) > laneSpacing * 0.5f)
            continue;
        // Nor one whose way across runs into the face of something the ship reaches on the way.
        if (std::fabs(x - ship.x) > laneSpacing * 0.5f && !CrossingOpen(ship.x, x)) continue;
        float free = lookAhead;
        for (float dx : {-laneHalfWidth, -0.5f * laneHalfWidth, 0.f, 0.5f * laneHalfWidth, laneHalfWidth})
            free = std::min(free, FreeDistance(Vec3(x + dx, ship.y, ship.z - 0.5f), mask));
        // A hazard makes an open lane worse than a safe open lane, but never worse than a wall:
        // among such lanes the one free the farthest still comes first.
        const float open = free - blockedDistance;
        const float judged =
            open > 0 ? std::max(blockedDistance + 0.5f + 0.25f * open, free - hazards.LanePenalty(x)) : free;
        float score = judged - 0.25f * std::fabs(x - ship.x);
        // Through a gate, the middle of the doorway: the doors close from the sides, so the middle
        // is open longest and a closing door never sweeps into the ship's flank there.
        if (gateX) score -= kGateCentring * std::fabs(x - *gateX);
        // A lane with an enemy or a switch in the guns' fan is worth a detour, if it is open.
        if (free > blockedDistance && TargetInLane(Vec3(x, ship.y, ship.z + 1.f))) score += targetBonus;
        // Coins and pickups on the way, where the lane is open past them and no gate needs the middle.
        if (free > blockedDistance && !gateX && PickupInLane(Vec3(x, ship.y, ship.z), free - 1.f))
            score += pickupBonus;
        if (score > bestScore + 1e-3f) {
            bestScore = score;
            bestX = x;
            bestFree_ = free;
        }
    }
    return bestX;
}

// How far ahead each column of the band is free, a ray every kColumnSpacing from its left edge.
void Autopilot::SurveyColumns(const Vec3& ship, unsigned mask) const {
    columns_.clear();
    for (float x = PlayerMovePanRecognizer::kMinX - kShipHalfWidth;
         x <= PlayerMovePanRecognizer::kMaxX + kShipHalfWidth + 1e-3f; x += kColumnSpacing)
        columns_.push_back(FreeDistance(Vec3(x, ship.y, ship.z - 0.5f), mask));
}

// Whether the ship can slide from fromX to toX: at each place on the way, the columns its body
// covers there are free past where its nose will be by the time it gets there.
bool Autopilot::CrossingOpen(float fromX, float toX) const {
    const float left = PlayerMovePanRecognizer::kMinX - kShipHalfWidth;
    const float step = toX > fromX ? kColumnSpacing : -kColumnSpacing;
    for (float x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
        const float need =
            0.5f + kShipHalfLength + kCrossingMargin + kForwardPerSideways * std::fabs(x - fromX);
        const int first =
            std::max(0, static_cast<int>(std::floor((x - kShipHalfWidth - left) / kColumnSpacing)));
        const int last = std::min(static_cast<int>(columns_.size()) - 1,
                                  static_cast<int>(std::ceil((x + kShipHalfWidth - left) / kColumnSpacing)));
        for (int i = first; i <= last; ++i)
            if (columns_[static_cast<size_t>(i)] < need) return false;
    }
    return true;
}

// The half width of the gate's doorway at the ship's height, felt with two rays from its middle
// along the door plane.
float Autopilot::DoorwayHalfWidth(const Vec3& gate, float y) const {
    const unsigned mask = ObstacleMask();
    float half = PlayerMovePanRecognizer::kMaxX;
    for (float side : {-1.f, 1.f}) {
        RaycastHit hit;
        if (Physics().Raycast(Vec3(gate.x, y, gate.z), Vec3(side, 0, 0), hit, PlayerMovePanRecognizer::kMaxX,
                              mask, TriggerQuery::Ignore))
            half = std::min(half, hit.distance);
    }
    return half;
}

// Whether to hang back before a gate: the doorway, narrowing at the rate it did since the last
// frame, would be narrower than the ship before the ship's tail is through. A ship already in the
// doorway goes on.
bool Autopilot::WaitForGate(const Vec3& ship, float speed) {
    const std::optional<Vec3> gate = GateAhead(ship);
    if (!gate) {
        gateGap_.reset();
        return false;
    }
    const float half = DoorwayHalfWidth(*gate, ship.y);
    const float dt = Time::deltaTime();
    const float closing = gateGap_ && dt > 0 ? (*gateGap_ - half) / dt : 0.f;
    gateGap_ = half;
    const float need = kShipHalfWidth + kDoorMargin;
    if (ship.z + kShipHalfLength > gate->z - kDoorHalfDepth) return false;  // in the doorway: through
    if (half < need) return true;                                           // shut or barely open
    if (closing <= 0 || speed <= 0) return false;                           // opening or holding open
    const float untilTooNarrow = (half - need) / closing;
    const float untilThrough = (gate->z + kDoorHalfDepth - (ship.z - kShipHalfLength)) / speed;
    return untilTooNarrow < untilThrough;
}

void Autopilot::Release() {
    if (down_) Input().scripted().Release(kFingerId);
    down_ = false;
    primed_ = false;
}

// Fire is held only while the probe fan finds an enemy or a switch ahead, so ammunition lasts.
void Autopilot::UpdateFire(Player& player) {
    const Guns* guns = player.m_xGuns.Get();
    const bool want = guns && guns->MarkedTarget() != nullptr && !player.isDead;
    if (want == firing_) return;
    firing_ = want;
    player.enableShooting(want);
}

void Autopilot::UpdateSlowMotion(const Player& player, bool tight) {
    SlowMotion* slow = SlowMotion::instance();
    // While a missile or a bomb waits for its target, slow motion is the launcher's to end.
    if (!slow || player.isDead || player.isPaused || Choosing(player)) return;
    if (!slow->isActive) {
        openSeconds_ = 0;
        if (tight && slow->remainingTime() >= slow->MaxDuration * 0.5f) slow->OnSlowMotion();
        return;
    }
    openSeconds_ = tight ? 0.f : openSeconds_ + Time::deltaTime();
    if (openSeconds_ > slowMotionLinger) slow->OnSlowMotion();
}

bool Autopilot::Choosing(const Player& player) const {
    const MissileLauncher* missiles = player.m_xMissileLauncher.Get();
    const BombLauncher* bombs = player.m_xBombLauncher.Get();
    return (missiles && missiles->startTracking) || (bombs && bombs->tracking);
}

// The nearest enemy or switch ahead within the highlighter's reach that shows on the screen.
Object* Autopilot::AbilityTarget(const Player& player) const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Vec3 ship = player.transform().position();
    Object* best = nullptr;
    float bestDistance = 1e9f;
    Physics().OverlapSphere(ship, Highlighter::kReach, nearby_);
    for (Collider* c : nearby_) {
        Object& o = c->object();
        if (!Highlighter::IsSelectable(o) || o.IsBeingDestroyed()) continue;
        const Vec3 at = Missile::AimPoint(o);
        if (at.z < ship.z + minTargetAhead) continue;
        const Vec3 screen = camera->WorldToScreenPoint(at);
        const Vec2 size = UiSystem::CurrentScreenSize();
        if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) continue;
        // A tap there would land on the display, not on the target.
        if (const UiSystem* ui = UiSystem::Current(); ui && ui->IsPointerOverUi(Vec2(screen.x, screen.y)))
            continue;
        const float d = glm::distance(at, ship);
        if (d < bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    return best;
}

void Autopilot::TapTarget(const Object& target) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Vec3 screen = camera->WorldToScreenPoint(Missile::AimPoint(target));
    Input().scripted().Press(kTapFingerId, Vec2(screen.x, screen.y)).Wait().Release(kTapFingerId);
}

// Slow motion, the button, then a tap on the target; a choice that found nothing to tap within
// three seconds is given up (slow motion ends, the highlights go).
void Autopilot::UpdateAbilities(Player& player) {
    const double now = Time::time();
    if (Choosing(player)) {
        if (choosingSince_ < 0) choosingSince_ = now;
        if (now - choosingSince_ > 3) {
            Log::Info("Autopilot: no target to tap; the choice is given up");
            if (SlowMotion* slow = SlowMotion::instance()) slow->endSlowMotion();
            if (Highlighter* h = Highlighter::Find()) h->RemoveHighlights();
            if (MissileLauncher* m = player.m_xMissileLauncher.Get()) m->startTracking = false;
            if (BombLauncher* b = player.m_xBombLauncher.Get()) b->tracking = false;
            choosingSince_ = -1;
            return;
        }
        if (now >= nextTapTime_ && Input().scripted().FingerPosition(kTapFingerId) == std::nullopt) {
            if (Object* target = AbilityTarget(player)) TapTarget(*target);
            nextTapTime_ = now + 0.3;
        }
        return;
    }
    choosingSince_ = -1;
    if (now < nextAbilityTime_ || player.isPaused) return;
    const bool haveMissile = Abilities::Remaining(Abilities::Missile) > 0;
    const bool haveBomb = Abilities::Remaining(Abilities::Bomb) > 0;
    if (!haveMissile && !haveBomb) return;
    // Only with the way clear ahead: the tap holds the steering back for a frame or two. The
    // search runs a few times a second, not every frame.
    if (bestFree_ < lookAhead - 0.5f) return;
    nextAbilityTime_ = now + kTargetSearchSeconds;
    if (GateAhead(player.transform().position())) return;
    Object* target = AbilityTarget(player);
    if (!target) return;
    const Abilities::Ability ability =
        (bombNext_ && haveBomb) || !haveMissile ? Abilities::Bomb : Abilities::Missile;
    SlowMotion* slow = SlowMotion::instance();
    if (slow && !slow->isActive) slow->startSlowMotion();
    if (!Abilities::Use(ability)) return;
    nextAbilityTime_ = now + abilityInterval;
    bombNext_ = ability == Abilities::Missile;
    // A straight missile is away already; the others wait for the tap.
    if (Choosing(player)) {
        choosingSince_ = now;
        nextTapTime_ = now;
    }
}

void Autopilot::OnUpdate() {
    Player* player = GetComponent<Player>();
    if (player) UpdateFire(*player);
    if (player && !player->isDead && useAbilities) UpdateAbilities(*player);
    const FollowCamera* cam = FollowCamera::MainCamera();
    if (!player || !cam || player->isDead) {
        Release();
        return;
    }
    ScriptedTouchSource& script = Input().scripted();
    if (!script.Done()) return;  // last frame's move has not been played yet

    // A new life brings a new recogniser, which only follows a finger that goes down after it.
    const void* recognizer = player->recognizer();
    if (down_ && recognizer != recognizer_) Release();
    if (!recognizer) return;
    if (!down_) {
        finger_ = kFingerStart;
        script.Press(kFingerId, finger_);
        down_ = true;
        recognizer_ = recognizer;
        return;
    }
    if (!primed_) {
        // Out and back: the path crosses the threshold, the ship ends where it was.
        script.MoveTo(kFingerId, finger_ + Vec2(kPrimePixels, 0)).Wait().MoveTo(kFingerId, finger_);
        primed_ = true;
        return;
    }

    const double sensing = ThreadMicroseconds();
    targetX_ = ChooseLane(*player);
    sensingMicroseconds_ += ThreadMicroseconds() - sensing;
    const Vec3 ship = player->transform().position();
    const Transform& camera = cam->transform();
    // Every lane closed close ahead (a shut gate): hang back at the rear of the band and wait
    // for it to open rather than fly into it head-on.
    // A gate ahead: fly at the front of the band, so there is the band's whole depth to fall back
    // on; when the doors would close before the ship is through, hang back the same way.
    const bool gateAhead = GateAhead(ship).has_value();
    const bool waitGate = WaitForGate(ship, cam->moveSpeed * SlowMotion::playerSpeed());
    float ahead = gateAhead ? PlayerMovePanRecognizer::kMaxZAheadOfCamera - 0.5f : preferredAheadOfCamera;
    const bool tight = bestFree_ < blockedDistance || waitGate;
    if (tight) ahead = PlayerMovePanRecognizer::kMinZAheadOfCamera;
    UpdateSlowMotion(*player, tight);
    const float wantZ = camera.position().z + ahead;

    // The recogniser moves the ship (pixels / 5) x playerSpeed x level speed x fixed step along the
    // camera's axes; turn the wanted offset back into pixels.
    const float unitsPerPixel = SlowMotion::playerSpeed() * cam->moveSpeed * Time::fixedDeltaTime() /
                                PlayerMovePanRecognizer::kPixelsPerStepDistance;
    if (unitsPerPixel <= 0) return;
    const float forwardZ = std::max(glm::normalize(camera.forward()).z, 0.1f);
    Vec2 pixels((targetX_ - ship.x) / unitsPerPixel, (wantZ - ship.z) / (unitsPerPixel * forwardZ));
    const float len = glm::length(pixels);
    if (len < 1.f) return;
    if (len > maxPixelsPerFrame) pixels *= maxPixelsPerFrame / len;
    finger_ += pixels;
    // Keep the finger on a sane part of the screen: lift and put it down again far from the edge.
    if (glm::length(finger_ - kFingerStart) > 3000.f) {
        Release();
        return;
    }
    script.MoveTo(kFingerId, finger_);
}

void Autopilot::OnDisable() {
    if (Engine::Current() && Engine::Current()->GetSystem<InputModule>()) Release();
}

}  // namespace brisal
