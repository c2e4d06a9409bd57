// The picture switcher: picture i of its list on its target image, or on the image of its own
// object (found on first use and kept); an index outside the list changes nothing.

#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiImage.h"
#include "ui/SwitchImageUI.h"

namespace brisal::testing {
namespace {

class SwitchImageUITest : public UiTest {};

TEST_F(SwitchImageUITest, ShowsThePictureOfAnIndexInsideTheList) {
    Object* canvas = MakeCanvas();
    auto* own = MakeWidget<UiImage>("Own", canvas);
    own->SetSprite("Start");
    auto* sw = own->object().AddComponent<SwitchImageUI>();
    sw->m_xSprites = {"Off", "On", "Third"};
    struct Case {
        int index;
        const char* shown;
    };
    for (const Case& c : {Case{1, "On"}, Case{3, "On"}, Case{-1, "On"}, Case{0, "Off"}, Case{2, "Third"},
                          Case{99, "Third"}}) {
        SCOPED_TRACE(c.index);
        sw->SetSpriteIndex(c.index);
        EXPECT_EQ(own->sprite, c.shown);
    }
    EXPECT_EQ(sw->spriteIndex(), 2);
}

TEST_F(SwitchImageUITest, ATargetImageElsewhereIsUsedAndTheOwnImageLeftAlone) {
    Object* canvas = MakeCanvas();
    auto* own = MakeWidget<UiImage>("Own", canvas);
    auto* target = MakeWidget<UiImage>("Target", canvas);
    auto* sw = own->object().AddComponent<SwitchImageUI>();
    EXPECT_EQ(sw->m_xSprites.size(), 2u) << "made with two empty slots";
    sw->m_xSprites = {"Off", "On"};
    sw->m_xImage.Set(target);
    sw->SetSpriteIndex(1);
    EXPECT_EQ(target->sprite, "On");
    EXPECT_EQ(own->sprite, "");
}

}  // namespace
}  // namespace brisal::testing
