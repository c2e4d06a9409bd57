// With the real content, the ship's first set-up in each level places it at the nearest respawn
// point of the chunks in view, not at the fallback one unit behind where it was made.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "level/LevelGenerator.h"
#include "ship/Player.h"

namespace brisal::testing {
namespace {

class FirstSetupRespawnTest : public GameTest {};

TEST_F(FirstSetupRespawnTest, TheFirstSetupTakesARespawnPointOfTheFirstSegment) {
    for (const char* level : {"generator_0", "generator_1", "generator_2", "generator_3"}) {
        SCOPED_TRACE(level);
        Restart();
        ASSERT_TRUE(Boot());
        StartGame::QuickLaunchLevel(level, "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        Player* ship = Player::UserPlayer();
        ASSERT_NE(ship, nullptr);
        Frames(1);  // the ship's first set-up
        const LevelGenerator* gen = engine().FindObjectOfType<LevelGenerator>();
        ASSERT_NE(gen, nullptr);
        // Where the set-up put it: the travelled distance counts from there, and nothing steers.
        Vec3 at = ship->transform().position();
        at.z -= ship->PlayerTravelDistance();
        const Vec3 made = gen->playerStartPos;
        EXPECT_FALSE(at.x == 0 && at.z == made.z - 1) << "fell back to one unit behind the start";
        bool onAPoint = false;
        for (const Object* point : engine().FindAllWithTag("RespawnPoint")) {
            const Vec3 p = point->transform().position();
            onAPoint = onAPoint || (p.x == at.x && p.z == at.z);
        }
        EXPECT_TRUE(onAPoint) << at.x << ", " << at.z;
        EXPECT_FLOAT_EQ(at.y, made.y);
    }
}

}  // namespace
}  // namespace brisal::testing
