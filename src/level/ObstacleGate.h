#pragma once
// An animated gate standing in a chunk: it opens and closes by itself (isLooping), or stays
// closed until a switch is shot and opens it. Its animation runs at the game's slow-motion factor.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Animator;

class ObstacleGate : public Component {
public:
    static constexpr const char* kLoopedState = "Gate01_Looped";
    static constexpr const char* kClosedState = "Gate01_Closed";
    static constexpr const char* kOpenedState = "Gate01_Opened";

    bool isLooping = false;
    Ref<Animator> anim;

    void OnStart() override;
    void OnFixedUpdate() override;

    void openGate();
    void closeGate();
    void loopGate();

private:
    void PlayState(const char* state);
};

void RegisterObstacleGateType();

}  // namespace brisal
