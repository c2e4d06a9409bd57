// Tweens: end values and eases, one-coordinate moves, float setters, completion, delays, and
// tweens dying with their objects.

#include "EngineFixture.h"
#include "platform/tween/TweenSystem.h"

namespace brisal::testing {
namespace {

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        Ease ease;
        float quarter, half;
    };
    // Worked values at a quarter: QuadInOut is 2 * 0.25^2 = 0.125, CubicInOut is 4 * 0.25^3 =
    // 0.0625 and SineInOut is (1 - cos(45 degrees)) / 2 = 0.1464. The quarter point is needed
    // because Linear and the three InOut curves all give 0.5 at the half.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},        {Ease::QuadIn, 0.0625f, 0.25f},
        {Ease::QuadOut, 0.4375f, 0.75f},    {Ease::QuadInOut, 0.125f, 0.5f},
        {Ease::CubicIn, 0.015625f, 0.125f}, {Ease::CubicOut, 0.578125f, 0.875f},
        {Ease::CubicInOut, 0.0625f, 0.5f},  {Ease::SineInOut, 0.1464466f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 1), 1);
        EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_FLOAT_EQ(ApplyEase(c.ease, 2), 1) << "progress past the end is clamped";
    }
}

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tweens_ = &InstallTweens(engine());
        rack_ = engine().CreateObject("Rack");
    }
    TweenSystem& tweens() { return *tweens_; }
    TweenSystem* tweens_ = nullptr;
    Object* rack_ = nullptr;
};

TEST_F(TweenTest, MoveReachesItsTargetThroughTheEaseAndCompletesOnce) {
    int completed = 0;
    tweens().Move(rack_, Vec3(0, 2, 10), 0.5f, Ease::CubicOut).OnComplete([&] { ++completed; });
    // Half of the time through CubicOut is 1 - 0.5^3 = 0.875 of the way, so z is 8.75. Steps of
    // 0.25 add up exactly in binary, which lets the end be compared without a tolerance.
    Frames(1, 0.25f);
    EXPECT_NEAR(rack_->transform().position().z, 10 * 0.875f, 1e-4f);
    Frames(1, 0.25f);
    EXPECT_EQ(rack_->transform().position(), Vec3(0, 2, 10));
    EXPECT_EQ(completed, 1);
    Frames(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens().IsTweening(rack_));
}

TEST_F(TweenTest, OneCoordinateLeavesTheOthersToOtherCode) {
    rack_->transform().SetPosition(Vec3(5, 1, 0));
    tweens().MoveAxis(rack_, Axis::X, -25, 1.f);
    for (int i = 0; i < 4; ++i) {
        // Four frames add 4 to z while the tween takes x from 5 to -25. A tween that wrote the
        // whole position would pull z back to where it started.
        rack_->transform().Translate(Vec3(0, 0, 1), Space::World);  // keeps pace with the ship
        Frames(1, 0.25f);
    }
    EXPECT_EQ(rack_->transform().position(), Vec3(-25, 1, 4));
}

TEST_F(TweenTest, RotateScaleLocalMoveAndDelay) {
    Object* parent = engine().CreateObject("Parent");
    parent->transform().SetPosition(Vec3(100, 0, 0));
    Object* child = engine().CreateObject("Child", &parent->transform());
    // The parent stands at x 100, so a tween that took the target as a world position would leave
    // the child at local x -100.
    tweens().MoveLocal(child, Vec3(0, 1, 0), 0.5f);
    tweens().Rotate(rack_, EulerToQuat(Vec3(0, 90, 0)), 0.5f, Ease::QuadInOut);
    // The delay comes before the duration: the first two frames use up the 0.5 s wait and the next
    // two run the 0.5 s scale.
    tweens().Scale(rack_, Vec3(2.f), 0.5f).SetDelay(0.5f);
    Frames(2, 0.25f);
    EXPECT_EQ(child->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_NEAR(rack_->transform().eulerAngles().y, 90.f, 1e-2f);
    EXPECT_EQ(rack_->transform().localScale(), Vec3(1.f)) << "the delayed scale has not begun";
    Frames(2, 0.25f);
    EXPECT_EQ(rack_->transform().localScale(), Vec3(2.f));
}

TEST_F(TweenTest, FloatTweensDriveASetterAndDieWithTheirOwner) {
    // Starts outside the tween's range of 1 to 0, so a setter that is never called cannot pass for
    // one that is.
    float alpha = -1;
    tweens().Float(1, 0, 1.f, [&](float a) { alpha = a; });
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(alpha, 0.f);

    Object* banner = engine().CreateObject("Banner");
    float fade = 1;
    tweens().Float(
        1, 0, 1.f, [&](float a) { fade = a; }, Ease::Linear, banner);
    // A quarter of the way from 1 to 0 is 0.75. The value must still be 0.75 after the owner is
    // destroyed, which shows that the setter is not called again, not even with the end value.
    Frames(1, 0.25f);
    Destroy(banner);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(fade, 0.75f);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, KilledWithTheirObjectAndRefusedOnADestroyedOne) {
    TweenHandle h = tweens().Move(rack_, Vec3(10.f), 1.f);
    EXPECT_TRUE(h.IsActive());
    Destroy(rack_);
    EXPECT_FALSE(tweens().Move(rack_, Vec3(1.f), 1.f).IsActive());
    EXPECT_TRUE(log_.Contains("Tween: move of an object that no longer exists; ignored"));
    // The old handle is checked only after frames have run; nothing here promises that it goes
    // inactive at the moment of Destroy.
    Frames(2);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(tweens().Move(nullptr, Vec3(1.f), 1.f));
}

TEST_F(TweenTest, KillAllStopsOrCompletesEveryTweenOfAnObject) {
    int completed = 0;
    tweens().Move(rack_, Vec3(10, 0, 0), 1.f).OnComplete([&] { ++completed; });
    tweens().Scale(rack_, Vec3(3.f), 1.f);
    Object* other = engine().CreateObject("Other");
    tweens().Move(other, Vec3(1.f), 1.f);
    Frames(2, 0.25f);
    // The count covers the move and the scale of this object, not the tween on the other one.
    // Without the second argument the tweens stop where they are: x stays at 5, half of 10, and
    // the completion callback is not run.
    EXPECT_EQ(tweens().KillAll(rack_), 2);
    Frames(4, 0.25f);
    EXPECT_NEAR(rack_->transform().position().x, 5.f, 1e-4f);
    EXPECT_EQ(completed, 0);
    tweens().Move(rack_, Vec3(-1.f), 1.f);
    // With true the object jumps to the end value inside the call, with no frame needed. The count
    // is 1 because the two tweens killed earlier are gone.
    EXPECT_EQ(tweens().KillAll(rack_, true), 1);
    EXPECT_EQ(rack_->transform().position(), Vec3(-1.f));
    // The other object's tween was left alone and had 6 * 0.25 = 1.5 s to finish its 1 s move.
    EXPECT_EQ(other->transform().position(), Vec3(1.f));
}

}  // namespace
}  // namespace brisal::testing
