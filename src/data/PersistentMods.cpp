/*
 * Repairs and resets the one-run modifiers in memory; storing them is left to the caller.
 */
#include "data/PersistentMods.h"

#include "data/StoredRange.h"

namespace brisal {

int PersistentMods::Repair() {
    StoredRange range("mods");
    range.Kind(bombMod, PersistentData::BOMB_TYPE::MAX, "bombMod");
    range.Kind(missileMod, PersistentData::MISSILE_TYPE::MAX, "missileMod");
    range.Kind(gunsMod, PersistentData::GUNS_TYPE::MAX, "gunsMod");
    // The record has no availability lists of its own; 3 is the length of those in PersistentData.
    range.Index(equipedLevel, 3, "equipedLevel");
    range.Kind(formationMod, FireFormationKind::MAX, "formationMod");
    // Zero is valid for each amount, meaning no modifier, so even the duration is only kept from
    // going negative.
    for (auto [value, name] : {std::pair{&ammoModGuns, "ammoModGuns"},
                               {&ammoModMissile, "ammoModMissile"},
                               {&ammoModBomb, "ammoModBomb"},
                               {&sloMoDurationMod, "sloMoDurationMod"}})
        range.AtLeast(*value, 0, name);
    return range.Changed();
}

// Assigning a new object resets members added later too; the lines after it set what differs from
// the initializers.
void PersistentMods::resetMods() {
    *this = PersistentMods();
    // The initializer is 0, so a reset record and a newly made one differ here.
    equipedLevel = 1;
    description = "Nothing";
}

}  // namespace brisal
