#pragma once
// Gathers what the scene shows each frame (cameras, mesh renderers, effects, the light, ambient
// colour and fog from the active scene's settings, the user interface overlay) into a RenderFrame
// and hands it to the renderer: OpenGL ES in a window or offscreen, null when headless.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"

namespace brisal {

class Engine;
class Atmosphere;
class Camera;
class MeshRenderer;
class Scene;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer, int width = 1920, int height = 1080);
    ~RenderSystem() override;
    void OnRender() override;

    Renderer& renderer() { return *renderer_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int width, int height);
    const RenderFrame& lastFrame() const { return frame_; }

    // Other modules add draw items (effects) and overlay batches (the user interface) each frame.
    using Contributor = std::function<void(RenderFrame&)>;
    int AddContributor(Contributor c);
    void RemoveContributor(int id);

    // Renderers being drawn (enabled, on active objects), kept by the renderers themselves.
    void AddRenderer(MeshRenderer* r);
    void RemoveRenderer(MeshRenderer* r);
    int RendererCount() const { return static_cast<int>(renderers_.size()); }
    // Headless runs skip building frames unless a test asks for them.
    bool buildFramesWhenNull = false;

    // Named render textures a camera draws into and a raw image shows.
    TextureId RenderTexture(const std::string& name, int width = 512, int height = 512);

private:
    void CollectCameras(const Atmosphere* air);
    void CollectItems();
    void ApplySceneSettings(const Atmosphere* air);
    struct SceneLook {
        Color ambient{0.35f, 0.38f, 0.45f, 1.f};
        Fog fog;
    };
    const SceneLook& LookOfActiveScene();

    std::unique_ptr<Renderer> renderer_;
    int width_;
    int height_;
    RenderFrame frame_;
    std::vector<std::pair<int, Contributor>> contributors_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;  // this frame's, kept for its storage
    std::vector<std::pair<std::string, TextureId>> renderTextures_;
    int nextContributor_ = 0;
    const Scene* lookScene_ = nullptr;
    std::string lookSceneName_;
    SceneLook look_;
};

RenderSystem& InstallRender(Engine& engine, std::unique_ptr<Renderer> renderer, int width = 1920,
                            int height = 1080);
// The current engine's render system; installs a null one when none was.
RenderSystem& Render();
void RegisterRenderTypes();

}  // namespace brisal
