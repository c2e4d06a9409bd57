#pragma once
// The hangar's ships as 3D models: the shown ship turns slowly on its stand, a horizontal drag
// spins it (the spin dies away with m_fDamping), and the models of the neighbouring ships are kept
// ready so browsing never waits for a build. A locked ship is drawn in shadow: its renderers'
// own copies of their materials darkened, the shared ship materials untouched.
//
// A display model is the "Model" part of the ship's own template. The template is instantiated
// under a holder that is never active, so none of a flying ship's parts (its Player, guns, body)
// is ever created; its model is moved onto the stand and the rest destroyed. The shared template
// itself is never touched, so a later run places the ship as authored.
//
// The shown ship and its two neighbours are built; the cache keeps the models of the ships around
// the shown one, as many as the quality controller's lowest level reached allows (few on a device
// that needed a low level, every ship on one that never did).

#include <map>
#include <memory>
#include <vector>

#include "data/ShipDataList.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"

namespace brisal {

class ShipsUI : public Component {
public:
    // Degrees a second the shown ship turns on its own.
    float m_fIdleSpeed = 25.f;
    // Degrees of spin for each pixel dragged across the screen.
    float m_fDragDegreesPerPixel = 0.35f;
    // How fast a flung spin dies away, per second.
    float m_fDamping = 3.f;
    // Only drags that start in this part of the screen spin the ship (fractions of the width).
    float m_fDragAreaMaxX = 0.5f;
    // Models kept around the shown ship; 0 = as many as the quality level allows.
    int m_iCacheSize = 0;

    void SetCatalogue(std::shared_ptr<const ShipDataList> ships);
    // Shows ship i (building it and its neighbours when missing); locked ships in shadow.
    void OnShipChange(int i_iIndex);
    void SetLocked(bool locked);

    float angle() const { return angle_; }
    int cachedModels() const { return static_cast<int>(models_.size()); }
    bool HasModel(int index) const;

    int CacheSize() const;

    void OnUpdate() override;
    void OnDestroy() override;

private:
    Object* Build(int index);
    void Trim();

    std::shared_ptr<const ShipDataList> ships_;
    std::map<int, Ref<Object>> models_;
    std::map<int, std::vector<Color>> colours_;
    int shown_ = -1;
    bool locked_ = false;
    float angle_ = 200.f;
    float spin_ = 0.f;
    std::int64_t dragFinger_ = -1;
};

void RegisterShipsUIType();

}  // namespace brisal
