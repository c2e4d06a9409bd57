#include "ship/ScreenParticles.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace brisal {

ScreenParticles* ScreenParticles::instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<ScreenParticles>() : nullptr;
}

void ScreenParticles::Show(const TemplateRef& templ, Ref<Object>& shown) {
    Hide(shown);
    if (!templ) return;
    // On the camera the effect moves with the view; without one it stays where the scene is.
    Transform* parent = nullptr;
    if (Camera* cam = Camera::main()) parent = &cam->transform();
    else parent = &transform();
    // The template's own place is taken relative to the parent, so it may sit ahead of the lens.
    if (Object* fx = Instantiate(templ, parent)) shown = Ref<Object>(fx);
}

void ScreenParticles::Hide(Ref<Object>& shown) {
    if (Object* fx = shown.Get()) Destroy(fx);
    shown.Reset();
}

}  // namespace brisal
