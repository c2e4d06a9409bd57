#pragma once
// A zapper ambush. When the ship enters the zapper's trigger zone the rack swoops in over half a
// second to the middle of the track at the ship's height, a little ahead of it, then keeps pace
// with the level camera while its pairs switch their beams in their pattern. Once the rack has
// travelled followingDistance since the ship entered (the swoop included) it is dismissed: the
// beams stop, its delayed starts are cancelled and it slides off to the left; a ship that was not
// destroyed meanwhile counts a dodged zapper. Once engaged the zapper leaves its chunk for the
// level's "Bullets" object (its flight outlasts the chunk) and removes itself after the exit.

#include "platform/engine/Component.h"
#include "platform/tween/TweenSystem.h"

namespace brisal {

class Player;
class ZapperPairs;

class Zappers : public Component {
public:
    static constexpr float kSwoopSeconds = 0.5f;
    static constexpr float kRackStartDelay = 0.2f;
    static constexpr float kLeadFactor = 0.4f;
    static constexpr float kExitSeconds = 2.f;
    static constexpr float kExitDistance = 30.f;

    float followingDistance = 18;
    bool isActive = false;
    Ref<ZapperPairs> pairs;
    float deltaZ = 0;

    void onEnterScene();
    void startShooting();
    void OnDismiss();
    void onExitScene();
    void enableCollision();
    void disableCollision();

    bool PlayerDiedForZapper() const { return _playerDiedForZapper; }
    // Whether the rack is in front of the ship: swooping in or shooting.
    bool IsEngaged() const { return isActive; }

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Player* ship() const;
    float CameraSpeed() const;
    void SetRackCollidersEnabled(bool enabled);
    void RemoveAfterExit();

    Ref<Player> _player;
    bool _playerDiedForZapper = false;
    bool _swooping = false;
    bool _leftChunk = false;
    TweenHandle _rackTween;
};

}  // namespace brisal
