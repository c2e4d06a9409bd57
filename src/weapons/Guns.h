#pragma once
// The ship's guns. For now only the bullet templates they fire, which start-up loads ahead of the
// first run; the weapons module gives the component its behaviour.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace brisal {

class Guns : public Component {
public:
    // Bullet template names, one per gun kind and level, in gun-image order.
    static const std::vector<std::string>& GetBulletResourceNames();
    // The resource path a bullet template name is stored under.
    static std::string BulletTemplatePath(const std::string& name) { return "Weapons/Bullets/" + name; }
};

}  // namespace brisal
