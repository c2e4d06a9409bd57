#pragma once
// The confirmation popup every screen uses: a body text whose scene text is a template with {0}
// and {1}, an optional icon, and confirm and cancel controls that run the callbacks given at the
// latest activation. The back key cancels it while it is shown and its scene is the topmost.
//
// The popup object is hidden until activated. Its template is read from the body text the first
// time arguments are applied and kept, so each activation formats the text as authored in the
// scene rather than the previous result.

#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace brisal {

using PopupConfirmCallback = std::function<void()>;
using PopupCancelCallback = std::function<void()>;

class GenericPopupUI : public Component {
public:
    // Fields set by the scene.
    ComponentRef<UiImage> m_xIconImage;
    ComponentRef<Text> m_xDescriptionText;
    ComponentRef<Button> m_xConfirmButton;
    ComponentRef<Button> m_xCancelButton;
    // Unused: the controls click through the game's shared click sound like every button. Kept
    // so scenes that still name a source of their own load as before.
    ComponentRef<AudioSource> m_xClickSound;

    std::string m_sCachedText;
    PopupConfirmCallback m_fnOnConfirm;
    PopupCancelCallback m_fnOnCancel;

    void ActivateSimple(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel);
    void Activate1Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                      const std::string& i_xArg0);
    void Activate2Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                      const std::string& i_xArg0, const std::string& i_xArg1);
    // A sprite name; empty hides the icon.
    void ActivateSprite(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                        const std::string& i_xIconSprite);
    void ActivateSprite1Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                            const std::string& i_xIconSprite, const std::string& i_xArg0);
    void ActivateSprite2Arg(PopupConfirmCallback i_fnOnConfirm, PopupCancelCallback i_fnOnCancel,
                            const std::string& i_xIconSprite, const std::string& i_xArg0,
                            const std::string& i_xArg1);

    void OnConfirmButtonClicked();
    void OnCancelButtonClicked();
    void Deactivate();
    bool IsShown() const { return object().activeInHierarchy(); }

    // {0} and {1} in a template replaced by the arguments (every occurrence); an empty second
    // argument list leaves {1} as written.
    static std::string Format(const std::string& templ, const std::string& arg0, const std::string* arg1);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void SetIcon(const std::string& sprite);
    void FormatBody(const std::string& arg0, const std::string* arg1);

    int confirmId_ = 0, cancelId_ = 0;
    bool templateRead_ = false;
};

void RegisterGenericPopupType();

}  // namespace brisal
