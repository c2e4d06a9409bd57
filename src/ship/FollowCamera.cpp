#include "ship/FollowCamera.h"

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

FollowCamera* FollowCamera::MainCamera() { return s_mainCamera.Get(); }

float FollowCamera::getSpeed() const { return SlowMotion::playerSpeed() * (moveSpeed + moveSpeedMod); }

void FollowCamera::OnCreate() {
    if (!CompareTag("MainCamera")) return;
    s_mainCamera = Ref<FollowCamera>(this);
    Engine::Get().AtTeardown([] { s_mainCamera.Reset(); });
    _audioCallbackId = SaveDataManager::RegisterAudioSettingsChangedCallback([this] { UpdateAudioSettings(); });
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

void FollowCamera::ComputePlanes() {
    if (const Camera* cam = GetComponent<Camera>()) planes = cam->ViewPlanes();
    else if (const Camera* main = Camera::main()) planes = main->ViewPlanes();
}

void FollowCamera::OnFixedUpdate() {
    if (const Player* ship = FindPlayer(); ship && (ship->isDead || ship->isPaused)) return;
    ComputePlanes();
    // The factor applies twice here, so during slow motion the ship gains on the camera.
    Vec3 p = transform().position();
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
    if (SaveDataManager::IsMusicEnabled()) source->Play();
}

void FollowCamera::UpdateAudioSettings() {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) return;
    const bool enabled = SaveDataManager::IsMusicEnabled();
    if (enabled && !source->IsPlaying()) source->Play();
    else if (!enabled && source->IsPlaying()) source->Stop();
}

void FollowCamera::OnDestroy() {
    if (_audioCallbackId) SaveDataManager::UnregisterAudioSettingsChangedCallback(_audioCallbackId);
    _audioCallbackId = 0;
    if (s_mainCamera.Get() == this) s_mainCamera.Reset();
}

}  // namespace brisal
