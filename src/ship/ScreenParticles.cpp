#include "ship/ScreenParticles.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "shared/GameObjectManager.h"

namespace brisal {

ScreenParticles* ScreenParticles::instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<ScreenParticles>() : nullptr;
}

// From the pool, like every effect that comes and goes during a run, so showing one costs no
// allocation once the level has warmed it.
void ScreenParticles::Show(const TemplateRef& templ, Ref<Object>& shown) {
    Hide(shown);
    if (!templ) return;
    // On the camera the effect moves with the view; without one it stays where the scene is.
    Camera* cam = Camera::main();
    Transform& parent = cam ? cam->transform() : transform();
    Object* fx = GameObjectManager::Spawn(templ, parent.position(), parent.rotation(), &parent);
    if (!fx) return;
    GameObjectManager::StartRecycledParticleSystems(fx);
    shown = Ref<Object>(fx);
}

void ScreenParticles::Hide(Ref<Object>& shown) {
    if (Object* fx = shown.Get()) GameObjectManager::TryDespawn(fx);
    shown.Reset();
}

}  // namespace brisal
