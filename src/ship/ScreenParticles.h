#pragma once
// The full-screen effects of slow motion and the boost. Each start replaces an effect still shown
// with a fresh one of its template from the object pool, fixed to the main camera so it covers the
// whole view; each end hands it back. The templates hold a canvas overlay (edges tinted below the display)
// and particles that stay on screen.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"

namespace brisal {

class ScreenParticles : public Component {
public:
    TemplateRef sloMoTemplate;
    TemplateRef boostTemplate;
    Ref<Object> sloMoInstance;
    Ref<Object> boostInstance;

    static ScreenParticles* instance();

    void OnStartSloMo() { Show(sloMoTemplate, sloMoInstance); }
    void OnEndSloMo() { Hide(sloMoInstance); }
    void OnStartBoost() { Show(boostTemplate, boostInstance); }
    void OnEndBoost() { Hide(boostInstance); }

private:
    void Show(const TemplateRef& templ, Ref<Object>& shown);
    static void Hide(Ref<Object>& shown);
};

}  // namespace brisal
