/*
 * Counts frames and hands out texture ids that rise from 1, because 0 stands for no texture.
 */
#include "platform/render/NullRenderer.h"

namespace brisal {

void NullRenderer::Render(const RenderFrame&) {
    ++frames_;
}

TextureId NullRenderer::CreateTexture(Image) {
    return nextTexture_++;
}

TextureId NullRenderer::CreateRenderTexture(int, int) {
    return nextTexture_++;
}

void NullRenderer::SetQuality(int presetIndex) {
    quality_ = QualityPresets::Get(presetIndex).index;
}

}  // namespace brisal
