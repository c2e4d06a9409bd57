#include "weapons/Guns.h"

namespace brisal {

const std::vector<std::string>& Guns::GetBulletResourceNames() {
    static const std::vector<std::string> names = {
        "bullet_L1",      "bullet_L2",      "bullet_L3",       "bulletLaser_L1", "bulletLaser_L2",
        "bulletLaser_L3", "bulletPhoton_L1", "bulletPhoton_L2", "bulletPhoton_L3"};
    return names;
}

}  // namespace brisal
