/*
 * Exercises the legacy ShipData component: which record it loads, how it repairs stored values and
 * how it resets the modifiers of a run. On a launch the component reads the record of the active
 * ship index and the modifiers from the file store, falls back on its default records, and stores
 * what it had to create or mend. Whatever a launch should find, such as the active index or a
 * damaged record, has to be set before Launch. A restart makes a new engine and leaves the stored
 * records in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/ShipData.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/ObjectStore.h"

namespace brisal {
namespace {

using nlohmann::json;

// The name and price tell the tests which default record was picked; the other fields keep the
// values of a fresh PersistentData.
PersistentData Named(std::string name, int price) {
    PersistentData d;
    d.shipName = std::move(name);
    d.purchasePrice = price;
    return d;
}

class LegacyShipRecordsTest : public testing::GameTest {
protected:
    // The legacy component with two default records, as a launch makes it.
    void Launch() {
        Object* o = engine().CreateObject("ShipData");
        // The object is switched off while the component is added, so defaults is filled before
        // ShipData starts and looks for its record. Switched on too early, it would find no
        // defaults.
        o->SetActive(false);
        o->AddComponent<ShipData>()->defaults = {Named("Sparrow", -1), Named("Hornet", 2500)};
        // Cleared just before the start, so the log then holds what loading the records reported.
        log_.Clear();
        o->SetActive(true);
    }
    void Relaunch() {
        Restart();
        Launch();
    }
    ShipData& Ships() { return *ShipData::instance(); }
    // Reads the store itself, not the component, and gives an empty optional when nothing is
    // stored under the key.
    std::optional<json> Stored(const std::string& key) { return Records().Read(key, StoreTarget::File); }
};

TEST_F(LegacyShipRecordsTest, FirstLaunchStoresTheDefaultRecordAndStartsWithResetModifiers) {
    Launch();
    EXPECT_EQ(Ships().data.shipName, "Sparrow");
    EXPECT_EQ(Ships().data.purchasePrice, -1);
    ASSERT_TRUE(Stored("shipdata_0").has_value());
    EXPECT_EQ((*Stored("shipdata_0"))["shipName"], "Sparrow");
    // Legacy records belong in the file store; this catches one written to the preferences
    // instead.
    EXPECT_FALSE(Records().Exists("shipdata_0", StoreTarget::Preferences));

    EXPECT_EQ(Ships().mods.equipedLevel, 1);
    EXPECT_EQ(Ships().mods.description, "Nothing");
    Frames(1);
    EXPECT_FALSE(log_.Contains("deserialize"));  // both records were there by the first start
}

TEST_F(LegacyShipRecordsTest, AStoredRecordWinsOverTheDefault) {
    Launch();
    Ships().data.maxShield = 77;
    Ships().data.bombsInventory = {3, 2, 1};
    // Writes the changed record under shipdata_0. The next launch then has two candidates, the
    // default with its shield of 40 and the stored one with 77.
    Ships().serialize(0);
    Relaunch();
    EXPECT_EQ(Ships().data.maxShield, 77);
    EXPECT_EQ(Ships().data.bombsInventory, (std::array<std::int32_t, 3>{3, 2, 1}));
    EXPECT_EQ(Ships().data.shipName, "Sparrow");
}

TEST_F(LegacyShipRecordsTest, TheActiveShipIndexPicksTheRecordAndAnUnknownIndexGetsAFreshOne) {
    struct Case {
        int index;
        const char* name;
        bool warned;
    };
    // Index 1 takes the second default record. Index 5 lies past both, so the ship gets a fresh,
    // nameless record, which is still stored as shipdata_5, and a warning is logged.
    for (const Case& c : {Case{1, "Hornet", false}, Case{5, "", true}}) {
        SCOPED_TRACE(c.index);
        Restart();
        // This has to stand between the two calls: Restart puts the index back to 0, and Launch
        // reads it.
        ShipData::SetActiveShip(c.index);
        Launch();
        EXPECT_EQ(Ships().data.shipName, c.name);
        EXPECT_TRUE(Stored(ShipData::filenameById(c.index)).has_value());
        EXPECT_EQ(log_.ContainsSubstring("no default record for ship index"), c.warned);
    }
    Restart();
    EXPECT_EQ(ShipData::activeShip(), 0);  // back to the first ship with a new engine
    EXPECT_EQ(ShipData::filenameById(3), "shipdata_3");
}

TEST_F(LegacyShipRecordsTest, ModifiersAreResetAndStoredAfterARun) {
    Launch();
    // The fields below are moved off their reset values, so one that the reset forgets stays
    // visible.
    PersistentMods& mods = Ships().mods;
    mods.bombMod = PersistentData::BOMB_TYPE::RADIAL;
    mods.missileMod = PersistentData::MISSILE_TYPE::DOUBLE;
    mods.gunsMod = PersistentData::GUNS_TYPE::PHOTONS;
    mods.formationMod = FireFormationKind::FIVEWAY;
    mods.equipedLevel = 3;
    mods.ammoModGuns = mods.ammoModMissile = mods.ammoModBomb = mods.sloMoDurationMod = 9;
    mods.description = "Everything";
    Ships().ResetAndStoreMods();

    PersistentMods reset;
    reset.resetMods();
    // Comparing the written form covers every stored field at once. It does not say what the reset
    // values are, so the next checks pin them down.
    EXPECT_EQ(WriteRecord(mods), WriteRecord(reset));
    EXPECT_EQ(reset.equipedLevel, 1);
    EXPECT_EQ(reset.description, "Nothing");
    EXPECT_EQ(reset.bombMod, PersistentData::BOMB_TYPE::SINGLE);
    EXPECT_EQ(reset.formationMod, FireFormationKind::SINGLE);
    EXPECT_EQ(reset.ammoModBomb, 0);
    ASSERT_TRUE(Stored("mods").has_value());
    EXPECT_EQ(*Stored("mods"), WriteRecord(reset));

    // The reference mods belongs to the component that goes away here, so the last check asks
    // Ships() again.
    Relaunch();
    EXPECT_EQ(WriteRecord(Ships().mods), WriteRecord(reset));
}

TEST_F(LegacyShipRecordsTest, FreshLegacyRecordDefaults) {
    const PersistentData d;
    EXPECT_EQ(d.purchasePrice, 1000);
    EXPECT_EQ(d.maxShield, 40);
    EXPECT_EQ(d.maxSloMo, 15);
    EXPECT_EQ(d.maxFirerate, 4);
    EXPECT_EQ(d.maxAmmoCapacity, 100);
    EXPECT_EQ(d.maxBombCapacity, 4);
    EXPECT_EQ(d.maxMissileCapacity, 10);
    EXPECT_EQ(d.totalAmmo, 50);
    EXPECT_EQ(d.sloMoDuration, 3);
    EXPECT_EQ(d.shieldDurability, 10);
    EXPECT_EQ(d.gunsCapacity, 30);
    EXPECT_EQ(d.gunsFirerate, 1);
    EXPECT_EQ(d.missileCapacity, 1);
    EXPECT_EQ(d.bombCapacity, 1);
    EXPECT_EQ(d.missileInventory, (std::array<std::int32_t, 3>{1, 0, 0}));
    EXPECT_EQ(d.bombsInventory, (std::array<std::int32_t, 3>{1, 0, 0}));
    // The first index is the kind, the second the formation. Just formation 0 is owned at the
    // start, for each of the three kinds.
    for (int kind = 0; kind < 3; ++kind)
        for (int f = 0; f < 5; ++f) EXPECT_EQ(d.formationsBought[size_t(kind)][size_t(f)], f == 0);
}

TEST_F(LegacyShipRecordsTest, BoughtAndEquippedWeapons) {
    using G = PersistentData::GUNS_TYPE;
    PersistentData d;
    struct Case {
        G kind;
        int level;
        bool bought;
    };
    // A new record owns level 0 of GUNS and LASERS. The kind MAX and the levels -1 and 3 lie
    // outside the table and must count as not bought.
    const Case cases[] = {
        {G::GUNS, 0, true},     {G::GUNS, 1, false}, {G::LASERS, 0, true}, {G::LASERS, 2, false},
        {G::PHOTONS, 0, false}, {G::MAX, 0, false},  {G::GUNS, -1, false}, {G::GUNS, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + "/" + std::to_string(c.level));
        EXPECT_EQ(d.IsBought(c.kind, c.level), c.bought);
    }

    EXPECT_TRUE(d.IsEquiped(G::GUNS, 0));
    // Kind and level change together, so equipping this weapon takes GUNS off. Whether it was
    // bought is not asked: level 2 of LASERS is not, as the cases above show.
    d.SetEquipedWeapon(G::LASERS, 2);
    EXPECT_TRUE(d.IsEquiped(G::LASERS, 2));
    EXPECT_FALSE(d.IsEquiped(G::LASERS, 1));
    EXPECT_FALSE(d.IsEquiped(G::GUNS, 0));

    d.equipedFormation = {FireFormationKind::SINGLE, FireFormationKind::THREEWAY, FireFormationKind::TWIN};
    // There is one formation for each gun kind. LASERS is still equipped and is the second kind,
    // so the middle entry counts.
    EXPECT_EQ(d.GetEquipedFormation(), FireFormationKind::THREEWAY);
    d.equipedGun = G::MAX;  // a damaged record: no kind, no formation
    EXPECT_EQ(d.GetEquipedFormation(), FireFormationKind::SINGLE);
}

// Values that make no sense in a stored legacy record are brought into range, one line each, and
// the mended record is stored.
TEST_F(LegacyShipRecordsTest, StoredValuesOutOfRangeAreBroughtIntoRange) {
    struct Case {
        const char* name;
        const char* key;
        json field;
        const char* logged;
        std::function<void(const ShipData&)> check;
        bool rewritten = true;  // a value the reader refuses stays as stored, reported at each launch
    };
    // Most values fall back to 0, which for an enumeration is its first kind, but a fire rate goes
    // to 1. The value 1 << 40 does not fit the enumeration's type, so the reader refuses the field
    // and the default stays in use.
    const Case cases[] = {
        {"an equipped gun that does not exist",
         "shipdata_0",
         {{"equipedGun", 99}},
         "shipdata_0: equipedGun was 99; it is 0 now",
         [](const ShipData& s) { EXPECT_EQ(s.data.equipedGun, PersistentData::GUNS_TYPE::GUNS); }},
        {"a level below the first",
         "shipdata_0",
         {{"equipedLevel", -3}},
         "shipdata_0: equipedLevel was -3; it is 0 now",
         [](const ShipData& s) { EXPECT_EQ(s.data.equipedLevel, 0); }},
        {"a fire rate of 0",
         "shipdata_0",
         {{"gunsFirerate", 0}},
         "shipdata_0: gunsFirerate was 0; it is 1 now",
         [](const ShipData& s) { EXPECT_EQ(s.data.gunsFirerate, 1.f); }},
        {"ammunition of -1",
         "shipdata_0",
         {{"totalAmmo", -1}},
         "shipdata_0: totalAmmo was -1; it is 0 now",
         [](const ShipData& s) { EXPECT_EQ(s.data.totalAmmo, 0); }},
        {"a formation past the last",
         "shipdata_0",
         {{"equipedFormation", {0, 1, 40}}},
         "shipdata_0: equipedFormation was 40; it is 0 now",
         [](const ShipData& s) { EXPECT_EQ(s.data.equipedFormation[2], FireFormationKind::SINGLE); }},
        {"a kind past the enumeration's own type",
         "shipdata_0",
         {{"equipedBombType", 1LL << 40}},
         "/equipedBombType: expected an integer (enumeration value)",
         [](const ShipData& s) { EXPECT_EQ(s.data.equipedBombType, PersistentData::BOMB_TYPE::SINGLE); },
         false},
        {"negative modifier ammunition",
         "mods",
         {{"ammoModGuns", -1}, {"missileMod", 7}},
         "mods: ammoModGuns was -1; it is 0 now",
         [](const ShipData& s) {
             EXPECT_EQ(s.mods.ammoModGuns, 0);
             // The same record carries a second bad value, and it must be mended as well although
             // the case looks for one log line only.
             EXPECT_EQ(s.mods.missileMod, PersistentData::MISSILE_TYPE::STRAIGHT);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Cases must not inherit records. The refused bomb kind stays stored in shipdata_0, so
        // without this the modifiers case would load it again and its second launch would not be
        // silent.
        Records().RemoveAll();
        json record =
            std::string(c.key) == "mods" ? WriteRecord(PersistentMods()) : WriteRecord(Named("Sparrow", -1));
        // Replaces only the fields of the case in an otherwise valid record, so the bad value
        // alone is there to be reported.
        record.update(c.field);
        ASSERT_TRUE(Records().Write(c.key, record, StoreTarget::File));
        Launch();
        EXPECT_TRUE(log_.ContainsSubstring(c.logged)) << c.logged;
        c.check(Ships());
        if (!c.rewritten) continue;
        // Stored mended: the next launch has nothing to say.
        Relaunch();
        EXPECT_EQ(log_.CountLevel(LogLevel::Warning) + log_.CountLevel(LogLevel::Error), 0);
        c.check(Ships());
    }
}

}  // namespace
}  // namespace brisal
