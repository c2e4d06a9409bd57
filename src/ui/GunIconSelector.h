#pragma once
// The equipped gun's icon: picture number equipedLevel + 3 x equipedGun of its nine (ordered by
// gun type, then level), read from the active ship's record when started and every physics step.
// A picture that is not among the content is drawn as a simple shape instead (a shell, a bolt or
// an orb by gun type, one to three pips by level), so the icon is never blank.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/UiImage.h"

namespace brisal {

class GunIconSelector : public Component {
public:
    static constexpr int kIconCount = 9;

    // Sprite names; empty: the gun pictures of the weapon image data.
    std::vector<std::string> m_icons;

    // The index for a gun type and level (both 0-based), clamped into the nine.
    static int IconIndex(int gunType, int gunLevel);
    // Stand-in shapes for a gun type and level, when its picture is missing.
    static std::vector<SpriteShape> FallbackShapes(int gunType, int gunLevel);

    void OnStart() override;
    void OnFixedUpdate() override;
    void ShowIcon(int gunType, int gunLevel);

private:
    const std::string& IconName(int index);
    std::vector<std::string> _defaultIcons;
    int _shown = -1;
};

// A shape's box from its corner, width and height (fractions of the image).
inline Vec4 Box(float x, float y, float w, float h) {
    return Vec4(x, y, x + w, y + h);
}

// Shows a sprite on an image when the content has it, otherwise the given shapes.
void SetIconOrShapes(UiImage& image, const std::string& sprite, std::vector<SpriteShape> fallback);

void RegisterGunIconSelectorType();

}  // namespace brisal
