#pragma once
// Names and printouts for the cases of table-driven tests, so that a failing case is named in the
// test's name ("Tilt/PlayerTiltTable.Rolls.../ClampedRight") and its parameter is printed as
// words and numbers rather than as a dump of its bytes. Every table gives its cases a name
// generator (usually ByName) and a PrintTo next to its case type.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace brisal::test_names {

// A test name from free text: its words in upper camel case, everything but letters and digits
// dropped ("move of unknown finger" gives "MoveOfUnknownFinger"; "RightArrow" stays).
inline std::string FromText(std::string_view text) {
    std::string out;
    bool wordStart = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return out.empty() ? "Unnamed" : out;
}

// The name generator for tables whose cases carry a `name`.
struct ByName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return FromText(info.param.name);
    }
};

inline std::string Show(float v) {
    return fmt::format("{}", v);
}
inline std::string Show(bool v) {
    return v ? "true" : "false";
}
inline std::string Show(const Vec2& v) {
    return fmt::format("({}, {})", v.x, v.y);
}
inline std::string Show(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
template <typename T>
std::string Show(const std::vector<T>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + Show(list[i]);
    return out + "]";
}

}  // namespace brisal::test_names
