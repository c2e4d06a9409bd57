/*
 * Builds, caches, turns and shades the hangar's display models. Choosing a ship builds it and its
 * neighbours, trims the cache around it, activates only the chosen model and applies the lock
 * shading again. The models and their original colours sit in two maps under the same ship index,
 * and the colours are matched to renderers by order. Each frame, a drag or the idle turn changes
 * one angle, which rotates the stand and so whichever model is on it.
 */
#include "ui/ShipsUI.h"

#include <cmath>

#include "core/QualityController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace brisal {
namespace {

// Multiplied into a material's own colour: white becomes a dark blue-grey, and the alpha of 1
// leaves transparency as it was.
constexpr Color kShadow{0.22f, 0.24f, 0.3f, 1.f};

}  // namespace

void ShipsUI::SetCatalogue(std::shared_ptr<const ShipDataList> ships) {
    ships_ = std::move(ships);
    const int count = ships_ ? int(ships_->m_xShipData.size()) : 0;
    const int kept = std::min(CacheSize(), std::max(count, 1));
    Log::Info("Hangar quality level {}. Cached Ships: {}/{}", Render().renderer().Quality(), kept, kept);
}

// An entry alone is not enough, since its object may have been destroyed and the Ref then gives
// null.
bool ShipsUI::HasModel(int index) const {
    auto it = models_.find(index);
    return it != models_.end() && it->second.Get();
}

// Returns null for an index outside the catalogue, so callers can ask for the neighbours of the
// first and last ship without checking.
Object* ShipsUI::Build(int index) {
    if (!ships_ || index < 0 || index >= int(ships_->m_xShipData.size())) return nullptr;
    if (HasModel(index)) return models_[index].Get();
    const std::string& path = ships_->m_xShipData[size_t(index)]._templatePath;
    // The holder is never active: nothing of the flying ship is created in the hangar.
    Object* holder = Engine::Get().CreateObject("ShipModelHolder", &transform());
    holder->SetActive(false);
    Object* ship = Instantiate(path, &holder->transform());
    Transform* model = ship ? ship->transform().Find("Model") : nullptr;
    if (!model) {
        Log::Warning("Hangar: ship template \"{}\" has no Model to show", path.substr(0, 64));
        Destroy(holder);
        return nullptr;
    }
    Object* shown = &model->object();
    // The model has to leave the holder before the holder is destroyed, or it would go with it. It
    // is then hidden, because the stand is active, until OnShipChange picks the one to show.
    model->SetParent(&transform(), false);
    model->SetLocalPosition(Vec3(0.f));
    shown->SetActive(false);
    Destroy(holder);
    // The colours are recorded before any shading, in the order the renderers are listed;
    // SetLocked walks the same order to find each one's original.
    std::vector<Color>& colours = colours_[index];
    for (MeshRenderer* r : shown->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::shared_ptr<Material> material = r->sharedMaterial();
        colours.push_back(material ? material->BaseColor() : Color(1.f));
    }
    models_[index] = Ref<Object>(shown);
    return shown;
}

int ShipsUI::CacheSize() const {
    return std::max(1, m_iCacheSize > 0 ? m_iCacheSize : QualityController::ShipModelCacheSize());
}

void ShipsUI::Trim() {
    // The ships just behind and just ahead of the shown one, one more ahead for an even size.
    const int size = CacheSize();
    // A size of 5 keeps two on each side, a size of 4 keeps one behind and two ahead, and a size
    // of 1 keeps the shown ship alone.
    const int behind = (size - 1) / 2, ahead = size / 2;
    for (auto it = models_.begin(); it != models_.end();) {
        const int offset = it->first - shown_;
        if (offset < -behind || offset > ahead) {
            if (Object* o = it->second.Get()) Destroy(o);
            // The colours go with the model, because Build appends to the list and a rebuilt ship
            // must start from an empty one.
            colours_.erase(it->first);
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
}

void ShipsUI::OnShipChange(int i_iIndex) {
    // Set first, since Trim, the activation loop and SetLocked all work from it.
    shown_ = i_iIndex;
    for (int i = i_iIndex - 1; i <= i_iIndex + 1; ++i) Build(i);
    Trim();
    for (auto& [index, ref] : models_)
        if (Object* o = ref.Get()) o->SetActive(index == shown_);
    SetLocked(locked_);
}

void ShipsUI::SetLocked(bool locked) {
    locked_ = locked;
    auto it = models_.find(shown_);
    Object* model = it == models_.end() ? nullptr : it->second.Get();
    if (!model) return;
    const std::vector<Color>& own = colours_[shown_];
    size_t i = 0;
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
        // Shading starts from the recorded colour, so locking twice does not darken twice. An
        // unlocked ship that was never shaded has no material of its own and stays on the shared
        // one.
        const Color base = i < own.size() ? own[i] : Color(1.f);
        // Each model's renderers get materials of their own, so the shadow stays off the run's ship.
        if (locked || r->HasOwnMaterial()) r->ownMaterial().SetBaseColor(locked ? base * kShadow : base);
        ++i;
    }
}

void ShipsUI::OnUpdate() {
    // Unscaled time keeps the ship turning at the same speed whatever the game's time scale is.
    const float dt = Time::unscaledDeltaTime();
    const UiSystem* ui = UiSystem::Current();
    const float width = ui ? ui->screenSize().x : 0.f;
    bool dragging = false;
    for (const auto& touch : Input().input().Touches()) {
        // The first finger that lands in the drag area owns the drag until it lifts, and -1 means
        // none does. Only the start is tested, so the drag may leave the area.
        if (dragFinger_ < 0 && touch->phase == TouchPhase::Began && width > 0.f &&
            touch->position.x < width * m_fDragAreaMaxX)
            dragFinger_ = touch->fingerId;
        if (touch->fingerId != dragFinger_) continue;
        if (!touch->IsDown()) {
            dragFinger_ = -1;
            continue;
        }
        dragging = true;
        const float turn = -touch->deltaPosition.x * m_fDragDegreesPerPixel;
        angle_ += turn;
        // The last movement sets the speed of the fling: 10 pixels to the right in 0.02 s turn the
        // ship by -3.5 degrees, giving -175 degrees a second. Holding still before letting go
        // gives no fling.
        if (dt > 0.f) spin_ = turn / dt;
    }
    if (!dragging) {
        angle_ += (m_fIdleSpeed + spin_) * dt;
        // The exponential makes the decay independent of the frame rate: with a damping of 3,
        // about 5% of the spin is left after one second.
        spin_ *= std::exp(-m_fDamping * dt);
    }
    // fmod keeps the sign, so -30 stays -30 and the next line makes it 330; the angle stays within
    // one turn.
    angle_ = std::fmod(angle_, 360.f);
    if (angle_ < 0.f) angle_ += 360.f;
    transform().SetLocalEulerAngles(Vec3(18.f, angle_, 0.f));
}

void ShipsUI::OnDestroy() {
    models_.clear();
    colours_.clear();
}

void RegisterShipsUIType() {
    TypeRegistry::Get()
        .Component<ShipsUI>("ShipsUI")
        .Field("m_fIdleSpeed", &ShipsUI::m_fIdleSpeed)
        .Field("m_fDragDegreesPerPixel", &ShipsUI::m_fDragDegreesPerPixel)
        .Field("m_fDamping", &ShipsUI::m_fDamping)
        .Field("m_fDragAreaMaxX", &ShipsUI::m_fDragAreaMaxX)
        .Field("m_iCacheSize", &ShipsUI::m_iCacheSize);
}

}  // namespace brisal
