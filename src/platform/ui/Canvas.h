#pragma once
// The root of a UI: a rectangle covering the whole screen, in canvas units of a reference
// resolution (1920x1080), scaled to the real screen. The scale blends the width ratio and the
// height ratio logarithmically by matchWidthOrHeight (0 = follow the width, 1 = follow the height,
// 0.5 = the geometric mean), so on screens of other shapes neither side is squeezed much.
// Canvases draw in ascending sortingOrder (ties: creation order); higher ones are on top and are
// hit-tested first. A canvas inside another canvas is laid out as a plain rectangle of its parent.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace brisal {

class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1920.f, 1080.f};

    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Every canvas alive, in creation order: the UI lays them out each frame, and searching all
    // the game's components for them would cost more than the layout.
    static const std::vector<Canvas*>& All();

    Vec2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Pixels per canvas unit on a screen of this size.
    float ScaleFactor(Vec2 screenSize) const;
    // The canvas's size in canvas units on a screen of this size.
    Vec2 CanvasSize(Vec2 screenSize) const { return screenSize / ScaleFactor(screenSize); }
    UiPlacement RootPlacement(Vec2 screenSize) const;
};

}  // namespace brisal
