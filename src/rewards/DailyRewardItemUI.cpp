/*
 * Fills one day's tile from its reward data, its place in the sequence and its state. SetData does
 * all the work in one pass and keeps the state for State(); each widget reference is optional, and
 * a part whose reference is unset is left out.
 */
#include "rewards/DailyRewardItemUI.h"

#include "platform/engine/TypeRegistry.h"

namespace brisal {

void DailyRewardItemUI::SetData(const DailyRewardData& i_xData, int i_iRewardIndex,
                                DailyRewardState i_eState) {
    _state = i_eState;
    if (Text* day = m_xDayText.Get()) day->SetText("Day " + std::to_string(i_iRewardIndex + 1));
    if (Text* info = m_xInfoText.Get())
        info->SetText(i_xData.m_eType == DailyRewardType::COINS ? std::to_string(i_xData.m_iMetadata) : "?");
    // Day index 2 takes picture 3, or picture 0 once collected.
    const std::size_t picture = i_eState == DailyRewardState::COLLECTED ? 0 : std::size_t(i_iRewardIndex) + 1;
    // A day beyond the list shows the last picture: with 4 sprites, index 5 asks for 6 and gets 3.
    // The empty check must come first, since size() - 1 would wrap round on an empty list.
    if (UiImage* image = m_xImage.Get(); image && !m_axSprites.empty())
        image->SetSprite(m_axSprites[std::min(picture, m_axSprites.size() - 1)]);
    if (UiImage* back = m_xBackground.Get())
        back->color = i_eState == DailyRewardState::AVAILABLE   ? m_xAvailableColour
                      : i_eState == DailyRewardState::COLLECTED ? m_xCollectedColour
                                                                : m_xUnavailableColour;
}

void RegisterDailyRewardItemUIType() {
    TypeRegistry::Get()
        .Component<DailyRewardItemUI>("DailyRewardItemUI")
        .Field("m_xDayText", &DailyRewardItemUI::m_xDayText)
        .Field("m_xInfoText", &DailyRewardItemUI::m_xInfoText)
        .Field("m_xImage", &DailyRewardItemUI::m_xImage)
        .Field("m_xBackground", &DailyRewardItemUI::m_xBackground)
        .Field("m_axSprites", &DailyRewardItemUI::m_axSprites)
        .Field("m_xAvailableColour", &DailyRewardItemUI::m_xAvailableColour)
        .Field("m_xUnavailableColour", &DailyRewardItemUI::m_xUnavailableColour)
        .Field("m_xCollectedColour", &DailyRewardItemUI::m_xCollectedColour);
}

}  // namespace brisal
