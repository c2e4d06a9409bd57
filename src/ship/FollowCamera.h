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
    float moveSpeed = 2;     // units per second; the generator sets its level speed
    float moveSpeedMod = 0;  // added while a boost runs
    std::string levelMusic;  // clip resource path
    Ref<Object> player;
    float zDifference = 0;  // how far the camera stays behind the ship
    // The lens shows at least this horizontal angle (degrees) on every screen shape, so the
    // steering band's full width stays in view on 4:3 tablets, and at least
    // minimumVerticalFieldOfView, so wide phones see as far ahead as a 16:9 screen; the other
    // angle follows the aspect ratio. 0 leaves the camera's own field of view alone.
    float horizontalFieldOfView = 0;
    float minimumVerticalFieldOfView = 0;
    // Framing: the camera pitches so that the point framedOffset away from it (where the ship
    // rests, ahead and below) sits framedHeight of the picture's height above its bottom edge on
    // every screen shape, leaving the rest of the picture to the corridor ahead. A framedHeight of
    // 0 keeps the authored pitch.
    Vec3 framedOffset{0, 0, 0};
    float framedHeight = 0;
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
    // Sets the lens for the current screen and recomputes the view volume now (the chunks made
    // before the first physics step test themselves against it).
    void refreshFrustum();

    // The vertical field of view (degrees) that shows horizontalFieldOfView at this aspect ratio
    // (width / height), held below kMaxVerticalFieldOfView for portrait windows.
    static constexpr float kMaxVerticalFieldOfView = 120.f;
    static float VerticalFieldOfView(float horizontalDegrees, float aspect);
    // The lens for an aspect ratio: the vertical angle that shows at least horizontalDegrees
    // across and at least minimumVerticalDegrees up and down.
    static float LensFieldOfView(float horizontalDegrees, float minimumVerticalDegrees, float aspect);
    // The downward pitch (degrees) that puts a point `offset` from the camera (y below, z ahead)
    // `height` of the picture above its bottom edge with this vertical field of view.
    static float FramingPitch(Vec3 offset, float height, float verticalDegrees);

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Player* FindPlayer();
    void ComputePlanes();
    void FitLensToScreen();

    int _audioCallbackId = 0;
};

}  // namespace brisal
