#pragma once
// A missile silo: an enemy that opens when the ship enters its trigger zone and, once its "Open"
// animation has played, sends up one missile from its launch node ("silolauncher") under the
// level's "Bullets" object. It opens once.

#include "enemies/Enemy.h"

namespace brisal {

class SiloLauncher : public Enemy {
public:
    static constexpr const char* kLaunchNodeName = "silolauncher";
    static constexpr const char* kOpenState = "Open";

    TemplateRef siloTemplate;
    bool isOpen = false;

    void Launch();
    void OnOpenAnimEnd();
    // For the launcher's own content: counts a destroyed silo and removes it.
    void OnDestroyed();

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace brisal
