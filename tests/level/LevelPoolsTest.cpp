// A level fills its pools while it loads, and the coins of a segment the ship has passed go back
// to the pool rather than with the segment, so later segments reuse them.

#include <gtest/gtest.h>

#include <vector>

#include "AutopilotRun.h"
#include "GameFixture.h"
#include "platform/pool/ObjectPool.h"
#include "shared/GameObjectManager.h"

namespace brisal::testing {
namespace {

class LevelPoolsTest : public GameTest {};

TEST_F(LevelPoolsTest, PoolsArePrewarmedAndClippedSegmentsGiveTheirCoinsBack) {
    ASSERT_TRUE(Boot());
    AutopilotRun run(engine());
    ASSERT_TRUE(run.Enter("generator_0"));
    const TemplatePool* coins = Pool().FindPool("Levels/Props/Coin");
    ASSERT_NE(coins, nullptr);
    EXPECT_GT(coins->PrewarmedCount(), 0);
    EXPECT_GE(coins->MadeCount(), coins->PrewarmedCount());

    // The pooled instances handed out under the first segment (its coins).
    Segment* first = run.generator()->activeSegments.front().Get();
    ASSERT_NE(first, nullptr);
    Ref<Segment> firstRef(first);
    std::vector<Ref<Object>> handedOut;
    std::vector<Transform*> open{&first->transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (GameObjectManager::IsPooled(&t->object()) && !GameObjectManager::IsInPool(&t->object()))
            handedOut.emplace_back(&t->object());
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    ASSERT_FALSE(handedOut.empty());

    while (firstRef && run.FlownSeconds() < 120 && run.ship()) {
        run.ship()->setIndestructable(true);  // a death would end the run and unload the level
        Frames(1);
    }
    ASSERT_FALSE(firstRef) << "the first segment was not clipped";
    // They went back to the pool before the segment went, and live on.
    for (const Ref<Object>& o : handedOut) {
        ASSERT_TRUE(o) << "a pooled instance went with its segment";
        EXPECT_TRUE(GameObjectManager::IsPooled(o.Get()));
    }
    EXPECT_GE(coins->MadeCount(), coins->PrewarmedCount());
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace brisal::testing
