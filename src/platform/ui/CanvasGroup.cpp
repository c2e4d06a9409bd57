/*
 * Fades a group's alpha step by step in OnUpdate, and folds the enabled groups from an object
 * upward into one state.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Time.h"

namespace brisal {

void CanvasGroup::FadeTo(float target, float seconds, std::function<void()> onDone) {
    fade_.Start(alpha, std::clamp(target, 0.f, 1.f), seconds, std::move(onDone));
    // With no duration the fade is stepped within this call instead of waiting for the next
    // OnUpdate.
    if (seconds <= 0.f) alpha = fade_.Step(0.f);
}

void CanvasGroup::OnUpdate() {
    if (fade_.active()) alpha = fade_.Step(Time::unscaledDeltaTime());
}

UiGroupState CanvasGroup::Apply(const UiGroupState& parent) const {
    const UiGroupState base = ignoreParentGroups ? UiGroupState{} : parent;
    return {base.alpha * std::clamp(alpha, 0.f, 1.f), base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

UiGroupState CanvasGroup::StateOf(const Object& object) {
    std::vector<const CanvasGroup*> chain;
    for (const Object* o = &object; o; o = o->parent()) {
        const auto* g = o->GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!g || !g->enabled()) continue;
        chain.push_back(g);
        if (g->ignoreParentGroups) break;
    }
    UiGroupState state;
    // The chain was gathered from the object upward, so it is applied in reverse, outermost group
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = (*it)->Apply(state);
    return state;
}

}  // namespace brisal
