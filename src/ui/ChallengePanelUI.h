#pragma once
// One row of the tracked challenges on the pre-game and post-game screens: the challenge's icon
// by kind, its text (" in one run!" added for a run-scoped one), its progress ("12/30", none for a
// yes/no goal) and its stars, blank until the challenge is complete, then filled and ticked.

#include <string>

#include "goals/ChallengeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Text.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

class ChallengePanelUI : public Component {
public:
    // Pictures of m_xStarsImage: 0-2 blank one to three stars, 3-5 the same filled (complete).
    static constexpr int kCompletedStarsOffset = 3;
    static constexpr const char* kTickSound = "Audio/ChallengeTick";

    ComponentRef<Text> m_xDescriptionText;
    ComponentRef<Text> m_xProgressText;
    // One picture per kind (travel, manoeuvre, shooting, upgrade).
    ComponentRef<SwitchImageUI> m_xIconImage;
    ComponentRef<SwitchImageUI> m_xStarsImage;
    ObjectRef m_xTickImage;

    // Shows a challenge with its counter's value now.
    void SetChallengeData(const ChallengeData& data);
    void SetChallengeData(const ChallengeData& data, int value);
    void SetUIActive(bool active);
    bool shownComplete() const { return _complete; }

    // The texts a challenge shows, for the row and its tests.
    static std::string DescriptionText(const ChallengeData& data, bool complete);
    static std::string ProgressText(const ChallengeData& data, int value, bool complete);

private:
    bool _complete = false;
};

void RegisterChallengePanelUIType();

}  // namespace brisal
