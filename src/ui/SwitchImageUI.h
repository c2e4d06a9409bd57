#pragma once
// Shows picture number i of a small list on an image: on/off switches, badges, tabs. The pictures
// are sprite names; an index past the list changes nothing.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/UiImage.h"

namespace brisal {

class SwitchImageUI : public Component {
public:
    std::vector<std::string> m_xSprites = std::vector<std::string>(2);
    // The target; when not set, the image on this object, found on first use and kept.
    ComponentRef<UiImage> m_xImage;

    void SetSpriteIndex(int i_iIndex);
    int spriteIndex() const { return index_; }

private:
    int index_ = -1;
};

}  // namespace brisal
