#pragma once
// Says what a gate is the first time a player meets one: once the gate comes within hintDistance
// ahead of the ship, the in-level display shows hintText beside the picture hintIcon for a few
// seconds, and the preference "gateHintSeen_" + hintKey remembers it, so each kind of gate is
// explained once per player, not once per run.

#include <string>

#include "platform/engine/Component.h"

namespace brisal {

class GateHint : public Component {
public:
    std::string hintKey;      // which kind of gate ("ShieldGate", "BoostGate")
    std::string hintIcon;     // the display's picture for it ("Shield", "Boost")
    std::string hintText;     // what it does, in a few words
    float hintDistance = 30;  // units ahead of the ship at which the gate is met

    static std::string SeenKey(const std::string& hintKey) { return "gateHintSeen_" + hintKey; }

    void OnEnable() override { _met = false; }
    void OnUpdate() override;

private:
    bool _met = false;  // this gate was met already (in this placement)
};

void RegisterGateHintType();

}  // namespace brisal
