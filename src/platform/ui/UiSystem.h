#pragma once
// Runs the UI each frame: lays out every canvas, turns the pointer into presses, clicks and drags
// on the widgets under it, and builds the draw list the renderer's overlay shows.
//
// Frame order: at frame start (before any component's update) the back key is latched, the
// pointer is read (finger 0 of the InputSystem, or events given through Pointer), every canvas is
// laid out and the pointer events are dispatched; at render (after late update) everything is laid
// out again and drawn. Screen space is pixels, origin bottom-left, like touches.
//
// Hit-testing takes the topmost object under the pointer that catches it: canvases from the
// highest sortingOrder down, and inside a canvas later siblings and children before earlier ones.
// An object catches the pointer with an enabled Graphic whose raycastTarget is set (or, with no
// graphic, a pointer behaviour of its own), when the canvas groups above it block raycasts and are
// not fully transparent, and when it lies inside every scroll view viewport around it.
//
// Focus: the d-pad, the left stick and the arrow keys (by their places) move a focus between the
// focusable, interactable buttons that a press at their centre would reach on the top-most canvas
// that has any (so a popup's buttons, not those under it); A, Return or keypad Enter press the
// focused button as a tap would (down on press, click on release). The focus shows (a bright
// frame around the button) from the first such key and hides when the pointer presses; while it
// shows, a focus whose button went away moves back to the button it last left this way (a popup
// closed), else to the nearest one on the same canvas (a popup opened there), else to a new
// screen's first (FocusNavigator). Held directions repeat after kFocusRepeatDelay.

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiDrawList.h"

namespace brisal {

class Button;
class Canvas;
class Selectable;
class FontLibrary;
class Graphic;
class InputSystem;
class Object;
class SpriteLibrary;

enum class PointerAction { Down, Move, Up, Cancel };

class UiSystem : public EngineSystem {
public:
    // Reads its fonts from the current engine's asset folder (Fonts/).
    UiSystem();
    ~UiSystem() override;

    // The system of the current engine, if it has one.
    static UiSystem* Current();
    // The current system's screen size, or the reference size when there is none.
    static Vec2 CurrentScreenSize();

    void SetScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screen_; }

    // Reads finger 0 (the mouse) or the first finger down, and the back key, from this input each
    // frame. The input must be fed before the engine steps the frame.
    void SetInput(const InputSystem* input) { input_ = input; }

    // Pointer events from elsewhere (the window, tests); handled at the next frame start or by
    // ProcessPointerEvents.
    void Pointer(PointerAction action, Vec2 position);
    void ProcessPointerEvents();
    bool IsPointerDown() const { return pointerDown_; }

    // The device's back key: pressed during this frame (latched at frame start).
    void PressBack() { backPending_ = true; }
    bool BackPressedThisFrame() const { return backThisFrame_; }

    // Lays out every canvas now.
    void Layout();
    // The topmost object catching the pointer at a screen position, from the last layout.
    Object* Raycast(Vec2 position) const;
    bool IsPointerOverUi(Vec2 position) const { return Raycast(position) != nullptr; }

    void BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }
    // Without a renderer nobody reads the draw list: the frame skips building it, and with it the
    // glyph rasterising and the atlas pages. Layout and hit-testing run either way.
    void SetDrawListWanted(bool wanted) { drawListWanted_ = wanted; }

    FontLibrary& fonts() { return *fonts_; }
    SpriteLibrary& sprites() { return *sprites_; }

    // Every click of a button that announces its clicks, raised before the button's own onClick.
    Signal<Button&> buttonClicked;

    // Pixels the pointer must travel before a press turns into a drag of a scroll view.
    float dragThreshold = 10.f;

    static constexpr double kFocusRepeatDelay = 0.45;
    static constexpr double kFocusRepeatInterval = 0.15;
    static constexpr float kStickFocusThreshold = 0.5f;
    // The focused button while the focus shows, else null.
    Selectable* Focused() const;
    // While a control takes every key (one being chosen for an action), the keys neither move
    // nor press the focus.
    void HoldFocus(bool held) { focusHeld_ = held; }
    bool FocusShown() const { return focusShown_; }

    void OnFrameStart() override;
    void OnRender() override;

private:
    struct Node {
        Object* object = nullptr;
        int canvas = 0;  // index of its root canvas in drawing order
        Graphic* graphic = nullptr;
        bool catches = false;
        UiPlacement placement;
        UiGroupState group;
        bool clipped = false;
        UiRect clip;
    };
    struct PendingPointer {
        PointerAction action;
        Vec2 position;
    };
    struct Targets {
        UiBehaviour* press = nullptr;
        UiBehaviour* drag = nullptr;
    };

    struct FocusTarget {
        Selectable* selectable = nullptr;
        UiRect rect;
        int canvas = 0;
    };

    void Visit(Object& object, const UiPlacement& placement, UiGroupState group, const UiRect* clip,
               int canvas);
    void ReadInput();
    void Dispatch(const PendingPointer& p);
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position, bool cancelled);
    Targets FindTargets(Object* hit) const;
    UiPointerEvent Event(Vec2 position, Vec2 delta) const { return {position, delta, pressPosition_}; }
    void UpdateFocus();
    std::optional<int> FocusStep();
    std::vector<FocusTarget> FocusTargets() const;
    int PlaceFocus(const std::vector<FocusTarget>& targets) const;
    void ReleaseFocusPress();
    void DrawFocus();

    Vec2 screen_;
    std::vector<Node> nodes_;
    std::vector<Canvas*> canvases_;  // this frame's root canvases, kept to reuse the storage
    UiDrawList drawList_;
    bool drawListWanted_ = true;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SpriteLibrary> sprites_;

    const InputSystem* input_ = nullptr;
    std::optional<long long> finger_;
    std::vector<PendingPointer> pending_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    Ref<UiBehaviour> press_;
    Ref<UiBehaviour> drag_;
    Vec2 pressPosition_{0.f};
    Vec2 lastPosition_{0.f};

    bool backPending_ = false;
    bool backThisFrame_ = false;

    bool focusShown_ = false;
    bool focusHeld_ = false;
    Ref<Selectable> focus_;
    Ref<Selectable> focusPressed_;  // pressed by A or Enter, clicked on their release
    Ref<Selectable> focusLeft_;     // the button the focus last had to leave, to come back to
    Vec2 focusCentre_{0.f};         // where the focus last was, to find the nearest when it goes
    Ref<Canvas> focusCanvas_;
    std::optional<int> heldDirection_;  // a FocusDirection
    double nextRepeatAt_ = 0.0;
    bool repeatArmed_ = false;
};

}  // namespace brisal
