/*
 * Walks the post-game panel one step a frame. Update notes when the panel's mode changes, waits
 * out the reading time, lets a wanted video go first and then presses the button that belongs to
 * the mode. pressed_ closes a page until the mode changes, and a failed press sets stuck_, which
 * nothing here clears, so the walk then stops for good. Coin totals are taken from the saved
 * balance just before and just after a press.
 */
#include "bot/EndOfRunWalker.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/PostGameUI.h"
#include "ui/RewardVideoUI.h"

namespace brisal {
namespace {

// The panel's controls, as the level scene places them.
constexpr const char* kCoinsContinue = "PostGameCanvas/Container/ContinuePanel/CoinsContinue";
constexpr const char* kConfirmCoins = "PostGameCanvas/CoinConfirmationPopup/Panel/Confirm";
constexpr const char* kStatsNext = "PostGameCanvas/Container/GameOverPanel/StatsPage/Next";
constexpr const char* kChallengesNext = "PostGameCanvas/Container/GameOverPanel/ChallengesPage/Next";
constexpr const char* kRankUpNext = "PostGameCanvas/Container/RankUpPanel/Next";
constexpr const char* kTutorialRetry = "PostGameCanvas/Container/TutorialRetryPanel/Next";
constexpr const char* kVideoContinue = "PostGameCanvas/Container/ContinuePanel/VideoContinue";
constexpr const char* kConfirmVideo = "PostGameCanvas/VideoAdConfirmationPopup/Panel/Confirm";
constexpr const char* kDoubleCoins =
    "PostGameCanvas/Container/GameOverPanel/StatsPage/DoubleCoins/AdDouble/DoubleButton";
constexpr const char* kTutorialComplete = "PostGameCanvas/Container/TutorialCompletePanel/Next";

}  // namespace

EndOfRunWalker::EndOfRunWalker(Engine& engine) : engine_(engine) {}
EndOfRunWalker::~EndOfRunWalker() = default;

bool EndOfRunWalker::Press(const std::string& path) {
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    if (driver_->Click(path)) return true;
    Log::Warning("Autoplay: could not press {}: {}", path, driver_->lastError());
    stuck_ = true;
    return false;
}

// Needs at least two calls: one presses the continue button, and a later one finds the popup shown
// and confirms it. The first leaves pressed_ false, or Update would never come back for the
// confirmation.
void EndOfRunWalker::TakeContinue(PostGameUI& panel) {
    const GenericPopupUI* confirm = panel.m_xCoinConfirmationPopup.Get();
    if (confirm && confirm->IsShown()) {
        const long long before = SaveDataManager::GetCoins();
        if (Press(kConfirmCoins)) {
            ++paidContinues_;
            // A balance of 500 before the press and 300 after it adds 200.
            coinsSpent_ += before - SaveDataManager::GetCoins();
        }
        pressed_ = true;
        return;
    }
    Press(kCoinsContinue);
}

// A path that finds no object counts as not shown. The driver is made here too, because this can
// run before the first press.
bool EndOfRunWalker::Shown(const std::string& path) {
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    const Object* o = driver_->Find(path);
    return o && o->activeInHierarchy();
}

// The continue video is confirmed in its popup; the double-coins one starts at once. Either plays
// on the frame clock and closes itself at its end.
bool EndOfRunWalker::WatchVideo(PostGameUI& panel) {
    if (!watchVideos_) return false;
    // A video on screen holds the walk: true makes Update return before it presses anything on the
    // panel.
    if (RewardVideoUI::Current()) return true;
    // The flag is set by the confirming press, not by the one that opens the popup, so a later
    // frame still reaches the popup branch.
    if (panel.mode() == PostGameUI::CONTINUE && !continueVideoAsked_) {
        const GenericPopupUI* confirm = panel.m_xVideoAdConfirmationPopup.Get();
        if (confirm && confirm->IsShown()) {
            continueVideoAsked_ = Press(kConfirmVideo);
            return true;
        }
        if (Shown(kVideoContinue)) return Press(kVideoContinue);
    }
    // pressed_ stays false here, so once the video has gone the stats page still gets its Next.
    if (panel.mode() == PostGameUI::GAMEOVER_STATS && !doubleVideoAsked_ && Shown(kDoubleCoins)) {
        doubleVideoAsked_ = Press(kDoubleCoins);
        return true;
    }
    return false;
}

void EndOfRunWalker::Update(PostGameUI& panel, double now) {
    const int mode = panel.mode();
    if (mode != lastMode_) {
        lastMode_ = mode;
        modeSince_ = now;
        pressed_ = false;
    }
    // With a mode first seen at 10.0 seconds, nothing is pressed before 10.75.
    if (stuck_ || pressed_ || now - modeSince_ < kReadSeconds) return;
    if (WatchVideo(panel)) return;
    switch (panel.mode()) {
        case PostGameUI::CONTINUE:
            // Without the continue, or without the coins for it, the countdown runs out by itself.
            if (takeContinue_ && SaveDataManager::GetCoins() >= panel.m_iContinueCoinsCost)
                TakeContinue(panel);
            break;
        case PostGameUI::GAMEOVER_STATS: {
            // Read before the press, since the gain is measured across it: 1200 rising to 1350
            // banks 150.
            const int before = SaveDataManager::GetCoins();
            pressed_ = Press(kStatsNext);
            if (pressed_) coinsBanked_ += SaveDataManager::GetCoins() - before;
            break;
        }
        case PostGameUI::GAMEOVER_CHALLENGES:
            pressed_ = Press(kChallengesNext);
            break;
        case PostGameUI::GAMEOVER_RANKUP:
            pressed_ = Press(kRankUpNext);
            break;
        case PostGameUI::TUTORIAL_RETRY:
            pressed_ = Press(kTutorialRetry);
            break;
        case PostGameUI::TUTORIAL_COMPLETE:
            pressed_ = Press(kTutorialComplete);
            break;
        case PostGameUI::INACTIVE:
            break;
    }
}

}  // namespace brisal
