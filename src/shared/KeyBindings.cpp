/*
 * Keeps one key per action in a single in-memory table, filled from the preference store on first
 * use. Lookups go through Loaded, so no setup call has to come first; Bind and ResetToDefaults
 * change table and store together, while Reload fills the table from the store again. An own key
 * belongs to one action at a time: loading repairs clashes and Bind refuses them. Second keys are
 * not stored but worked out from the table on demand.
 */
#include "shared/KeyBindings.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageModule.h"
#include "shared/EngineStatics.h"

namespace brisal::KeyBindings {
namespace {

// Rows of kActions are indexed by KeyAction value, so both orders must match; a secondKey of 0
// means none.
struct ActionInfo {
    const char* preferenceKey;
    const char* label;
    const char* gamepad;
    int defaultKey;
    int secondKey;
};

// The pad's buttons as the window layer maps them (SdlInputEvents, DesktopSteering, Abilities):
// the left stick, the triggers (RT, LT) and the shoulder buttons (LB, RB).
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {"Key.SteerUp", "STEER UP", "Stick / D-pad", scancodes::kUp, scancodes::kW},
    {"Key.SteerDown", "STEER DOWN", "Stick / D-pad", scancodes::kDown, scancodes::kS},
    {"Key.SteerLeft", "STEER LEFT", "Stick / D-pad", scancodes::kLeft, scancodes::kA},
    {"Key.SteerRight", "STEER RIGHT", "Stick / D-pad", scancodes::kRight, scancodes::kD},
    {"Key.Fire", "FIRE", "A / RT", scancodes::kSpace, 0},
    {"Key.SlowMotion", "SLOW MOTION", "LB / LT", scancodes::kLeftShift, scancodes::kRightShift},
    {"Key.Missile", "MISSILE", "X", scancodes::k1, 0},
    {"Key.Bomb", "BOMB", "Y", scancodes::k2, 0},
    {"Key.Airstrike", "AIRSTRIKE", "RB", scancodes::k3, 0},
    // Escape is the back key, which pauses the run anyway; another key chosen here pauses as well.
    {"Key.Pause", "PAUSE", "Start", scancodes::kEscape, 0},
}};

// The Android back key's place: the window layer turns it into the back key.
constexpr int kAndroidBackScancode = 270;

struct Table {
    bool loaded = false;
    std::array<int, kActionCount> keys{};
};
Table g_table;

const ActionInfo& Info(KeyAction action) {
    const int i = static_cast<int>(action);
    return kActions[i >= 0 && i < kActionCount ? i : 0];
}

KeyAction ActionAt(int i) {
    return static_cast<KeyAction>(i);
}

// Null without an engine or its storage module. Callers then work on the table alone: defaults are
// loaded, and a new binding lasts only until teardown or a reload.
PreferenceStore* Store() {
    const Engine* engine = Engine::Current();
    return engine && engine->GetSystem<StorageModule>() ? &Prefs() : nullptr;
}

void Forget(PreferenceStore* store, KeyAction action) {
    if (store) store->DeleteKey(Info(action).preferenceKey);
}

// A stored key is its scancode as a number; anything else (text, a damaged value) is none.
bool ParseKey(const std::string& text, int& key) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    return error == std::errc() && end == text.data() + text.size();
}

// Settles the actions in enum order, so the earlier one wins a clash. Defaults pass through the
// same checks as stored keys.
void LoadStored() {
    PreferenceStore* store = Store();
    for (int i = 0; i < kActionCount; ++i) {
        const KeyAction action = ActionAt(i);
        const ActionInfo& info = Info(action);
        const std::optional<std::string> stored =
            store ? store->FindRawBytes(info.preferenceKey) : std::nullopt;
        int key = info.defaultKey;
        // Parsing may already have written part of a damaged value, such as the 44 of "44x", so
        // key is cleared before Usable judges it.
        if (stored && !ParseKey(*stored, key)) key = 0;
        if (!Usable(action, key)) {
            Log::Warning("Key bindings: {} holds \"{}\", which is no usable key; {} is used",
                         info.preferenceKey, stored.value_or(""), KeyName(info.defaultKey));
            key = info.defaultKey;
            Forget(store, action);
        }
        // Only slots below i belong to this pass; on a reload the later ones still hold old keys.
        // The default may clash too: with Space stored for SteerUp and nothing for Fire, Fire's
        // Space is replaced by Space again, and the pair check below catches it.
        for (int j = 0; j < i; ++j) {
            if (g_table.keys[j] != key) continue;
            Log::Warning("Key bindings: {} holds {}, already the key of {}; {} is used", info.preferenceKey,
                         KeyName(key), kActions[j].preferenceKey, KeyName(info.defaultKey));
            key = info.defaultKey;
            Forget(store, action);
            break;
        }
        g_table.keys[i] = key;
    }
    // A default that an earlier stored choice took leaves two actions on one key: start afresh.
    for (int i = 0; i < kActionCount; ++i)
        for (int j = 0; j < i; ++j)
            if (g_table.keys[i] == g_table.keys[j]) {
                Log::Warning("Key bindings: the stored keys still share {}; every key is back on its default",
                             KeyName(g_table.keys[i]));
                ResetToDefaults();
                return;
            }
}

Table& Loaded() {
    if (!g_table.loaded) {
        EngineStatics::ResetAtTeardown(&g_table, [] { g_table = Table{}; });
        // Set before LoadStored, which can come back here through ResetToDefaults; set afterwards,
        // that call would start another load, and so on without end.
        g_table.loaded = true;
        LoadStored();
    }
    return g_table;
}

int OwnerOf(int scancode) {
    const Table& table = Loaded();
    for (int i = 0; i < kActionCount; ++i)
        if (table.keys[i] == scancode) return i;
    return -1;
}

}  // namespace

const char* PreferenceKey(KeyAction action) {
    return Info(action).preferenceKey;
}
const char* Label(KeyAction action) {
    return Info(action).label;
}
int DefaultKey(KeyAction action) {
    return Info(action).defaultKey;
}
const char* GamepadLabel(KeyAction action) {
    return Info(action).gamepad;
}

int Key(KeyAction action) {
    return Loaded().keys[static_cast<int>(action)];
}

// Worked out on each call, so nothing needs restoring: with Fire on W, SteerUp has no second key,
// and once Fire moves elsewhere W steers up again. An action that made its second key its own
// keeps it.
int SecondKey(KeyAction action) {
    const int second = Info(action).secondKey;
    const int owner = second ? OwnerOf(second) : -1;
    return second && (owner < 0 || ActionAt(owner) == action) ? second : 0;
}

bool Held(const InputSystem& input, KeyAction action) {
    const int second = SecondKey(action);
    return input.ScancodeHeld(Key(action)) || (second && input.ScancodeHeld(second));
}

bool Pressed(const InputSystem& input, KeyAction action) {
    const int second = SecondKey(action);
    return input.ScancodeDown(Key(action)) || (second && input.ScancodeDown(second));
}

std::string KeyName(int scancode) {
    const char* name = scancodes::Name(scancode);
    return name && *name ? name : "?";
}

bool Usable(KeyAction action, int scancode) {
    const char* name = scancodes::Name(scancode);
    if (!name || !*name) return false;
    if (scancode == scancodes::kF11 || scancode == kAndroidBackScancode) return false;
    // Pause has to accept Escape, its default, because LoadStored puts defaults through this check
    // as well.
    return scancode != scancodes::kEscape || action == KeyAction::Pause;
}

// Both refusals return before anything changes. Only own keys count as taken, so Fire may get W
// although SteerUp answers it by default.
BindResult Bind(KeyAction action, int scancode, KeyAction* takenBy) {
    if (!Usable(action, scancode)) return BindResult::Unusable;
    const int owner = OwnerOf(scancode);
    if (owner >= 0 && ActionAt(owner) != action) {
        if (takenBy) *takenBy = ActionAt(owner);
        return BindResult::Taken;
    }
    Loaded().keys[static_cast<int>(action)] = scancode;
    if (PreferenceStore* store = Store()) {
        // A default is kept as an absent entry, so choosing it removes the old choice instead of
        // writing the code.
        if (scancode == DefaultKey(action))
            store->DeleteKey(PreferenceKey(action));
        else
            store->SetInt(PreferenceKey(action), scancode);
    }
    Log::Info("Key bindings: {} is now {}", PreferenceKey(action), KeyName(scancode));
    return BindResult::Bound;
}

void ResetToDefaults() {
    Table& table = Loaded();
    PreferenceStore* store = Store();
    for (int i = 0; i < kActionCount; ++i) {
        table.keys[i] = kActions[i].defaultKey;
        Forget(store, ActionAt(i));
    }
}

// A first read goes through Loaded, which also registers the teardown reset and sets the flag;
// calling LoadStored directly would skip both.
void Reload() {
    if (g_table.loaded)
        LoadStored();
    else
        Loaded();
}

namespace {

// Up, left, down, right is the order that spells WASD. One moved arrow makes the text list all
// four own keys, and second keys are named only while all four remain: with Fire on W the default
// text shrinks to "arrows".
std::string SteeringKeys() {
    constexpr KeyAction kOrder[] = {KeyAction::SteerUp, KeyAction::SteerLeft, KeyAction::SteerDown,
                                    KeyAction::SteerRight};
    bool arrows = true, allSecond = true;
    std::string own, second;
    for (KeyAction a : kOrder) {
        arrows = arrows && Key(a) == DefaultKey(a);
        allSecond = allSecond && SecondKey(a) != 0;
        own += (own.empty() ? "" : " ") + KeyName(Key(a));
        if (SecondKey(a)) second += KeyName(SecondKey(a));
    }
    std::string text = arrows ? "arrows" : own;
    if (allSecond) text += " or " + second;
    return text;
}

}  // namespace

std::string ExpandKeyNames(std::string text) {
    const auto replace = [&text](const std::string& token, const std::string& with) {
        for (std::size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at + with.size()))
            text.replace(at, token.size(), with);
    };
    // Text without a brace returns before the key table is touched.
    if (text.find('{') == std::string::npos) return text;
    replace("{Keys.Steer}", SteeringKeys());
    for (int i = 0; i < kActionCount; ++i)
        replace(std::string("{") + kActions[i].preferenceKey + "}", KeyName(Key(ActionAt(i))));
    return text;
}

}  // namespace brisal::KeyBindings
