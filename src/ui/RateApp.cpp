/*
 * Decides whether the player may be asked to rate the game, puts up the dialog and records the
 * answer. TryRateApp runs the checks and opens the dialog; a button or the back key then goes
 * through Answer, which passes the reply as text to RateAppResponse. The dialog on screen is held
 * in one shared reference, which also keeps a second one from opening.
 */
#include "ui/RateApp.h"

#include <charconv>

#include "persistence/SaveDataManager.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/AppShell.h"
#include "platform/ui/Button.h"
#include "shared/DateTime.h"
#include "shared/TutorialState.h"
#include "ui/BackKey.h"
#include "ui/GamesServiceUI.h"
#include "ui/GenericPopupUI.h"
#include "ui/RewardVideoUI.h"

namespace brisal {
namespace {

Ref<RateAppDialogUI>& CurrentDialog() {
    static Ref<RateAppDialogUI> current;
    return current;
}

// Something else has the player's attention: a popup, a video, a service screen, a tutorial.
bool SomethingElseShown() {
    if (TutorialState::IsRunning() || RewardVideoUI::Current() || GamesServiceUI::Current()) return true;
    for (const GenericPopupUI* popup : Engine::Get().FindObjectsOfType<GenericPopupUI>())
        if (popup->object().activeInHierarchy()) return true;
    return false;
}

}  // namespace

// Debug skips only the already-rated and one-day checks; an open dialog, popup, video or tutorial
// still refuses it. OnDidShowRateApp comes after Open succeeds, so a refused or failed attempt is
// not recorded as shown.
bool RateApp::TryRateApp(RequestPlacement placement) {
    const bool limited = placement != RequestPlacement::Debug;
    if (limited && SaveDataManager::GetDidRateApp()) return false;
    if (RateAppDialogUI::Current()) return false;
    const DateTime now = DateTime::LocalNow();
    const DateTime last = SaveDataManager::GetLastRateAppRequest();
    Log::Info("Rate App - Now: {} Last Request: {}", now.ToIso(), last.ToIso());
    // Elapsed time, not calendar days: 43200 seconds give 0.5 and are refused, 86400 give 1.0 and
    // pass. A clock set back gives a negative number, which is refused too.
    const double days = static_cast<double>(now.Seconds() - last.Seconds()) / 86400.0;
    if (limited && days < 1.0) {
        Log::Info("Can't rate app, days elapsed: {:.2f}", days);
        return false;
    }
    if (SomethingElseShown()) {
        Log::Info("Rate App: not asked over another popup, a video or a tutorial");
        return false;
    }
    if (!RateAppDialogUI::Open()) return false;
    SaveDataManager::OnDidShowRateApp();
    return true;
}

void RateApp::RateAppResponse(const std::string& response) {
    Log::Info("Rate app response: {}", response);
    int button = -1;
    const auto [end, ec] = std::from_chars(response.data(), response.data() + response.size(), button);
    // The whole text must be one number from 0 to 2: an empty text does not parse, "1x" stops
    // before its end, and "3" is out of range.
    if (ec != std::errc() || end != response.data() + response.size() || button < 0 || button > 2) {
        // Closed without an answer: asked again later, as "Maybe Later" would be.
        SaveDataManager::OnRateAppLater();
        return;
    }
    if (button == 1) {
        SaveDataManager::OnRateAppLater();
        return;
    }
    // Reached by 0 and 2 alike: both are recorded as rated, and only 0 goes on to open the page.
    SaveDataManager::OnDidRateApp();
    if (button == 0) OpenUrl(kStorePage);
}

bool RateAppDialogUI::Open() {
    Object* made = Instantiate(kTemplate);
    RateAppDialogUI* dialog = made ? made->GetComponent<RateAppDialogUI>() : nullptr;
    if (!dialog) {
        Log::Error("RateApp: {} could not be made; the player is not asked", kTemplate);
        // An object made without the dialog component would otherwise stay on screen with nothing
        // to close it.
        if (made) Destroy(made);
        return false;
    }
    DontDestroyOnLoad(made);
    CurrentDialog() = Ref<RateAppDialogUI>(dialog);
    HoldBackKey(dialog);
    return true;
}

RateAppDialogUI* RateAppDialogUI::Current() {
    return CurrentDialog().Get();
}

void RateAppDialogUI::OnStart() {
    const std::pair<const char*, const char*> buttons[] = {
        {"Panel/RateNow", "0"}, {"Panel/MaybeLater", "1"}, {"Panel/NoThanks", "2"}};
    for (const auto& [path, answer] : buttons)
        if (Transform* t = transform().Find(path))
            if (auto* b = t->object().GetComponent<Button>())
                b->onClick.Connect([this, a = std::string(answer)] { Answer(a); });
}

void RateAppDialogUI::OnUpdate() {
    if (!answered_ && TakeBackKey(this)) Answer("");
}

void RateAppDialogUI::Answer(const std::string& response) {
    // The first answer wins, so a second click or a back key before the object is gone cannot
    // record another.
    if (answered_) return;
    answered_ = true;
    Destroy(&object());
    RateApp::RateAppResponse(response);
}

void RateAppDialogUI::OnDestroy() {
    ReleaseBackKey(this);
    // Clears the shared reference only while it still points here, so a newer dialog would keep
    // its entry.
    if (CurrentDialog().Get() == this) CurrentDialog() = Ref<RateAppDialogUI>();
}

void RegisterRateAppType() {
    TypeRegistry::Get().Component<RateAppDialogUI>("RateAppDialogUI");
}

}  // namespace brisal
