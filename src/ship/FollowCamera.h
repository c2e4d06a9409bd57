#pragma once
// The level camera. It does not chase the ship: it flies along world +z at the level's speed by
// itself and the ship keeps pace inside a band in front of it. It owns the level speed and the
// boost's increment, plays the level's music and computes the view volume the chunks hide by.
// It stands still while the ship is dead or paused.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Geometry.h"

namespace brisal {

class Player;

class FollowCamera : public Component {
public:
    float moveSpeed = 2;      // units per second; the generator sets its level speed
    float moveSpeedMod = 0;   // added while a boost runs
    std::string levelMusic;   // clip resource path
    Ref<Object> player;
    float zDifference = 0;    // how far the camera stays behind the ship
    std::array<Plane, 6> planes{};

    // The instance on the object tagged "MainCamera"; null when there is none.
    static FollowCamera* MainCamera();

    // Forward speed with the boost and the slow-motion factor (applied once).
    float getSpeed() const;
    void setCameraOffset(float offset) { zDifference = offset; }
    // Puts the camera zDifference behind the ship again.
    void resetCameraPos();
    void SetMusic(const std::string& clip);
    void UpdateAudioSettings();
    const std::array<Plane, 6>& getFrustum() const { return planes; }

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    Player* FindPlayer();
    void ComputePlanes();

    int _audioCallbackId = 0;
};

}  // namespace brisal
