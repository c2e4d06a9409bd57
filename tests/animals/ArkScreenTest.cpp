// The Ark over the hangar: each world shows exactly the species saved as rescued, in their colours
// and running, the others as silhouettes standing idle; the arrows stop at the ends, the level
// buttons switch world, only a window of models stays loaded, and the way back hands the hangar
// its content back.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animals/AnimalManager.h"
#include "animals/AnimalsUI.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "ui/HangarUI.h"
#include "ui/ScreenFixture.h"

namespace brisal::testing {
namespace {

// The tests drive the hangar and its Ark through button paths under this canvas, then compare the
// texts, the shown model and the selection with the save. One test walks the worlds species by
// species in a single session, so each step relies on the selection the previous click left. The
// other checks the arithmetic of the model window without booting the game.
const std::string kCanvas = "AnimalsCanvas";

class ArkScreenTest : public ScreenTest {
protected:
    ArkScreenTest() : ScreenTest("Hangar") {}
    bool ScreenUp() const override { return HangarUI::Current() != nullptr; }
    // Goes in through the hangar's own button, so the hangar must be up. Returns null if the
    // canvas or its component is missing after two frames, which callers assert on.
    AnimalsUI* Open() {
        HangarUI::Current()->OnShowAnimalsButtonClicked();
        Frames(2);
        Object* canvas = ui().Find(kCanvas);
        return canvas ? canvas->GetComponent<AnimalsUI>() : nullptr;
    }
    // One renderer with the locked material is enough. The name is matched as a substring, and
    // renderers without a material are skipped.
    static bool Silhouette(const Object& model) {
        for (const MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true))
            if (r->sharedMaterial() && r->sharedMaterial()->Name().find("AnimalLocked") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ArkScreenTest, EachWorldShowsExactlyTheSpeciesSavedAsRescued) {
    const std::set<std::string> rescued = {"cow", "horse", "lion", "zebra"};
    // Saved before the Ark opens, so the screen already finds them when it is built.
    for (const std::string& id : rescued) SaveDataManager::OnAnimalRescued(id);
    AnimalsUI* ark = Open();
    ASSERT_NE(ark, nullptr);
    EXPECT_FALSE(HangarUI::Current()->contentShown());
    for (const char* level : {"generator_0", "generator_1", "generator_2", "generator_3"}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(ui().Click(kCanvas + "/LevelButtons/" + level)) << ui().lastError();
        Frames(2);
        EXPECT_EQ(ark->selectedLevel(), level);
        EXPECT_EQ(ui().ReadText(kCanvas + "/LevelName"), AnimalsUI::LevelTitle(level));
        const auto& species = ark->animals();
        ASSERT_FALSE(species.empty());
        int saved = 0;
        for (std::size_t i = 0; i < species.size(); ++i) {
            SCOPED_TRACE(species[i]._id);
            // Switching world starts at species 0 and each right click moves on by one, so the
            // loop index and the selection stay in step.
            EXPECT_EQ(ark->selectedAnimalIndex(), int(i));
            const bool isRescued = rescued.count(species[i]._id) > 0;
            saved += isRescued;
            EXPECT_EQ(ui().ReadText(kCanvas + "/AnimalTitle"),
                      isRescued ? species[i]._name : "Animal not rescued");
            Object* model = ark->ShownInstance();
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(Silhouette(*model), !isRescued);
            const Animator* animator = model->GetComponentInChildren<Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->IsInState(isRescued ? "Run" : "Idle"))
                << animator->GetCurrentStateName() << " " << model->name();
            // With three species, the first shows only the right arrow, the second both and the
            // third only the left.
            EXPECT_EQ(Shown(kCanvas + "/LeftButton"), i > 0);
            EXPECT_EQ(Shown(kCanvas + "/RightButton"), i + 1 < species.size());
            // The window's bounds are inclusive, hence one more than the cache size.
            EXPECT_LE(ark->LoadedTemplateCount(), AnimalsUI::ModelCacheSize() + 1);
            // The last species has no right arrow, and a failed click would end the test.
            if (i + 1 < species.size()) {
                ASSERT_TRUE(ui().Click(kCanvas + "/RightButton")) << ui().lastError();
                Frames(2);
            }
        }
        EXPECT_EQ(ui().ReadText(kCanvas + "/LevelStats"),
                  "Rescued " + std::to_string(saved) + "/" + std::to_string(species.size()));
    }
    // The level already shown: nothing changes.
    const int index = ark->selectedAnimalIndex();
    ASSERT_TRUE(ui().Click(kCanvas + "/LevelButtons/generator_3"));
    EXPECT_EQ(ark->selectedAnimalIndex(), index);

    ASSERT_TRUE(ui().Click(kCanvas + "/BackButton")) << ui().lastError();
    Frames(2);
    EXPECT_TRUE(HangarUI::Current()->contentShown());
    EXPECT_EQ(engine().scenes().sceneCount(), 1);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// Bounds are inclusive and span n + 1 models, starting n / 2 before the selection: 6 with n = 5
// gives 4 to 9. At an end the window slides instead of shrinking, so 11 of 12 gives 6 to 11; with
// fewer models than that, all are kept.
TEST(ArkWindow, TheModelsKeptAroundTheSelection) {
    struct Case {
        int selected, n, count, min, max;
    };
    for (const Case& c : {Case{0, 5, 12, 0, 5}, Case{11, 5, 12, 6, 11}, Case{6, 5, 12, 4, 9},
                          Case{0, 3, 6, 0, 3}, Case{0, 3, 2, 0, 1}, Case{0, 128, 5, 0, 4}})
        EXPECT_EQ(AnimalsUI::CachedRange(c.selected, c.n, c.count), std::make_pair(c.min, c.max))
            << c.selected << " of " << c.count << " with " << c.n;
}

}  // namespace
}  // namespace brisal::testing
