#pragma once
// The rewards' celebration: a burst of shapes that springs up from small, overshoots, settles and
// fades away, with a sound. Play restarts it; it hides its object when done.

#include <string>

#include "platform/engine/Component.h"

namespace brisal {

class CelebrationBurst : public Component {
public:
    float duration = 1.4f;
    std::string sound = "Audio/RewardFanfare";

    void Play();
    bool IsPlaying() const { return _playing; }

    void OnUpdate() override;

private:
    void Pose(float t);

    bool _playing = false;
    float _elapsed = 0;
};

void RegisterCelebrationBurstType();

}  // namespace brisal
