/*
 * Gets from one run to the next by pressing the screens' own buttons, at most one press an Update.
 * Update picks the handler by the active scene's name, and step_ says how far the visit has got; a
 * change of scene starts again at Arrive, and Wait holds until that change. For a purchase, a
 * planning method fills the queue presses_, puts the buy button in buyPath_ and the tally to raise
 * in counter_, and RunPurchase works the queue off and confirms. A failed click or too long on one
 * screen sets stuck_, after which Update does nothing.
 */
#include "bot/BetweenRunsWalker.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiTestDriver.h"
#include "rewards/DailyRewardsUI.h"
#include "rewards/FortuneWheelUI.h"
#include "ui/HangarUI.h"
#include "ui/PreGameUI.h"

namespace brisal {
namespace {

constexpr const char* kMenuHangar = "MenuCanvas/Hangar";
constexpr const char* kWheelSpin = "WheelCanvas/SpinButton";
constexpr const char* kWheelToHangar = "WheelCanvas/ToHangar";
constexpr const char* kRewardClaim = "DailyRewardsCanvas/MainPanel/ClaimButton";
constexpr const char* kRewardPopupOk = "DailyRewardsCanvas/RewardPopup/Panel/OkButton";
constexpr const char* kRewardBack = "DailyRewardsCanvas/MainPanel/BackButton";
constexpr const char* kRewardErrorOk = "DailyRewardsCanvas/ErrorPopup/Panel/OkButton";
// A screen the bot cannot get past in this many frames counts as a stuck press.
constexpr int kStuckFrames = 1200;

std::string PathOf(const Object* object) {
    return object ? ObjectPath(*object) : std::string();
}

template <typename T>
std::string PathOf(const ComponentRef<T>& ref) {
    return ref.Get() ? ObjectPath(ref.Get()->object()) : std::string();
}

std::string PathOf(const ObjectRef& ref) {
    return PathOf(ref.Get());
}

// A row's page tab, as the hangar names its fields.
const ComponentRef<SwitchImageUI>& TabOf(const HangarUI& hangar, HangarUI::UpgradeMode page) {
    switch (page) {
        case HangarUI::UpgradeMode::GUNS:
            return hangar.m_xGunsButton;
        case HangarUI::UpgradeMode::BOMBS_MISSILES:
            return hangar.m_xBombsMissilesButton;
        default:
            return hangar.m_xEquipButton;
    }
}

}  // namespace

// Walks from the object up to the root, putting each parent's name in front: OkButton in Panel in
// ErrorPopup in DailyRewardsCanvas gives the path held in kRewardErrorOk.
std::string ObjectPath(const Object& object) {
    std::string path = object.name();
    for (const Object* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

BetweenRunsWalker::BetweenRunsWalker(Engine& engine) : engine_(engine) {}
BetweenRunsWalker::~BetweenRunsWalker() = default;

// A failed click is final: nothing here clears stuck_, and the session quits when it sees it.
// Callers that go on to a new step check the result first.
bool BetweenRunsWalker::Press(std::string_view path) {
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    if (driver_->Click(path)) return true;
    Log::Warning("Autoplay: could not press {}: {}", path, driver_->lastError());
    stuck_ = true;
    return false;
}

void BetweenRunsWalker::Update() {
    if (stuck_) return;
    const Scene* scene = engine_.scenes().GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name != scene_) {
        scene_ = name;
        step_ = Step::Arrive;
        rewardChecked_ = false;
        settle_ = 0;
        framesOnScreen_ = 0;
    }
    // The first kSettleFrames frames on a new screen pass without a press. After them 1200 frames
    // may be spent on the screen, and the 1201st sets stuck_.
    if (++settle_ <= kSettleFrames) return;
    if (++framesOnScreen_ > kStuckFrames) {
        Log::Warning("Autoplay: stuck on the {} screen", scene_);
        stuck_ = true;
        return;
    }
    if (name == "MainMenu")
        OnMainMenu();
    else if (name == HangarUI::kSceneName)
        OnHangar();
    else if (name == PreGameUI::kSceneName)
        OnPreGame();
    else if (name == "FortuneWheel")
        OnWheel();
}

void BetweenRunsWalker::OnMainMenu() {
    if (step_ != Step::Arrive) return;
    if (Press(kMenuHangar)) step_ = Step::Wait;
}

void BetweenRunsWalker::OnWheel() {
    if (step_ != Step::Arrive) return;
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    // A wheel that cannot spin shows only its way on.
    const bool spin = driver_->IsHittable(kWheelSpin);
    // Read before the press so that the spin's coins show up in the difference, which OnHangar
    // adds to the tally once the bot is back there.
    const int before = FortuneWheelUI::CoinsThisLaunch();
    if (!Press(spin ? kWheelSpin : kWheelToHangar)) return;
    step_ = Step::Wait;
    wheelBefore_ = before;
    wheelSpun_ = spin;
}

// Runs while step_ is Reward. The rewards scene is looked up by name, and the method relies on the
// hangar staying the active scene, which keeps Update calling OnHangar. Going back to Arrive does
// not open the rewards again, as rewardChecked_ is still set.
void BetweenRunsWalker::OnDailyReward(HangarUI& hangar) {
    if (engine_.scenes().GetSceneByName(DailyRewardsUI::kSceneName) == nullptr) {
        // Closed: the hangar has its content back, and the visit goes on to the purchases.
        if (hangar.contentShown()) {
            tally_.dailyRewards += DailyRewardsUI::ClaimsThisLaunch() - rewardClaimsBefore_;
            step_ = Step::Arrive;
        }
        return;
    }
    // The order sets the priority: the reward popup's OK goes before the claim, and the way back
    // is taken when none of the others can be pressed. OnHangar has already made the driver.
    if (driver_->IsHittable(kRewardPopupOk))
        Press(kRewardPopupOk);
    else if (driver_->IsHittable(kRewardClaim))
        Press(kRewardClaim);
    else if (driver_->IsHittable(kRewardErrorOk))
        Press(kRewardErrorOk);
    else if (driver_->IsHittable(kRewardBack))
        Press(kRewardBack);
}

// Takes one step a call: while the queue holds presses it makes the next one, and once the queue
// is empty the buy button has been pressed and the confirmation is due.
void BetweenRunsWalker::RunPurchase(const std::string& confirmPath) {
    if (!presses_.empty()) {
        // Copied, because erasing the front would leave a reference to it dangling.
        const std::string next = presses_.front();
        presses_.erase(presses_.begin());
        if (next == buyPath_ && (!driver_ || !driver_->IsHittable(next))) {
            // A row the page does not show (another bomb or missile type is selected) is left alone.
            Log::Info("Autoplay: {} cannot be pressed now; nothing bought", next);
            presses_.clear();
            step_ = Step::Leave;
            return;
        }
        Press(next);
        return;
    }
    // The price is the fall in the bank across the confirming click, so a purchase that has
    // charged nothing by then is not counted. A bank of 900 before and 650 after adds 250 to spent
    // and one to the tally that counter_ points at.
    const long long before = SaveDataManager::GetCoins();
    if (!Press(confirmPath)) return;
    const long long paid = before - SaveDataManager::GetCoins();
    if (paid > 0) {
        tally_.spent += paid;
        ++(tally_.*counter_);
    }
    step_ = Step::Leave;
}

void BetweenRunsWalker::OnHangar() {
    HangarUI* hangar = HangarUI::Current();
    if (!hangar) return;
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    if (wheelSpun_) {
        tally_.wheelCoins += FortuneWheelUI::CoinsThisLaunch() - wheelBefore_;
        wheelSpun_ = false;
    }
    switch (step_) {
        case Step::Arrive:
            // Looked at once per hangar visit, as a change of scene clears the flag. The break
            // after the press leaves the purchases to a later frame, once the rewards are closed.
            if (!rewardChecked_) {
                rewardChecked_ = true;
                const Object* button =
                    hangar->_dailyRewardButton ? &hangar->_dailyRewardButton->object() : nullptr;
                if (button && DailyRewardsUI::HasEstimatedDailyRewardAvailable() &&
                    driver_->IsHittable(PathOf(button))) {
                    rewardClaimsBefore_ = DailyRewardsUI::ClaimsThisLaunch();
                    if (Press(PathOf(button))) step_ = Step::Reward;
                    break;
                }
            }
            PlanHangarPurchase(*hangar);
            break;
        case Step::Reward:
            OnDailyReward(*hangar);
            break;
        case Step::Buy: {
            const GenericPopupUI* popup = hangar->m_xConfirmationPopup.Get();
            RunPurchase(popup ? PathOf(popup->m_xConfirmButton) : std::string());
            break;
        }
        case Step::Leave:
            if (hangar->mode() != HangarUI::UpgradeMode::DISABLED)
                driver_->PressBack();
            else
                step_ = Step::Play;
            break;
        case Step::Play:
            if (Press(PathOf(hangar->m_xReadyButton))) step_ = Step::Wait;
            break;
        default:
            break;
    }
}

// Plans at most one purchase: the cheapest the bank can pay for, looking at upgrades first and
// then ships. Equal prices keep the earlier find, so with 500 in the bank, upgrades at 400 and 250
// and a ship at 250, the upgrade at 250 is bought.
void BetweenRunsWalker::PlanHangarPurchase(HangarUI& hangar) {
    const long long bank = SaveDataManager::GetCoins();
    long long best = std::numeric_limits<long long>::max();
    presses_.clear();
    for (const HangarUI::Offer& offer : hangar.UpgradeOffers()) {
        // Stocks spent in a run are the autopilot's to waste, not progress: it buys lasting upgrades.
        if (offer.stock || !offer.open || offer.cost < 0 || offer.cost > bank || offer.cost >= best) continue;
        best = offer.cost;
        buyPath_ = ObjectPath(offer.button->object());
        presses_ = {PathOf(hangar.m_xUpgradeButton), PathOf(TabOf(hangar, offer.page)), buyPath_};
        counter_ = &Tally::upgrades;
    }
    const auto ships = GameDataManager::GetShipDataList();
    const int shown = hangar.shownShipIndex();
    for (int i = 0; ships && i < int(ships->m_xShipData.size()); ++i) {
        const ShipData2* data = &ships->m_xShipData[size_t(i)];
        const ShipDataWrapper ship(ships, data, SaveDataManager::GetShipSaveData(data));
        if (ship.IsUnlocked() || ship.GetUnlockCost() > bank || ship.GetUnlockCost() >= best) continue;
        best = ship.GetUnlockCost();
        const std::string arrow = PathOf(i > shown ? hangar.m_xRightShipButton : hangar.m_xLeftShipButton);
        // This replaces the presses of a dearer find. With ship 1 shown and ship 3 wanted, two
        // right arrows are queued before the purchase button.
        presses_.assign(size_t(std::abs(i - shown)), arrow);
        buyPath_ = PathOf(hangar.m_xPurchaseShipButton);
        presses_.push_back(buyPath_);
        counter_ = &Tally::ships;
    }
    step_ = presses_.empty() ? Step::Leave : Step::Buy;
}

void BetweenRunsWalker::OnPreGame() {
    PreGameUI* pregame = PreGameUI::Current();
    if (!pregame) return;
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    switch (step_) {
        case Step::Arrive:
            PlanLevelPurchase(*pregame);
            break;
        case Step::Buy: {
            const GenericPopupUI* popup = pregame->m_xConfirmationPopup.Get();
            RunPurchase(popup ? PathOf(popup->m_xConfirmButton) : std::string());
            break;
        }
        case Step::Leave:
            // The level the bot plays: the one it bought, or else the last it owns.
            if (!presses_.empty()) {
                // Presses still queued here are the arrows PlanLevelPurchase left when there was
                // nothing to buy; a purchase that has been confirmed or given up leaves the queue
                // empty.
                Press(presses_.front());
                presses_.erase(presses_.begin());
            } else if (pregame->mode() == PreGameUI::PreGameMode::LEVEL_SELECT) {
                if (Press(PathOf(pregame->m_xReadyButton))) step_ = Step::Play;
            }
            break;
        case Step::Play:
            // The challenges page's PLAY starts the run.
            if (pregame->mode() == PreGameUI::PreGameMode::CHALLENGES &&
                Press(PathOf(pregame->m_xReadyButton)))
                step_ = Step::Wait;
            break;
        default:
            break;
    }
}

// The first level counts as owned even without player data. The bot buys the cheapest unowned
// level it can pay for, or else plays the owned one with the highest index: with 0 and 1 owned, 2
// at 900 and 3 at 600, a bank of 1000 buys 3 and a bank of 500 plays 1.
void BetweenRunsWalker::PlanLevelPurchase(PreGameUI& pregame) {
    const PlayerData* player = PlayerData::Get();
    const auto& levels = pregame.m_axLevelData;
    auto owned = [&](int i) {
        return i == 0 || (player && player->isLevelPurchased(levels[size_t(i)].generatorName));
    };
    const long long bank = SaveDataManager::GetCoins();
    int buy = -1, play = 0;
    for (int i = 0; i < int(levels.size()); ++i) {
        if (owned(i))
            play = i;
        else if (levels[size_t(i)].unlockPrice <= bank &&
                 (buy < 0 || levels[size_t(i)].unlockPrice < levels[size_t(buy)].unlockPrice))
            buy = i;
    }
    const int target = buy >= 0 ? buy : play;
    const int from = pregame.selectedLevel();
    const std::string arrow =
        PathOf(target > from ? pregame.m_xRightLevelSelectButton : pregame.m_xLeftLevelSelectButton);
    presses_.assign(size_t(std::abs(target - from)), arrow);
    if (buy < 0 || pregame.mode() != PreGameUI::PreGameMode::LEVEL_SELECT) {
        step_ = Step::Leave;
        return;
    }
    // RunPurchase knows the buy button by comparing with buyPath_, so the same string goes into
    // the queue, after the arrows that bring the level up.
    buyPath_ = PathOf(pregame.m_xPurchaseLevelButton);
    presses_.push_back(buyPath_);
    counter_ = &Tally::levels;
    step_ = Step::Buy;
}

}  // namespace brisal
