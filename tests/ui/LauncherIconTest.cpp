#include <gtest/gtest.h>

#include "ui/BombSelector.h"
#include "ui/MissileSelector.h"

namespace brisal {
namespace {

struct IconCase {
    const char* name;
    int type;
    const char* expected;
};

class LauncherIconTable : public ::testing::TestWithParam<IconCase> {};

// A type from a record indexes the picture list clamped into it: a count marker (MAX) or a
// damaged value shows the nearest picture instead of reading past the list.
TEST_P(LauncherIconTable, TypesAreClampedIntoThePictureList) {
    const IconCase& c = GetParam();
    MissileSelector missiles;
    missiles.m_icons = {"first", "second", "third"};
    BombSelector bombs;
    bombs.m_icons = {"first", "second", "third"};
    EXPECT_EQ(missiles.IconFor(c.type), c.expected);
    EXPECT_EQ(bombs.IconFor(c.type), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Types, LauncherIconTable,
                         ::testing::Values(IconCase{"First", 0, "first"}, IconCase{"Last", 2, "third"},
                                           IconCase{"CountMarker", 3, "third"},
                                           IconCase{"Negative", -4, "first"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LauncherIcon, AnEmptyListHasNoIndex) {
    EXPECT_EQ(ClampedIconIndex(1, 0), -1);
}

}  // namespace
}  // namespace brisal
