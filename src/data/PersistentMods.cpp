#include "data/PersistentMods.h"

namespace brisal {

void PersistentMods::resetMods() {
    *this = PersistentMods();
    equipedLevel = 1;
    description = "Nothing";
}

}  // namespace brisal
