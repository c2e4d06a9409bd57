#pragma once
// The autopilot's side of a tutorial: it does what each stage asks, as a player would, after a
// reader's pause. A tap-anywhere stage gets a tap on the stage's words, a stage that waits for a
// control gets that control pressed through the real hit-testing, and a distance stage is left to
// the autopilot's flying. Nothing is skipped: the stages' own events move the tutorial on.

#include <memory>

namespace brisal {

class Engine;
class UiTestDriver;

class TutorialWalker {
public:
    // Frames a stage is on the screen before the walker acts, and between two tries.
    static constexpr int kReadingFrames = 75;
    static constexpr int kRetryFrames = 30;

    explicit TutorialWalker(Engine& engine);
    ~TutorialWalker();

    void Update();
    // Stages acted on, over the whole walk.
    int stagesActedOn() const { return acted_; }

private:
    void Act();

    Engine& engine_;
    std::unique_ptr<UiTestDriver> driver_;
    const void* tutorial_ = nullptr;
    int stage_ = -1;
    int frames_ = 0;
    int acted_ = 0;
};

}  // namespace brisal
