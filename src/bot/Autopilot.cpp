#include "bot/Autopilot.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"
#include "ship/SlowMotion.h"
#include "weapons/FireAdjuster.h"
#include "weapons/Guns.h"

namespace brisal {
namespace {

constexpr Vec2 kFingerStart{960.f, 540.f};
// A wiggle that crosses the 0.5 cm path threshold at any screen density up to 600 dpi.
constexpr float kPrimePixels = 70.f;

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

unsigned ObstacleMask() {
    return Layers::kAll & ~Layers::Mask("Player", "Pickup", "UI", "IgnoreRaycast");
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

// Every lane scores the distance it is free ahead (the narrowest of three rays across the ship's
// width), less a small cost for the way across, so the bot keeps its lane unless another is
// clearly better.
float Autopilot::ChooseLane(const Player& player) const {
    const Vec3 ship = player.transform().position();
    float bestX = ship.x;
    float bestScore = -1e9f;
    const unsigned mask = ObstacleMask();
    const float edge = PlayerMovePanRecognizer::kMaxX - laneHalfWidth;
    for (float x = -edge; x <= edge + 1e-3f; x += laneSpacing) {
        float free = lookAhead;
        for (float dx : {-laneHalfWidth, 0.f, laneHalfWidth})
            free = std::min(free, FreeDistance(Vec3(x + dx, ship.y, ship.z - 0.5f), mask));
        float score = free - 0.25f * std::fabs(x - ship.x);
        // A lane with an enemy or a switch in the guns' fan is worth a detour, if it is open.
        if (free > blockedDistance && TargetInLane(Vec3(x, ship.y, ship.z + 1.f))) score += targetBonus;
        if (score > bestScore + 1e-3f) {
            bestScore = score;
            bestX = x;
            bestFree_ = free;
        }
    }
    return bestX;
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

void Autopilot::OnUpdate() {
    Player* player = GetComponent<Player>();
    if (player) UpdateFire(*player);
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
    const float ahead = bestFree_ < blockedDistance ? PlayerMovePanRecognizer::kMinZAheadOfCamera : preferredAheadOfCamera;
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
