#include <gtest/gtest.h>

#include "data/WeaponImageData.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {

using G = PersistentData::GUNS_TYPE;
using B = PersistentData::BOMB_TYPE;
using M = PersistentData::MISSILE_TYPE;

// Out of order, with a second entry for laser level 1 that must never be picked.
WeaponImageData Table() {
    WeaponImageData d;
    d._weaponImages = {
        {G::LASERS, 2, "laser2", "Laser II"},     {G::GUNS, 1, "gun1", "Cannon I"},
        {G::LASERS, 1, "laser1", "Laser I"},      {G::LASERS, 1, "laser1-again", "Laser I again"},
        {G::PHOTONS, 3, "photon3", "Photon III"},
    };
    d._bombImages = {
        {B::SCATTER, "scatter", "Scatter"}, {B::SINGLE, "single", "Bomb"}, {B::SCATTER, "x", "x"}};
    d._missileImages = {{M::HEAT, "heat", "Heat"}, {M::HEAT, "y", "y"}};
    return d;
}

// Callers pass 0-based gun levels; the table lists them from 1. The first matching entry wins.
TEST(WeaponImageDataTest, GunsAreFoundByKindAndTheLevelAfterTheOnePassed) {
    const WeaponImageData d = Table();
    struct Case {
        G kind;
        int level;
        const char *sprite, *name;
    };
    const Case cases[] = {
        {G::LASERS, 0, "laser1", "Laser I"},
        {G::LASERS, 1, "laser2", "Laser II"},
        {G::GUNS, 0, "gun1", "Cannon I"},
        {G::PHOTONS, 2, "photon3", "Photon III"},
        {G::GUNS, 1, "", ""},
        {G::PHOTONS, 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + "/" + std::to_string(c.level));
        LogCapture log;
        EXPECT_EQ(d.GetImageForGun(c.kind, c.level), c.sprite);
        EXPECT_EQ(d.GetNameForGun(c.kind, c.level), c.name);
        // A missing picture is a warning, not an error: the screen shows nothing there.
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), std::string(c.sprite).empty() ? 2 : 0);
    }
}

TEST(WeaponImageDataTest, BombsAndMissilesTakeTheFirstEntryOfTheirKind) {
    const WeaponImageData d = Table();
    EXPECT_EQ(d.GetImageForBomb(B::SCATTER), "scatter");
    EXPECT_EQ(d.GetNameForBomb(B::SCATTER), "Scatter");
    EXPECT_EQ(d.GetImageForBomb(B::SINGLE), "single");
    EXPECT_EQ(d.GetImageForMissile(M::HEAT), "heat");
    EXPECT_EQ(d.GetNameForMissile(M::HEAT), "Heat");

    LogCapture log;
    EXPECT_EQ(d.GetImageForBomb(B::RADIAL), "");
    EXPECT_EQ(d.GetNameForMissile(M::DOUBLE), "");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace brisal
