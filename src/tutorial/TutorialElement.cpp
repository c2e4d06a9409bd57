/*
 * Ties scene objects to the tutorial manager: controls, the text panel and the hosts of tutorials
 * announce themselves when they come up and withdraw when they are destroyed. Button presses and
 * tutorial ids go to the manager, while control states and words come back through ApplyState and
 * Show. The manager may answer a registration at once, so each component finishes its own
 * preparation before it registers.
 */
#include "tutorial/TutorialElement.h"

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialManager.h"

namespace brisal {

void TutorialElement::OnCreate() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    // Without a group on its object, a control can be hidden by the tutorial but not made inert.
    if (group) {
        // The tutorial decides, not a group around the control.
        group->interactable = true;
        group->ignoreParentGroups = true;
    }
    m_xCanvasGroup = Ref<CanvasGroup>(group);
    if (Button* button = GetComponent<Button>(); button && !m_xButtonClickedEventID.empty()) {
        button_ = Ref<Button>(button);
        // The event name is read at each press, so a later change of it counts, but a name that is
        // empty now leaves the button unconnected.
        clickId_ = button->onClick.Connect(
            [this] { TutorialManager::HandleTutorialEvent(m_xButtonClickedEventID); });
    }
    if (!m_xElementID.empty()) {
        // Comes last because an active tutorial applies its state during this call, and that needs
        // the group stored above.
        registered_ = true;
        TutorialManager::RegisterTutorialElement(m_xElementID, *this);
    }
}

void TutorialElement::OnDestroy() {
    // The handler holds this component's address, so it must not stay connected after the
    // component is gone.
    if (Button* button = button_.Get(); button && clickId_) button->onClick.Disconnect(clickId_);
    if (registered_) TutorialManager::UnregisterTutorialElement(m_xElementID, *this);
    registered_ = false;
}

void TutorialElement::SetElementID(const TutorialElementID& id) {
    // Withdrawn while m_xElementID still holds the old id, since the manager looks the control up
    // by it. An empty new id leaves the control unregistered.
    if (registered_) TutorialManager::UnregisterTutorialElement(m_xElementID, *this);
    m_xElementID = id;
    registered_ = !id.empty();
    if (registered_) TutorialManager::RegisterTutorialElement(id, *this);
}

// Only what the tutorial hid is shown again: whether a control shows otherwise is its screen's
// business (the special weapons show only in slow motion).
void TutorialElement::ApplyState(TutorialElementState state) {
    if (state == TutorialElementState::HIDDEN) {
        // A control its own screen had already switched off is not marked, so leaving the hidden
        // state does not bring it up.
        if (object().activeSelf()) {
            object().SetActive(false);
            hiddenByTutorial_ = true;
        }
    } else if (hiddenByTutorial_) {
        hiddenByTutorial_ = false;
        object().SetActive(true);
    }
    if (CanvasGroup* group = m_xCanvasGroup.Get()) {
        group->interactable = state == TutorialElementState::ENABLED;
        group->blocksRaycasts = state == TutorialElementState::ENABLED;
    }
}

Object* TutorialText::Root() {
    Object* root = m_xRootObject.Get();
    return root ? root : &object();
}

void TutorialText::OnCreate() {
    // Hidden before registering: a running tutorial shows its words during that call, and hiding
    // afterwards would remove them.
    Hide();
    TutorialManager::RegisterTutorialText(*this);
}

void TutorialText::OnDestroy() {
    TutorialManager::UnregisterTutorialText(*this);
}

// The panel takes the top of the screen unless the control it talks about sits there.
void TutorialText::Show(const std::string& text, Object* avoid) {
    Object* root = Root();
    // The path is searched from the panel's root; an empty path means the text sits on the root
    // itself.
    Transform* field = m_xText.empty() ? &root->transform() : root->transform().Find(m_xText);
    if (Text* t = field ? field->object().GetComponent<Text>() : nullptr) t->text = text;
    if (RectTransform* rect = root->GetComponent<RectTransform>()) {
        bool atTop = true;
        if (avoid && avoid->GetComponent<RectTransform>()) {
            // Placed afresh: the layout of this frame may not have run yet.
            const UiRect r = RectTransform::ComputePlacement(*avoid).rect;
            Object* canvas = root;
            while (canvas->parent()) canvas = canvas->parent();
            // The centres are compared. On a canvas from 0 to 1000, a control at 700 with height
            // 100 has its centre at 750, above 500, so the panel goes to the bottom.
            const UiRect whole = RectTransform::ComputePlacement(*canvas).rect;
            // y runs up: a control in the lower half keeps the panel at the top.
            atTop = r.y + r.height * 0.5f < whole.y + whole.height * 0.5f;
        }
        rect->anchorMin = {0.5f, atTop ? 1.f : 0.f};
        rect->anchorMax = rect->anchorMin;
        // Anchor and pivot share the same edge, so the offset of 40 below is the gap between the
        // panel's edge and its parent's.
        rect->pivot = rect->anchorMin;
        rect->anchoredPosition = {0.f, atTop ? -40.f : 40.f};
    }
    root->SetActive(true);
}

void TutorialText::Hide() {
    Root()->SetActive(false);
}

void TutorialHandler::OnStart() {
    // A handler destroyed before it started must withdraw nothing, or it could remove the same id
    // announced by another handler.
    announced_ = true;
    TutorialManager::RegisterAvailableTutorialData(m_xTutorialData);
}

void TutorialHandler::OnDestroy() {
    if (announced_) TutorialManager::UnregisterAvailableTutorialData(m_xTutorialData);
}

void RegisterTutorialElementTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<TutorialElement>("TutorialElement")
        .Field("m_xElementID", &TutorialElement::m_xElementID)
        .Field("m_xButtonClickedEventID", &TutorialElement::m_xButtonClickedEventID);
    r.Component<TutorialText>("TutorialText").Field("m_xText", &TutorialText::m_xText);
    r.Component<TutorialHandler>("TutorialHandler")
        .Field("m_xTutorialData", &TutorialHandler::m_xTutorialData);
}

}  // namespace brisal
