#pragma once
// One row of the tracked challenges on the post-game challenges page: the challenge and how far it
// has got. Rows beyond the tracked challenges are hidden.

#include "goals/ChallengesManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Text.h"

namespace brisal {

class ChallengePanelUI : public Component {
public:
    ComponentRef<Text> m_xDescriptionText;
    ComponentRef<Text> m_xProgressText;

    void SetChallengeStatus(const ChallengesManager::ChallengeStatus& status);
    void SetUIActive(bool active);
};

void RegisterChallengePanelUIType();

}  // namespace brisal
