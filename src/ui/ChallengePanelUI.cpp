/*
 * Fills one challenge row from a status record and switches the row on or off. Either text may be
 * unset and is then skipped.
 */
#include "ui/ChallengePanelUI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"

namespace brisal {

void ChallengePanelUI::SetChallengeStatus(const ChallengesManager::ChallengeStatus& status) {
    SetUIActive(true);
    if (Text* t = m_xDescriptionText.Get()) t->SetText(status._challengeID);
    // NaN would pass through the clamp and make the integer cast undefined, so non-finite values
    // show as 0.
    const float percent = std::isfinite(status._completionPercent) ? status._completionPercent : 0.f;
    // Truncates, so 99.9 shows as 99 and only a full 100 reads 100.
    const int shown = static_cast<int>(std::clamp(percent, 0.f, 100.f));
    if (Text* t = m_xProgressText.Get()) t->SetText(std::to_string(shown) + " %");
}

void ChallengePanelUI::SetUIActive(bool active) {
    if (object().activeSelf() != active) object().SetActive(active);
}

void RegisterChallengePanelUIType() {
    TypeRegistry::Get()
        .Component<ChallengePanelUI>("ChallengePanelUI")
        .Field("m_xDescriptionText", &ChallengePanelUI::m_xDescriptionText)
        .Field("m_xProgressText", &ChallengePanelUI::m_xProgressText);
}

}  // namespace brisal
