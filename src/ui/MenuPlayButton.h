#pragma once
// A stand-in "Play" control for the main menu until the menu's own screens exist: clicking the
// button on the same object quick-launches the quick-start level.

#include "platform/engine/Component.h"

namespace brisal {

class MenuPlayButton : public Component {
public:
    void OnStart() override;
    void OnDestroy() override;

private:
    int _clickId = 0;
};

void RegisterMenuPlayButtonType();

}  // namespace brisal
