#pragma once
// One day's tile on the daily-reward screen: "Day N", what it gives (the coins, or "?" for a gun
// upgrade) and a picture: a tick for a collected day, the day's own picture otherwise, with the
// tile's colour saying whether it can be claimed now.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "rewards/DailyRewardData.h"

namespace brisal {

enum class DailyRewardState { AVAILABLE = 0, UNAVAILABLE = 1, COLLECTED = 2 };

class DailyRewardItemUI : public Component {
public:
    ComponentRef<Text> m_xDayText;
    ComponentRef<Text> m_xInfoText;
    ComponentRef<UiImage> m_xImage;
    ComponentRef<UiImage> m_xBackground;
    // Picture 0 is the collected tick; picture i + 1 is day i's.
    std::vector<std::string> m_axSprites;
    Color m_xAvailableColour{1.f, 0.78f, 0.25f, 1.f};
    Color m_xUnavailableColour{0.2f, 0.26f, 0.4f, 1.f};
    Color m_xCollectedColour{0.16f, 0.45f, 0.3f, 1.f};

    void SetData(const DailyRewardData& i_xData, int i_iRewardIndex, DailyRewardState i_eState);
    DailyRewardState State() const { return _state; }

private:
    DailyRewardState _state = DailyRewardState::UNAVAILABLE;
};

void RegisterDailyRewardItemUIType();

}  // namespace brisal
