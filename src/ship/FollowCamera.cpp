/*
 * Advances the level camera in physics steps and derives its lens, pitch and view planes from the
 * screen's shape. The lens is fitted before the planes are taken, so they match the lens in use.
 * The music follows the save data through a callback that lives from OnCreate to OnDestroy.
 */
#include "ship/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"

namespace brisal {
namespace {

Ref<FollowCamera> s_mainCamera;

}  // namespace

FollowCamera* FollowCamera::MainCamera() {
    return s_mainCamera.Get();
}

// Half the width at distance 1 is tan(h / 2), and dividing by the aspect gives half the height. 90
// degrees across at 16:9 gives about 58.7 up and down; at a portrait aspect of 0.5 it would be
// 126.9 and is cut to 120.
float FollowCamera::VerticalFieldOfView(float horizontalDegrees, float aspect) {
    constexpr float kDeg2Rad = 0.01745329252f;
    const float halfWidth = std::tan(std::clamp(horizontalDegrees, 1.f, 170.f) * 0.5f * kDeg2Rad);
    const float vertical = 2.f * std::atan(halfWidth / std::max(aspect, 0.01f)) / kDeg2Rad;
    return std::min(vertical, kMaxVerticalFieldOfView);
}

// The larger angle wins: 60 degrees across at an aspect of 2 needs about 32.2 up and down, so a
// minimum of 40 decides and the view also grows wider.
float FollowCamera::LensFieldOfView(float horizontalDegrees, float minimumVerticalDegrees, float aspect) {
    const float vertical = std::max(VerticalFieldOfView(horizontalDegrees, aspect), minimumVerticalDegrees);
    return std::clamp(vertical, 1.f, kMaxVerticalFieldOfView);
}

// The pitch is the point's angle below the horizon less its wanted angle below the picture's
// centre. For an offset of (0, -3, 10), a height of 0.25 and a 60 degree lens that is 16.7 - 16.1,
// about 0.6 degrees down.
float FollowCamera::FramingPitch(Vec3 offset, float height, float verticalDegrees) {
    constexpr float kDeg2Rad = 0.01745329252f;
    const float below = std::atan2(-offset.y, std::max(offset.z, 0.01f));
    const float fromCentre =
        std::atan((1.f - 2.f * std::clamp(height, 0.f, 1.f)) * std::tan(verticalDegrees * 0.5f * kDeg2Rad));
    return (below - fromCentre) / kDeg2Rad;
}

float FollowCamera::getSpeed() const {
    return SlowMotion::playerSpeed() * (moveSpeed + moveSpeedMod);
}

void FollowCamera::OnCreate() {
    if (!CompareTag("MainCamera")) return;
    s_mainCamera = Ref<FollowCamera>(this);
    Engine::Get().AtTeardown([] { s_mainCamera.Reset(); });
    // The callback captures this, so OnDestroy has to unregister it by the id kept here.
    _audioCallbackId =
        SaveDataManager::RegisterAudioSettingsChangedCallback([this] { UpdateAudioSettings(); });
    refreshFrustum();
}

void FollowCamera::OnStart() {
    player = Ref<Object>(FindWithTag("Player"));
}

// The level's ship is usually created after the camera started (by the generator), so the ship is
// looked up again for as long as none has been found.
Player* FollowCamera::FindPlayer() {
    if (!player) player = Ref<Object>(FindWithTag("Player"));
    return player ? player->GetComponent<Player>() : nullptr;
}

void FollowCamera::FitLensToScreen() {
    if (horizontalFieldOfView <= 0) return;
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    const PixelRect view = cam->PixelViewport();
    cam->fieldOfView =
        LensFieldOfView(horizontalFieldOfView, minimumVerticalFieldOfView, view.width / view.height);
    // Needs the field of view set just above. Yaw and roll become 0 as well.
    if (framedHeight > 0)
        transform().SetEulerAngles(Vec3(FramingPitch(framedOffset, framedHeight, cam->fieldOfView), 0, 0));
}

void FollowCamera::ComputePlanes() {
    FitLensToScreen();
    if (const Camera* cam = GetComponent<Camera>())
        planes = cam->ViewPlanes();
    else if (const Camera* main = Camera::main())
        planes = main->ViewPlanes();
}

void FollowCamera::refreshFrustum() {
    ComputePlanes();
}

// The window may change shape while the game is paused: the lens follows before every draw.
void FollowCamera::OnLateUpdate() {
    FitLensToScreen();
}

void FollowCamera::OnFixedUpdate() {
    // A missing ship does not stop the camera; a dead or paused one does.
    if (const Player* ship = FindPlayer(); ship && (ship->isDead || ship->isPaused)) return;
    ComputePlanes();
    // The factor applies twice here, so during slow motion the ship gains on the camera.
    Vec3 p = transform().position();
    // With a moveSpeed of 20, no boost and a factor of 0.5, getSpeed gives 10: the ship flies 10
    // units a second, the camera 5.
    p.z += getSpeed() * SlowMotion::playerSpeed() * Time::fixedDeltaTime();
    transform().SetPosition(p);
}

void FollowCamera::resetCameraPos() {
    Object* ship = player.Get();
    if (!ship) ship = FindWithTag("Player");
    if (!ship) return;
    Vec3 p = transform().position();
    p.z = ship->transform().position().z - zDifference;
    transform().SetPosition(p);
}

void FollowCamera::SetMusic(const std::string& clip) {
    levelMusic = clip;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = object().AddComponent<AudioSource>();
    source->SetIgnoreListenerVolume(true);
    source->SetLoop(true);
    source->SetClip(clip);
    // The clip is set even while music is off, so UpdateAudioSettings can start it later.
    if (SaveDataManager::IsMusicEnabled()) source->Play();
}

void FollowCamera::UpdateAudioSettings() {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) return;
    const bool enabled = SaveDataManager::IsMusicEnabled();
    // Acts on a difference alone, so a change to another audio setting does not restart music that
    // is playing.
    if (enabled && !source->IsPlaying())
        source->Play();
    else if (!enabled && source->IsPlaying())
        source->Stop();
}

void FollowCamera::OnDestroy() {
    if (_audioCallbackId) SaveDataManager::UnregisterAudioSettingsChangedCallback(_audioCallbackId);
    _audioCallbackId = 0;
    // A newer main camera may hold the reference by now; it is left in place.
    if (s_mainCamera.Get() == this) s_mainCamera.Reset();
}

}  // namespace brisal
