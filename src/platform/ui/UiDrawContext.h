#pragma once
// What a graphic needs while it adds itself to the frame's draw list.

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace brisal {

class FontLibrary;
class SpriteLibrary;

struct UiDrawContext {
    UiDrawList& list;
    FontLibrary& fonts;
    SpriteLibrary& sprites;
    const UiRect* clip = nullptr;  // the scroll view viewport this graphic lies in, if any
    float alpha = 1.f;             // the canvas groups' combined alpha
};

}  // namespace brisal
