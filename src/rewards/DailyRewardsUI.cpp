#include "rewards/DailyRewardsUI.h"

#include <algorithm>

#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailyRewardsInitialise.h"
#include "rewards/RoundTripDateText.h"
#include "services/Analytics.h"
#include "shared/BackKey.h"
#include "shared/EngineStatics.h"
#include "shared/OverlayHost.h"
#include "shared/SoundEffects.h"
#include "tutorial/TutorialManager.h"

namespace brisal {
namespace {

using K = DailyRewardsUIConstants;

bool HasPrefs() {
    return Engine::Get().GetSystem<StorageModule>() != nullptr;
}

std::optional<std::string> StoredTime() {
    return HasPrefs() ? Prefs().FindString(K::SAVEID_LAST_DAILY_REWARD_TIME) : std::nullopt;
}

std::optional<int> StoredIndex() {
    if (!HasPrefs() || !Prefs().HasKey(K::SAVEID_NEXT_DAILY_REWARD_INDEX)) return std::nullopt;
    return Prefs().GetInt(K::SAVEID_NEXT_DAILY_REWARD_INDEX, 0);
}

void SetShown(const ObjectRef& ref, bool shown) {
    if (Object* o = ref.Get()) o->SetActive(shown);
}

template <typename T>
void SetShown(const ComponentRef<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->object().SetActive(shown);
}

}  // namespace

bool DailyRewardsUI::ScreenAvailable() {
    return true;
}

bool DailyRewardsUI::EnterDailyRewards(const std::string& from) {
    SceneManager& scenes = Engine::Get().scenes();
    if (scenes.GetSceneByName(kSceneName)) return false;
    scenes.LoadScene(kSceneName, LoadSceneMode::Additive);
    Analytics::OnEnteredScreen(kSceneName, from, "none");
    return true;
}

bool DailyRewardsUI::HasEstimatedDailyRewardAvailable() {
    const std::optional<std::string> stored = StoredTime();
    if (!stored) return true;
    const std::optional<DateTime> last = ParseRoundTrip(*stored);
    return !last ||
           DailyRewardsInitialise::DeviceNow().Seconds() - last->Seconds() >= kDailyRewardWaitSeconds;
}

void DailyRewardsUI::OnStart() {
    EngineStatics::ResetAtTeardown(&s_claims, [] {
        s_claims = 0;
        s_coins = 0;
    });
    SetShown(_debugButtonContainer, false);
    if (Text* t = m_xTimeText.Get()) t->SetText("");
    SetShown(m_xClaimButton, false);
    SetShown(m_xRewardPopup, false);
    SetShown(_errorPopup, false);
    SetShown(m_xCoinCollectPFX, false);
    SetShown(m_xItemCollectPFX, false);
    Bind(m_xClaimButton, &DailyRewardsUI::OnClaimButtonClicked);
    Bind(_backButton, &DailyRewardsUI::OnBackButtonClicked);
    Bind(_errorCloseButton, &DailyRewardsUI::OnBackButtonClicked);
    Bind(m_xRewardPopupCloseButton, &DailyRewardsUI::ClosePopup);
    Bind(_debugBackOneDayButton, &DailyRewardsUI::OnDebugBackOneDay);
    Bind(_debugBackOneHourButton, &DailyRewardsUI::OnDebugBackOneHour);
    Bind(_debugResetStreakButton, &DailyRewardsUI::OnDebugResetStreak);
    if ((int)m_axRewardData.size() > K::MAX_REWARDS) {
        Log::Error(
            "Daily rewards: {} days of rewards are more than the {} the screen shows; the rest are left out",
            m_axRewardData.size(), K::MAX_REWARDS);
        m_axRewardData.resize(K::MAX_REWARDS);
    }
    if (m_axRewardData.empty()) {
        Log::Error("Daily rewards: no days of rewards are set; one day of 100 coins is offered");
        m_axRewardData.push_back(DailyRewardData{});
    }
    DailyRewardsInitialise::FetchWorldTime();  // a screen opened before the menu (development) asks too
    if (!DailyRewardsInitialise::FetchFinished()) {
        // The answer is on its way: the screen waits for it rather than guess.
        _waitingForClock = true;
        if (Text* t = m_xTimeText.Get()) t->SetText("Fetching the world time...");
        return;
    }
    OpenWithClock();
}

void DailyRewardsUI::OpenWithClock() {
    _waitingForClock = false;
    if (!ChooseClock()) return;
    ReadState();
    CreateTiles();
    UpdateTiles();
}

bool DailyRewardsUI::ChooseClock() {
    if (DailyRewardsInitialise::DailyRewardsAvailable()) {
        _now = DailyRewardsInitialise::WorldNow();
        return true;
    }
    if (TutorialManager::TutorialsCompleted() || !TutorialManager::IsTutorialActive()) {
        Log::Warning("Daily rewards: no trusted time; the connection error is shown");
        _connectionError = true;
        SetShown(_mainPanel, false);
        SetShown(m_xClaimButton, false);
        SetShown(_errorPopup, true);
        return false;
    }
    _deviceClock = true;
    _now = DailyRewardsInitialise::DeviceNow();
    return true;
}

void DailyRewardsUI::ReadState() {
    _standing = ReadDailyRewardStanding(StoredTime(), StoredIndex(), _now, (int)m_axRewardData.size());
    if (!_standing.available && TutorialManager::IsTutorialActive()) {
        Log::Error("Daily Reward is not available but the tutorial is still expecting it!");
        TutorialManager::SkipAllTutorials();
    }
    UpdateTimeText();
}

void DailyRewardsUI::CreateTiles() {
    Object* container = m_xRewardItemContainer.Get();
    if (!container || !m_xRewardItemTemplate.IsSet()) {
        Log::Error("Daily rewards: no tile container or tile template; the days are not shown");
        return;
    }
    for (std::size_t i = 0; i < m_axRewardData.size(); ++i) {
        Object* tile = Instantiate(m_xRewardItemTemplate, &container->transform());
        DailyRewardItemUI* item = tile ? tile->GetComponent<DailyRewardItemUI>() : nullptr;
        if (!item) {
            Log::Error("Daily rewards: the tile template \"{}\" has no DailyRewardItemUI",
                       m_xRewardItemTemplate.path());
            if (tile) Destroy(tile);
            return;
        }
        tile->transform().SetLocalScale(Vec3(1));
        if (RectTransform* rect = tile->GetComponent<RectTransform>()) {
            const int perRow = std::max(1, m_iTilesPerRow);
            const int rows = (static_cast<int>(m_axRewardData.size()) + perRow - 1) / perRow;
            const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
            rect->anchoredPosition = Vec2((col - (perRow - 1) * 0.5f) * m_vTileSpacing.x,
                                          ((rows - 1) * 0.5f - row) * m_vTileSpacing.y);
        }
        m_axRewardItems.emplace_back(item);
    }
}

void DailyRewardsUI::UpdateTiles() {
    for (std::size_t i = 0; i < m_axRewardItems.size() && i < m_axRewardData.size(); ++i) {
        DailyRewardItemUI* item = m_axRewardItems[i].Get();
        if (!item) continue;
        const int day = static_cast<int>(i);
        const DailyRewardState state = day < _standing.index   ? DailyRewardState::COLLECTED
                                       : day > _standing.index ? DailyRewardState::UNAVAILABLE
                                       : _standing.available   ? DailyRewardState::AVAILABLE
                                                               : DailyRewardState::UNAVAILABLE;
        item->SetData(m_axRewardData[i], day, state);
    }
    SetShown(m_xClaimButton, _standing.available && !_connectionError);
}

void DailyRewardsUI::UpdateTimeText() {
    Text* text = m_xTimeText.Get();
    if (!text) return;
    text->SetText(_standing.available ? m_sClaimText
                                      : FormatDailyRewardTimer(m_sTimerFormatText,
                                                               SecondsUntilNextDailyReward(_standing, _now)));
}

void DailyRewardsUI::OnUpdate() {
    if (TakeBackKey()) {
        const Object* popup = m_xRewardPopup.Get();
        if (popup && popup->activeSelf())
            ClosePopup();
        else
            OnBackButtonClicked();
    }
    if (_waitingForClock && DailyRewardsInitialise::FetchFinished()) OpenWithClock();
    if (_connectionError || _closing || _waitingForClock) return;
    // Whole seconds onto the clock; the rest waits for the next frame.
    _subSecond += Time::unscaledDeltaTime();
    const auto whole = static_cast<std::int64_t>(_subSecond);
    _subSecond -= static_cast<double>(whole);
    _now = _now.AddSeconds(whole);
    const DailyRewardChange change = AdvanceDailyRewardStanding(_standing, _now);
    if (change == DailyRewardChange::StreakRestarted)
        Log::Info("Daily rewards: more than two days since the last claim; the streak restarts");
    if (change != DailyRewardChange::None) UpdateTiles();
    UpdateTimeText();
}

void DailyRewardsUI::OnClaimButtonClicked() {
    // A second tap claims nothing; nor does one before the clock is known.
    if (!_standing.available || _connectionError || _closing || _waitingForClock) return;
    ClaimReward();
}

void DailyRewardsUI::ClaimReward() {
    const int claimed = std::clamp(_standing.index, 0, (int)m_axRewardData.size() - 1);
    const DailyRewardData reward = m_axRewardData[claimed];
    _standing.available = false;
    _standing.hasClaim = true;
    _standing.lastClaim = _now;
    _standing.index = (claimed + 1) % (int)m_axRewardData.size();
    // The reward and the claim land in one write: a kill at any point has claimed wholly or not at all.
    const auto write = [&] {
        GiveReward(reward);
        if (SaveDataManager* saves = SaveDataManager::Get()) saves->Save();
        if (!HasPrefs()) return;
        Prefs().SetInt(K::SAVEID_NEXT_DAILY_REWARD_INDEX, _standing.index);
        Prefs().SetString(K::SAVEID_LAST_DAILY_REWARD_TIME, FormatRoundTrip(_now));
    };
    if (HasPrefs() ? !Prefs().Transaction(write) : (write(), false))
        Log::Error("Daily rewards: the claim of day {} could not be stored", claimed + 1);
    Log::Info("Daily rewards: day {} claimed", claimed + 1);
    Analytics::OnDailyRewardClaimed(claimed);
    s_claims = s_claims < 1'000'000 ? s_claims + 1 : s_claims;
    UpdateTiles();
    UpdateTimeText();
}

void DailyRewardsUI::GiveReward(const DailyRewardData& reward) {
    if (reward.m_eType == DailyRewardType::GUN_UPGRADE) {
        std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData();
        if (ship && ship->GetGunTypeUpgradeLevel() < ship->GetGunTypeNumUpgrades() - 1) {
            ship->UpgradeGunType();
            if (CelebrationBurst* fx = m_xItemCollectPFX.Get()) fx->Play();
            const int picture = ship->GetGunImageIndex();
            const std::string sprite = picture >= 0 && picture < (int)m_axGunUpgradeSprites.size()
                                           ? m_axGunUpgradeSprites[picture]
                                           : m_xCoinsSprite;
            ShowPopup(sprite, "GUN UPGRADED!", reward.m_iMetadata);
            return;
        }
    }
    SaveDataManager::AddCoins(reward.m_iMetadata, "DailyReward");
    if (reward.m_iMetadata > 0 && s_coins < (1LL << 40)) s_coins += reward.m_iMetadata;
    if (CelebrationBurst* fx = m_xCoinCollectPFX.Get()) fx->Play();
    SoundEffects::Play(SoundEffects::kCoin);
    ShowPopup(m_xCoinsSprite, "COINS!", reward.m_iMetadata);
}

void DailyRewardsUI::ShowPopup(const std::string& sprite, const std::string& title, int figure) {
    SetShown(m_xRewardPopup, true);
    if (UiImage* image = m_xRewardPopupImage.Get()) image->SetSprite(sprite);
    if (Text* t = m_xRewardPopupTitle.Get()) t->SetText(title);
    if (Text* t = m_xRewardPopupFigure.Get()) t->SetText(std::to_string(figure));
}

void DailyRewardsUI::ClosePopup() {
    SetShown(m_xRewardPopup, false);
}

void DailyRewardsUI::OnBackButtonClicked() {
    if (_closing) return;
    _closing = true;
    Engine::Get().scenes().UnloadSceneAsync(kSceneName);
    OverlayHost::Return();
}

void DailyRewardsUI::MoveLastClaim(std::int64_t seconds) {
    if (!_standing.hasClaim || !HasPrefs()) return;
    _standing.lastClaim = _standing.lastClaim.AddSeconds(seconds);
    Prefs().SetString(K::SAVEID_LAST_DAILY_REWARD_TIME, FormatRoundTrip(_standing.lastClaim));
    ReadState();
    UpdateTiles();
}

void DailyRewardsUI::OnDebugBackOneDay() {
    MoveLastClaim(-86400);
}
void DailyRewardsUI::OnDebugBackOneHour() {
    MoveLastClaim(-3600);
}
void DailyRewardsUI::OnDebugResetStreak() {
    if (!HasPrefs()) return;
    Prefs().DeleteKey(K::SAVEID_LAST_DAILY_REWARD_TIME);
    Prefs().DeleteKey(K::SAVEID_NEXT_DAILY_REWARD_INDEX);
    ReadState();
    UpdateTiles();
}

void DailyRewardsUI::Bind(ComponentRef<Button>& button, void (DailyRewardsUI::*handler)()) {
    if (!button) return;
    const int id = button->onClick.Connect([this, handler] { (this->*handler)(); });
    _connections.emplace_back(Ref<Button>(button.Get()), id);
}

void DailyRewardsUI::OnDestroy() {
    for (auto& [button, id] : _connections)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    _connections.clear();
}

void RegisterDailyRewardsUIType() {
    TypeRegistry::Get()
        .Record<DailyRewardData>("DailyRewardData")
        .Field("m_eType", &DailyRewardData::m_eType)
        .Field("m_iMetadata", &DailyRewardData::m_iMetadata, Within<std::int32_t>{0, 1'000'000});
    TypeRegistry::Get()
        .Component<DailyRewardsUI>("DailyRewardsUI")
        .Field("m_xClaimButton", &DailyRewardsUI::m_xClaimButton)
        .Field("m_xTimeText", &DailyRewardsUI::m_xTimeText)
        .Field("m_xRewardItemContainer", &DailyRewardsUI::m_xRewardItemContainer)
        .Field("_errorPopup", &DailyRewardsUI::_errorPopup)
        .Field("_errorCloseButton", &DailyRewardsUI::_errorCloseButton)
        .Field("_mainPanel", &DailyRewardsUI::_mainPanel)
        .Field("_backButton", &DailyRewardsUI::_backButton)
        .Field("m_xCoinCollectPFX", &DailyRewardsUI::m_xCoinCollectPFX)
        .Field("m_xItemCollectPFX", &DailyRewardsUI::m_xItemCollectPFX)
        .Field("m_xRewardPopup", &DailyRewardsUI::m_xRewardPopup)
        .Field("m_xRewardPopupImage", &DailyRewardsUI::m_xRewardPopupImage)
        .Field("m_xRewardPopupTitle", &DailyRewardsUI::m_xRewardPopupTitle)
        .Field("m_xRewardPopupFigure", &DailyRewardsUI::m_xRewardPopupFigure)
        .Field("m_xRewardPopupCloseButton", &DailyRewardsUI::m_xRewardPopupCloseButton)
        .Field("m_xRewardItemTemplate", &DailyRewardsUI::m_xRewardItemTemplate)
        .Field("m_iTilesPerRow", &DailyRewardsUI::m_iTilesPerRow, Within<int>{1, 8})
        .Field("m_vTileSpacing", &DailyRewardsUI::m_vTileSpacing)
        .Field("m_sTimerFormatText", &DailyRewardsUI::m_sTimerFormatText)
        .Field("m_sClaimText", &DailyRewardsUI::m_sClaimText)
        .Field("m_xCoinsSprite", &DailyRewardsUI::m_xCoinsSprite)
        .Field("m_axGunUpgradeSprites", &DailyRewardsUI::m_axGunUpgradeSprites)
        .Field("_debugButtonContainer", &DailyRewardsUI::_debugButtonContainer)
        .Field("_debugBackOneDayButton", &DailyRewardsUI::_debugBackOneDayButton)
        .Field("_debugBackOneHourButton", &DailyRewardsUI::_debugBackOneHourButton)
        .Field("_debugResetStreakButton", &DailyRewardsUI::_debugResetStreakButton)
        .Field("m_axRewardData", &DailyRewardsUI::m_axRewardData)
        .Method("OnClaimButtonClicked", &DailyRewardsUI::OnClaimButtonClicked)
        .Method("OnBackButtonClicked", &DailyRewardsUI::OnBackButtonClicked)
        .Method("OnDebugBackOneDay", &DailyRewardsUI::OnDebugBackOneDay)
        .Method("OnDebugBackOneHour", &DailyRewardsUI::OnDebugBackOneHour)
        .Method("OnDebugResetStreak", &DailyRewardsUI::OnDebugResetStreak);
}

}  // namespace brisal
