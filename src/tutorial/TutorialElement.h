#pragma once
// An on-screen control the tutorial can enable, disable or hide, and aim its pointer at. It
// registers its id with the tutorial manager while it exists and, when it has a button-pressed
// event, raises that event on every press of the button on its object.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "tutorial/TutorialData.h"

namespace brisal {

class Button;
class CanvasGroup;

class TutorialElement : public Component {
public:
    TutorialElementID m_xElementID;
    TutorialEventID m_xButtonClickedEventID;  // empty: none

    const TutorialElementID& ElementID() const { return m_xElementID; }
    void SetElementID(const TutorialElementID& id);
    void ApplyState(TutorialElementState state);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<CanvasGroup> m_xCanvasGroup;
    Ref<Button> button_;
    int clickId_ = 0;
    bool registered_ = false;
    bool hiddenByTutorial_ = false;
};

// The tutorial's text panel: the stage's words, on the half of the screen away from the control
// the stage points at.
class TutorialText : public Component {
public:
    Ref<Object> m_xRootObject;  // the panel; this object when not set
    std::string m_xText;        // path of the text field below this object, relative to it

    void Show(const std::string& text, Object* avoid);
    void Hide();

    void OnCreate() override;
    void OnDestroy() override;

private:
    Object* Root();
};

// Placed in a scene (or a level's generator): the tutorials it can host, announced when it first
// starts and withdrawn when it goes.
class TutorialHandler : public Component {
public:
    std::vector<std::string> m_xTutorialData;  // tutorial ids

    void OnStart() override;
    void OnDestroy() override;

private:
    bool announced_ = false;
};

void RegisterTutorialElementTypes();

}  // namespace brisal
