/*
 * Runs the UI's frame: it lays out the canvases, turns touches into presses, clicks and drags,
 * moves a keyboard and gamepad focus, and builds the draw list. Layout flattens the active object
 * trees into nodes_ in drawing order; hit tests, focus and drawing all read that list, so it has
 * to be fresh before they run. OnFrameStart queues input, dispatches it and then updates the
 * focus, and OnRender lays out again to catch what changed in between. Pressed, dragged and
 * focused controls are kept as references that are looked up again when used.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteLibrary.h"

namespace brisal {

namespace {
bool HasPointerBehaviour(const Object& o) {
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<const UiBehaviour*>(c.get()); b && b->IsActiveAndEnabled()) return true;
    return false;
}

// A nested canvas is reached while its outer canvas is visited, so starting from it too would list
// its nodes twice.
bool IsRootCanvas(const Canvas& c) {
    const Object* parent = c.object().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}
// The fonts come with the assets the engine reads.
std::string FontDirectory() {
    Engine* engine = Engine::Current();
    return FontLibrary::DirectoryIn(engine ? engine->resources().assetDir() : std::string(BRISAL_ASSET_DIR));
}
}  // namespace

UiSystem::UiSystem()
    : screen_(Canvas::kReferenceResolution),
      fonts_(std::make_unique<FontLibrary>(FontDirectory())),
      sprites_(std::make_unique<SpriteLibrary>()) {}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

Vec2 UiSystem::CurrentScreenSize() {
    const UiSystem* ui = Current();
    return ui ? ui->screen_ : Canvas::kReferenceResolution;
}

void UiSystem::SetScreenSize(Vec2 pixels) {
    screen_ = glm::max(pixels, Vec2(1.f));
}

void UiSystem::OnFrameStart() {
    backThisFrame_ = backPending_ || (input_ && input_->BackPressed());
    backPending_ = false;
    ReadInput();
    ProcessPointerEvents();
    // Focus comes last, so a press in this frame has already hidden it when the focus keys are
    // read.
    UpdateFocus();
}

void UiSystem::OnRender() {
    Layout();
    if (drawListWanted_) BuildDrawList();
}

void UiSystem::Layout() {
    nodes_.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    canvases_.clear();
    // In sorting order, ties in creation order (an insertion after equals keeps it stable without
    // the buffer a stable sort would allocate).
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled() || !IsRootCanvas(*c)) continue;
        // Orders 0, 5 and 0 met in that sequence end up as 0, 0, 5, with the older 0 first and so
        // drawn underneath.
        const auto at =
            std::upper_bound(canvases_.begin(), canvases_.end(), c->sortingOrder,
                             [](int order, const Canvas* other) { return order < other->sortingOrder; });
        canvases_.insert(at, c);
    }
    for (int i = 0; i < int(canvases_.size()); ++i)
        Visit(canvases_[i]->object(), canvases_[i]->RootPlacement(screen_), UiGroupState{}, nullptr, i);
}

void UiSystem::Visit(Object& object, const UiPlacement& placement, UiGroupState group, const UiRect* clip,
                     int canvas) {
    if (auto* rt = object.GetComponent<RectTransform>()) rt->SetPlacement(placement);
    // The group state is passed by value, so what this object's CanvasGroup changes reaches its
    // descendants but not its siblings.
    if (auto* g = object.GetComponent<CanvasGroup>(); g && g->enabled()) group = g->Apply(group);
    Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && !graphic->enabled()) graphic = nullptr;
    const bool catches = graphic ? graphic->raycastTarget : HasPointerBehaviour(object);
    if (graphic || catches) {
        // Parents are added before their children, so children draw on top. The clip is copied
        // because the rectangle it points to lives in a caller's stack frame.
        nodes_.push_back(
            {&object, canvas, graphic, catches, placement, group, clip != nullptr, clip ? *clip : UiRect{}});
        if (graphic) graphic->OnUiLayout(placement, *fonts_);
    }
    UiRect childClip;
    // The viewport clips the children only, as this object's own node is already stored. Nested
    // views intersect, so a child shows only where all its viewports overlap.
    if (auto* sv = object.GetComponent<ScrollView>(); sv && sv->enabled()) {
        childClip = clip ? clip->Intersect(placement.rect) : placement.rect;
        clip = &childClip;
    }
    for (Transform* child : object.transform().children()) {
        Object& o = child->object();
        if (o.activeInHierarchy()) Visit(o, RectTransform::PlaceObject(o, placement), group, clip, canvas);
    }
}

Object* UiSystem::Raycast(Vec2 p) const {
    // Walks the drawing order from its end, so the top-most hit wins. A clipped node needs the
    // point inside its viewport too, so a row scrolled out of view cannot be hit.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->catches || !it->group.CatchesPointer()) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->placement.rect.Contains(p)) return it->object;
    }
    return nullptr;
}

void UiSystem::BuildDrawList() {
    drawList_.Clear();
    for (const Node& n : nodes_) {
        if (!n.graphic || n.group.alpha <= 0.f) continue;
        UiDrawContext ctx{drawList_, *fonts_, *sprites_, n.clipped ? &n.clip : nullptr, n.group.alpha};
        n.graphic->Draw(ctx, n.placement);
    }
    DrawFocus();
}

void UiSystem::ReadInput() {
    if (!input_) return;
    bool fingerSeen = false;
    bool laidOut = false;
    // The screens follow one finger: the first that goes down on a control. A finger that lands on
    // the 3D view (steering) is left alone, so a second finger can still work the controls.
    const auto onControl = [&](Vec2 position) {
        if (!laidOut) Layout();
        laidOut = true;
        return Raycast(position) != nullptr;
    };
    for (const TouchRef& t : input_->Touches()) {
        // Only a finger in its Began phase is adopted, so one that started on the 3D view does not
        // press a control it slides onto.
        if (!finger_ && t->phase == TouchPhase::Began && onControl(t->position)) {
            finger_ = t->fingerId;
            pending_.push_back({PointerAction::Down, t->position});
            fingerSeen = true;
            continue;
        }
        if (!finger_ || t->fingerId != *finger_) continue;
        fingerSeen = true;
        switch (t->phase) {
            case TouchPhase::Began:
                pending_.push_back({PointerAction::Down, t->position});
                break;
            case TouchPhase::Moved:
                pending_.push_back({PointerAction::Move, t->position});
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                pending_.push_back({PointerAction::Up, t->position});
                finger_.reset();
                break;
            case TouchPhase::Cancelled:
                pending_.push_back({PointerAction::Cancel, t->position});
                finger_.reset();
                break;
        }
    }
    if (finger_ && !fingerSeen) {  // the finger vanished without an end
        pending_.push_back({PointerAction::Cancel, lastPosition_});
        finger_.reset();
    }
}

void UiSystem::Pointer(PointerAction action, Vec2 position) {
    pending_.push_back({action, position});
}

void UiSystem::ProcessPointerEvents() {
    // Handlers may queue more events (or press other widgets): take the list first.
    while (!pending_.empty()) {
        std::vector<PendingPointer> batch;
        batch.swap(pending_);
        for (const auto& p : batch) {
            // An earlier handler may have moved or hidden objects, so each event is hit-tested
            // against a new layout.
            Layout();
            Dispatch(p);
        }
    }
}

void UiSystem::Dispatch(const PendingPointer& p) {
    switch (p.action) {
        case PointerAction::Down:
            return Down(p.position);
        case PointerAction::Move:
            return Move(p.position);
        case PointerAction::Up:
            return Up(p.position, false);
        case PointerAction::Cancel:
            return Up(p.position, true);
    }
}

UiSystem::Targets UiSystem::FindTargets(Object* hit) const {
    Targets t;
    bool pressFound = false;
    // For a button in a scroll view, the press goes to the button and the drag to the view. A
    // control that takes both keeps both, since the nearest one wins.
    for (Object* o = hit; o && !(pressFound && t.drag); o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<UiBehaviour*>(c.get());
            if (!b || !b->IsActiveAndEnabled()) continue;
            if (!pressFound && b->TakesPress()) {
                pressFound = true;  // a press target that ignores the pointer still takes the press
                if (b->IsInteractable()) t.press = b;
            }
            if (!t.drag && b->TakesDrag()) t.drag = b;
        }
    }
    return t;
}

void UiSystem::Down(Vec2 position) {
    // The player went back to pointing: the focus hides until a focus key is used again.
    focusShown_ = false;
    ReleaseFocusPress();
    // The open press ends as cancelled, so its control gets its release but no click.
    if (pointerDown_) Up(lastPosition_, true);
    pointerDown_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    const Targets t = FindTargets(Raycast(position));
    press_ = t.press;
    drag_ = t.drag;
    if (UiBehaviour* b = press_.Get()) b->OnPointerDown(Event(position, Vec2(0.f)));
    // A control that is both press and drag target has no rival for the gesture, so it drags from
    // the first touch without waiting for the threshold.
    if (UiBehaviour* d = drag_.Get(); d && d == press_.Get()) {
        dragging_ = true;
        d->OnBeginDrag(Event(position, Vec2(0.f)));
    }
}

void UiSystem::Move(Vec2 position) {
    if (!pointerDown_) return;
    const Vec2 delta = position - lastPosition_;
    lastPosition_ = position;
    UiBehaviour* d = drag_.Get();
    if (!d) return;
    if (dragging_) return d->OnDrag(Event(position, delta));
    if (glm::length(position - pressPosition_) < dragThreshold) return;
    // The press becomes a drag of the scroll view around it: the pressed control lets go, unclicked.
    if (UiBehaviour* p = press_.Get()) p->OnPointerUp(Event(position, delta));
    press_.Reset();
    dragging_ = true;
    d->OnBeginDrag(Event(position, Vec2(0.f)));
    // The first drag step makes up the held-back distance: with a threshold of 10, a press at x
    // 100 moved to 106 does nothing, and at 112 the drag begins with a delta of 12.
    d->OnDrag(Event(position, position - pressPosition_));
}

void UiSystem::Up(Vec2 position, bool cancelled) {
    if (!pointerDown_) return;
    // A release away from the last position counts as a move first, so a quick flick can still
    // start a drag and lose its click.
    if (!cancelled && position != lastPosition_) Move(position);
    pointerDown_ = false;
    const UiPointerEvent e = Event(position, position - lastPosition_);
    lastPosition_ = position;
    UiBehaviour* p = press_.Get();
    // Decided before the release handlers run, since they may hide the very button.
    const bool sameTarget = p && FindTargets(Raycast(position)).press == p;
    if (p) p->OnPointerUp(e);
    // A click needs the same press target under the release point and no drag by another
    // behaviour; a control that is dragging itself may still click.
    if (p && !cancelled && sameTarget && !(dragging_ && drag_.Get() != p)) p->OnPointerClick(e);
    if (UiBehaviour* d = drag_.Get(); d && dragging_) d->OnEndDrag(e);
    press_.Reset();
    drag_.Reset();
    dragging_ = false;
}

// ---- Focus ----

namespace {

bool AnyKey(const InputSystem& in, bool (InputSystem::*state)(int) const) {
    return (in.*state)(keys::kReturn) || (in.*state)(keys::kKeypadEnter) || (in.*state)(keys::kGamepadA);
}

// The direction of an arrow or d-pad key that went down this frame (if it came up again in the
// same frame too), or of one held.
std::optional<int> DirectionKey(const InputSystem& in, bool pressedThisFrame) {
    const auto key = [&](int scancode, int padKey) {
        return pressedThisFrame ? in.ScancodeDown(scancode) || in.KeyDown(padKey)
                                : in.ScancodeHeld(scancode) || in.KeyHeld(padKey);
    };
    if (key(scancodes::kUp, keys::kGamepadDpadUp)) return int(FocusDirection::Up);
    if (key(scancodes::kDown, keys::kGamepadDpadDown)) return int(FocusDirection::Down);
    if (key(scancodes::kLeft, keys::kGamepadDpadLeft)) return int(FocusDirection::Left);
    if (key(scancodes::kRight, keys::kGamepadDpadRight)) return int(FocusDirection::Right);
    return std::nullopt;
}

std::optional<int> HeldDirection(const InputSystem& in) {
    if (const auto key = DirectionKey(in, false)) return key;
    const Vec2 s = in.LeftStick();
    // The larger axis alone has to reach the threshold and picks the direction. On a tie the
    // vertical one wins, so (0.7, 0.7) past the threshold means Up.
    if (std::max(std::abs(s.x), std::abs(s.y)) < UiSystem::kStickFocusThreshold) return std::nullopt;
    if (std::abs(s.x) > std::abs(s.y)) return int(s.x > 0 ? FocusDirection::Right : FocusDirection::Left);
    return int(s.y > 0 ? FocusDirection::Up : FocusDirection::Down);
}

UiPointerEvent At(const UiRect& r) {
    return {r.center(), Vec2(0.f), r.center()};
}

// A frame of four bars inside rect.
void Frame(UiDrawList& list, const UiRect& r, float t, const Color& color) {
    UiBatch& batch = list.BatchFor(nullptr, 0, nullptr);
    const Vec2 uv(0.f);
    list.AddQuad(batch, {r.x, r.y, r.width, t}, uv, uv, color);
    list.AddQuad(batch, {r.x, r.yMax() - t, r.width, t}, uv, uv, color);
    // The side bars fit between the other two, so translucent corners are not painted twice: a
    // rectangle 60 high with bars of 5 has sides 50 high.
    list.AddQuad(batch, {r.x, r.y + t, t, r.height - 2 * t}, uv, uv, color);
    list.AddQuad(batch, {r.xMax() - t, r.y + t, t, r.height - 2 * t}, uv, uv, color);
}

}  // namespace

Selectable* UiSystem::Focused() const {
    return focusShown_ ? focus_.Get() : nullptr;
}

// A direction that went down this frame, or one held long enough to repeat.
std::optional<int> UiSystem::FocusStep() {
    const std::optional<int> held = HeldDirection(*input_);
    const double now = input_->Now();
    if (const std::optional<int> pressed = DirectionKey(*input_, true)) {
        // Storing what is held keeps the next frame from taking the same key for a new direction.
        // The repeat stays disarmed until UpdateFocus finds a button to focus.
        heldDirection_ = held;
        nextRepeatAt_ = now + kFocusRepeatDelay;
        repeatArmed_ = false;
        return pressed;
    }
    // Catches the stick, which gives no key press, and a change to another held direction. Letting
    // go lands here too and returns nothing.
    if (held != heldDirection_) {
        heldDirection_ = held;
        nextRepeatAt_ = now + kFocusRepeatDelay;
        repeatArmed_ = false;
        return held;
    }
    if (!held || !repeatArmed_ || now < nextRepeatAt_) return std::nullopt;
    // Counted from now rather than from the time that was due, so a slow frame gives one step and
    // not a burst.
    nextRepeatAt_ = now + kFocusRepeatInterval;
    return held;
}

// The buttons a focus may rest on: focusable, interactable, reached by a press at their centre,
// on the top-most canvas holding any.
std::vector<UiSystem::FocusTarget> UiSystem::FocusTargets() const {
    std::vector<FocusTarget> targets;
    int top = -1;
    for (const Node& n : nodes_) {
        auto* sel = n.object->GetComponent<Selectable>();
        if (!sel || !sel->focusable || sel->TakesDrag() || !sel->IsInteractable()) continue;
        // A button under another control or scrolled out of its viewport fails this test, since a
        // press at its centre would not reach it.
        if (FindTargets(Raycast(n.placement.rect.center())).press != sel) continue;
        targets.push_back({sel, n.placement.rect, n.canvas});
        top = std::max(top, n.canvas);
    }
    std::erase_if(targets, [top](const FocusTarget& t) { return t.canvas != top; });
    return targets;
}

// Where a focus goes that has no button: back to the one it had to leave, else near where it
// was on the same canvas, else a new screen's first button.
int UiSystem::PlaceFocus(const std::vector<FocusTarget>& targets) const {
    std::vector<UiRect> rects;
    for (int i = 0; i < int(targets.size()); ++i) {
        if (targets[i].selectable == focusLeft_.Get()) return i;
        rects.push_back(targets[i].rect);
    }
    // Needs a non-empty list, which UpdateFocus checks before calling. By now rects is complete
    // and has the same indices as targets.
    if (focusCanvas_.Get() == canvases_[targets.front().canvas])
        return FocusNavigator::Nearest(rects, focusCentre_);
    return FocusNavigator::First(rects, UiRect{0.f, 0.f, screen_.x, screen_.y});
}

void UiSystem::ReleaseFocusPress() {
    Selectable* pressed = focusPressed_.Get();
    // Cleared before the handler runs, and no click is sent, so letting go this way acts as a
    // cancel.
    focusPressed_.Reset();
    if (!pressed || !pressed->IsPressed()) return;
    const RectTransform* rt = pressed->GetComponent<RectTransform>();
    pressed->OnPointerUp(At(rt ? rt->screenRect() : UiRect{}));
}

void UiSystem::UpdateFocus() {
    if (!input_ || focusHeld_) return;
    const std::optional<int> step = FocusStep();
    const bool confirmDown = AnyKey(*input_, &InputSystem::KeyDown);
    const bool confirmUp = AnyKey(*input_, &InputSystem::KeyReleased);
    // Nothing to show or move, so the layout is saved. While the focus is visible the work goes
    // on, because its button may move or vanish.
    if (!step && !confirmDown && !focusShown_) return;
    Layout();
    const std::vector<FocusTarget> targets = FocusTargets();
    // A hold that began with no button to focus does not repeat, so it cannot start moving the
    // focus on a screen that opens later.
    if (step) repeatArmed_ = !targets.empty();
    focusShown_ = true;
    int current = FocusNavigator::kNone;
    for (int i = 0; i < int(targets.size()); ++i)
        if (targets[i].selectable == focus_.Get()) current = i;
    bool placed = false;
    if (current == FocusNavigator::kNone) {
        ReleaseFocusPress();
        if (targets.empty()) return;  // kept, to come back to when its screen answers again
        current = PlaceFocus(targets);
        // If a dialog covers button A, the focus moves to the dialog's B and A is remembered here;
        // once B is gone, PlaceFocus finds A again.
        if (focus_.Get() && focus_.Get() != targets[current].selectable) focusLeft_ = focus_.Get();
        placed = true;
    } else if (step) {
        std::vector<UiRect> rects;
        for (const FocusTarget& t : targets) rects.push_back(t.rect);
        const int next = FocusNavigator::InDirection(rects, current, static_cast<FocusDirection>(*step));
        // With no neighbour that way the focus stays. Moving releases a held confirm press, so the
        // later key release clicks neither button.
        if (next != FocusNavigator::kNone && next != current) {
            ReleaseFocusPress();
            current = next;
        }
    }
    const FocusTarget& t = targets[current];
    focus_ = t.selectable;
    focusCentre_ = t.rect.center();
    focusCanvas_ = canvases_[t.canvas];
    // A focus that just appeared is shown before anything is pressed through it.
    if (placed) return;
    // Down is handled before up, so a key tapped within one frame still clicks. An earlier press
    // by another confirm key is let go first.
    if (confirmDown) {
        ReleaseFocusPress();
        focusPressed_ = t.selectable;
        t.selectable->OnPointerDown(At(t.rect));
    }
    if (confirmUp && focusPressed_.Get() == t.selectable) {
        focusPressed_.Reset();
        t.selectable->OnPointerUp(At(t.rect));
        t.selectable->OnPointerClick(At(t.rect));
    }
}

// A frame around the focused button, over everything, breathing gently so the eye finds it.
void UiSystem::DrawFocus() {
    const Selectable* focused = Focused();
    if (!focused) return;
    const auto it = std::find_if(nodes_.begin(), nodes_.end(),
                                 [&](const Node& n) { return n.object == &focused->object(); });
    if (it == nodes_.end() || it->group.alpha <= 0.f) return;
    const float unit = std::max(0.25f, it->placement.pixelsPerUnit.x);
    const float t = std::max(3.f, 10.f * unit);
    const float pad = 10.f * unit;
    const UiRect& b = it->placement.rect;
    // At 0.5 pixels per unit the bars and the gap are 5 pixels each, so a 200 by 60 button gets a
    // 220 by 80 ring.
    const UiRect ring{b.x - pad - t, b.y - pad - t, b.width + 2 * (pad + t), b.height + 2 * (pad + t)};
    const double now = input_ ? input_->Now() : 0.0;
    // Swings between 0 and 1 about 1.2 times a second, taking the ring's alpha from 0.85 to 1.
    const float pulse = 0.5f + 0.5f * float(std::sin(now * 2.0 * 3.14159265 * 1.2));
    const float shadow = std::max(1.f, 2.f * unit);
    // The dark frame starts one shadow width outside the ring and is two widths thicker, so it
    // shows as an edge on both sides.
    Frame(drawList_, {ring.x - shadow, ring.y - shadow, ring.width + 2 * shadow, ring.height + 2 * shadow},
          t + 2 * shadow, Color(0.f, 0.f, 0.f, 0.55f));
    Frame(drawList_, ring, t, Color(1.f, 0.84f, 0.2f, 0.85f + 0.15f * pulse));
}

}  // namespace brisal
