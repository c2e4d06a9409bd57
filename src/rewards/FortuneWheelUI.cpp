#include "rewards/FortuneWheelUI.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "services/Analytics.h"
#include "shared/BackKey.h"
#include "shared/EngineStatics.h"
#include "shared/SoundEffects.h"

namespace brisal {
namespace {

bool HasPrefs() {
    return Engine::Get().GetSystem<StorageModule>() != nullptr;
}

template <typename T>
void SetShown(const ComponentRef<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->object().SetActive(shown);
}

}  // namespace

void FortuneWheelUI::OnStart() {
    EngineStatics::ResetAtTeardown(&s_coins, [] { s_coins = 0; });
    SetShown(m_xSpinWheelButton, true);
    if (Object* results = m_xResultsContainer.Get()) results->SetActive(false);
    SetShown(m_xContinueButton, false);
    SetShown(m_xCoinCollectPFX, false);
    Bind(m_xSpinWheelButton, &FortuneWheelUI::OnSpinButtonPressed);
    Bind(m_xContinueButton, &FortuneWheelUI::ContinueToHangar);
    FortuneWheel* wheel = m_xWheelManager.Get();
    if (!wheel) {
        Log::Error("FortuneWheelUI: no wheel; the way on to the hangar is shown");
        ShowContinue();
        return;
    }
    for (WheelSector& sector : wheel->sectors) sector.reward = [this](int value) { AwardCoins(value); };
    _tickId = wheel->onTick.Connect([] { SoundEffects::Play(kTickSound, 0.7f); });
    if (!wheel->CanSpin()) ShowContinue();
}

void FortuneWheelUI::OnSpinButtonPressed() {
    FortuneWheel* wheel = m_xWheelManager.Get();
    if (_spinStarted || !wheel) return;
    if (!wheel->Spin()) {
        ShowContinue();
        return;
    }
    _spinStarted = true;
    SetShown(m_xSpinWheelButton, false);
}

// The counter is reset with the prize, not at the spin: a kill mid-spin loses neither.
void FortuneWheelUI::AwardCoins(int i_iValue) {
    if (_banked) return;
    _banked = true;
    const auto bank = [&] {
        SaveDataManager::AddCoins(i_iValue, "FortuneWheel");
        if (SaveDataManager* saves = SaveDataManager::Get()) saves->Save();
        if (HasPrefs()) Prefs().SetInt(kPlaysKey, 0);
    };
    if (HasPrefs() ? !Prefs().Transaction(bank) : (bank(), false))
        Log::Error("FortuneWheelUI: the prize of {} coins could not be stored", i_iValue);
    s_coins = SaturatingAdd(s_coins, std::max(i_iValue, 0));
    Log::Info("FortuneWheelUI: {} coins won", i_iValue);
    if (Object* results = m_xResultsContainer.Get()) results->SetActive(true);
    if (Text* text = m_xResultText.Get()) text->SetText(std::to_string(i_iValue) + " coins");
    if (CelebrationBurst* fx = m_xCoinCollectPFX.Get()) fx->Play();
    SoundEffects::Play(SoundEffects::kCoin);
    _sincePrize = 0;
}

void FortuneWheelUI::OnUpdate() {
    if (_leaving) return;
    // The back key leaves before the spin (the counter is kept, so the wheel comes again) and
    // after the prize; a spinning wheel is not left.
    const bool spinning = _spinStarted && !_banked;
    if (!spinning && Engine::Get().scenes().sceneCount() <= 1 && TakeBackKey()) {
        ContinueToHangar();
        return;
    }
    if (_banked) {
        _sincePrize += Time::unscaledDeltaTime();
        if (_sincePrize >= m_fDelayBeforeExit) ContinueToHangar();
        return;
    }
    if (!_spinStarted) return;
    _sinceSpin += Time::unscaledDeltaTime();
    const FortuneWheel* wheel = m_xWheelManager.Get();
    const bool continueShown = m_xContinueButton && m_xContinueButton->object().activeSelf();
    if (!continueShown && _sinceSpin > (wheel ? wheel->spinSeconds : 0.f) + m_fNoPrizeTimeout) {
        Log::Error("FortuneWheelUI: the wheel gave no prize; the way on to the hangar is shown");
        ShowContinue();
    }
}

void FortuneWheelUI::ShowContinue() {
    SetShown(m_xSpinWheelButton, false);
    SetShown(m_xContinueButton, true);
}

void FortuneWheelUI::ContinueToHangar() {
    if (_leaving) return;
    _leaving = true;
    Engine::Get().scenes().LoadScene("Hangar", LoadSceneMode::Single);
    Analytics::OnEnteredScreen("Hangar", kSceneName, "none");
}

void FortuneWheelUI::Bind(ComponentRef<Button>& button, void (FortuneWheelUI::*handler)()) {
    if (!button) return;
    const int id = button->onClick.Connect([this, handler] { (this->*handler)(); });
    _connections.emplace_back(Ref<Button>(button.Get()), id);
}

void FortuneWheelUI::OnDestroy() {
    for (auto& [button, id] : _connections)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    _connections.clear();
    if (FortuneWheel* wheel = m_xWheelManager.Get()) {
        if (_tickId) wheel->onTick.Disconnect(_tickId);
        for (WheelSector& sector : wheel->sectors) sector.reward = nullptr;
    }
}

void RegisterFortuneWheelUIType() {
    TypeRegistry::Get()
        .Component<FortuneWheelUI>("FortuneWheelUI")
        .Field("m_xSpinWheelButton", &FortuneWheelUI::m_xSpinWheelButton)
        .Field("m_xResultsContainer", &FortuneWheelUI::m_xResultsContainer)
        .Field("m_xResultText", &FortuneWheelUI::m_xResultText)
        .Field("m_xCoinCollectPFX", &FortuneWheelUI::m_xCoinCollectPFX)
        .Field("m_xWheelManager", &FortuneWheelUI::m_xWheelManager)
        .Field("m_fDelayBeforeExit", &FortuneWheelUI::m_fDelayBeforeExit, Within<float>{0.f, 30.f})
        .Field("m_xContinueButton", &FortuneWheelUI::m_xContinueButton)
        .Field("m_fNoPrizeTimeout", &FortuneWheelUI::m_fNoPrizeTimeout, Within<float>{0.5f, 60.f})
        .Method("OnSpinButtonPressed", &FortuneWheelUI::OnSpinButtonPressed)
        .Method("ContinueToHangar", &FortuneWheelUI::ContinueToHangar);
}

}  // namespace brisal
