/*
 * Fills one upgrade row from a value, its maximum and a cost. Both setters write the text in their
 * own form and then share one rule for the button, so the row keeps no state besides its two
 * references.
 */
#include "ui/UpgradeItemUI.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// Rows are refreshed every frame, so the text is set only when it differs.
void Write(Text* text, const std::string& value) {
    if (text && text->text != value) text->SetText(value);
}

}  // namespace

void UpgradeItemUI::OnCreate() {
    Transform& self = object().transform();
    // The child is looked up only when the scene left the reference unset, so an assigned one
    // wins.
    if (Transform* value = m_xValueText ? nullptr : self.Find("Value"))
        m_xValueText.Set(value->object().GetComponent<Text>());
    if (Transform* buy = m_xPurchaseButton ? nullptr : self.Find("Buy"))
        m_xPurchaseButton.Set(buy->object().GetComponent<PurchaseButtonUI>());
}

void UpgradeItemUI::SetProgressData(int i_iValue, int i_iMax, int i_iCost) {
    Write(m_xValueText.Get(), std::to_string(i_iValue) + "/" + std::to_string(i_iMax));
    SetButton(i_iValue, i_iMax, i_iCost);
}

void UpgradeItemUI::SetBasicData(int i_iValue, int i_iMax, int i_iCost) {
    Write(m_xValueText.Get(), std::to_string(i_iValue));
    SetButton(i_iValue, i_iMax, i_iCost);
}

void UpgradeItemUI::SetButton(int i_iValue, int i_iMax, int i_iCost) {
    PurchaseButtonUI* button = m_xPurchaseButton.Get();
    if (!button) return;
    // At 3 of 5 the button offers the cost; at 5 of 5, or above, it is disabled and the cost is
    // ignored.
    if (i_iValue < i_iMax)
        button->SetCoinCost(i_iCost);
    else
        button->SetDisabled();
}

void RegisterUpgradeItemType() {
    TypeRegistry::Get()
        .Component<UpgradeItemUI>("UpgradeItemUI")
        .Field("m_xValueText", &UpgradeItemUI::m_xValueText)
        .Field("m_xPurchaseButton", &UpgradeItemUI::m_xPurchaseButton);
}

}  // namespace brisal
