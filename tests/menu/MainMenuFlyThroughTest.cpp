// The main menu's fly-through and the way from its Play control into a level: the real boot,
// the real menu scene and the real woods content, driven headless by the frame clock and the UI
// test driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "level/Chunk.h"
#include "level/LevelGenerator.h"
#include "level/Segment.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/FollowCamera.h"
#include "ship/FollowCameraDummy.h"
#include "ship/Player.h"
#include "ship/PlayerDummy.h"

namespace brisal::testing {
namespace {

constexpr float kDt = 1.f / 30.f;

class MainMenuFlyThroughTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Random::Seed(3);
        SetScreenSize(engine(), 1280, 720);
    }

    // Errors and warnings, apart from the chunk monitor's timing reports: how long a chunk takes
    // to build depends on the machine, so those lines come and go from run to run.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> out;
        for (const LogLine& l : log_.Lines()) {
            if (l.level != LogLevel::Warning && l.level != LogLevel::Error) continue;
            if (l.text.starts_with("Chunk: ") && l.text.find(" to instantiate. Avg is ") != std::string::npos)
                continue;
            out.push_back(l.text);
        }
        return out;
    }

    static float Z(const Object& o) { return o.transform().position().z; }
};

TEST_F(MainMenuFlyThroughTest, MenuShipAndCameraFlyOnWhileTheWoodsAreBuiltAheadAndClearedBehind) {
    ASSERT_TRUE(Boot());
    Frames(2, kDt);
    EXPECT_TRUE(log_.Contains("Level generator Start: MainMenu"));

    auto* generator = engine().FindObjectOfType<LevelGenerator>();
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(generator->isInMainMenu);
    FollowCameraDummy* camera = FollowCameraDummy::MainCamera();
    ASSERT_NE(camera, nullptr);
    Object* ship = generator->player.Get();
    ASSERT_NE(ship, nullptr) << "the generator adopts the menu ship instead of making one";
    EXPECT_TRUE(ship->CompareTag("Player"));
    EXPECT_NE(ship->GetComponent<PlayerDummy>(), nullptr);
    EXPECT_EQ(Player::UserPlayer(), nullptr) << "the menu has no flying ship";
    EXPECT_EQ(ship->transform().position().x, 0.f);

    ASSERT_FALSE(generator->activeSegments.empty());
    const Ref<Segment> first = generator->activeSegments.front();
    const float firstEnd = Z(first->object()) + LevelGenerator::kClipFactorMenu * first->meshSize;

    // Both advance at the camera's speed, so the ship keeps its place in the picture.
    const float camera0 = Z(camera->object()), ship0 = Z(*ship);
    Frames(300, kDt);  // ten seconds
    const float flown = Z(camera->object()) - camera0;
    EXPECT_NEAR(flown, camera->moveSpeed * 10.f, camera->moveSpeed * 0.05f);
    EXPECT_NEAR(Z(*ship) - ship0, flown, 1e-3f);

    // The chunk under the ship is drawn; something outside the view is not.
    std::vector<Chunk*> chunks = engine().FindObjectsOfType<Chunk>();
    ASSERT_FALSE(chunks.empty());
    const auto underShip = std::find_if(chunks.begin(), chunks.end(), [&](Chunk* c) {
        const Collider* box = c->objCollider.Get();
        return box && box->bounds().min.z <= Z(*ship) && Z(*ship) < box->bounds().max.z;
    });
    ASSERT_NE(underShip, chunks.end());
    EXPECT_TRUE((*underShip)->isInFrustum());
    EXPECT_TRUE(std::any_of(chunks.begin(), chunks.end(), [](Chunk* c) { return !c->isInFrustum(); }));

    // Fly until the ship is well past the first segment: it is gone, a later one stands in its place.
    ASSERT_GT(firstEnd, Z(*ship)) << "the first segment must not be clipped this early";
    int frames = 0;
    while (Z(*ship) < firstEnd + 1.f && frames < 5000) {
        Frames(1, kDt);
        ++frames;
    }
    Frames(1, kDt);
    EXPECT_FALSE(first) << "the first segment should have been removed behind the menu ship";
    ASSERT_FALSE(generator->activeSegments.empty());
    EXPECT_LE(generator->activeSegments.size(), 3u);
    for (const auto& s : generator->activeSegments) {
        ASSERT_TRUE(s);
        EXPECT_LE(Z(*ship), Z(s->object()) + LevelGenerator::kClipFactorMenu * s->meshSize);
    }
    const Segment* current = generator->currentSegment.Get();
    ASSERT_NE(current, nullptr);
    EXPECT_GT(Z(current->object()) + current->meshSize, Z(*ship)) << "scenery stands ahead of the ship";

    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(MainMenuFlyThroughTest, QuickStartLeavesTheFlyThroughBehindAndTheLevelShipFlies) {
    ASSERT_TRUE(Boot());
    Frames(30, kDt);
    ASSERT_NE(FollowCameraDummy::MainCamera(), nullptr);
    const int played = SaveDataManager::GetNumGamesPlayed();

    // Quick start opens the first level's challenges; an impatient double tap there starts one
    // run, not two.
    UiTestDriver driver(engine());
    ASSERT_TRUE(driver.Click("MenuCanvas/QuickStart")) << driver.lastError();
    driver.Click("MenuCanvas/QuickStart");
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "PreGame"; }));
    Frames(2, kDt);
    ASSERT_TRUE(driver.Click("PreGameCanvas/ButtonTray/Play")) << driver.lastError();
    driver.Click("PreGameCanvas/ButtonTray/Play");
    Frames(1, kDt);
    driver.Click("PreGameCanvas/ButtonTray/Play");
    ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "Main"; }));
    Frames(1, kDt);

    EXPECT_EQ(log_.Count("Loading Level: generator_0"), 1);
    EXPECT_EQ(SaveDataManager::GetNumGamesPlayed(), played + 1);
    EXPECT_EQ(FollowCameraDummy::MainCamera(), nullptr);
    EXPECT_TRUE(engine().FindObjectsOfType<FollowCameraDummy>(true).empty());
    EXPECT_TRUE(engine().FindObjectsOfType<PlayerDummy>(true).empty());
    auto* generator = engine().FindObjectOfType<LevelGenerator>();
    ASSERT_NE(generator, nullptr);
    EXPECT_FALSE(generator->isInMainMenu);

    Player* ship = Player::UserPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(generator->player.Get(), &ship->object());
    FollowCamera* camera = FollowCamera::MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->moveSpeed, generator->levelSpeed);

    // Past the ready pause the ship keeps pace with the level camera.
    Frames(static_cast<int>((Player::kReadyPauseSeconds + 0.5f) / kDt), kDt);
    const float ship0 = Z(ship->object()), camera0 = Z(camera->object());
    Frames(60, kDt);  // two seconds
    ASSERT_EQ(Player::UserPlayer(), ship);
    EXPECT_FALSE(ship->isDead);
    EXPECT_NEAR(Z(camera->object()) - camera0, 2.f * generator->levelSpeed, 0.2f);
    EXPECT_NEAR(Z(ship->object()) - ship0, Z(camera->object()) - camera0, 0.2f);

    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

}  // namespace
}  // namespace brisal::testing
