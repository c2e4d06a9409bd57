/*
 * Turns a challenge and its counter into one row. The shorter SetChallengeData fetches the value
 * from PlayerStats, or takes 0 without one, and passes it to the longer, which decides completion
 * once and uses that answer for texts, stars and tick so that they agree. Parts that are not set
 * are skipped.
 */
#include "ui/ChallengePanelUI.h"

#include <algorithm>

#include "goals/ChallengesManager.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

std::string ChallengePanelUI::DescriptionText(const ChallengeData& data, bool complete) {
    if (complete) return data.achievedDescription;
    if (data.booleanChallenge || data.persistentChallenge) return data.description;
    return data.description + " in one run!";
}

std::string ChallengePanelUI::ProgressText(const ChallengeData& data, int value, bool complete) {
    if (data.booleanChallenge) return {};
    // A complete challenge shows its full target whatever the counter reads; otherwise the value
    // is held in range. With a target of 30, an incomplete -2 gives "0/30". The clamp needs a
    // target of at least 0.
    const int shown = complete ? data.targetValue : std::clamp(value, 0, data.targetValue);
    return std::to_string(shown) + "/" + std::to_string(data.targetValue);
}

void ChallengePanelUI::SetChallengeData(const ChallengeData& data) {
    const PlayerStats* stats = PlayerStats::instance();
    SetChallengeData(data, stats ? stats->valueForChallengeID(data.id) : 0);
}

void ChallengePanelUI::SetChallengeData(const ChallengeData& data, int value) {
    SetUIActive(true);
    _complete = data.isChallengeComplete(value);
    if (Text* t = m_xDescriptionText.Get()) t->SetText(DescriptionText(data, _complete));
    if (Text* t = m_xProgressText.Get()) t->SetText(ProgressText(data, value, _complete));
    if (SwitchImageUI* icon = m_xIconImage.Get()) icon->SetSpriteIndex(static_cast<int>(data.chType));
    // Rewards of 1 to 3 stars become pictures 0 to 2, and others are pulled into that range. A
    // complete two-star challenge shows picture 1 + 3 = 4.
    const int stars = std::clamp(data.starsReward - 1, 0, 2);
    if (SwitchImageUI* image = m_xStarsImage.Get())
        image->SetSpriteIndex(stars + (_complete ? kCompletedStarsOffset : 0));
    if (Object* tick = m_xTickImage.Get(); tick && tick->activeSelf() != _complete)
        tick->SetActive(_complete);
}

void ChallengePanelUI::SetUIActive(bool active) {
    if (object().activeSelf() != active) object().SetActive(active);
}

void RegisterChallengePanelUIType() {
    TypeRegistry::Get()
        .Component<ChallengePanelUI>("ChallengePanelUI")
        .Field("m_xDescriptionText", &ChallengePanelUI::m_xDescriptionText)
        .Field("m_xProgressText", &ChallengePanelUI::m_xProgressText)
        .Field("m_xIconImage", &ChallengePanelUI::m_xIconImage)
        .Field("m_xStarsImage", &ChallengePanelUI::m_xStarsImage)
        .Field("m_xTickImage", &ChallengePanelUI::m_xTickImage);
}

}  // namespace brisal
