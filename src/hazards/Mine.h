#pragma once
// A mine: it hurts the ship once when the ship touches it, blows up and is gone. It does not react
// to anything else, and the ship does not treat it as a wall.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Mine : public Component {
public:
    static constexpr float kBlastSeconds = 4.f;

    TemplateRef explosionTemplate;
    float damage = 10;

    bool HasExploded() const { return _exploded; }

    void OnCreate() override;
    void OnContact(const Collision& collision) override;

private:
    // The mine is destroyed at the end of the frame; a second contact in the same step (the ship's
    // body touching it at two places, a second collider) must not hurt again.
    bool _exploded = false;
};

}  // namespace brisal
