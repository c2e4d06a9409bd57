#pragma once
// The in-level display over the 3D view: distance flown, the shield bar (with its low-shield
// look), the slow-motion and ammunition bars, the weapon icons, the fire control and the
// slow-motion control. Everything is read from the ship through Player::UserPlayer each frame, so
// the display shows zeros until the level generator has made the ship, and after it is gone.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ship/ShipReadyPrompt.h"

namespace brisal {

class Player;

class LevelUI : public Component {
public:
    ComponentRef<ProgressBar> m_xShieldProgressBar;
    ComponentRef<ProgressBar> m_xSlowMotionProgressBar;
    ComponentRef<ProgressBar> m_xAmmoProgressBar;
    // The normal and the low-shield look of the shield bar; exactly one is visible.
    ObjectRef _shieldProgress;
    ObjectRef _shieldProgressDanger;
    float _dangerActiveShieldPercentage = 40.f;
    ComponentRef<Text> m_xDistanceText;
    ComponentRef<UiImage> _equippedMissiles;
    ComponentRef<UiImage> _equippedBombs;
    ObjectRef _readyPrompt;
    // Held while pressed: the guns fire.
    ComponentRef<Button> m_xFireButton;
    ComponentRef<Button> m_xSlowMotionButton;
    ComponentRef<Button> m_xSettingsButton;

    // The "ready" prompt the ship's start sequence shows; null while there is no display.
    static Object* ReadyPrompt() { return ShipReadyPrompt::Get(); }
    static void SetReadyPrompt(Object* prompt) { ShipReadyPrompt::Set(prompt); }

    // The display's arithmetic, on its own so it can be checked against the edge cases.
    // A bar's value from 0 to 100; 0 when the maximum is 0 (or less), never a division by it.
    static float BarPercent(float value, float maximum);
    // "N M": the distance truncated toward zero, never negative.
    static std::string DistanceLabel(float distance);
    // Strictly below the threshold: a shield exactly at it keeps the normal look.
    static bool ShowsDangerLook(float shieldPercent, float threshold) { return shieldPercent < threshold; }

    void OnStartFire();
    void OnEndFire();
    void OnSlowMotionSelected();
    void OnSettingsButtonClicked();
    void UpdateWeaponsIcons();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateBars(const Player* ship);

    int _firePressId = 0, _fireReleaseId = 0, _slowMotionId = 0, _settingsId = 0;
    bool _firing = false;
};

void RegisterLevelUITypes();

}  // namespace brisal
