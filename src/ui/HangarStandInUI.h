#pragma once
// The hangar until its own screen is built: the active ship's name and a PLAY control that
// starts the next run on the last level played (the first level when none is saved yet). The
// scene around it shows the banked coins (CoinPanelUI) and a way back to the main menu
// (SceneLinkButton), so a player leaving a run always has somewhere to go.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace brisal {

class HangarStandInUI : public Component {
public:
    ComponentRef<Text> m_xShipNameText;
    ComponentRef<Button> m_xPlayButton;

    // "SHIP 1" for the active ship "Ships/Ship1"; "SHIP" when there is none.
    static std::string ActiveShipTitle();
    // The level PLAY flies: the saved last played level when it is known, else the first level.
    static std::string NextLevel();

    // Launches the run once; later presses do nothing.
    void OnPlayButtonClicked();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    int _playId = 0;
    bool _launched = false;
};

void RegisterHangarStandInType();

}  // namespace brisal
