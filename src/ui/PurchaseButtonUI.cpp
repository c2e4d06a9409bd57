/*
 * Runs a button that sells one item for coins: it shows the price, picks a look by what the player
 * can afford, and asks for confirmation on a click. The owner sets the price through SetCoinCost
 * and supplies m_xPurchaseConfirmedEvent, which does the actual buying. A click goes from
 * OnButtonClicked through the popup to Confirm, and the price read at the click is carried along
 * the whole way.
 */
#include "ui/PurchaseButtonUI.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "services/Analytics.h"
#include "shared/SoundEffects.h"

namespace brisal {

// Unset references fall back to the children a purchase button template has: "Cost" and "Coin".
void PurchaseButtonUI::OnCreate() {
    Transform& self = object().transform();
    if (Transform* cost = m_xCostText ? nullptr : self.Find("Cost"))
        m_xCostText.Set(cost->object().GetComponent<Text>());
    if (Transform* coin = m_xCoinIcon ? nullptr : self.Find("Coin")) m_xCoinIcon.Set(&coin->object());
    button_ = GetComponent<Button>();
    image_ = GetComponent<UiImage>();
    if (button_) clickId_ = button_->onClick.Connect([this] { OnButtonClicked(); });
    Refresh();
}

void PurchaseButtonUI::OnDestroy() {
    // A clickId_ of 0 stands for no connection, and resetting it makes a second call harmless.
    if (button_ && clickId_) button_->onClick.Disconnect(clickId_);
    clickId_ = 0;
}

// Zero is a valid price. A negative one disables the button and leaves the old cost in place; the
// next valid price enables it again.
void PurchaseButtonUI::SetCoinCost(int i_iCost) {
    if (i_iCost < 0) {
        Log::Error("PurchaseButtonUI \"{}\": price {} is negative; nothing can be bought", name(), i_iCost);
        SetDisabled();
        return;
    }
    m_iCoinCost = i_iCost;
    m_sLocalisedCost = std::to_string(i_iCost);
    m_bDisabled = false;
    if (button_) button_->SetInteractable(true);
    Refresh();
}

void PurchaseButtonUI::SetDisabled() {
    m_bDisabled = true;
    if (button_) button_->SetInteractable(false);
    Refresh();
}

// Writes the text and sprite only when they differ from what is shown. The coin icon is hidden
// while disabled, since no price is shown then.
void PurchaseButtonUI::Refresh() {
    const std::string& text = m_bDisabled ? m_sDisabledText : m_sLocalisedCost;
    if (Text* cost = m_xCostText.Get(); cost && cost->text != text) cost->SetText(text);
    if (Object* coin = m_xCoinIcon.Get()) coin->SetActive(!m_bDisabled);
    if (!image_) return;
    // Having exactly the price is enough: 500 coins afford a cost of 500.
    const bool affordable = SaveDataManager::GetCoins() >= m_iCoinCost;
    const std::string& look = m_bDisabled  ? m_xDisabledSprite
                              : affordable ? m_xAvailableSprite
                                           : m_xUnavailableSprite;
    if (!look.empty() && image_->sprite != look) image_->SetSprite(look);
}

bool PurchaseButtonUI::PopupOpen() const {
    const GenericPopupUI* confirm = m_xConfirmationPopup.Get();
    const GenericPopupUI* shortOf = m_xInsufficientCreditsPopup.Get();
    return (confirm && confirm->IsShown()) || (shortOf && shortOf->IsShown());
}

void PurchaseButtonUI::OnButtonClicked() {
    // A click while either popup is up is ignored, so it can't reopen the popup with another
    // price.
    if (m_bDisabled || PopupOpen()) return;
    // Copied once so that the price in the popup and the one passed to Confirm agree, even if
    // SetCoinCost runs while the popup is open.
    const int price = m_iCoinCost;
    if (SaveDataManager::GetCoins() < price) {
        if (GenericPopupUI* shortOf = m_xInsufficientCreditsPopup.Get()) {
            shortOf->ActivateSprite1Arg(nullptr, nullptr, m_xPopupIconSprite, m_sPopupItemName);
            Analytics::OnPurchaseNotEnoughCoins(m_sPopupItemName);
        }
        return;
    }
    GenericPopupUI* confirm = m_xConfirmationPopup.Get();
    // Without a confirmation popup, the click buys at once.
    if (!confirm) {
        Confirm(price);
        return;
    }
    Ref<PurchaseButtonUI> self(this);
    confirm->ActivateSprite2Arg(
        [self, price] {
            if (PurchaseButtonUI* button = self.Get()) button->Confirm(price);
        },
        nullptr, m_xPopupIconSprite, m_sPopupItemName, std::to_string(price));
}

// Takes no coins itself: the event does, and returns whether the purchase went through. With no
// event or a refusal, nothing is counted, played or reported. Refresh comes last because the
// balance has changed and the price may now be out of reach.
void PurchaseButtonUI::Confirm(int i_iCost) {
    if (!m_xPurchaseConfirmedEvent || !m_xPurchaseConfirmedEvent(i_iCost)) return;
    ++purchases_;
    SoundEffects::Play(SoundEffects::kCoin);
    Analytics::OnPurchase(m_sPopupItemName, i_iCost);
    Refresh();
}

// Scene data refers to the fields by these strings, so they must stay in step with the scenes.
void RegisterPurchaseButtonType() {
    TypeRegistry::Get()
        .Component<PurchaseButtonUI>("PurchaseButtonUI")
        .Field("m_xCostText", &PurchaseButtonUI::m_xCostText)
        .Field("m_xCoinIcon", &PurchaseButtonUI::m_xCoinIcon)
        .Field("m_xAvailableSprite", &PurchaseButtonUI::m_xAvailableSprite)
        .Field("m_xUnavailableSprite", &PurchaseButtonUI::m_xUnavailableSprite)
        .Field("m_xDisabledSprite", &PurchaseButtonUI::m_xDisabledSprite)
        .Field("m_sDisabledText", &PurchaseButtonUI::m_sDisabledText)
        .Field("m_xConfirmationPopup", &PurchaseButtonUI::m_xConfirmationPopup)
        .Field("m_xInsufficientCreditsPopup", &PurchaseButtonUI::m_xInsufficientCreditsPopup)
        .Field("m_sPopupItemName", &PurchaseButtonUI::m_sPopupItemName)
        .Field("m_xPopupIconSprite", &PurchaseButtonUI::m_xPopupIconSprite)
        .Field("m_iCoinCost", &PurchaseButtonUI::m_iCoinCost)
        .Method("OnButtonClicked", &PurchaseButtonUI::OnButtonClicked);
}

}  // namespace brisal
