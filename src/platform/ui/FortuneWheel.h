#pragma once
// A prize wheel: sectors of equal size, each with a coin value, a weight (its odds, hidden from
// the player) and a reward callback. Spin picks the winner by weight from the seeded random
// numbers, turns the wheel several times with a visible slow-down and stops with the winner under
// the pointer (at the top), then calls the winner's callback once. A wheel spins once; a second
// Spin is refused. Weights of 0 or below count for nothing, and a wheel whose weights are all
// such is a content error that refuses to spin.
//
// The wheel draws by turning the Ring shapes of its image (one per sector, in order) and moving
// its value labels round with them; onTick fires each time a sector edge passes the pointer.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Signal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace brisal {

struct WheelSector {
    int coinValue = 100;
    int weight = 100;
    std::function<void(int)> reward;  // set by code, not content
};

class FortuneWheel : public Component {
public:
    std::vector<WheelSector> sectors;
    ComponentRef<UiImage> wheelImage;
    std::vector<ComponentRef<Text>> labels;  // one per sector, moved round the wheel
    float labelRadius = 150;                 // canvas units from the wheel's centre
    float spinSeconds = 4.5f;
    int extraTurns = 5;

    Signal<> onTick;

    // False (after a log line) when the wheel is spinning, has spun, or cannot spin.
    bool Spin();
    bool CanSpin() const;
    bool IsSpinning() const { return _spinning; }
    bool HasSpun() const { return _spun; }
    int WinningSector() const { return _winner; }
    float Rotation() const { return _rotation; }
    // The sector a uniform number u in [0, 1) picks by weight; -1 when no weight is above 0.
    int PickSector(float u) const;
    // Ends a spin at once (the winner's callback runs now): for a player who taps again.
    void Finish();

    void OnStart() override;
    void OnUpdate() override;

private:
    float SectorSweep() const;
    void Pose(float rotation);
    void Land();

    std::vector<float> _baseAngles;
    bool _spinning = false;
    bool _spun = false;
    int _winner = -1;
    float _elapsed = 0;
    float _from = 0;
    float _to = 0;
    float _rotation = 0;
    long long _lastTickEdge = 0;
};

void RegisterFortuneWheelType();

}  // namespace brisal
