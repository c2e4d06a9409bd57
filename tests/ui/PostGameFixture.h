#pragma once
// The post-game panel as the level scene builds it, on the booted game: enters "generator_0",
// lets the ship fly past its ready pause, and drives the panel through its buttons with the UI
// test driver. A fake video service stands in for the adverts where a case needs one, and every
// analytics report is kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "persistence/SaveDataManager.h"
#include "platform/ui/UiTestDriver.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "ship/Player.h"
#include "ui/PostGameUI.h"

namespace brisal::testing {

// Every placement ready; each video ends with the result set here.
class FakeVideoService : public VideoAdService {
public:
    ShowResult result = ShowResult::Finished;
    int shown = 0;
    bool IsReady(Placement) override { return true; }
    void Show(Placement, AdResultCallback done) override {
        ++shown;
        done(result);
    }
};

inline constexpr const char* kPanel = "PostGameCanvas/Container";
inline const std::string kContinuePage = std::string(kPanel) + "/ContinuePanel";
inline const std::string kCountdownText = kContinuePage + "/CountdownRing/Seconds";
inline const std::string kCoinsContinue = kContinuePage + "/CoinsContinue";
inline const std::string kVideoContinue = kContinuePage + "/VideoContinue";
inline const std::string kNoThanks = kContinuePage + "/NoThanks";
inline const std::string kStatsPage = std::string(kPanel) + "/GameOverPanel/StatsPage";
inline const std::string kChallengesPage = std::string(kPanel) + "/GameOverPanel/ChallengesPage";
inline const std::string kRankUpPage = std::string(kPanel) + "/RankUpPanel";
inline const std::string kDoubleButton = kStatsPage + "/DoubleCoins/AdDouble/DoubleButton";
inline constexpr const char* kCoinPopup = "PostGameCanvas/CoinConfirmationPopup";
inline constexpr const char* kNoCoinsPopup = "PostGameCanvas/InsufficientCoinsPopup";
inline constexpr const char* kVideoPopup = "PostGameCanvas/VideoAdConfirmationPopup";

class PostGameTest : public GameTest {
protected:
    // Boots, enters the level and flies until the ship is past its ready pause.
    void EnterLevel() {
        ASSERT_TRUE(Boot());
        Analytics::SetSink([this](const AnalyticsEvent& e) { events_.push_back(e); });
        StartGame::QuickLaunchLevel("generator_0", "Test");
        ASSERT_TRUE(FramesUntil([] { return Player::UserPlayer() != nullptr; }, 20));
        FlyOn();
        ASSERT_NE(panel(), nullptr);
        driver_ = std::make_unique<UiTestDriver>(engine());
    }
    // Flies until the ship is alive, unpaused and no longer invulnerable after a continue.
    void FlyOn() {
        ASSERT_TRUE(FramesUntil(
            [] {
                const Player* s = Player::UserPlayer();
                return s && !s->isDead && !s->isPaused && !s->isIndestructable;
            },
            20));
    }
    Player* ship() { return Player::UserPlayer(); }
    PostGameUI* panel() { return engine().FindObjectOfType<PostGameUI>(); }
    UiTestDriver& ui() { return *driver_; }

    void Seconds(double s, float dt = 0.05f) { Frames(static_cast<int>(s / dt + 0.5), dt); }
    // Kills the ship and waits for the continue page.
    void DieAndWaitForContinue() {
        ship()->OnDeath("Test");
        ASSERT_TRUE(FramesUntil([this] { return panel()->mode() == PostGameUI::CONTINUE; }, 10));
    }
    void SetBank(int coins) {
        SaveDataManager::RemoveCoins(SaveDataManager::GetCoins(), "Test");
        SaveDataManager::AddCoins(coins, "Test");
    }
    FakeVideoService& InstallVideos() {
        auto fake = std::make_shared<FakeVideoService>();
        AdvertisingManager::Get()->SetVideoService(fake);
        videos_ = fake;
        return *fake;
    }
    bool Shown(const std::string& path) {
        const Object* o = engine().Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Read(const std::string& path) { return ui().ReadText(path).value_or("<none>"); }
    std::vector<const AnalyticsEvent*> Events(const std::string& name) const {
        std::vector<const AnalyticsEvent*> found;
        for (const AnalyticsEvent& e : events_)
            if (e.name == name) found.push_back(&e);
        return found;
    }

    std::vector<AnalyticsEvent> events_;
    std::unique_ptr<UiTestDriver> driver_;
    std::shared_ptr<FakeVideoService> videos_;
};

template <typename T>
T ValueOf(const AnalyticsEvent& e, const std::string& key) {
    const AnalyticsEvent::Value* v = e.Find(key);
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
}

}  // namespace brisal::testing
