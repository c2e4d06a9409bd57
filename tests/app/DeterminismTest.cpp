// A seeded run repeats: the same seed and flags fly the same run frame for frame, in a second
// engine of the same process (nothing left over from the first) and in a second process (nothing
// hangs on addresses, thread timing or the clock). Runs are compared by the per-second state hash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/CommandLine.h"
#include "app/StateHash.h"
#include "persistence/SaveDataManager.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerMovePanRecognizer.h"

namespace brisal {
namespace {

constexpr std::uint32_t kSeed = 77;
constexpr const char* kLevel = "generator_2";
constexpr double kSeconds = 25;  // past the first death, its paid continue and the respawn
// Enough for a paid continue after every death, so the run flies on to its end.
constexpr int kBank = 1000000;

// Where two runs' lines first differ, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "first run:  " + a[i] + "\nsecond run: " + b[i];
    if (a.size() != b.size())
        return "one run logged " + std::to_string(a.size()) + " lines, the other " + std::to_string(b.size());
    return {};
}

class DeterminismTest : public testing::GameTest {
protected:
    DeterminismTest() { seed_ = kSeed; }

    void FreshDataDirectory() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        dataDir_ = testing::MakeTempDir("brisal-replay-");
    }

    // The flight keeps to the steering band at the end of every frame, push-backs included.
    void ExpectShipInItsBand() {
        using Band = PlayerMovePanRecognizer;
        const Player* ship = Player::UserPlayer();
        const FollowCamera* cam = FollowCamera::MainCamera();
        if (!ship || ship->IsBeingDestroyed() || ship->isDead || !cam) return;
        const Vec3 at = ship->transform().position();
        const float ahead = at.z - cam->transform().position().z;
        const bool inside = std::fabs(at.x) <= Band::kMaxX + 1e-4f &&
                            ahead >= Band::kMinZAheadOfCamera - 1e-4f &&
                            ahead <= Band::kMaxZAheadOfCamera + 1e-4f;
        EXPECT_TRUE(inside) << "frame " << engine().clock().frameCount << ": x " << at.x << ", " << ahead
                            << " ahead of the camera";
    }

    // One launch as the command line makes it, from a fresh save with a full bank, flown for the
    // given game seconds; returns its state-hash lines.
    std::vector<std::string> Fly(double seconds) {
        FreshDataDirectory();
        MakeEngine();
        CommandLine cl;
        cl.headless = true;
        cl.autoplay = true;
        cl.autoplayContinue = true;
        cl.stateHash = true;
        cl.level = kLevel;
        ConfigureGame(engine(), cl);
        engine().scenes().LoadScene("Boot");
        bool banked = false;
        while (engine().clock().time + 1e-6 < seconds) {
            Frames(1);
            if (!banked && SaveDataManager::Get()) {
                SaveDataManager::AddCoins(kBank, "Test");
                banked = true;
            }
            ExpectShipInItsBand();
        }
        EXPECT_TRUE(banked);
        return engine().GetSystem<StateHashLog>()->lines();
    }
};

// Every line of a run flown for kSeconds names the ship: the continue kept it flying to the end.
void ExpectAWholeFlight(const std::vector<std::string>& lines) {
    ASSERT_EQ(lines.size(), static_cast<size_t>(kSeconds)) << "one line a second";
    EXPECT_NE(lines.back().find("ship ("), std::string::npos) << lines.back();
}

TEST_F(DeterminismTest, ASecondEngineFliesTheSameRun) {
    const std::vector<std::string> first = Fly(kSeconds);
    const std::vector<std::string> second = Fly(kSeconds);
    ExpectAWholeFlight(first);
    EXPECT_EQ(FirstDifference(first, second), "");
}

// The state-hash lines of a headless launch of the real binary over a copy of a save, from its log.
std::vector<std::string> HashLinesOfLaunch(const std::string& save, const std::string& args) {
    const std::string dir = testing::MakeTempDir("brisal-replay-run-");
    std::error_code ec;
    std::filesystem::copy(save, dir, std::filesystem::copy_options::recursive, ec);
    const std::string cmd = std::string(BRISAL_BINARY) + " --headless --state-hash --data-dir " + dir + " " +
                            args + " >/dev/null 2>&1";
    std::vector<std::string> lines;
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(dir + "/brisal.log");
        for (std::string line; std::getline(in, line);)
            if (const size_t at = line.find("State hash: "); at != std::string::npos)
                lines.push_back(line.substr(at));
    }
    std::filesystem::remove_all(dir, ec);
    return lines;
}

TEST_F(DeterminismTest, TwoLaunchesWithOneSeedFlyTheSameRun) {
    ASSERT_TRUE(Boot());
    SaveDataManager::AddCoins(kBank, "Test");
    SaveDataManager::Get()->Save();
    engine_.reset();
    const std::string args = "--autoplay --autoplay-continue --seed " + std::to_string(kSeed) + " --level " +
                             kLevel + " --seconds " + std::to_string(static_cast<int>(kSeconds));
    const std::vector<std::string> first = HashLinesOfLaunch(dataDir_, args);
    const std::vector<std::string> second = HashLinesOfLaunch(dataDir_, args);
    ExpectAWholeFlight(first);
    EXPECT_EQ(FirstDifference(first, second), "");
}

}  // namespace
}  // namespace brisal
