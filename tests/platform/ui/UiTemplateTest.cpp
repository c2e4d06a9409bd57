/*
 * Builds whole screens from JSON templates and uses them by object path, as a player or script
 * would. A template is written as an asset, instantiated, and given a frame to run; then the
 * driver clicks, drags and reads text. The second test checks that a bad field value is logged
 * while the rest of the screen is still built.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace brisal::testing {
namespace {

class UiTemplateTest : public UiTest {};

// The slider's fillRect path starts at the slider's own object, not at the root. Label and Fill
// are not raycast targets, so they do not cover the button and slider they sit on. Shield's value
// of 150 is out of range on purpose.
constexpr const char* kPanel = R"({
  "name": "Menu",
  "components": [{"type": "Canvas", "sortingOrder": 2}],
  "children": [
    {"name": "Play",
     "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100]},
       {"type": "Image", "shapes": [{"type": "RoundedRect", "cornerRadius": 0.3}], "color": "#3080ff"},
       {"type": "Button", "pressedColor": "#c0c0c0"}],
     "children": [
       {"name": "Label",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "PLAY", "fontSize": 48, "bold": true, "alignment": "MiddleCenter",
           "raycastTarget": false}]}]},
    {"name": "Volume",
     "components": [
       {"type": "RectTransform", "sizeDelta": [400, 40]},
       {"type": "Image"},
       {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true, "fillRect": "Volume/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Shield",
     "components": [{"type": "RectTransform", "anchoredPosition": [0, 200]}, {"type": "Image"},
                    {"type": "ProgressBar", "value": 150}]}
  ]
})";

TEST_F(UiTemplateTest, ScreensBuiltFromTemplatesAreClickableByPath) {
    WriteAsset("UI/Menu", kPanel);
    ASSERT_NE(Instantiate("UI/Menu"), nullptr);
    Frames(1);
    // The message after the check is evaluated only if the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();

    // The path names the button, and the text is found on its Label child.
    EXPECT_EQ(driver->ReadText("Menu/Play"), "PLAY");
    EXPECT_EQ(FindObject("Menu/Play/Label")->GetComponent<Text>()->FontName(), "DejaVuSans-Bold");
    int clicks = 0;
    FindObject("Menu/Play")->GetComponent<Button>()->onClick.Connect([&] { ++clicks; });
    EXPECT_TRUE(driver->Click("Menu/Play")) << driver->lastError();
    EXPECT_EQ(clicks, 1);

    auto* slider = FindObject("Menu/Volume")->GetComponent<Slider>();
    // The fill's right anchor is the value's share of the range: (4 - 0) / (10 - 0) = 0.4.
    EXPECT_FLOAT_EQ(FindObject("Menu/Volume/Fill")->GetComponent<RectTransform>()->anchorMax.x, 0.4f);
    EXPECT_TRUE(driver->DragSlider("Menu/Volume", 0.1f, 0.62f));
    // Letting go at 0.62 of the range gives 6.2, which wholeNumbers rounds to 6.
    EXPECT_FLOAT_EQ(slider->value, 6.f);

    // The value of 150 from the template is clamped to the bar's maximum, 100 here.
    EXPECT_FLOAT_EQ(FindObject("Menu/Shield")->GetComponent<ProgressBar>()->value, 100.f);
}

TEST_F(UiTemplateTest, UnknownAlignmentNameIsReportedAndTheDefaultKept) {
    WriteAsset("UI/Bad", R"({"name": "Bad", "components": [{"type": "Canvas"}],
        "children": [{"name": "T", "components": [{"type": "Text", "alignment": "Centre"}]}]})");
    ASSERT_NE(Instantiate("UI/Bad"), nullptr);
    ASSERT_EQ(log_.Errors().size(), 1u);
    // The message lists the accepted names, so a template author can see the right spelling.
    EXPECT_NE(log_.Errors()[0].find("unknown value \"Centre\" (expected one of UpperLeft"), std::string::npos)
        << log_.Errors()[0];
    EXPECT_EQ(FindObject("Bad/T")->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace brisal::testing
