#pragma once
// A vector sprite: shapes drawn in order inside the image's rectangle. Each shape sits in a box
// given as fractions of the rectangle ([x0, y0, x1, y1], origin bottom-left) and has a colour that
// multiplies the image's colour. Sprites live in assets/UI/Sprites/<name>.json as
// {"shapes": [{"type": "Star", "color": "#ffd040", "points": 5, "innerRatio": 0.45}]}
// or inline on an Image ("shapes": [...]).

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiEnumCodec.h"

namespace brisal {

enum class ShapeType { Rect, RoundedRect, Circle, Polygon, Star, Ring };

template <>
struct UiEnumNames<ShapeType> {
    static constexpr std::pair<ShapeType, const char*> kNames[] = {
        {ShapeType::Rect, "Rect"},     {ShapeType::RoundedRect, "RoundedRect"},
        {ShapeType::Circle, "Circle"}, {ShapeType::Polygon, "Polygon"},
        {ShapeType::Star, "Star"},     {ShapeType::Ring, "Ring"}};
};
template <>
struct JsonCodec<ShapeType> : UiEnumCodec<ShapeType> {};

struct SpriteShape {
    ShapeType type = ShapeType::Rect;
    Color color{1.f};
    Vec4 box{0.f, 0.f, 1.f, 1.f};
    float cornerRadius = 0.25f;  // RoundedRect: fraction of the box's shorter side
    int sides = 6;               // Polygon
    int points = 5;              // Star
    float innerRatio = 0.5f;     // Star: inner radius over outer; Ring: hole radius over outer
    float startAngle = 0.f;      // Ring: degrees clockwise from the top
    float sweep = 360.f;         // Ring: degrees of arc drawn clockwise
    float rotation = 0.f;        // Polygon, Star: degrees clockwise

    bool operator==(const SpriteShape&) const = default;
};

struct UiSprite {
    std::vector<SpriteShape> shapes;
};

}  // namespace brisal
