// The display as the level scene builds it, on the booted game: the fire control is large enough
// for a thumb on phone screens, and quitting from the pause panel banks the carried coins.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "persistence/SaveDataManager.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiSystem.h"
#include "ship/Player.h"
#include "ui/LevelUI.h"
#include "ui/PauseMenuUI.h"

namespace brisal::testing {
namespace {

class LevelUISceneTest : public GameTest {
protected:
    Player* EnterLevel() {
        if (!Boot()) return nullptr;
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        return Player::UserPlayer();
    }
};

TEST_F(LevelUISceneTest, FireControlIsAtLeastNineMillimetresOnPhones) {
    ASSERT_NE(EnterLevel(), nullptr);
    const LevelUI* hud = engine().FindObjectOfType<LevelUI>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->m_xFireButton.Get(), nullptr);
    UiSystem* ui = UiSystem::Current();
    ASSERT_NE(ui, nullptr);
    struct Phone {
        Vec2 pixels;
        float dpi;
    };
    for (const Phone& p : {Phone{{2400, 1080}, 400}, Phone{{3200, 1440}, 560}, Phone{{1600, 720}, 270},
                           Phone{{2340, 1080}, 480}}) {
        ui->SetScreenSize(p.pixels);
        ui->Layout();
        const UiRect& r = hud->m_xFireButton->GetComponent<RectTransform>()->screenRect();
        const float pixelsPerMm = p.dpi / 25.4f;
        EXPECT_GE(std::min(r.width, r.height) / pixelsPerMm, 9.f) << p.pixels.x << "x" << p.pixels.y;
        // Under the right thumb: in the right-hand quarter of the screen.
        EXPECT_GT(r.x, p.pixels.x * 0.75f);
        EXPECT_LE(r.x + r.width, p.pixels.x);
    }
}

TEST_F(LevelUISceneTest, QuitFromThePauseBanksTheCarriedCoins) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    FramesUntil([&] { return !ship->isPaused; }, 10);  // past the ready pause
    PauseMenuUI* pause = engine().FindObjectOfType<PauseMenuUI>();
    ASSERT_NE(pause, nullptr);
    ship->m_iCarriedCoins = 7;
    const int banked = SaveDataManager::GetCoins();
    Input().Queue(InputEvent{InputEventType::Back});
    Frames(1);
    ASSERT_TRUE(pause->IsShowing());
    EXPECT_TRUE(ship->isPaused);
    pause->QuitToMenu();
    for (int i = 0; i < 30 && ActiveScene() != "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(SaveDataManager::GetCoins(), banked + 7);
}

}  // namespace
}  // namespace brisal::testing
