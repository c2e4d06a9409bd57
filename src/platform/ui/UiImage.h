#pragma once
// A graphic drawn from a vector sprite ("Image" in content; the C++ name keeps clear of the
// renderer's Image picture): the shapes of a named sprite, or shapes given inline, or a plain
// rectangle when neither is set. A fill shows only part of it: the first fillAmount of a
// horizontal or vertical bar from the fill origin, or a radial sweep (clockwise from the top by
// default) for round timers and gauges.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiSprite.h"

namespace brisal {

enum class FillMethod { None, Horizontal, Vertical, Radial };

template <>
struct UiEnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> kNames[] = {{FillMethod::None, "None"},
                                                                    {FillMethod::Horizontal, "Horizontal"},
                                                                    {FillMethod::Vertical, "Vertical"},
                                                                    {FillMethod::Radial, "Radial"}};
};
template <>
struct JsonCodec<FillMethod> : UiEnumCodec<FillMethod> {};

class UiImage : public Graphic {
public:
    std::string sprite;               // a sprite name or resource path
    std::vector<SpriteShape> shapes;  // inline shapes; take precedence over the sprite
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    void SetSprite(std::string name) { sprite = std::move(name); }
    void Draw(UiDrawContext& ctx, const UiPlacement& placement) override;

private:
    // The triangles of the last frame's shapes, kept while nothing that shapes them changes: most
    // of a screen stands still, and tessellating it again each frame costs time and allocations.
    struct Tessellation {
        bool valid = false;
        UiRect rect;
        std::vector<SpriteShape> shapes;
        FillMethod fillMethod = FillMethod::None;
        float fillAmount = 1.f;
        int fillOrigin = 0;
        bool fillClockwise = true;
        std::vector<std::vector<Vec2>> triangles;  // per shape
        std::vector<Vec2> whole;  // a shape before its fill is cut out, storage reused as the fill moves
    };
    bool TessellationMatches(const std::vector<SpriteShape>& list, const UiRect& rect) const;
    void Tessellate(const std::vector<SpriteShape>& list, const UiRect& rect);

    Tessellation tessellation_;
};

}  // namespace brisal
