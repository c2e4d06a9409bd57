#pragma once
// Video playback for the intro scene. There is no movie to decode: the player shows a short title
// card (its text is for the screen layer to draw) for `duration` seconds and then raises the
// end-of-video event, once per playback. Volume is kept for when a sound track plays with it.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace brisal {

class VideoPlayer : public Component {
public:
    enum class State { NotReady, Prepared, Playing, Finished, Error };

    std::string title = "Brisal";
    float duration = 2.5f;
    float volume = 1.f;
    bool playOnAwake = true;

    Signal<VideoPlayer&> loopPointReached;

    State state() const { return state_; }
    bool IsPrepared() const { return state_ != State::NotReady && state_ != State::Error; }
    float time() const { return time_; }
    void SetVolume(float v) { volume = v; }
    void Play();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    State state_ = State::NotReady;
    float time_ = 0;
};

}  // namespace brisal
