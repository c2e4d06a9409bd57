// The main menu tells the player, once a session, when nothing played can be saved.

#include <gtest/gtest.h>

#include <fstream>

#include "GameFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiTestDriver.h"
#include "ui/MainMenuUI.h"

namespace brisal::testing {
namespace {

constexpr const char* kLine = "MainMenu: progress cannot be saved this session; the player is told";

class SaveWarningBannerTest : public GameTest {
protected:
    Object* Banner() {
        for (const auto& o : engine().objects())
            if (o->name() == "SaveWarning" && !o->IsBeingDestroyed()) return o.get();
        return nullptr;
    }
    // The data folder's place is taken by a file, as an unwritable card leaves it.
    void UseAnUnusableFolder() {
        engine_.reset();
        std::ofstream(dataDir_ + "/in-the-way") << "x";
        dataDir_ += "/in-the-way/data";
        MakeEngine();
    }
    void TearDown() override {
        const std::string base = dataDir_.substr(0, dataDir_.find("/in-the-way"));
        dataDir_ = base;
        GameTest::TearDown();
    }
};

TEST_F(SaveWarningBannerTest, HiddenWhileProgressIsSaved) {
    ASSERT_TRUE(Boot());
    Frames(2);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->activeSelf());
    EXPECT_EQ(log_.Count(kLine), 0);
}

TEST_F(SaveWarningBannerTest, ShownOnTheFirstMenuOfASessionThatCannotSave) {
    UseAnUnusableFolder();
    ASSERT_TRUE(Boot());
    Frames(2);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_TRUE(Banner()->activeSelf());
    // Back on the menu later in the session: said once is enough.
    MainMenuUI::EnterMainMenu("Test");
    Frames(3);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->activeSelf());
    EXPECT_EQ(log_.Count(kLine), 1);
}

}  // namespace
}  // namespace brisal::testing
