#pragma once
// The headless renderer: accepts frames and textures, draws nothing and never touches GL. It
// remembers the quality preset so the game's quality logic runs the same with or without a GPU.

#include "platform/render/Renderer.h"

namespace brisal {

class NullRenderer final : public Renderer {
public:
    void Render(const RenderFrame& frame) override;
    TextureId CreateTexture(Image image) override;
    void UpdateTexture(TextureId, Image) override {}
    TextureId CreateRenderTexture(int width, int height) override;
    void DestroyTexture(TextureId) override {}
    Image ReadPixels() override { return {}; }
    void SetQuality(int presetIndex) override;
    int Quality() const override { return quality_; }
    int DefaultQuality() const override { return QualityPresets::DefaultForRenderer(""); }
    std::string DeviceName() const override { return "null"; }
    bool IsNull() const override { return true; }
    int FramesRendered() const { return frames_; }

private:
    TextureId nextTexture_ = 1;
    int quality_ = QualityPresets::DefaultForRenderer("");
    int frames_ = 0;
};

}  // namespace brisal
