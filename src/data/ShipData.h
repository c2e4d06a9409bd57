#pragma once
// The legacy ship-record component (made from "GameData/ShipData/ShipData"; its object also runs
// the start-up pre-load and the quick launch, as it survives scene changes). It loads the active
// ship's legacy record and the one-run modifiers at start-up and stores the reset modifiers after
// each run.

#include <optional>
#include <string>
#include <vector>

#include "data/PersistentData.h"
#include "data/PersistentMods.h"
#include "platform/engine/Component.h"

namespace brisal {

class ShipData : public Component {
public:
    std::vector<PersistentData> defaults;  // design data, one per ship index
    PersistentData data;
    PersistentMods mods;

    static ShipData* instance();
    static int activeShip() { return activeShip_; }
    static void SetActiveShip(int index);

    static std::string filenameById(int idx) { return "shipdata_" + std::to_string(idx); }
    void serialize(int idx);
    // The stored record; nothing when absent.
    static std::optional<PersistentData> deserialize(int idx);
    void serializeMods();
    static std::optional<PersistentMods> deserializeMods();
    // After each run: the modifiers back to their defaults, stored.
    void ResetAndStoreMods();

    void OnCreate() override;
    void OnStart() override;

private:
    void LoadData();
    void LoadMods();
    // The active ship's design-data record, as a first start stores it.
    PersistentData DefaultData() const;

    static inline int activeShip_ = 0;
    bool hasData_ = false;
    bool hasMods_ = false;
};

}  // namespace brisal
