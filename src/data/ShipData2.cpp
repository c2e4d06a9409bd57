/*
 * Makes a random identifier for each default-constructed ship and derives a ship's short name from
 * its template path.
 */
#include "data/ShipData2.h"

#include <fmt/format.h>

#include <random>

namespace brisal {

std::string NewGuidText() {
    static std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(byte(device));
    // The masks keep the random low bits: 0xff becomes 0x4f here and 0xbf in the next step.
    b[6] = (b[6] & 0x0f) | 0x40;  // version 4
    b[8] = (b[8] & 0x3f) | 0x80;  // variant 1
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", b[i]);
    }
    return s;
}

ShipData2::ShipData2() : m_id(NewGuidText()) {}

std::string ShipData2::ShipName() const {
    const auto slash = _templatePath.rfind('/');
    // "a/b/c" gives "c"; a path without a slash is returned whole.
    return slash == std::string::npos ? _templatePath : _templatePath.substr(slash + 1);
}

}  // namespace brisal
