#pragma once
// A graphic showing a texture the renderer made, such as the render target a second camera draws
// into (the hangar's ship preview). uvRect picks the part shown: [x, y, width, height] in 0..1.

#include <cstdint>

#include "platform/ui/Graphic.h"

namespace brisal {

class RawImage : public Graphic {
public:
    std::uint32_t texture = 0;  // a renderer texture id; 0 draws the plain colour
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    void Draw(UiDrawContext& ctx, const UiPlacement& placement) override;
};

}  // namespace brisal
