#pragma once
// The equipped missile type's icon (picture number equipedMissileType of m_icons), read from the
// active ship's record when started and every physics step. An empty list uses the weapon image
// data's pictures; a type outside the list shows the nearest picture rather than reading past it.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace brisal {

class UiImage;

// An index from a stored type, clamped into a list of count pictures (-1 when the list is empty).
int ClampedIconIndex(int type, int count);

class MissileSelector : public Component {
public:
    std::vector<std::string> m_icons;

    // The picture shown for a type; "" when there is none.
    std::string IconFor(int missileType) const;

    void OnStart() override;
    void OnFixedUpdate() override;

private:
    int _shown = -2;
};

// Shows a picture on the image of this object when the content has it; false otherwise.
bool ShowIconSprite(UiImage* image, const std::string& sprite);

void RegisterMissileSelectorType();

}  // namespace brisal
