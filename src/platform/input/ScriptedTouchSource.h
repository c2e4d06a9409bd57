#pragma once
// Plays a written sequence of finger actions into the input system, frame by frame, as the same
// raw events the window layer produces. Tests and the autoplay bot write a script, then call
// FeedFrame() once per frame right after InputSystem::BeginFrame():
//
//   ScriptedTouchSource script;
//   script.Press(1, {100, 100}).Wait().MoveTo(1, {160, 100}, 3).Wait().Release(1);
//
// Actions written between two frame boundaries arrive in the same frame. Actions that make no
// sense for the script's own fingers (moving a finger that is not down) are logged and dropped
// while writing.

#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <map>
#include <optional>

#include "platform/input/InputEvent.h"

namespace brisal {

class InputSystem;

class ScriptedTouchSource {
public:
    ScriptedTouchSource& Press(std::int64_t finger, glm::vec2 at);
    // Moves in `frames` equal steps, one per frame, the first in the current frame.
    ScriptedTouchSource& MoveTo(std::int64_t finger, glm::vec2 to, int frames = 1);
    ScriptedTouchSource& Release(std::int64_t finger);
    ScriptedTouchSource& Cancel(std::int64_t finger);
    ScriptedTouchSource& Wait(int frames = 1);

    // Feeds the actions of the next frame; returns how many events went in.
    int FeedFrame(InputSystem& input);
    bool Done() const { return steps_.empty(); }
    void Clear();

    // Where a finger will be once everything written so far has played; empty when it is up.
    std::optional<glm::vec2> FingerPosition(std::int64_t finger) const;

private:
    struct Step {
        bool frameBoundary = false;
        InputEvent event;
    };

    void Push(InputEventType type, std::int64_t finger, glm::vec2 at);
    bool IsDown(std::int64_t finger, const char* action) const;

    std::deque<Step> steps_;
    std::map<std::int64_t, glm::vec2> fingers_;  // fingers down at the end of the script
};

}  // namespace brisal
