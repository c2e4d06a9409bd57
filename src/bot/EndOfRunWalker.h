#pragma once
// The autopilot's side of the post-game panel: after a death it presses the panel's buttons the
// way a player's finger would (through the UI test driver, so a hidden or covered button fails as
// it would for a finger). With the continue wanted it pays for one while the bank holds the price;
// otherwise it lets the countdown run out, reads each game-over page for a moment and presses on
// until the panel leaves the level. With videos wanted it watches the offered continue video (once
// a walk) and the double-coins video to their end before pressing on.

#include <memory>
#include <string>

namespace brisal {

class Engine;
class PostGameUI;
class UiTestDriver;

class EndOfRunWalker {
public:
    // How long the bot looks at each page before pressing on, in unscaled seconds.
    static constexpr double kReadSeconds = 0.75;

    explicit EndOfRunWalker(Engine& engine);
    ~EndOfRunWalker();

    void SetTakeContinue(bool take) { takeContinue_ = take; }
    void SetWatchVideos(bool watch) { watchVideos_ = watch; }
    // One step per frame while the ship is dead and the panel exists.
    void Update(PostGameUI& panel, double now);
    // The coins the stats page's Next banked (0 until it was pressed).
    int coinsBanked() const { return coinsBanked_; }
    int paidContinues() const { return paidContinues_; }
    // The coins the paid continues took from the bank.
    long long coinsSpent() const { return coinsSpent_; }
    // A button could not be pressed; the reason was logged.
    bool stuck() const { return stuck_; }

private:
    bool Press(const std::string& path);
    void TakeContinue(PostGameUI& panel);
    // True while a video the bot asked for is still to be watched or answered.
    bool WatchVideo(PostGameUI& panel);
    bool Shown(const std::string& path);

    Engine& engine_;
    std::unique_ptr<UiTestDriver> driver_;
    bool takeContinue_ = false;
    bool watchVideos_ = false;
    bool continueVideoAsked_ = false;
    bool doubleVideoAsked_ = false;
    int lastMode_ = -1;
    double modeSince_ = 0;
    bool pressed_ = false;  // the current page's button was pressed
    int coinsBanked_ = 0;
    int paidContinues_ = 0;
    long long coinsSpent_ = 0;
    bool stuck_ = false;
};

}  // namespace brisal
