/*
 * Checks on each update whether the ship has come within range of a gate, and explains the gate if
 * the stored preferences do not yet mark its kind as seen.
 */
#include "level/GateHint.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "shared/HudHint.h"
#include "ship/Player.h"

namespace brisal {

void GateHint::OnUpdate() {
    if (_met || hintKey.empty()) return;
    const Player* ship = Player::UserPlayer();
    if (!ship || ship->isDead) return;
    const float ahead = transform().position().z - ship->transform().position().z;
    if (ahead <= 0 || ahead > hintDistance) return;
    // Set before the checks below, so a gate whose hint was already seen or could not be shown is
    // not tried again until it is next enabled.
    _met = true;
    if (!Engine::Get().GetSystem<StorageModule>()) return;
    PreferenceStore& prefs = Prefs();
    if (prefs.GetInt(SeenKey(hintKey), 0) != 0) return;
    if (!HudHint::Show(hintIcon, hintText)) return;
    Log::Info("First {} met: \"{}\"", hintKey, hintText);
    prefs.SetInt(SeenKey(hintKey), 1);
}

void RegisterGateHintType() {
    TypeRegistry::Get()
        .Component<GateHint>("GateHint")
        .Field("hintKey", &GateHint::hintKey)
        .Field("hintIcon", &GateHint::hintIcon)
        .Field("hintText", &GateHint::hintText)
        .Field("hintDistance", &GateHint::hintDistance, Within<float>{1, 200});
}

}  // namespace brisal
