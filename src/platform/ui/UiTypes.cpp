/*
 * Ties the names used in scene and template JSON to the members of the UI classes. RegisterUiTypes
 * fetches the shared TypeRegistry and passes it to one helper each for layout, graphics and
 * controls, while the fortune wheel registers itself through its own function. The helpers chain
 * Field calls that pair a string with a member pointer, so the strings belong to the data format:
 * changing one breaks content that uses it, whereas a C++ member can be renamed without touching
 * any content. A base type is registered ahead of the types that name it in Base.
 */
#include "platform/ui/UiTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FortuneWheel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

namespace brisal {

namespace {

void RegisterLayoutTypes(TypeRegistry& r) {
    r.Component<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // alpha affects more than looks: the hit-testing passes over a fully transparent group, so
    // content that sets it to 0 also puts the widgets below out of the pointer's reach.
    r.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// A shape's corners and points: more than any icon needs, and few enough that a mistake (1e9)
// cannot cost the tessellator its memory.
constexpr int kMostShapeCorners = 64;
// Says in words what SpriteBoxFits tests, so the two have to change together.
constexpr const char* kSpriteBoxRule = "a box [x0, y0, x1, y1] with x0 < x1 and y0 < y1, each from -1 to 2";

// Fractions of the image's rectangle: a shape may reach a little past it, never to 1e9, and never
// with a negative size.
bool SpriteBoxFits(const Vec4& b) {
    // The range test is negated as a whole so that a NaN, which fails both comparisons, is refused
    // as well.
    for (int i = 0; i < 4; ++i)
        if (!(b[i] >= -1.f && b[i] <= 2.f)) return false;
    // The corners are (x, y) and (z, w). The strict comparisons also refuse a flat box: [0.2, 0,
    // 0.2, 1] has no width and fails, while [-0.5, 0, 1.5, 1] passes and reaches half a width past
    // either side.
    return b.x < b.z && b.y < b.w;
}

}  // namespace

void RegisterGraphicTypes(TypeRegistry& r) {
    // A checked field carries its test, the rule in words and the value a default-constructed
    // SpriteShape has, so that value follows the struct's own initialisers. The rule texts for
    // sides and points spell out 64, so they must be edited along with kMostShapeCorners. Sides
    // start at 3, the fewest corners that enclose an area.
    r.Record<SpriteShape>("SpriteShape")
        .Field("type", &SpriteShape::type)
        .Field("color", &SpriteShape::color)
        .Field("box", &SpriteShape::box, Require<Vec4>{SpriteBoxFits, kSpriteBoxRule, SpriteShape().box})
        .Field("cornerRadius", &SpriteShape::cornerRadius)
        .Field("sides", &SpriteShape::sides,
               Require<int>{[](const int& n) { return n >= 3 && n <= kMostShapeCorners; },
                            "a count from 3 to 64", SpriteShape().sides})
        .Field("points", &SpriteShape::points,
               Require<int>{[](const int& n) { return n >= 2 && n <= kMostShapeCorners; },
                            "a count from 2 to 64", SpriteShape().points})
        .Field("innerRatio", &SpriteShape::innerRatio)
        .Field("startAngle", &SpriteShape::startAngle)
        .Field("sweep", &SpriteShape::sweep)
        .Field("rotation", &SpriteShape::rotation);
    r.Record<UiSprite>("UiSprite").Field("shapes", &UiSprite::shapes);
    r.Component<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // The JSON name is "Image", not the class name UiImage. color and raycastTarget are not listed
    // again here, because they are Graphic's fields and Base links the two types.
    r.Component<UiImage>("Image")
        .Base<Graphic>()
        .Field("sprite", &UiImage::sprite)
        .Field("shapes", &UiImage::shapes)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("fillClockwise", &UiImage::fillClockwise);
    r.Component<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
    r.Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("bold", &Text::bold)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("lineSpacing", &Text::lineSpacing);
}

void RegisterControlTypes(TypeRegistry& r) {
    r.Component<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("focusable", &Selectable::focusable);
    r.Component<Button>("Button").Base<Selectable>().Field("announceClicks", &Button::announceClicks);
    // graphic is the toggle's own reference and is separate from the targetGraphic it has through
    // Selectable; content can set both.
    r.Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic);
    r.Component<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    // ProgressBar and ScrollView name no base here, so the Selectable fields such as interactable
    // and focusable are not registered for them.
    r.Component<ProgressBar>("ProgressBar")
        .Field("value", &ProgressBar::value)
        .Field("fillImage", &ProgressBar::fillImage)
        .Field("fillRect", &ProgressBar::fillRect);
    // How far a press must travel before it scrolls is not set per view: it is
    // UiSystem::dragThreshold, shared by all of them.
    r.Component<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate);
}

}  // namespace

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterLayoutTypes(r);
    RegisterGraphicTypes(r);
    RegisterControlTypes(r);
    RegisterFortuneWheelType();
}

}  // namespace brisal
