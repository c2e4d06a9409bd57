/*
 * Runs the panel where the player gives actions new keys. Clicking a row's key calls StartWaiting;
 * OnUpdate then watches for a key press and passes it to TakeKey, which asks KeyBindings to bind
 * it and shows the outcome. The optional waiting_ holds the action being changed and is set
 * through SetWaiting, so the interface's focus hold follows it. ShowKeys redraws every row from
 * KeyBindings and waiting_, and so has to follow a change to either.
 */
#include "ui/SettingsKeysSection.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace brisal {
namespace {

constexpr Color kWaitingFace{0.9f, 0.49f, 0.13f, 1.f};
constexpr const char* kIdleMessage = "Choose an action to give it a new key. Escape always goes back.";

std::string RowName(KeyAction action) {
    // "Key.Fire" -> "Fire"
    return std::string(KeyBindings::PreferenceKey(action)).substr(4);
}

void SetText(Object* object, const std::string& text) {
    if (Text* t = object ? object->GetComponentInChildren<Text>(true) : nullptr) t->SetText(text);
}

}  // namespace

void SettingsKeysSection::OnStart() {
    Connect(_keysButton.Get(), [this] { OpenPanel(); });
    Connect(_closeButton.Get(), [this] { ClosePanel(); });
    Connect(_resetButton.Get(), [this] { OnResetButtonClicked(); });
    for (int i = 0; i < KeyBindings::kActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        // A missing row or button gives null, which Connect ignores, so that action merely cannot
        // be changed here.
        Transform* key = Row(action) ? Row(action)->transform().Find("Key") : nullptr;
        Connect(key ? key->object().GetComponent<Button>() : nullptr,
                [this, action] { StartWaiting(action); });
    }
    ShowKeys();
    ShowMessage(kIdleMessage);
}

void SettingsKeysSection::Connect(Button* button, std::function<void()> handler) {
    if (!button) return;
    const int id = button->onClick.Connect(std::move(handler));
    // Kept with its id so OnDestroy can disconnect it; the Ref shows whether the button still
    // exists by then.
    connections_.emplace_back(Ref<Button>(button), id);
}

Object* SettingsKeysSection::Row(KeyAction action) const {
    Object* panel = _keysPanel.Get();
    Transform* row = panel ? panel->transform().Find("Rows/" + RowName(action)) : nullptr;
    return row ? &row->object() : nullptr;
}

bool SettingsKeysSection::IsPanelOpen() const {
    const Object* panel = _keysPanel.Get();
    return panel && panel->activeSelf();
}

void SettingsKeysSection::OpenPanel() {
    if (Object* panel = _keysPanel.Get()) panel->SetActive(true);
    SetWaiting(std::nullopt);
    ShowKeys();
    ShowMessage(kIdleMessage);
}

void SettingsKeysSection::ClosePanel() {
    // Ends the wait as well; otherwise the focus would stay held behind a closed panel.
    SetWaiting(std::nullopt);
    if (Object* panel = _keysPanel.Get()) panel->SetActive(false);
}

void SettingsKeysSection::OnResetButtonClicked() {
    SetWaiting(std::nullopt);
    KeyBindings::ResetToDefaults();
    ShowKeys();
    ShowMessage("Every key is back on its default.");
}

void SettingsKeysSection::StartWaiting(KeyAction action) {
    const InputSystem& in = Input().input();
    // The key just chosen may also press the focused button. Without this test, choosing such a
    // key would start the wait again at once, so clicks are ignored while that key is held and on
    // the frame it is released.
    if (chosenKey_ && (in.ScancodeHeld(chosenKey_) || in.ScancodeReleased(chosenKey_))) return;
    SetWaiting(action);
    ShowKeys();
    ShowMessage(std::string("Press a key for ") + KeyBindings::Label(action) + ". Escape cancels.");
}

void SettingsKeysSection::SetWaiting(std::optional<KeyAction> action) {
    waiting_ = action;
    if (UiSystem* ui = UiSystem::Current()) ui->HoldFocus(waiting_.has_value());
}

// Undoes one step per call and returns true if it used the press. While waiting, the first call
// cancels the wait, the second closes the panel, and a third returns false, leaving the press to
// the caller.
bool SettingsKeysSection::TakeBack() {
    if (waiting_) {
        SetWaiting(std::nullopt);
        ShowKeys();
        ShowMessage("No change.");
        return true;
    }
    if (!IsPanelOpen()) return false;
    ClosePanel();
    return true;
}

void SettingsKeysSection::OnUpdate() {
    if (!waiting_ || !IsPanelOpen()) return;
    const std::vector<int> down = Input().input().ScancodesDown();
    // Of several keys going down in the same frame, only the first in the list is taken.
    if (!down.empty()) TakeKey(down.front());
}

void SettingsKeysSection::TakeKey(int scancode) {
    // Copied before SetWaiting empties the optional. Call this only while an action is waiting, as
    // OnUpdate makes sure.
    const KeyAction action = *waiting_;
    // The wait ends whatever Bind answers, so after a taken or unusable key the player has to
    // click the row again.
    SetWaiting(std::nullopt);
    chosenKey_ = scancode;
    // Starts as the action itself so that it holds a valid value; the Taken message reads it to
    // name the action that has the key.
    KeyAction owner = action;
    const std::string name = KeyBindings::KeyName(scancode);
    switch (KeyBindings::Bind(action, scancode, &owner)) {
        case KeyBindings::BindResult::Bound:
            ShowMessage(std::string(KeyBindings::Label(action)) + " is now " + name + ".");
            break;
        case KeyBindings::BindResult::Taken:
            ShowMessage(name + " is already the key for " + KeyBindings::Label(owner) + ".");
            break;
        case KeyBindings::BindResult::Unusable:
            ShowMessage(name + " cannot be chosen.");
            break;
    }
    ShowKeys();
}

void SettingsKeysSection::ShowKeys() {
    for (int i = 0; i < KeyBindings::kActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        Object* row = Row(action);
        if (!row) continue;
        const auto child = [row](const char* name) {
            Transform* t = row->transform().Find(name);
            return t ? &t->object() : nullptr;
        };
        SetText(child("Label"), KeyBindings::Label(action));
        Object* key = child("Key");
        // An empty waiting_ equals no action, so with no wait every row shows its key.
        SetText(key, waiting_ == action ? "Press a key…" : KeyBindings::KeyName(KeyBindings::Key(action)));
        // The row waiting for a key lights up.
        if (UiImage* face = key ? key->GetComponent<UiImage>() : nullptr) {
            // The face's own colour is remembered before it is first overwritten. OnStart draws
            // the rows with nothing waiting, so the highlight is not mistaken for the idle colour.
            if (!idleFaces_[i]) idleFaces_[i] = face->color;
            face->color = waiting_ == action ? kWaitingFace : *idleFaces_[i];
        }
        // A second key of 0 means there is none, and the text is emptied.
        const int second = KeyBindings::SecondKey(action);
        SetText(child("Also"), second ? "or " + KeyBindings::KeyName(second) : "");
        SetText(child("Pad"), KeyBindings::GamepadLabel(action));
    }
}

void SettingsKeysSection::ShowMessage(const std::string& text) {
    if (Text* t = _messageText.Get()) t->SetText(text);
}

void SettingsKeysSection::OnDestroy() {
    // Releases the focus hold, which belongs to the UI system and would otherwise outlast this
    // component.
    SetWaiting(std::nullopt);
    for (auto& [button, id] : connections_)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    connections_.clear();
}

// The handlers without arguments are also registered by name. StartWaiting needs an action, so it
// is connected only in OnStart.
void RegisterSettingsKeysSectionType() {
    TypeRegistry::Get()
        .Component<SettingsKeysSection>("SettingsKeysSection")
        .Field("_keysButton", &SettingsKeysSection::_keysButton)
        .Field("_keysPanel", &SettingsKeysSection::_keysPanel)
        .Field("_closeButton", &SettingsKeysSection::_closeButton)
        .Field("_resetButton", &SettingsKeysSection::_resetButton)
        .Field("_messageText", &SettingsKeysSection::_messageText)
        .Method("OpenPanel", &SettingsKeysSection::OpenPanel)
        .Method("ClosePanel", &SettingsKeysSection::ClosePanel)
        .Method("OnResetButtonClicked", &SettingsKeysSection::OnResetButtonClicked);
}

}  // namespace brisal
