#pragma once
// One row of a hangar upgrade page: the value text ("3/5", or the plain stock for a basic row) and
// the row's purchase button, which offers the next level's price or shows "MAX". The hangar
// refreshes every row each frame while its page is open.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Text.h"
#include "ui/PurchaseButtonUI.h"

namespace brisal {

class UpgradeItemUI : public Component {
public:
    ComponentRef<Text> m_xValueText;
    ComponentRef<PurchaseButtonUI> m_xPurchaseButton;

    // Text value "/" maximum; the button offers i_iCost below the maximum and is disabled at it.
    void SetProgressData(int i_iValue, int i_iMax, int i_iCost);
    // The same with the value alone as text (stocks).
    void SetBasicData(int i_iValue, int i_iMax, int i_iCost);

    // Unset references fall back to the row template's children "Value" and "Buy".
    void OnCreate() override;

private:
    void SetButton(int i_iValue, int i_iMax, int i_iCost);
};

void RegisterUpgradeItemType();

}  // namespace brisal
