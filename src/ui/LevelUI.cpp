/*
 * Keeps the in-run display in step with the player's ship and passes its buttons on to the game.
 * Creation hides the optional widgets and registers with the tutorial, hint and challenge systems;
 * start binds the buttons and fills in the launch hooks that are still empty. Each update then
 * reads the current ship and slow motion and writes the bars, distance, special-weapon panel and
 * tutorial button, while weapon pictures follow a signal from the ship. Challenge updates take
 * their own path: a signal queues them and a looping routine shows them one at a time. Widgets are
 * looked up at each use and skipped when absent.
 */
#include "ui/LevelUI.h"

#include <algorithm>
#include <cmath>

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "goals/AchievementsManager.h"
#include "goals/ChallengesManager.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/TweenSystem.h"
#include "shared/HudHint.h"
#include "shared/PlayerPreferences.h"
#include "shared/SoundEffects.h"
#include "ship/DesktopSteering.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "tutorial/TutorialElement.h"
#include "tutorial/TutorialManager.h"
#include "ui/ChallengePanelUI.h"
#include "ui/GenericPopupUI.h"
#include "ui/GunIconSelector.h"
#include "ui/SettingsControlsSection.h"
#include "ui/SettingsUI.h"
#include "weapons/Abilities.h"
#include "weapons/Highlighter.h"

namespace brisal {
namespace {

constexpr const char* kWeaponImageData = "GameData/WeaponImageData";
// Delayed calls are scheduled under a name, which is how UpdateSlowMotionPanel finds and cancels a
// pending hide.
constexpr const char* kHidePanel = "HideSlowMotionUI";
constexpr const char* kHideHint = "HideHint";
constexpr float kHintSeconds = 4.f;
constexpr const char* kBannerRoutine = "UpdateShowChallenges";
constexpr float kHidePanelDelay = 1.f;
constexpr float kBannerPoll = 0.25f;
constexpr float kBannerHold = 1.f;

// Compares with the object's own active flag first, so callers that run every frame call SetActive
// only on a change. A missing object is ignored.
void SetVisible(const ObjectRef& ref, bool visible) {
    if (Object* o = ref.Get(); o && o->activeSelf() != visible) o->SetActive(visible);
}

void SetVisible(Object* o, bool visible) {
    if (o && o->activeSelf() != visible) o->SetActive(visible);
}

// Switches the whole object that carries the component, so other components on that object go with
// it.
void SetVisible(Component* c, bool visible) {
    if (c && c->object().activeSelf() != visible) c->object().SetActive(visible);
}

// Runs every frame during slow motion, so the text is set only when the label differs: 3 gives
// "3x", and a second 3 leaves the text alone.
void SetCount(const ComponentRef<Text>& text, int count) {
    if (Text* t = text.Get()) {
        std::string label = std::to_string(count) + "x";
        if (t->text != label) t->SetText(std::move(label));
    }
}

// Side count and corner radius are filled in whatever the type; only the missile's nose passes its
// own count, 3, for a triangle.
SpriteShape Shape(ShapeType type, Color color, Vec4 box, int sides = 6) {
    SpriteShape s;
    s.type = type;
    s.color = color;
    s.box = box;
    s.sides = sides;
    s.cornerRadius = 0.5f;
    return s;
}

// Stand-ins for missing launcher pictures: a bomb is a round body, a missile a long one.
std::vector<SpriteShape> LauncherShapes(bool missile) {
    std::vector<SpriteShape> shapes{
        Shape(ShapeType::RoundedRect, Color(0.1f, 0.12f, 0.18f, 0.8f), Box(0, 0, 1, 1))};
    if (missile) {
        // The body ends at 0.15 + 0.58 = 0.73 and the nose starts at 0.7, so the two overlap and
        // leave no gap.
        shapes.push_back(
            Shape(ShapeType::RoundedRect, Color(0.9f, 0.35f, 0.25f, 1), Box(0.42f, 0.15f, 0.16f, 0.58f)));
        shapes.push_back(
            Shape(ShapeType::Polygon, Color(1.f, 0.85f, 0.3f, 1), Box(0.42f, 0.7f, 0.16f, 0.18f), 3));
    } else {
        shapes.push_back(
            Shape(ShapeType::Circle, Color(0.25f, 0.25f, 0.28f, 1), Box(0.22f, 0.18f, 0.56f, 0.56f)));
        shapes.push_back(
            Shape(ShapeType::Rect, Color(0.95f, 0.6f, 0.2f, 1), Box(0.46f, 0.72f, 0.08f, 0.14f)));
    }
    return shapes;
}

}  // namespace

// The negated test also turns away a maximum that is not a number. Results are held within 0 to
// 100: 30 of 40 gives 75, while 50 of 40 gives 125 and is cut to 100.
float LevelUI::BarPercent(float value, float maximum) {
    if (!(maximum > 0.f) || !std::isfinite(value)) return 0.f;
    const float percent = value / maximum * 100.f;
    return percent < 0.f ? 0.f : (percent > 100.f ? 100.f : percent);
}

std::string LevelUI::DistanceLabel(float distance) {
    // The finite test must come before the cast, as converting NaN or infinity to an integer is
    // undefined. The cast drops the fraction, so 129.9 reads "129 M"; a negative distance reads "0
    // M".
    const long long metres = std::isfinite(distance) && distance > 0.f ? static_cast<long long>(distance) : 0;
    return std::to_string(metres) + " M";
}

// Reaching the target is tested first, with the same comparison UpdateShowChallenges uses for its
// sound, so the achieved text and the tick go together. A yes-or-no challenge has no count to
// show; others add one, such as "(3/10)".
std::string LevelUI::BannerText(const ChallengeDataProgress& update) {
    const ChallengeData& c = update._data;
    if (update._value >= c.targetValue) return c.achievedDescription;
    if (c.booleanChallenge) return c.description;
    return c.description + " (" + std::to_string(update._value) + "/" + std::to_string(c.targetValue) + ")";
}

// A finished challenge is always worth its banner; one in progress only when it has moved off 0,
// is not a distance (which moves every moment) and is not coin collection (every coin).
bool LevelUI::ShouldQueue(const ChallengeData& data, int value) {
    // Tested before completion, so a value of 0 is never queued, even for a challenge that would
    // count as complete at 0.
    if (value == 0) return false;
    if (data.isChallengeComplete(value)) return true;
    if (data.chType == ChallengeData::CHALLENGE_TYPE::TRAVEL) return false;
    return PlayerStats::normalizeChallengeID(data.id) != ChallengesManager::CH_COLLECT_COINS;
}

void LevelUI::OnCreate() {
    // Without the asset the pointer stays null, and UpdateWeaponsIcons falls back on drawn shapes.
    if (Engine* engine = Engine::Current(); engine && engine->resources().Exists(kWeaponImageData))
        _weaponImageData = engine->resources().LoadAsset<WeaponImageData>(kWeaponImageData);
    if (GenericPopupUI* popup = _skipTutorialPopup.Get()) SetVisible(popup, false);
    SetVisible(_skipTutorialButton.Get(), false);
    SetVisible(_tutorialMovementGraphic, false);
    SetVisible(_readyPrompt, false);
    s_tutorialMovementGraphic = Ref<Object>(_tutorialMovementGraphic.Get());
    // The callback holds a bare pointer to this display, so OnDestroy has to replace it with null.
    TutorialManager::RegisterFlightControlGraphic([this](bool show) { EnableTutorialMovement(show); });
    SetReadyPrompt(_readyPrompt.Get());
    if (Text* banner = m_xChallengeProgressText.Get()) {
        _challengeProgressAnimator = Ref<Animator>(banner->GetComponent<Animator>());
        // With zero scale and no text the banner stays unseen until the animator's clip scales it
        // up.
        banner->transform().SetLocalScale(Vec3(0.f));
        banner->SetText("");
    }
    // The connection number is kept for OnDestroy, where 0 means nothing was connected.
    if (ChallengesManager* challenges = ChallengesManager::instance())
        _challengeSubscription = challenges->OnChallengeProgressUpdated.Connect(
            [this](const ChallengeData& data) { OnChallengeUpdate(data); });
    StartRoutine(kBannerRoutine, UpdateShowChallenges());
    ShowRank();
    // No achievement write in flight; the end of the run, a pause or a stop writes them.
    if (AchievementsManager* achievements = AchievementsManager::instance()) achievements->HoldWrites(true);
    SetVisible(_gateHint, false);
    // The shower holds a Ref instead of a bare pointer because OnDestroy does not take it back: a
    // hint that arrives after this display is gone finds null and does nothing.
    Ref<LevelUI> self(this);
    HudHint::SetShower([self](const std::string& icon, const std::string& text) {
        if (LevelUI* hud = self.Get()) hud->ShowHint(icon, text);
    });
    SettingsUI::ProcessAllAudioComponents();
}

// The hint shows its text with the one picture named icon among its children, for a few seconds.
void LevelUI::ShowHint(const std::string& icon, const std::string& text) {
    Object* hint = _gateHint.Get();
    if (!hint) return;
    if (Text* label = _gateHintText.Get()) label->SetText(text);
    // The child named "Label" is left alone, and of the rest only one whose name equals the icon
    // is shown. An icon that matches no child therefore gives a hint with text and no picture.
    for (Transform* child : hint->transform().children())
        if (child->object().name() != "Label") SetVisible(&child->object(), child->object().name() == icon);
    SetVisible(hint, true);
    Invoke(kHideHint, kHintSeconds, [this] { SetVisible(_gateHint, false); });
}

// The panel's buttons launch through the ship's launchers, unless something else was plugged in;
// slow motion switched off clears the targets' highlights.
void LevelUI::ConnectAbilities() {
    // The order must match the values of the Ability enum, because TryLaunch and SetAbilityHooks
    // use those values as indices into the same array.
    const Abilities::Ability launchers[] = {Abilities::Bomb, Abilities::Missile, Abilities::AirstrikeAbility};
    for (int i = 0; i < 3; ++i) {
        const Abilities::Ability a = launchers[i];
        // The two hooks are filled separately, so a caller that plugged in only one before the
        // start still gets the default for the other.
        if (!_abilities[i].launch) _abilities[i].launch = [a] { return Abilities::Use(a); };
        if (!_abilities[i].remaining) _abilities[i].remaining = [a] { return Abilities::Remaining(a); };
    }
    // Connected only if slow motion exists by now. The highlighter is looked up when the signal
    // fires, so it may be created later.
    if (SlowMotion* slow = SlowMotion::instance())
        slow->onHighlightsRemoved.Connect([] {
            if (Highlighter* highlighter = Highlighter::Find()) highlighter->RemoveHighlights();
        });
}

void LevelUI::OnStart() {
    // Left-handed: fire on the left, slow motion and the special weapons on the right.
    if (PlayerPreferences::LeftHanded())
        for (const ComponentRef<Button>* button : {&m_xFireButton, &m_xSlowMotionButton})
            if (Button* b = button->Get()) MirrorForLeftHand(&b->object());
    if (PlayerPreferences::LeftHanded()) MirrorForLeftHand(m_xSpecialAbilityContainer.Get());
    ConnectControls();
    ConnectAbilities();
    const PlayerData* progress = PlayerData::Get();
    // Both badges are set once, from the totals saved at the start; OnUpdate does not refresh
    // them.
    SetVisible(m_xCoinMultiplierImage, progress && progress->data.totalMultipliers() > 0);
    SetVisible(m_xCoinMagnetImage, progress && progress->data.totalMagnets() > 0);
    HideSlowMotionUI();
    if (Text* banner = m_xChallengeProgressText.Get()) {
        Ref<Text> ref(banner);
        // The tween holds a Ref, so a step that comes after the text is destroyed does nothing.
        // UpdateShowChallenges puts the alpha back to 1 before each banner.
        Tweens().Float(banner->color.w, 0.f, 0.01f, [ref](float a) {
            if (Text* t = ref.Get()) t->color.w = a;
        });
    }
    SetVisible(_shieldProgressDanger, false);
    SetVisible(_shieldProgress, true);
    // Fills the display before the first update. With no ship yet, the icons come from the saved
    // record, the bars read 0 and the distance reads "0 M".
    UpdateWeaponsIcons();
    UpdateBars(Player::UserPlayer());
}

void LevelUI::ConnectControls() {
    // Connects one signal of one button to a handler and stores the matching disconnect. The
    // handler captures this display, so the connection must not outlast it; the stored Ref lets a
    // button that was destroyed first be skipped. A missing button binds nothing.
    auto bind = [this](ComponentRef<Button>& ref, Signal<>& (*which)(Button&), void (LevelUI::*handler)()) {
        Button* b = ref.Get();
        if (!b) return;
        const int id = which(*b).Connect([this, handler] { (this->*handler)(); });
        _disconnects.push_back([button = Ref<Button>(b), which, id] {
            if (Button* live = button.Get()) which(*live).Disconnect(id);
        });
    };
    // The reference return type has to be spelled out: a deduced one would be a plain value and
    // would not fit the function pointer that bind takes.
    auto press = [](Button& b) -> Signal<>& { return b.onPress; };
    auto release = [](Button& b) -> Signal<>& { return b.onRelease; };
    auto click = [](Button& b) -> Signal<>& { return b.onClick; };
    // Fire needs both edges, as the guns run for as long as the button is held; the other buttons
    // act on a completed click.
    bind(m_xFireButton, press, &LevelUI::OnStartFire);
    bind(m_xFireButton, release, &LevelUI::OnEndFire);
    bind(m_xSlowMotionButton, click, &LevelUI::OnSlowMotionSelected);
    bind(m_xSettingsButton, click, &LevelUI::OnSettingsButtonClicked);
    bind(m_xBombButton, click, &LevelUI::OnBombSelected);
    bind(m_xMissileButton, click, &LevelUI::OnMissileSelected);
    bind(m_xAirstrikeButton, click, &LevelUI::OnAirstrikeSelected);
    bind(_skipTutorialButton, click, &LevelUI::OnSkipTutorial);
}

void LevelUI::DisconnectControls() {
    for (auto& disconnect : _disconnects) disconnect();
    // Emptying the list makes a second call harmless, since no connection is dropped twice.
    _disconnects.clear();
}

// Only the press and the release are passed on, so Space and the autopilot may hold fire too.
void LevelUI::OnStartFire() {
    // Remembers that this button began the fire, so OnDisable stops the guns only when the press
    // came from here.
    _firing = true;
    if (Player* ship = Player::UserPlayer()) ship->enableShooting(true);
}

void LevelUI::OnEndFire() {
    _firing = false;
    if (Player* ship = Player::UserPlayer()) ship->enableShooting(false);
}

void LevelUI::OnSlowMotionSelected() {
    if (SlowMotion* slow = SlowMotion::instance()) slow->OnSlowMotion();
}

// The run goes on under the overlay, as the player asked for settings, not for a pause.
void LevelUI::OnSettingsButtonClicked() {
    SettingsUI::OnSettingsButtonPressed("InGame", nullptr);
}

// Replaces both hooks at once. After OnStart the defaults are not filled in again, so a hook left
// empty stays empty: no launch without the first, no refreshed count without the second.
void LevelUI::SetAbilityHooks(Ability ability, AbilityHooks hooks) {
    _abilities[static_cast<int>(ability)] = std::move(hooks);
}

bool LevelUI::TryLaunch(Ability ability) {
    // The panel stays up for a second after slow motion ends, so its buttons can still be clicked
    // then; this check refuses those clicks.
    if (!SlowMotion::isSlowMotionActive()) return false;
    const auto& launch = _abilities[static_cast<int>(ability)].launch;
    return launch && launch();
}

void LevelUI::OnBombSelected() {
    // The highlight moves only after a launch that succeeded. A refused click leaves the earlier
    // highlight as it was.
    if (TryLaunch(Ability::Bomb)) SetAbilityImageState(true, false, false);
}

void LevelUI::OnMissileSelected() {
    if (TryLaunch(Ability::Missile)) SetAbilityImageState(false, true, false);
}

void LevelUI::OnAirstrikeSelected() {
    if (TryLaunch(Ability::Airstrike)) SetAbilityImageState(false, false, true);
}

void LevelUI::ShowSlowMotionUI() {
    SetVisible(m_xSpecialAbilityContainer, true);
    SetAbilityImageState(false, false, false);
}

void LevelUI::HideSlowMotionUI() {
    SetVisible(m_xSpecialAbilityContainer, false);
}

bool LevelUI::SlowMotionUIShown() const {
    const Object* panel = m_xSpecialAbilityContainer.Get();
    return panel && panel->activeSelf();
}

void LevelUI::SetAbilityImageState(bool i_bBombActive, bool i_bMissileActive, bool i_bAirstrikeActive) {
    // Only the picture component is switched, unlike SetVisible, so the object and anything else
    // on it stay active.
    if (UiImage* i = m_xBombActiveImage.Get()) i->SetEnabled(i_bBombActive);
    if (UiImage* i = m_xMissileActiveImage.Get()) i->SetEnabled(i_bMissileActive);
    if (UiImage* i = m_xAirstrikeActiveImage.Get()) i->SetEnabled(i_bAirstrikeActive);
}

// During slow motion, UpdateAbilityCounts overwrites these numbers on the next frame wherever a
// remaining hook is set.
void LevelUI::SetAbilityCounts(int bombs, int missiles, int airstrikes) {
    SetCount(m_xBombCountText, bombs);
    SetCount(m_xMissileCountText, missiles);
    SetCount(m_xAirstrikeCountText, airstrikes);
}

void LevelUI::UpdateAbilityCounts() {
    // Same order as the abilities array: bomb, missile, airstrike.
    const ComponentRef<Text>* texts[] = {&m_xBombCountText, &m_xMissileCountText, &m_xAirstrikeCountText};
    for (int i = 0; i < 3; ++i)
        if (_abilities[i].remaining) SetCount(*texts[i], _abilities[i].remaining());
}

// The panel stays up for a second after slow motion ends, so slow motion restarted within that
// second never makes it blink; a restart clears the "used" highlights.
void LevelUI::UpdateSlowMotionPanel() {
    if (SlowMotion::isSlowMotionActive()) {
        // Comes before the panel is shown, so it opens with current counts.
        UpdateAbilityCounts();
        if (!m_bSlowMotionActiveLastFrame) {
            // If slow motion ends at 10.0 s, the hide is due at 11.0 s. A restart at 10.4 s must
            // cancel it, or the panel would vanish at 11.0 s with slow motion still running.
            CancelInvoke(kHidePanel);
            ShowSlowMotionUI();
        }
        m_bSlowMotionActiveLastFrame = true;
        return;
    }
    // Acts only on the frame where slow motion is first seen to be over, so the hide is scheduled
    // once and not pushed back every frame.
    if (m_bSlowMotionActiveLastFrame) Invoke(kHidePanel, kHidePanelDelay, [this] { HideSlowMotionUI(); });
    m_bSlowMotionActiveLastFrame = false;
}

void LevelUI::UpdateWeaponsIcons() {
    const WeaponImageData* images = _weaponImageData.get();
    const Player* ship = Player::UserPlayer();
    // The conditional yields a temporary optional, which the const reference keeps alive to the
    // end of the function. It is empty both without a ship and with a ship that has no values yet,
    // and either case falls back to the saved record.
    const auto& run = ship ? ship->shipValues() : std::nullopt;
    const ShipData* record = ShipData::instance();
    // The ship's own values while it flies (pickups change them), the saved choice before that.
    const int gunType = run      ? static_cast<int>(run->gunType)
                        : record ? static_cast<int>(record->data.equipedGun)
                                 : 0;
    const int gunLevel = run ? run->gunLevel : record ? record->data.equipedLevel : 0;
    const int bomb = run ? run->bombType : record ? static_cast<int>(record->data.equipedBombType) : 0;
    const int missile = run      ? run->missileType
                        : record ? static_cast<int>(record->data.equipedMissileType)
                                 : 0;
    // The four numbers together decide all three pictures, so equal numbers mean there is nothing
    // to redraw. The gun's level is among them because its picture depends on type and level.
    const std::array<int, 4> shown{gunType, gunLevel, bomb, missile};
    if (_shownWeapons == shown) return;
    _shownWeapons = shown;
    // The bomb and missile icons are also switched on here; the gun icon's visibility is left as
    // it is.
    if (UiImage* icon = _equippedBombs.Get()) {
        SetIconOrShapes(*icon,
                        images ? images->GetImageForBomb(static_cast<PersistentData::BOMB_TYPE>(bomb)) : "",
                        LauncherShapes(false));
        SetVisible(icon, true);
    }
    if (UiImage* icon = _equippedMissiles.Get()) {
        SetIconOrShapes(
            *icon,
            images ? images->GetImageForMissile(static_cast<PersistentData::MISSILE_TYPE>(missile)) : "",
            LauncherShapes(true));
        SetVisible(icon, true);
    }
    if (UiImage* icon = _equippedGuns.Get())
        SetIconOrShapes(
            *icon,
            images ? images->GetImageForGun(static_cast<PersistentData::GUNS_TYPE>(gunType), gunLevel) : "",
            GunIconSelector::FallbackShapes(gunType, gunLevel));
}

void LevelUI::EnableTutorialMovement(bool enable) {
    SetVisible(_tutorialMovementGraphic, enable);
}

// Accepts null, which empties the three bars and shows a distance of 0.
void LevelUI::UpdateBars(const Player* ship) {
    const float shield = ship ? BarPercent(ship->shield, ship->maxShield) : 0.f;
    if (ProgressBar* bar = m_xShieldProgressBar.Get()) bar->SetValue(shield);
    const SlowMotion* slow = SlowMotion::instance();
    if (ProgressBar* bar = m_xSlowMotionProgressBar.Get())
        bar->SetValue(ship && slow ? BarPercent(slow->remainingTime(), slow->MaxDuration) : 0.f);
    // The ammunition value is a fraction despite its name, so it is measured against 1: 0.4 fills
    // the bar to 40.
    if (ProgressBar* bar = m_xAmmoProgressBar.Get())
        bar->SetValue(ship ? BarPercent(ship->GetAmmoPercent(), 1.f) : 0.f);
    // The distance counts from the ship's start, which it knows once placed.
    const bool placed = ship && ship->startingZOffset().has_value();
    if (Text* text = m_xDistanceText.Get()) {
        std::string label = DistanceLabel(placed ? ship->PlayerTravelDistance() : 0.f);
        // The label holds whole metres, so the text is set again only when the metre changes, not
        // on every frame of flight.
        if (text->text != label) text->SetText(std::move(label));
    }
    // The two looks are set from one flag and its opposite, so they never show together.
    const bool danger = ShowsDangerLook(shield, _dangerActiveShieldPercentage);
    SetVisible(_shieldProgressDanger, danger);
    SetVisible(_shieldProgress, !danger);
}

void LevelUI::OnUpdate() {
    Player* ship = Player::UserPlayer();
    // A ship made (or replaced) since the last frame: its weapon changes now refresh the icons.
    if (ship != _weaponStatusShip.Get()) {
        // The number belongs to the old ship, so it must be used before the next statement
        // overwrites it. If the old ship is already destroyed, there is nothing to disconnect
        // from.
        if (Player* old = _weaponStatusShip.Get(); old && _weaponStatusSubscription)
            old->OnWeaponStatusChange.Disconnect(_weaponStatusSubscription);
        _weaponStatusSubscription =
            ship ? ship->OnWeaponStatusChange.Connect([this] { UpdateWeaponsIcons(); }) : 0;
        _weaponStatusShip = Ref<Player>(ship);
        // The new ship may carry other weapons than those shown, and its signal reports only later
        // changes.
        UpdateWeaponsIcons();
    }
    UpdateSlowMotionPanel();
    RaiseTutorialEventsOfKeys();
    UpdateBars(ship);
    // Checked every frame, so the button follows the tutorial without a signal. The manager is
    // asked about an active tutorial only once it is initialised.
    SetVisible(_skipTutorialButton.Get(),
               TutorialManager::Initialised() && TutorialManager::IsTutorialActive());
}

// A fire key let go counts as a click of the fire control; slow motion started by a key as a
// press of its control (started by the control, the same event again is ignored).
void LevelUI::RaiseTutorialEventsOfKeys() {
    // The event's name is read from the tutorial element on the control itself. A control without
    // the element, or with no event set, raises nothing.
    auto raise = [](const ComponentRef<Button>& control) {
        const TutorialElement* element = control.Get() ? control->GetComponent<TutorialElement>() : nullptr;
        if (element && !element->m_xButtonClickedEventID.empty())
            TutorialManager::HandleTutorialEvent(element->m_xButtonClickedEventID);
    };
    const bool fire = DesktopSteering::FireHeld();
    // Looks for the change from held to released: held over frames 1 to 3 and let go in frame 4,
    // the key raises one event, in frame 4. Slow motion below is the reverse and raises its event
    // on the first active frame.
    if (_keyFireHeld && !fire) raise(m_xFireButton);
    _keyFireHeld = fire;
    const bool slow = SlowMotion::isSlowMotionActive();
    if (slow && !_slowMotionSeen) raise(m_xSlowMotionButton);
    _slowMotionSeen = slow;
}

void LevelUI::OnSkipTutorial() {
    Player* ship = Player::UserPlayer();
    // Pauses only a live ship that is still running, and remembers it as the one to resume. A
    // second press while the question is open finds the ship paused and keeps the remembered one.
    if (ship && !ship->isDead && !ship->isPaused) {
        ship->pauseGame(true);
        _pausedBySkipPopup = Ref<Player>(ship);
    }
    if (GenericPopupUI* popup = _skipTutorialPopup.Get())
        popup->ActivateSimple([this] { OnSkipTutorialConfirmed(); }, [this] { OnSkipTutorialCancelled(); });
}

void LevelUI::OnSkipTutorialConfirmed() {
    // The remembered ship is dropped without being resumed, so a cancel that came later could not
    // resume it either.
    _pausedBySkipPopup = {};
    TutorialManager::SkipAllTutorials();
}

// Resumes only the pause the popup made: a ship that died (or was paused by something else)
// while the question was open stays as it is.
void LevelUI::OnSkipTutorialCancelled() {
    Player* paused = _pausedBySkipPopup.Get();
    // Cleared before anything else happens, so a repeated cancel has no ship left to resume.
    _pausedBySkipPopup = {};
    if (paused && paused == Player::UserPlayer() && !paused->isDead && paused->isPaused)
        paused->pauseGame(false);
    if (GenericPopupUI* popup = _skipTutorialPopup.Get(); popup && popup->IsShown()) popup->Deactivate();
}

void LevelUI::ShowRank() {
    const PlayerData* player = PlayerData::Get();
    const auto ranks = GameDataManager::GetPlayerRankData();
    // The lower limit of 0 keeps the range below valid when the rank list is empty, as clamp needs
    // its upper bound to be no less than its lower one.
    const int last = ranks ? std::max(0, ranks->GetNumRanks() - 1) : 0;
    // Ranks are saved from 0 and shown from 1: with 10 ranks, a saved 4 reads "RANK 5", and a
    // saved 12 is held at 9 and reads "RANK 10". Without rank data the first rank is shown.
    const int rank = player ? std::clamp(player->data.currentRank, 0, last) : 0;
    if (SwitchImageUI* badge = m_xRankImage.Get()) badge->SetSpriteIndex(rank);
    if (Text* text = m_xRankText.Get()) text->SetText("RANK " + std::to_string(rank + 1));
}

void LevelUI::OnChallengeUpdate(const ChallengeData& data) {
    const PlayerStats* stats = PlayerStats::instance();
    // The value is taken when the signal fires and travels with the queue entry, so a banner that
    // waited its turn shows the progress of that moment. Without statistics the value is 0 and
    // nothing is queued.
    const int value = stats ? stats->valueForChallengeID(data.id) : 0;
    if (ShouldQueue(data, value)) _challengeProgressUpdates.push_back({data, value});
}

// Shows queued updates in order of arrival. The loop has no exit of its own. Animator and text are
// looked up again after each wait, because either may be gone by then. A new banner waits until
// the animator is back in "Dormant", so it does not replace the text of one still playing.
Routine LevelUI::UpdateShowChallenges() {
    for (;;) {
        co_await WaitSeconds(kBannerPoll);
        Animator* animator = _challengeProgressAnimator.Get();
        Text* banner = m_xChallengeProgressText.Get();
        if (!animator || !banner || !animator->IsInState("Dormant") || _challengeProgressUpdates.empty())
            continue;
        // Moved out before the pop, which destroys the front entry.
        const ChallengeDataProgress update = std::move(_challengeProgressUpdates.front());
        _challengeProgressUpdates.pop_front();
        std::string text = BannerText(update);
        if (update._value >= update._data.targetValue) {
            Log::Info("{}", text);
            SoundEffects::Play(ChallengePanelUI::kTickSound);
        }
        banner->SetText(std::move(text));
        // Our clips move and scale the banner; its alpha, faded out at the start, comes back here.
        banner->color.w = 1.f;
        animator->SetTrigger("Show");
        // With the poll that follows, at least 1 + 0.25 = 1.25 seconds pass between two triggers,
        // however short the clip is.
        co_await WaitSeconds(kBannerHold);
    }
}

// A display switched off mid-press never leaves the guns firing.
void LevelUI::OnDisable() {
    if (_firing) OnEndFire();
}

// Gives back what creation, start and updates took: button handlers, the hold on achievement
// writes, both signal connections and the tutorial graphic. The other objects may already be gone,
// so each is looked up and tested first.
void LevelUI::OnDestroy() {
    DisconnectControls();
    if (AchievementsManager* achievements = AchievementsManager::instance()) achievements->HoldWrites(false);
    if (ChallengesManager* challenges = ChallengesManager::instance(); challenges && _challengeSubscription)
        challenges->OnChallengeProgressUpdated.Disconnect(_challengeSubscription);
    if (Player* ship = _weaponStatusShip.Get(); ship && _weaponStatusSubscription)
        ship->OnWeaponStatusChange.Disconnect(_weaponStatusSubscription);
    // Clears the shared reference only while it still points at this display's graphic, so one set
    // since by another display survives.
    if (s_tutorialMovementGraphic.Get() == _tutorialMovementGraphic.Get()) s_tutorialMovementGraphic = {};
    TutorialManager::RegisterFlightControlGraphic(nullptr);
}

// The names are plain strings, separate from the members they point to: renaming a member does not
// rename its entry, and changing a string changes the name under which the field is known. Only
// widgets and the danger threshold are listed; run-time state is not.
void RegisterLevelUITypes() {
    TypeRegistry::Get()
        .Component<LevelUI>("LevelUI")
        .Field("m_xShieldProgressBar", &LevelUI::m_xShieldProgressBar)
        .Field("m_xSlowMotionProgressBar", &LevelUI::m_xSlowMotionProgressBar)
        .Field("m_xAmmoProgressBar", &LevelUI::m_xAmmoProgressBar)
        .Field("_shieldProgress", &LevelUI::_shieldProgress)
        .Field("_shieldProgressDanger", &LevelUI::_shieldProgressDanger)
        .Field("_dangerActiveShieldPercentage", &LevelUI::_dangerActiveShieldPercentage)
        .Field("m_xDistanceText", &LevelUI::m_xDistanceText)
        .Field("m_xChallengeProgressText", &LevelUI::m_xChallengeProgressText)
        .Field("m_xRankImage", &LevelUI::m_xRankImage)
        .Field("m_xRankText", &LevelUI::m_xRankText)
        .Field("m_xSpecialAbilityContainer", &LevelUI::m_xSpecialAbilityContainer)
        .Field("m_xBombActiveImage", &LevelUI::m_xBombActiveImage)
        .Field("m_xMissileActiveImage", &LevelUI::m_xMissileActiveImage)
        .Field("m_xAirstrikeActiveImage", &LevelUI::m_xAirstrikeActiveImage)
        .Field("m_xBombCountText", &LevelUI::m_xBombCountText)
        .Field("m_xMissileCountText", &LevelUI::m_xMissileCountText)
        .Field("m_xAirstrikeCountText", &LevelUI::m_xAirstrikeCountText)
        .Field("m_xCoinMultiplierImage", &LevelUI::m_xCoinMultiplierImage)
        .Field("m_xCoinMagnetImage", &LevelUI::m_xCoinMagnetImage)
        .Field("_equippedGuns", &LevelUI::_equippedGuns)
        .Field("_equippedMissiles", &LevelUI::_equippedMissiles)
        .Field("_equippedBombs", &LevelUI::_equippedBombs)
        .Field("_readyPrompt", &LevelUI::_readyPrompt)
        .Field("_skipTutorialButton", &LevelUI::_skipTutorialButton)
        .Field("_skipTutorialPopup", &LevelUI::_skipTutorialPopup)
        .Field("_tutorialMovementGraphic", &LevelUI::_tutorialMovementGraphic)
        .Field("_gateHint", &LevelUI::_gateHint)
        .Field("_gateHintText", &LevelUI::_gateHintText)
        .Field("m_xFireButton", &LevelUI::m_xFireButton)
        .Field("m_xSlowMotionButton", &LevelUI::m_xSlowMotionButton)
        .Field("m_xSettingsButton", &LevelUI::m_xSettingsButton)
        .Field("m_xBombButton", &LevelUI::m_xBombButton)
        .Field("m_xMissileButton", &LevelUI::m_xMissileButton)
        .Field("m_xAirstrikeButton", &LevelUI::m_xAirstrikeButton);
}

}  // namespace brisal
