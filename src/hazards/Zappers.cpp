#include "hazards/Zappers.h"

#include "hazards/ZapperPairs.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/SphereCollider.h"
#include "shared/GameObjectManager.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"

namespace brisal {

Player* Zappers::ship() const {
    Player* p = _player.Get();
    if (!p) p = Player::UserPlayer();
    return p && !p->IsBeingDestroyed() ? p : nullptr;
}

float Zappers::CameraSpeed() const {
    const FollowCamera* cam = FollowCamera::MainCamera();
    return cam ? cam->getSpeed() : 0.f;
}

void Zappers::OnStart() {
    _player = Ref<Player>(Player::UserPlayer());
    pairs = Ref<ZapperPairs>(GetComponentInChildren<ZapperPairs>(true));
    disableCollision();
}

// The rack's solid parts are its sphere colliders; the zone around the zapper and the beams' own
// boxes are not touched here.
void Zappers::SetRackCollidersEnabled(bool enabled) {
    object().ForEachComponentInChildren<SphereCollider>(
        [&](SphereCollider& c) {
            if (!c.isTrigger()) c.SetEnabled(enabled);
        },
        true);
}

void Zappers::enableCollision() {
    SetRackCollidersEnabled(true);
}
void Zappers::disableCollision() {
    SetRackCollidersEnabled(false);
}

void Zappers::OnTriggerEnter(Collider& other) {
    if (isActive || !other.object().CompareTag("Player")) return;
    if (Player* p = other.object().GetComponentInParent<Player>()) _player = Ref<Player>(p);
    isActive = true;
    // The rack flies on with the ship for longer than its chunk stays in view or in the corridor:
    // it leaves the chunk, like a projectile, and removes itself once it has slid away.
    Object* bullets = FindObject("Bullets");
    transform().SetParent(bullets ? &bullets->transform() : nullptr, true);
    _leftChunk = true;
    onEnterScene();
}

void Zappers::onEnterScene() {
    Log::Info("on enter scene");
    ZapperPairs* rack = pairs.Get();
    const Player* p = ship();
    if (!rack || !p) return;
    deltaZ = 0;
    _playerDiedForZapper = false;
    const float lead = (rack->transform().forward() * CameraSpeed() * kLeadFactor).z;
    const Vec3 shipAt = p->transform().position();
    _rackTween.Kill();
    _swooping = true;
    _rackTween = Tweens()
                     .Move(&rack->object(), Vec3(0, shipAt.y, shipAt.z + lead), kSwoopSeconds, Ease::CubicOut)
                     .OnComplete([this] { _swooping = false; });
    CancelInvoke("startShooting");
    Invoke("startShooting", kSwoopSeconds, [this] { startShooting(); });
}

void Zappers::startShooting() {
    isActive = true;
    if (ZapperPairs* rack = pairs.Get()) {
        rack->CancelInvoke("startShooting");
        rack->Invoke("startShooting", kRackStartDelay, [rack] { rack->startShooting(); });
    }
    enableCollision();
}

void Zappers::OnFixedUpdate() {
    if (!isActive) return;
    const Player* p = ship();
    if (!p || p->isDead) _playerDiedForZapper = true;
    ZapperPairs* rack = pairs.Get();
    if (!rack) return;
    const Vec3 forward = rack->transform().forward();
    const float step = (forward * CameraSpeed() * Time::fixedDeltaTime()).z;
    deltaZ += step;
    // The swoop's tween owns the rack's place until it lands; the distance counts meanwhile.
    if (!_swooping) rack->transform().SetPosition(rack->transform().position() + forward * step);
    if (deltaZ >= followingDistance) OnDismiss();
}

void Zappers::OnDismiss() {
    if (!isActive) return;
    if (!_playerDiedForZapper)
        if (PlayerStats* stats = PlayerStats::instance()) stats->data.dodgedZappers.Add(1);
    isActive = false;
    // A rack dismissed during its swoop (a fast camera) must not start its beams afterwards, nor
    // come back to life and count the dodge again.
    CancelInvoke("startShooting");
    if (ZapperPairs* rack = pairs.Get()) rack->CancelInvoke("startShooting");
    onExitScene();
    disableCollision();
}

void Zappers::onExitScene() {
    ZapperPairs* rack = pairs.Get();
    if (!rack) return;
    rack->stopShooting();
    _rackTween.Kill();
    _swooping = false;
    _rackTween = Tweens()
                     .Move(&rack->object(), rack->transform().position() + Vec3(-kExitDistance, 0, 0),
                           kExitSeconds, Ease::CubicOut)
                     .OnComplete([this] { RemoveAfterExit(); });
}

void Zappers::RemoveAfterExit() {
    if (!_leftChunk) return;  // still part of its chunk, which removes it
    GameObjectManager::ReturnPooledUnder(object());
    Destroy(&object());
}

}  // namespace brisal
