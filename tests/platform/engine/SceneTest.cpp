/*
 * Loads and unloads small scenes and checks which objects survive and which signals fire. A load
 * is only asked for by the call and takes effect when a frame runs, so every check of the outcome
 * comes after Frames. The fixture writes three scene files and records the names from the two
 * scene signals in the order they arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"

namespace brisal {
namespace {

class SceneTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteAsset("Scenes/Menu",
                   R"({"objects": [{"name": "MenuCanvas"}, {"name": "MenuCamera", "tag": "MainCamera"}]})");
        WriteAsset("Scenes/Hangar", R"({"settings": {"fog": true}, "objects": [{"name": "HangarRoot"}]})");
        WriteAsset("Scenes/Settings", R"({"objects": [{"name": "SettingsPanel"}]})");
        engine().scenes().sceneLoaded.Connect(
            [this](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
        // The new active scene may be null, recorded here as "none".
        engine().scenes().activeSceneChanged.Connect(
            [this](Scene*, Scene* now) { activeChanges.push_back(now ? now->name() : "none"); });
    }
    SceneManager& scenes() { return engine().scenes(); }
    std::vector<std::string> loaded, activeChanges;
};

TEST_F(SceneTest, SingleReplacesAdditiveStacksKeptObjectsSurvive) {
    scenes().LoadScene("Menu");
    EXPECT_EQ(FindObject("MenuCanvas"), nullptr);  // loads happen at the end of the frame
    Frames(1);
    ASSERT_NE(FindObject("MenuCanvas"), nullptr);
    // Made while Menu is loaded, this object would go with that scene if it were not marked to be
    // kept.
    Object* kept = engine().CreateObject("Game Dependencies");
    DontDestroyOnLoad(kept);

    scenes().LoadScene("Settings", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(scenes().sceneCount(), 2);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Menu");
    EXPECT_NE(FindObject("SettingsPanel"), nullptr);

    scenes().LoadScene("Hangar");
    Frames(1);
    // The kept object counts neither as a scene nor, below, among Hangar's roots.
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(FindObject("MenuCanvas"), nullptr);
    EXPECT_EQ(FindObject("SettingsPanel"), nullptr);
    // The same object, not one built again.
    EXPECT_EQ(FindObject("Game Dependencies"), kept);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Hangar");
    EXPECT_EQ(scenes().GetActiveScene()->settings().value("fog", false), true);
    EXPECT_EQ(scenes().GetActiveScene()->rootCount(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Settings", "Hangar"}));
    // Settings is missing because an additive load leaves the active scene as it was.
    EXPECT_EQ(activeChanges, (std::vector<std::string>{"Menu", "Hangar"}));
}

TEST_F(SceneTest, UnloadOverlay) {
    scenes().LoadScene("Menu");
    // Both loads are asked for in one frame and are carried out in the order of the calls.
    scenes().LoadScene("Settings", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_TRUE(scenes().UnloadScene("Settings"));
    Frames(1);
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(FindObject("SettingsPanel"), nullptr);
    EXPECT_NE(FindObject("MenuCanvas"), nullptr);
    // Settings is no longer loaded, so there is nothing to unload and the answer is false.
    EXPECT_FALSE(scenes().UnloadScene("Settings"));
}

TEST_F(SceneTest, BackgroundLoadHeldUntilActivationAllowed) {
    scenes().LoadScene("Menu");
    Frames(1);
    auto op = scenes().LoadSceneAsync("Hangar");
    op->allowSceneActivation = false;
    // Reading the file takes real time, not game time, hence the sleep. The bound ends the loop if
    // the load never gets there.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A load that is held stays at 0.9 however many frames pass, and the old scene stays alive
    // meanwhile.
    Frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(FindObject("MenuCanvas"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(FindObject("HangarRoot"), nullptr);
    EXPECT_EQ(FindObject("MenuCanvas"), nullptr);
}

// The single load fails before the current scene is torn down, so a wrong name does not leave the
// game without objects.
TEST_F(SceneTest, MissingSceneIsAnErrorAndTheCurrentOneStays) {
    scenes().LoadScene("Menu");
    Frames(1);
    scenes().LoadScene("Nope");
    Frames(1);
    EXPECT_TRUE(log_.ContainsSubstring("Scenes/Nope.json: missing resource"));
    EXPECT_NE(FindObject("MenuCanvas"), nullptr);
}

}  // namespace
}  // namespace brisal
