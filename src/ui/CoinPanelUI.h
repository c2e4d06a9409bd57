#pragma once
// The coin counter: the coins carried in this run (looked up through Player::UserPlayer each
// frame, so "0" while there is no ship) or the banked balance.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Text.h"

namespace brisal {

class CoinPanelUI : public Component {
public:
    // Where the amount goes; the Text on the same object when not set.
    ComponentRef<Text> m_xText;
    bool m_bUsePlayerCarriedCoins = false;

    // The amount this panel shows now.
    int Amount() const;
    void UpdateUI();

    void OnEnable() override { UpdateUI(); }
    void OnUpdate() override { UpdateUI(); }
};

void RegisterCoinPanelUIType();

}  // namespace brisal
