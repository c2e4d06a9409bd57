#pragma once
// A button that buys one thing for coins: it shows the price (or "MAX" once nothing more can be
// bought) and whether the banked coins cover it, asks for confirmation in a popup, and hands the
// confirmed price to its owner's purchase handler. Used for ship unlocks, upgrade lines and levels.
//
// The handler decides: it checks the balance and the line's maximum again (the popup may stay open
// while things change) and answers whether anything was bought. Only a purchase that happened is
// reported to analytics. A click while the popup is open, or on a disabled button, does nothing,
// and the popup hides itself before confirming, so a double tap or a held key buys once.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/GenericPopupUI.h"

namespace brisal {

class PurchaseButtonUI : public Component {
public:
    // Runs with the confirmed price; true when the purchase was made.
    using PurchaseHandler = std::function<bool(int i_iCost)>;

    ComponentRef<Text> m_xCostText;
    // The coin sign beside the price, hidden while the button shows m_sDisabledText.
    ObjectRef m_xCoinIcon;
    std::string m_xAvailableSprite, m_xUnavailableSprite, m_xDisabledSprite;
    std::string m_sDisabledText = "MAX";
    ComponentRef<GenericPopupUI> m_xConfirmationPopup;
    ComponentRef<GenericPopupUI> m_xInsufficientCreditsPopup;
    std::string m_sPopupItemName = "MISSING";
    std::string m_xPopupIconSprite;
    int m_iCoinCost = 100;
    std::string m_sLocalisedCost = "100";
    bool m_bDisabled = false;

    // The owner's handler (the scene cannot bind code); a button without one buys nothing.
    PurchaseHandler m_xPurchaseConfirmedEvent;

    void SetCoinCost(int i_iCost);
    void SetDisabled();
    void Refresh();
    void OnButtonClicked();
    // What the popup's confirm runs: the handler with the price, then the analytics report.
    void Confirm(int i_iCost);

    // The number of purchases this button made, for the log and tests.
    int purchases() const { return purchases_; }

    void OnCreate() override;
    void OnUpdate() override { Refresh(); }
    void OnDestroy() override;

private:
    bool PopupOpen() const;

    Button* button_ = nullptr;
    UiImage* image_ = nullptr;
    int clickId_ = 0;
    int purchases_ = 0;
};

void RegisterPurchaseButtonType();

}  // namespace brisal
