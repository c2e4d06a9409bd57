#pragma once
// One finger on the screen, as the game sees it during a frame. The input system keeps one record
// per finger from touch-down to the frame after it ends; recognisers hold on to the same record
// through a shared reference, so they always read the finger's latest state, and a record they
// still hold after the finger is gone simply stays in its last (ended or cancelled) phase.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace brisal {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // moved this frame
    Stationary,  // down, but did not move this frame
    Ended,       // lifted this frame; the record is dropped at the next frame
    Cancelled,   // taken away by the system this frame (focus lost, too many fingers)
};

struct Touch {
    std::int64_t fingerId = 0;     // 0 is the mouse
    glm::vec2 position{0.f};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.f};  // movement this frame, pixels
    TouchPhase phase = TouchPhase::Began;
    // Seconds between this touch's last two updates (down, move or end); while it rests, the time
    // since its last update, so the finger that moved most recently has the smallest value.
    float deltaTime = 0.f;
    double lastUpdateTime = 0.0;  // input clock, seconds

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
};

using TouchRef = std::shared_ptr<const Touch>;
using TouchList = std::vector<TouchRef>;

const char* TouchPhaseName(TouchPhase phase);

}  // namespace brisal
