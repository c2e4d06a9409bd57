#pragma once
// A stand-in "Play" control for the main menu until the menu's own screens exist: clicking the
// button on the same object quick-launches the quick-start level. The first click is the only
// one: the launch takes a frame or more, and a second tap in that time would start (and count)
// a second run.

#include "platform/engine/Component.h"

namespace brisal {

class MenuPlayButton : public Component {
public:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnClicked();

    int _clickId = 0;
    bool _launched = false;
};

void RegisterMenuPlayButtonType();

}  // namespace brisal
