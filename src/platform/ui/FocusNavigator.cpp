/*
 * Picks a button index by comparing rectangle centres, with y pointing up. The three searches keep
 * no state: each scans the whole span, and returns kNone when nothing qualifies, so callers must
 * check before indexing.
 */
#include "platform/ui/FocusNavigator.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace brisal {
namespace {

Vec2 Unit(FocusDirection d) {
    switch (d) {
        case FocusDirection::Up:
            return {0.f, 1.f};
        case FocusDirection::Down:
            return {0.f, -1.f};
        case FocusDirection::Left:
            return {-1.f, 0.f};
        case FocusDirection::Right:
            return {1.f, 0.f};
    }
    return {0.f, 0.f};
}

// The gap between two intervals, 0 when they overlap.
float Gap(float aMin, float aMax, float bMin, float bMax) {
    // Intervals 0 to 10 and 15 to 20 give 5, in either order; overlapping ones make both
    // differences negative, hence the 0.
    return std::max({0.f, bMin - aMax, aMin - bMax});
}

}  // namespace

int FocusNavigator::InDirection(std::span<const UiRect> buttons, int from, FocusDirection direction) {
    if (from < 0 || from >= int(buttons.size())) return kNone;
    const UiRect& a = buttons[from];
    const Vec2 along = Unit(direction);
    const bool vertical = along.x == 0.f;
    int best = kNone;
    float bestScore = std::numeric_limits<float>::infinity();
    for (int i = 0; i < int(buttons.size()); ++i) {
        if (i == from) continue;
        const UiRect& b = buttons[i];
        const Vec2 delta = b.center() - a.center();
        const float ahead = glm::dot(delta, along);
        if (ahead < 1.f) continue;  // beside or behind (a pixel's doubt is beside)
        // The gap is measured across the movement: in x when moving up or down, in y when moving
        // sideways.
        const float gap = vertical ? Gap(a.x, a.xMax(), b.x, b.xMax()) : Gap(a.y, a.yMax(), b.y, b.yMax());
        const float offset = std::abs(vertical ? delta.x : delta.y);
        // Moving down, a button 100 ahead that overlaps with centres 40 apart scores 110. One only
        // 60 ahead, but 30 clear to the side with centres 130 apart, scores 152.5 and loses. On
        // equal scores the lower index stays.
        const float score = ahead + 2.f * gap + 0.25f * offset;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

int FocusNavigator::First(std::span<const UiRect> buttons, const UiRect& screen) {
    const auto pick = [&](bool middleOnly) {
        int best = kNone;
        for (int i = 0; i < int(buttons.size()); ++i) {
            const Vec2 c = buttons[i].center();
            // A sixth of the width either side of the centre makes the middle third: 320 each way
            // on a screen 1920 wide.
            if (middleOnly && std::abs(c.x - screen.center().x) > screen.width / 6.f) continue;
            if (best == kNone) {
                best = i;
                continue;
            }
            const Vec2 b = buttons[best].center();
            // Heights within one unit count as the same row, where the smaller x wins.
            if (c.y > b.y + 1.f || (std::abs(c.y - b.y) <= 1.f && c.x < b.x)) best = i;
        }
        return best;
    };
    const int middle = pick(true);
    return middle != kNone ? middle : pick(false);
}

int FocusNavigator::Nearest(std::span<const UiRect> buttons, Vec2 to) {
    int best = kNone;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < int(buttons.size()); ++i) {
        const float d = glm::length(buttons[i].center() - to);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace brisal
