#pragma once
// The in-level display over the 3D view: distance flown, the shield bar (with its low-shield
// look), the slow-motion and ammunition bars, the weapon icons, the fire and slow-motion controls,
// the special-ability panel shown while slow motion runs, the coin multiplier and magnet icons,
// the challenge-progress banner, the settings button, the "ready" prompt and the skip-tutorial
// button with its popup.
//
// The ship is read through Player::UserPlayer at each use, never kept: the display exists before
// the level generator makes the ship and outlives it, and shows zeros while there is none.
//
// The banner takes queued challenge updates one at a time: every 0.25 s, while its animator rests
// in "Dormant", the oldest message is written and the trigger "Show" plays it in and out; the
// routine then waits 1 s, so messages are at least 1.25 s apart.

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goals/ChallengeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ship/ShipReadyPrompt.h"
#include "ui/GenericPopupUI.h"
#include "ui/SwitchImageUI.h"

namespace brisal {

class Player;
struct WeaponImageData;

class LevelUI : public Component {
public:
    // A banner message: the challenge that moved on and its counter at that moment.
    struct ChallengeDataProgress {
        ChallengeData _data;
        int _value = 0;
    };

    // The three special abilities, in the panel's order.
    enum class Ability { Bomb = 0, Missile = 1, Airstrike = 2 };
    // What the launchers give the panel: a launch that says whether anything went, and the count
    // left. Either may be empty: then a press launches nothing and the count shown stays as set.
    struct AbilityHooks {
        std::function<bool()> launch;
        std::function<int()> remaining;
    };

    // References set in the scene.
    ComponentRef<ProgressBar> m_xShieldProgressBar;
    ComponentRef<ProgressBar> m_xSlowMotionProgressBar;
    ComponentRef<ProgressBar> m_xAmmoProgressBar;
    // The normal and the low-shield look of the shield bar; exactly one is visible.
    ObjectRef _shieldProgress;
    ObjectRef _shieldProgressDanger;
    float _dangerActiveShieldPercentage = 40.f;
    ComponentRef<Text> m_xDistanceText;
    ComponentRef<Text> m_xChallengeProgressText;
    // The player's rank: its badge (one picture per rank) and "RANK N".
    ComponentRef<SwitchImageUI> m_xRankImage;
    ComponentRef<Text> m_xRankText;
    ObjectRef m_xSpecialAbilityContainer;
    // "Used" highlights: enabled or disabled, never hidden.
    ComponentRef<UiImage> m_xBombActiveImage, m_xMissileActiveImage, m_xAirstrikeActiveImage;
    ComponentRef<Text> m_xBombCountText, m_xMissileCountText, m_xAirstrikeCountText;
    ObjectRef m_xCoinMultiplierImage, m_xCoinMagnetImage;
    ComponentRef<UiImage> _equippedGuns, _equippedMissiles, _equippedBombs;
    ObjectRef _readyPrompt;
    ComponentRef<Button> _skipTutorialButton;
    ComponentRef<GenericPopupUI> _skipTutorialPopup;
    ObjectRef _tutorialMovementGraphic;
    // A short hint (what a gate does, the first time): a picture per kind among its children, and
    // the text.
    ObjectRef _gateHint;
    ComponentRef<Text> _gateHintText;
    // The controls; their events are connected here, since content does not carry callbacks.
    ComponentRef<Button> m_xFireButton;  // held while pressed: the guns fire
    ComponentRef<Button> m_xSlowMotionButton;
    ComponentRef<Button> m_xSettingsButton;
    ComponentRef<Button> m_xBombButton, m_xMissileButton, m_xAirstrikeButton;

    // Reachable without a display reference: the "ready" prompt (null while there is no display)
    // and the tutorial's flight-control hint (null once the display is gone).
    static Object* ReadyPrompt() { return ShipReadyPrompt::Get(); }
    static void SetReadyPrompt(Object* prompt) { ShipReadyPrompt::Set(prompt); }
    static Object* TutorialMovementGraphic() { return s_tutorialMovementGraphic.Get(); }

    // The display's arithmetic, on its own so it can be checked against the edge cases.
    // A bar's value from 0 to 100; 0 when the maximum is 0 (or less), never a division by it.
    static float BarPercent(float value, float maximum);
    // "N M": the distance truncated toward zero, never negative.
    static std::string DistanceLabel(float distance);
    // Strictly below the threshold: a shield exactly at it keeps the normal look.
    static bool ShowsDangerLook(float shieldPercent, float threshold) { return shieldPercent < threshold; }
    // The banner text for a message: the achieved text once the target is reached, otherwise the
    // description, with " (value/target)" unless the challenge is a yes/no one.
    static std::string BannerText(const ChallengeDataProgress& update);
    // Whether an update is worth a banner (see OnChallengeUpdate).
    static bool ShouldQueue(const ChallengeData& data, int value);

    // Controls.
    void OnStartFire();
    void OnEndFire();
    void OnSlowMotionSelected();
    void OnSettingsButtonClicked();
    void OnBombSelected();
    void OnMissileSelected();
    void OnAirstrikeSelected();
    void OnSkipTutorial();
    void OnSkipTutorialConfirmed();
    void OnSkipTutorialCancelled();

    // The panel, for the slow motion and the launchers.
    void ShowSlowMotionUI();
    void HideSlowMotionUI();
    bool SlowMotionUIShown() const;
    void SetAbilityImageState(bool i_bBombActive, bool i_bMissileActive, bool i_bAirstrikeActive);
    // Writes the three counts as "3x"; while hooks give counts, each frame of slow motion does.
    void SetAbilityCounts(int bombs, int missiles, int airstrikes);
    void SetAbilityHooks(Ability ability, AbilityHooks hooks);

    void UpdateWeaponsIcons();
    void EnableTutorialMovement(bool enable);
    // Shows the hint with the picture named icon for a few seconds.
    void ShowHint(const std::string& icon, const std::string& text);
    // Queues a banner for a tracked challenge that moved on (the challenges manager's event).
    void OnChallengeUpdate(const ChallengeData& data);
    void ShowRank();
    std::size_t QueuedBanners() const { return _challengeProgressUpdates.size(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ConnectControls();
    void DisconnectControls();
    void ConnectAbilities();
    void UpdateSlowMotionPanel();
    void UpdateAbilityCounts();
    void UpdateBars(const Player* ship);
    bool TryLaunch(Ability ability);
    Routine UpdateShowChallenges();

    static inline Ref<Object> s_tutorialMovementGraphic;

    std::shared_ptr<const WeaponImageData> _weaponImageData;
    Ref<Animator> _challengeProgressAnimator;
    bool m_bSlowMotionActiveLastFrame = false;
    // The keys' and pad's fire and slow motion, told to the tutorial as presses of the controls.
    bool _keyFireHeld = false, _slowMotionSeen = false;
    void RaiseTutorialEventsOfKeys();
    std::deque<ChallengeDataProgress> _challengeProgressUpdates;
    AbilityHooks _abilities[3];
    // The ship the skip-tutorial popup paused, so cancelling resumes only that pause.
    Ref<Player> _pausedBySkipPopup;
    std::vector<std::function<void()>> _disconnects;
    int _challengeSubscription = 0;
    int _weaponStatusSubscription = 0;
    Ref<Player> _weaponStatusShip;
    // What the weapon icons show (gun type and level, bomb, missile): the ship raises its weapon
    // change on every pickup, coins included, and the icons are only set again when these change.
    std::optional<std::array<int, 4>> _shownWeapons;
    bool _firing = false;
};

void RegisterLevelUITypes();

}  // namespace brisal
