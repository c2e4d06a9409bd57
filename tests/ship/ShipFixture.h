#pragma once
// A level camera tagged "MainCamera" looking along +z and a ship built in code, with input
// installed so steering can be driven through scripted fingers. The clock runs whole physics
// steps: each frame is one fixed step long.

#include "EngineFixture.h"
#include "platform/input/InputModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"
#include "ship/SlowMotion.h"

namespace brisal::testing {

class ShipTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        InstallInput(engine());
        Object* cam = engine().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        camera = cam->AddComponent<FollowCamera>();
    }

    Player* MakeShip(Vec3 at = Vec3(0, 1, 5)) {
        Object* ship = engine().CreateObject("Ship");
        ship->SetTag("Player");
        ship->transform().SetPosition(at);
        engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
        return ship->AddComponent<Player>();
    }

    // A ship past its ready pause, flying.
    Player* MakeFlyingShip(Vec3 at = Vec3(0, 1, 5)) {
        Player* p = MakeShip(at);
        Steps(static_cast<int>(Player::kReadyPauseSeconds / kStep) + 3);
        EXPECT_FALSE(p->isPaused);
        return p;
    }

    // A ship with a locked body and collider, as the ship templates have it, past its ready pause.
    Player* MakeBodyShip(Vec3 at = Vec3(0, 1, 5)) {
        Object* ship = engine().CreateObject("Ship");
        ship->SetTag("Player");
        ship->transform().SetPosition(at);
        Rigidbody* body = ship->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
        ship->AddComponent<BoxCollider>()->SetSize(Vec3(1.5f, 0.5f, 1.8f));
        engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
        Player* p = ship->AddComponent<Player>();
        Steps(static_cast<int>(Player::kReadyPauseSeconds / kStep) + 3);
        return p;
    }

    SlowMotion* MakeSlowMotion(float playerFactor) {
        SlowMotion* s = engine().CreateObject("SlowMotion")->AddComponent<SlowMotion>();
        s->playerSpeedMod = playerFactor;
        return s;
    }

    // Frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Step(kStep);
    }
    long long FixedSteps() const { return engine_->clock().fixedStepCount; }

    ScriptedTouchSource& script() { return Input().scripted(); }
    float PixelsPerCm() { return Input().input().PixelsPerCm(); }

    FollowCamera* camera = nullptr;
};

}  // namespace brisal::testing
