// The games service on the booted game: the local backend's leaderboards (ordered, ten at most,
// a re-sent best not counted twice, kept across a restart, a damaged file set aside), scores
// reported while signed out sent after the sign-in, achievements completed before the
// descriptions arrived reported once they do, and the leaderboard screen opened from GameCenter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "GameFixture.h"
#include "goals/GameCenter.h"
#include "goals/LocalGamesService.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/GamesServiceUI.h"

namespace brisal::testing {
namespace {

// The local backend, but the sign-in answers only when the test says so.
class LateSignIn : public LocalGamesService {
public:
    using LocalGamesService::LocalGamesService;
    std::function<void(bool)> pending;
    // The callback is only stored, so the game stays signed out until a test calls pending(true).
    void SignIn(std::function<void(bool)> done) override { pending = std::move(done); }
};

class GamesServiceTest : public GameTest {
protected:
    // Every service a test builds on this path shares one file, which is how a second instance can
    // see what the first one saved.
    std::string File() const { return dataDir_ + "/" + kGamesServiceFile; }
    std::vector<AchievementDescription> Descriptions() const {
        return {{"ach_a", "First", "Do a thing"}, {"ach_b", "Second", "Do another"}};
    }
    template <typename Service>
    std::shared_ptr<Service> BootWith() {
        // The service has to be the default before Boot, because the sign-in is asked for while
        // the game starts. EXPECT is used since ASSERT cannot return from a function that yields a
        // value.
        auto service = std::make_shared<Service>(File(), Descriptions());
        GameCenter::SetDefaultService(service);
        EXPECT_TRUE(Boot());
        Frames(3);
        return service;
    }
};

TEST_F(GamesServiceTest, LeaderboardsKeepTheTenBestInOrderAcrossARestart) {
    auto service = BootWith<LocalGamesService>();
    ASSERT_TRUE(GameCenter::Authenticated());
    // Thirteen scores, twelve of them distinct because 800 comes twice. Ten places leave out the
    // two lowest, 50 and 10, so the board ends at 70.
    const std::int64_t scores[] = {300, 1200, 50, 800, 800, 999, 10, 2500, 640, 70, 1500, 90, 400};
    for (std::int64_t s : scores)
        GameCenter::ReportScore(s, GameCenter::getLeaderboardIDByLevel("generator_9"));
    GameCenter::ReportScore(-5, "leaderboard_woods");
    Frames(2);
    const std::vector<std::int64_t> best = {2500, 1500, 1200, 999, 800, 640, 400, 300, 90, 70};
    auto check = [&best](const std::vector<LeaderboardEntry>& board) {
        // The size is asserted first because the loop indexes the board. A failure here leaves
        // only the lambda, and the test carries on.
        ASSERT_EQ(board.size(), best.size());
        for (std::size_t i = 0; i < best.size(); ++i) EXPECT_EQ(board[i].score, best[i]) << i;
        EXPECT_FALSE(board[0].date.empty());
    };
    check(service->Board("leaderboard_woods"));
    EXPECT_TRUE(service->Board("leaderboard_desert").empty());

    Restart();
    // A fresh instance holds nothing from the earlier calls, so the ten scores it returns must
    // have come from the file.
    LocalGamesService again(File(), Descriptions());
    check(again.Board("leaderboard_woods"));
}

TEST_F(GamesServiceTest, ADamagedFileIsSetAsideAndTheServiceStartsEmpty) {
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the service is built.
    std::ofstream(File()) << "{\"leaderboards\": [broken";
    LocalGamesService service(File(), Descriptions());
    EXPECT_TRUE(service.Board("leaderboard_woods").empty());
    // Nothing is left at the original path once the damaged file has been set aside.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(log_.ContainsSubstring("setting it aside"));
}

TEST_F(GamesServiceTest, WhatWasReportedBeforeTheSignInIsSentAfterIt) {
    auto service = BootWith<LateSignIn>();
    ASSERT_FALSE(GameCenter::Authenticated());
    // The best score is sent in the middle, so keeping either the first or the last report would
    // give 700 or 100 instead of 900.
    GameCenter::ReportScore(700, "leaderboard_forest");
    GameCenter::ReportScore(900, "leaderboard_forest");
    GameCenter::ReportScore(100, "leaderboard_forest");
    GameCenter::CompleteChallenge("ach_b");
    // This id has no entry in Descriptions(), so after the sign-in it is logged as one that can't
    // be reported, while ach_b goes through.
    GameCenter::CompleteChallenge("ach_unknown");
    Frames(2);
    EXPECT_TRUE(service->Board("leaderboard_forest").empty());

    // Calling an empty std::function throws, so the test stops here if the boot never asked for a
    // sign-in.
    ASSERT_TRUE(service->pending);
    service->pending(true);
    // The held reports go out over the following frames, not necessarily inside the callback.
    Frames(4);
    EXPECT_TRUE(GameCenter::Authenticated());
    const auto& forest = service->Board("leaderboard_forest");
    ASSERT_EQ(forest.size(), 1u) << "the best of the runs while signed out";
    EXPECT_EQ(forest[0].score, 900);
    EXPECT_TRUE(log_.Contains("Successfully reported achievement complete: ach_b"));
    EXPECT_TRUE(log_.ContainsSubstring("Can't report progress on Achievement ach_unknown"));

    // Reported once, it is skipped from then on.
    GameCenter::CompleteChallenge("ach_b");
    Frames(2);
    EXPECT_TRUE(log_.Contains("Skipping reporting achievement: ach_b"));
}

TEST_F(GamesServiceTest, TheLeaderboardScreenShowsTheBestRunsAndCloses) {
    auto service = BootWith<LocalGamesService>();
    GamesServiceUI::Install();
    GameCenter::ReportScore(1234, "leaderboard_woods");
    Frames(2);
    GameCenter::ShowLeaderboards("Hangar");
    Frames(3);
    ASSERT_NE(GamesServiceUI::Current(), nullptr);
    UiTestDriver ui(engine());
    // A missing object and one hidden by itself or a parent both count as not shown.
    auto shown = [&ui](const std::string& path) {
        const Object* o = ui.Find(path);
        return o && o->activeInHierarchy();
    };
    // value_or turns a missing label into an empty string, which fails the comparison instead of
    // reading an empty optional.
    EXPECT_EQ(ui.ReadText("GamesServiceCanvas/Panel/Rows/Row0/Left").value_or(""), "#1   1234 m");
    EXPECT_FALSE(shown("GamesServiceCanvas/Panel/Rows/Row1"));
    // The only score went to the woods board, so switching to the desert tab must bring up the
    // empty notice.
    ASSERT_TRUE(ui.Click("GamesServiceCanvas/Panel/Tabs/Tab1"));
    Frames(2);
    EXPECT_EQ(GamesServiceUI::Current()->board(), "leaderboard_desert");
    EXPECT_TRUE(shown("GamesServiceCanvas/Panel/Empty"));
    ASSERT_TRUE(ui.Click("GamesServiceCanvas/Panel/Close"));
    Frames(2);
    EXPECT_EQ(GamesServiceUI::Current(), nullptr);
    EXPECT_TRUE(log_.Contains("Event: OnEnteredScreen: Leaderboards"));
}

}  // namespace
}  // namespace brisal::testing
