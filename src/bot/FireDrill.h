#pragma once
// A development stage for looking at the guns (--fire-drill): once the ship flies, it is kept
// unharmed with a full magazine, holds fire the whole run and slides into line with the nearest
// enemy ahead, so shots in flight, muzzle flashes, hits and kills can be caught in a screenshot.
// Each time an enemy starts its hit flash the frame is logged ("Fire drill: Turret_Cannon flashes
// from a hit at frame 312"), so a later run with --frames can stop on it.

#include "platform/engine/EngineSystem.h"

namespace brisal {

class Engine;

class FireDrill : public EngineSystem {
public:
    explicit FireDrill(Engine& engine) : engine_(engine) {}
    void OnFrameEnd() override;

    // How far ahead (along the flight) an enemy is lined up with.
    static constexpr float kReach = 25.f;

private:
    Engine& engine_;
    bool wasFlashing_ = false;
};

FireDrill& InstallFireDrill(Engine& engine);

}  // namespace brisal
