/*
 * Turns chained calls into a queue of steps, each either one input event or a frame boundary, and
 * replays it a frame at a time. The finger map is updated while writing, not while playing, so
 * checks and starting positions refer to the end of the script written so far. FeedFrame leaves
 * that map alone, so more can be written after part of the script has played.
 */
#include "platform/input/ScriptedTouchSource.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"

namespace brisal {
namespace {

bool IsFinite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

ScriptedTouchSource& ScriptedTouchSource::Press(std::int64_t finger, glm::vec2 at) {
    if (!IsFinite(at)) {
        Log::Warning("[TouchScript] Press of finger {} at a non-finite position; dropped", finger);
    } else if (fingers_.contains(finger)) {
        Log::Warning("[TouchScript] Press of finger {} that is already down; dropped", finger);
    } else {
        Push(InputEventType::TouchDown, finger, at);
        fingers_[finger] = at;
    }
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::MoveTo(std::int64_t finger, glm::vec2 to, int frames) {
    if (!IsDown(finger, "Move")) return *this;
    if (!IsFinite(to)) {
        Log::Warning("[TouchScript] Move of finger {} to a non-finite position; dropped", finger);
        return *this;
    }
    if (frames < 1) {
        Log::Warning("[TouchScript] Move of finger {} over {} frames; moved in one", finger, frames);
        frames = 1;
    }
    const glm::vec2 from = fingers_[finger];
    for (int i = 1; i <= frames; ++i) {
        // Boundaries go between the steps only, so 3 frames add 2. Whatever is written next lands
        // in the frame of the last move unless Wait() comes first.
        if (i > 1) Wait();
        // Moving from x = 100 to 160 in 3 frames gives 120, 140 and 160. Working from the start
        // each time keeps rounding errors from adding up.
        Push(InputEventType::TouchMove, finger, from + (to - from) * (static_cast<float>(i) / frames));
    }
    fingers_[finger] = to;
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Release(std::int64_t finger) {
    if (IsDown(finger, "Release")) {
        Push(InputEventType::TouchUp, finger, fingers_[finger]);
        fingers_.erase(finger);
    }
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Cancel(std::int64_t finger) {
    if (IsDown(finger, "Cancel")) {
        Push(InputEventType::TouchCancel, finger, fingers_[finger]);
        fingers_.erase(finger);
    }
    return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Wait(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back(Step{true, {}});
    return *this;
}

int ScriptedTouchSource::FeedFrame(InputSystem& input) {
    int fed = 0;
    while (!steps_.empty()) {
        // Copied, because pop_front destroys the element a reference would point to.
        const Step step = steps_.front();
        steps_.pop_front();
        // The boundary is used up here, so the next call starts behind it. Two in a row give a
        // call that returns 0 although steps may remain; Done() tells whether the script is
        // finished.
        if (step.frameBoundary) break;
        input.Feed(step.event);
        ++fed;
    }
    return fed;
}

void ScriptedTouchSource::Clear() {
    steps_.clear();
    fingers_.clear();
}

std::optional<glm::vec2> ScriptedTouchSource::FingerPosition(std::int64_t finger) const {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return std::nullopt;
    return it->second;
}

void ScriptedTouchSource::Push(InputEventType type, std::int64_t finger, glm::vec2 at) {
    InputEvent event;
    event.type = type;
    event.fingerId = finger;
    event.x = at.x;
    event.y = at.y;
    steps_.push_back(Step{false, event});
}

bool ScriptedTouchSource::IsDown(std::int64_t finger, const char* action) const {
    if (fingers_.contains(finger)) return true;
    Log::Warning("[TouchScript] {} of finger {} that is not down; dropped", action, finger);
    return false;
}

}  // namespace brisal
