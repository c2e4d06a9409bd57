/*
 * Shows a coin amount as text, refreshed on enable and on each update. Amount picks the source and
 * UpdateUI writes the label.
 */
#include "ui/CoinPanelUI.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/TypeRegistry.h"
#include "ship/Player.h"

namespace brisal {

int CoinPanelUI::Amount() const {
    if (m_bUsePlayerCarriedCoins) {
        const Player* ship = Player::UserPlayer();
        return ship ? ship->m_iCarriedCoins : 0;
    }
    // Before the save data is ready the balance reads as 0.
    return SaveDataManager::Initialised() ? SaveDataManager::GetCoins() : 0;
}

void CoinPanelUI::UpdateUI() {
    Text* text = m_xText.Get() ? m_xText.Get() : GetComponent<Text>();
    if (!text) return;
    std::string amount = std::to_string(Amount());
    // Runs every frame, so the text is set only when the digits differ.
    if (text->text != amount) text->SetText(std::move(amount));
}

void RegisterCoinPanelUIType() {
    TypeRegistry::Get()
        .Component<CoinPanelUI>("CoinPanelUI")
        .Field("m_xText", &CoinPanelUI::m_xText)
        .Field("m_bUsePlayerCarriedCoins", &CoinPanelUI::m_bUsePlayerCarriedCoins);
}

}  // namespace brisal
