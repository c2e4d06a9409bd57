#pragma once
// The equipped bomb type's icon (picture number equipedBombType of m_icons), read from the active
// ship's record when started and every physics step; clamped into the list like the missile icon.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace brisal {

class BombSelector : public Component {
public:
    std::vector<std::string> m_icons;

    std::string IconFor(int bombType) const;

    void OnStart() override;
    void OnFixedUpdate() override;

private:
    int _shown = -2;
};

void RegisterBombSelectorType();

}  // namespace brisal
