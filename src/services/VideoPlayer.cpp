/*
 * Runs a timer as a state machine: OnCreate prepares it, Play starts it from zero and OnUpdate
 * ends it.
 */
#include "services/VideoPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace brisal {

void VideoPlayer::OnCreate() {
    if (duration < 0) {
        Log::Error("VideoPlayer \"{}\": duration {} is negative", name(), duration);
        state_ = State::Error;
        return;
    }
    state_ = State::Prepared;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && state_ == State::Prepared) Play();
}

void VideoPlayer::Play() {
    if (!IsPrepared()) return;
    time_ = 0;
    state_ = State::Playing;
}

void VideoPlayer::OnUpdate() {
    if (state_ != State::Playing) return;
    time_ += Time::deltaTime();
    if (time_ < duration) return;
    // Set before the raise, so a handler that calls Play starts a new playback whose state is not
    // overwritten.
    state_ = State::Finished;
    loopPointReached.Raise(*this);
}

}  // namespace brisal
