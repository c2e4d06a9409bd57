#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpriteLibrary.h"

namespace brisal {

namespace {
bool HasPointerBehaviour(const Object& o) {
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<const UiBehaviour*>(c.get()); b && b->IsActiveAndEnabled()) return true;
    return false;
}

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
        const auto at = std::upper_bound(canvases_.begin(), canvases_.end(), c->sortingOrder,
                                         [](int order, const Canvas* other) { return order < other->sortingOrder; });
        canvases_.insert(at, c);
    }
    for (Canvas* c : canvases_) Visit(c->object(), c->RootPlacement(screen_), UiGroupState{}, nullptr);
}

void UiSystem::Visit(Object& object, const UiPlacement& placement, UiGroupState group, const UiRect* clip) {
    if (auto* rt = object.GetComponent<RectTransform>()) rt->SetPlacement(placement);
    if (auto* g = object.GetComponent<CanvasGroup>(); g && g->enabled()) group = g->Apply(group);
    Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && !graphic->enabled()) graphic = nullptr;
    const bool catches = graphic ? graphic->raycastTarget : HasPointerBehaviour(object);
    if (graphic || catches) {
        nodes_.push_back(
            {&object, graphic, catches, placement, group, clip != nullptr, clip ? *clip : UiRect{}});
        if (graphic) graphic->OnUiLayout(placement, *fonts_);
    }
    UiRect childClip;
    if (auto* sv = object.GetComponent<ScrollView>(); sv && sv->enabled()) {
        childClip = clip ? clip->Intersect(placement.rect) : placement.rect;
        clip = &childClip;
    }
    for (Transform* child : object.transform().children()) {
        Object& o = child->object();
        if (o.activeInHierarchy()) Visit(o, RectTransform::PlaceObject(o, placement), group, clip);
    }
}

Object* UiSystem::Raycast(Vec2 p) const {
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
    if (pointerDown_) Up(lastPosition_, true);
    pointerDown_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    const Targets t = FindTargets(Raycast(position));
    press_ = t.press;
    drag_ = t.drag;
    if (UiBehaviour* b = press_.Get()) b->OnPointerDown(Event(position, Vec2(0.f)));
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
    d->OnDrag(Event(position, position - pressPosition_));
}

void UiSystem::Up(Vec2 position, bool cancelled) {
    if (!pointerDown_) return;
    if (!cancelled && position != lastPosition_) Move(position);
    pointerDown_ = false;
    const UiPointerEvent e = Event(position, position - lastPosition_);
    lastPosition_ = position;
    UiBehaviour* p = press_.Get();
    // Decided before the release handlers run, since they may hide the very button.
    const bool sameTarget = p && FindTargets(Raycast(position)).press == p;
    if (p) p->OnPointerUp(e);
    if (p && !cancelled && sameTarget && !(dragging_ && drag_.Get() != p)) p->OnPointerClick(e);
    if (UiBehaviour* d = drag_.Get(); d && dragging_) d->OnEndDrag(e);
    press_.Reset();
    drag_.Reset();
    dragging_ = false;
}

}  // namespace brisal
