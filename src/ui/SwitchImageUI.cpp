/*
 * Turns away an index outside the list, finds the image on this object if none was set, then hands
 * it the sprite and records the index last, so spriteIndex() keeps its old value after a refused
 * call.
 */
#include "ui/SwitchImageUI.h"

#include "platform/engine/Log.h"

namespace brisal {

void SwitchImageUI::SetSpriteIndex(int i_iIndex) {
    if (i_iIndex < 0 || i_iIndex >= static_cast<int>(m_xSprites.size())) {
        Log::Warning("SwitchImageUI on {}: no picture {} (it has {})", name(), i_iIndex, m_xSprites.size());
        return;
    }
    if (!m_xImage) m_xImage.Set(GetComponent<UiImage>());
    if (!m_xImage) {
        Log::Warning("SwitchImageUI on {} has no image to show picture {} on", name(), i_iIndex);
        return;
    }
    m_xImage->SetSprite(m_xSprites[i_iIndex]);
    index_ = i_iIndex;
}

}  // namespace brisal
