#pragma once
// Base of everything the UI draws (Image, RawImage, Text). A graphic fills its object's rectangle;
// with raycastTarget set it also catches the pointer there. The colour is the graphic's own; the
// tint is set by a control that uses the graphic to show its state (pressed, disabled).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

namespace brisal {

class FontLibrary;

class Graphic : public Component {
public:
    Color color{1.f};
    bool raycastTarget = true;

    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    // Colour, tint and the groups' alpha together.
    Color FinalColor(float groupAlpha) const {
        Color c = color * tint_;
        c.w *= groupAlpha;
        return c;
    }

    // Called by the layout pass with the graphic's placement (text breaks its lines here).
    virtual void OnUiLayout(const UiPlacement& /*placement*/, FontLibrary& /*fonts*/) {}
    virtual void Draw(UiDrawContext& ctx, const UiPlacement& placement) = 0;

private:
    Color tint_{1.f};
};

}  // namespace brisal
