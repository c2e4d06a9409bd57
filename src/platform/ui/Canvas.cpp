/*
 * Keeps a list of living canvases through constructor and destructor, and derives each root's
 * scale from the screen size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace brisal {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

float Canvas::ScaleFactor(Vec2 screen) const {
    const Vec2 ref = glm::max(referenceResolution, Vec2(1.f));
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // The floors keep the logarithms finite. For 2560x1080 at match 0.5 the ratios 1.333 and 1
    // blend to about 1.155.
    const float logW = std::log2(std::max(screen.x, 1.f) / ref.x);
    const float logH = std::log2(std::max(screen.y, 1.f) / ref.y);
    return std::exp2(logW + (logH - logW) * match);
}

UiPlacement Canvas::RootPlacement(Vec2 screen) const {
    return {{0.f, 0.f, screen.x, screen.y}, Vec2(ScaleFactor(screen))};
}

}  // namespace brisal
