#pragma once
// A booted game at 1280×720 standing on one screen's scene, pressed through the UI test driver.
// Each screen's fixture names the scene and says how to tell its screen is up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "GameFixture.h"
#include "platform/PlatformModule.h"
#include "platform/ui/UiTestDriver.h"

namespace brisal::testing {

class ScreenTest : public GameTest {
protected:
    explicit ScreenTest(std::string scene) : scene_(std::move(scene)) {}
    virtual bool ScreenUp() const = 0;

    void SetUp() override {
        GameTest::SetUp();
        SetScreenSize(engine(), 1280, 720);
        ASSERT_TRUE(Boot());
        Enter();
    }
    // Loads the screen's scene again, as its way in does.
    void Enter() {
        driver_ = std::make_unique<UiTestDriver>(engine());
        engine().scenes().LoadScene(scene_);
        Frames(2);
        ASSERT_EQ(ActiveScene(), scene_);
        ASSERT_TRUE(ScreenUp());
    }
    UiTestDriver& ui() { return *driver_; }
    bool Shown(const std::string& path) {
        Object* o = ui().Find(path);
        return o && o->activeInHierarchy();
    }

private:
    std::string scene_;
    std::unique_ptr<UiTestDriver> driver_;
};

}  // namespace brisal::testing
