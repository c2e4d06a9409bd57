/*
 * Shows one popup object for many different questions. The longer activation calls set the icon
 * and the body text first, then pass both callbacks down to ActivateSimple, which stores them and
 * makes the object active. Button clicks and the back key end in the same two handlers, which take
 * the stored callback, clear both, hide the object and then run it. The button connections are
 * made in OnEnable and dropped in OnDisable, with an id of 0 meaning not connected.
 */
#include "ui/GenericPopupUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/BackKey.h"

namespace brisal {
namespace {

// The search goes on after the inserted value, so a value that holds the key itself is not
// expanded again: "{0}" with the value "{0}{0}" ends after one replacement. The key must not be
// empty, as an empty key is found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// A popup under an overlay leaves the back key to the overlay.
bool IsInTopScene(const Object& o) {
    SceneManager& scenes = Engine::Get().scenes();
    const int count = scenes.sceneCount();
    // With a single scene there is nothing to be covered by. Otherwise the last scene counts as
    // the topmost, and an object in the kept scene passes whatever lies above it.
    return count <= 1 || o.scene() == scenes.GetSceneAt(count - 1) || o.scene() == scenes.KeptScene();
}

}  // namespace

std::string GenericPopupUI::Format(const std::string& templ, const std::string& arg0,
                                   const std::string* arg1) {
    std::string out = templ;
    // "Buy {0} for {1}" with "Ship" and "500" becomes "Buy Ship for 500".
    ReplaceAll(out, "{0}", arg0);
    if (arg1) ReplaceAll(out, "{1}", *arg1);
    return out;
}

void GenericPopupUI::ActivateSimple(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel) {
    // Stored before the object is shown. Activating a popup that is already up replaces the
    // earlier pair, and the callbacks replaced are dropped without being run.
    m_fnOnConfirm = std::move(i_fnOnConfirm);
    m_fnOnCancel = std::move(i_fnOnCancel);
    object().SetActive(true);
}

void GenericPopupUI::Activate1Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                                  const std::string& i_xArg0) {
    FormatBody(i_xArg0, nullptr);
    ActivateSimple(std::move(i_fnOnConfirm), std::move(i_fnOnCancel));
}

void GenericPopupUI::Activate2Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                                  const std::string& i_xArg0, const std::string& i_xArg1) {
    // The pointer to the second argument is used only during this call; FormatBody does not keep
    // it.
    FormatBody(i_xArg0, &i_xArg1);
    ActivateSimple(std::move(i_fnOnConfirm), std::move(i_fnOnCancel));
}

void GenericPopupUI::ActivateSprite(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                                    const std::string& i_xIconSprite) {
    SetIcon(i_xIconSprite);
    ActivateSimple(std::move(i_fnOnConfirm), std::move(i_fnOnCancel));
}

void GenericPopupUI::ActivateSprite1Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                                        const std::string& i_xIconSprite, const std::string& i_xArg0) {
    SetIcon(i_xIconSprite);
    Activate1Arg(std::move(i_fnOnConfirm), std::move(i_fnOnCancel), i_xArg0);
}

void GenericPopupUI::ActivateSprite2Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                                        const std::string& i_xIconSprite, const std::string& i_xArg0,
                                        const std::string& i_xArg1) {
    SetIcon(i_xIconSprite);
    Activate2Arg(std::move(i_fnOnConfirm), std::move(i_fnOnCancel), i_xArg0, i_xArg1);
}

// The popup is hidden before the callback runs, so a callback that opens this popup again (a
// second question) is shown rather than hidden straight after.
void GenericPopupUI::OnConfirmButtonClicked() {
    PopupConfirmCallback confirm = std::move(m_fnOnConfirm);
    // A moved-from std::function has no defined content, so it is cleared by hand. With both
    // fields empty, a second click finds nothing to run.
    m_fnOnConfirm = nullptr;
    m_fnOnCancel = nullptr;
    Deactivate();
    if (confirm) confirm();
}

void GenericPopupUI::OnCancelButtonClicked() {
    PopupCancelCallback cancel = std::move(m_fnOnCancel);
    m_fnOnConfirm = nullptr;
    m_fnOnCancel = nullptr;
    Deactivate();
    if (cancel) cancel();
}

// Hides the popup without running or clearing the callbacks; they stay until a click or the next
// activation.
void GenericPopupUI::Deactivate() {
    object().SetActive(false);
}

void GenericPopupUI::OnEnable() {
    // The id test keeps a repeated enable from connecting twice, which would run the handler twice
    // for one click.
    if (m_xConfirmButton && !confirmId_)
        confirmId_ = m_xConfirmButton->onClick.Connect([this] { OnConfirmButtonClicked(); });
    if (m_xCancelButton && !cancelId_)
        cancelId_ = m_xCancelButton->onClick.Connect([this] { OnCancelButtonClicked(); });
}

void GenericPopupUI::OnDisable() {
    if (m_xConfirmButton && confirmId_) m_xConfirmButton->onClick.Disconnect(confirmId_);
    if (m_xCancelButton && cancelId_) m_xCancelButton->onClick.Disconnect(cancelId_);
    confirmId_ = cancelId_ = 0;
}

void GenericPopupUI::OnUpdate() {
    // The scene is tested first, so a covered popup never calls TakeBackKey and the press is left
    // for the scene above.
    if (IsInTopScene(object()) && TakeBackKey()) OnCancelButtonClicked();
}

void GenericPopupUI::SetIcon(const std::string& sprite) {
    // Activations without a sprite do not come through here, so they leave the icon as it was last
    // set.
    if (!m_xIconImage) return;
    m_xIconImage->object().SetActive(!sprite.empty());
    m_xIconImage->SetSprite(sprite);
}

void GenericPopupUI::FormatBody(const std::string& arg0, const std::string* arg1) {
    if (!m_xDescriptionText) return;
    // A flag marks the template as read, rather than a test for empty text, so a body authored
    // empty counts too. With "Buy {0}?" the arguments "A" and then "B" give "Buy A?" and then "Buy
    // B?".
    if (!templateRead_) {
        m_sCachedText = m_xDescriptionText->text;
        templateRead_ = true;
    }
    m_xDescriptionText->SetText(Format(m_sCachedText, arg0, arg1));
}

void RegisterGenericPopupType() {
    TypeRegistry::Get()
        .Component<GenericPopupUI>("GenericPopupUI")
        .Field("m_xIconImage", &GenericPopupUI::m_xIconImage)
        .Field("m_xDescriptionText", &GenericPopupUI::m_xDescriptionText)
        .Field("m_xConfirmButton", &GenericPopupUI::m_xConfirmButton)
        .Field("m_xCancelButton", &GenericPopupUI::m_xCancelButton)
        .Field("m_xClickSound", &GenericPopupUI::m_xClickSound)
        .Method("OnConfirmButtonClicked", &GenericPopupUI::OnConfirmButtonClicked)
        .Method("OnCancelButtonClicked", &GenericPopupUI::OnCancelButtonClicked)
        .Method("Deactivate", &GenericPopupUI::Deactivate);
}

}  // namespace brisal
