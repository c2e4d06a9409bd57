// Waypoint paths registered by name, and the follower's loop modes, speed, time scale, stopping
// and moving back to the path.

#include <gmock/gmock.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/ContentRefs.h"
#include "platform/tween/PathFollower.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/WaypointPath.h"

namespace brisal::testing {
namespace {

class PathFollowerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTweenTypes();
        // An L: 10 along x, then 10 along z.
        WriteAsset("Paths/Ufo", R"({"name": "UfoPath", "components": [{"type": "WaypointPath"}],
            "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [10, 0, 0]},
                         {"name": "C", "position": [10, 0, 10]}]})");
        path_ = Instantiate("Paths/Ufo", Vec3(0.f), Quat(1, 0, 0, 0));
        ufo_ = engine().CreateObject("Ufo");
        follower_ = ufo_->AddComponent<PathFollower>();
        follower_->speed = 10;
    }
    Vec3 At() const { return ufo_->transform().position(); }
    void Seconds(float s) { Frames(static_cast<int>(std::round(s / 0.1f)), 0.1f); }
    Object* path_ = nullptr;
    Object* ufo_ = nullptr;
    PathFollower* follower_ = nullptr;
};

MATCHER_P(Near, v, "") {
    return glm::distance(arg, v) < 1e-3f;
}

using ::testing::PrintToString;

TEST_F(PathFollowerTest, PathsAreFoundByNameWhileEnabled) {
    WaypointPath* p = WaypointPath::Find("UfoPath");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(&p->object(), path_);
    EXPECT_FLOAT_EQ(p->Length(), 20.f);
    // A second instance of the same template hides the first until it goes.
    Object* second = Instantiate("Paths/Ufo", Vec3(0, 5, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(&WaypointPath::Find("UfoPath")->object(), second);
    second->SetActive(false);
    EXPECT_EQ(WaypointPath::Find("UfoPath"), p);
    path_->SetActive(false);
    EXPECT_EQ(WaypointPath::Find("UfoPath"), nullptr);
    EXPECT_FALSE(follower_->SetPath("UfoPath"));
    EXPECT_TRUE(log_.Contains("PathFollower on \"Ufo\": no path named \"UfoPath\""));
}

TEST_F(PathFollowerTest, LoopModes) {
    struct Case {
        PathLoopMode mode;
        float seconds;
        Vec3 expected;
        bool moving;
    };
    const Case cases[] = {
        {PathLoopMode::Once, 1.5f, Vec3(10, 0, 5), true},
        {PathLoopMode::Once, 3.f, Vec3(10, 0, 10), false},
        {PathLoopMode::PingPong, 3.f, Vec3(10, 0, 0), true},  // 30 units: to the end and 10 back
        {PathLoopMode::PingPong, 4.5f, Vec3(5, 0, 0), true},
        // Closed: 10 + 10 + 14.14 back to the start; 2.5 s is 5 units into the way home.
        {PathLoopMode::Loop, 2.5f, Vec3(10, 0, 10) + glm::normalize(Vec3(-1, 0, -1)) * 5.f, true},
        // Round once (34.14) and 10.86 more: just past the first corner.
        {PathLoopMode::Loop, 4.5f, Vec3(10, 0, 45 - 34.1421356f - 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SCOPED_TRACE(c.seconds);
        follower_->loopMode = c.mode;
        ASSERT_TRUE(follower_->SetPath("UfoPath"));
        follower_->Start();
        EXPECT_THAT(At(), Near(Vec3(0.f))) << "put on the path's start at once";
        Frames(static_cast<int>(c.seconds * 10 + 0.5f), 0.1f);
        EXPECT_THAT(At(), Near(c.expected));
        EXPECT_EQ(follower_->isMoving(), c.moving);
    }
}

TEST_F(PathFollowerTest, TimeScaleSlowsTheFollower) {
    follower_->SetPath("UfoPath");
    follower_->timeScale = 0.4f;
    follower_->Start();
    Seconds(1.f);
    EXPECT_THAT(At(), Near(Vec3(4, 0, 0)));
}

TEST_F(PathFollowerTest, MoveToTheStartFirstAndBackToThePathAfterStopping) {
    ufo_->transform().SetPosition(Vec3(0, 0, -5));
    follower_->moveToPathStart = true;
    follower_->SetPath("UfoPath");
    follower_->Start();
    EXPECT_THAT(At(), Near(Vec3(0, 0, -5)));
    EXPECT_TRUE(follower_->isReturning());
    Seconds(0.3f);
    EXPECT_THAT(At(), Near(Vec3(0, 0, -2)));
    Seconds(0.5f);  // 2 more to the start, then 3 along the path
    EXPECT_THAT(At(), Near(Vec3(3, 0, 0)));
    // Leave the path to chase something, then come back to where it was left.
    follower_->Stop();
    ufo_->transform().SetPosition(Vec3(3, 4, 0));
    Seconds(0.5f);
    EXPECT_THAT(At(), Near(Vec3(3, 4, 0)));
    follower_->MoveBackToPath();
    follower_->Start();
    Seconds(0.2f);
    EXPECT_THAT(At(), Near(Vec3(3, 2, 0)));
    Seconds(0.3f);
    EXPECT_THAT(At(), Near(Vec3(4, 0, 0)));
}

TEST_F(PathFollowerTest, APathMadeOfPointsAndAFollowerFromATemplate) {
    WriteAsset("Paths/Orb", R"({"name": "OrbPath", "position": [0, 3, 0],
        "components": [{"type": "WaypointPath", "pathName": "orb", "points": [[0, 0, 0], [0, 0, 4]]}]})");
    Instantiate("Paths/Orb", Vec3(0, 3, 0), Quat(1, 0, 0, 0));
    WriteAsset("Enemies/Orb", R"({"name": "Orb", "components": [{"type": "PathFollower", "pathName": "orb",
        "speed": 2, "loopMode": 2, "playOnStart": true}]})");
    Object* orb = Instantiate("Enemies/Orb", Vec3(0.f), Quat(1, 0, 0, 0));
    Frames(1, 0.f);
    Seconds(3.f);  // 6 units on a 4-unit path, turned round at the end
    EXPECT_THAT(orb->transform().position(), Near(Vec3(0, 3, 2)));
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace brisal::testing
