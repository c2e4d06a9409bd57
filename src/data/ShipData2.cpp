#include "data/ShipData2.h"

#include <random>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace brisal {

std::string NewGuidText() {
    static std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(byte(device));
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
    return slash == std::string::npos ? _templatePath : _templatePath.substr(slash + 1);
}

int ShipData2::ReportEmptyStatLists(const std::string& where) const {
    const std::pair<const char*, size_t> lists[] = {
        {"m_xShieldStatData", m_xShieldStatData.size()},
        {"m_xSlowMotionStatData", m_xSlowMotionStatData.size()},
        {"m_xGunStatData", m_xGunStatData.size()},
        {"m_xFormationStatData", m_xFormationStatData.size()},
        {"m_xFirerateStatData", m_xFirerateStatData.size()},
        {"m_xAmmoCapacityStatData", m_xAmmoCapacityStatData.size()},
        {"m_xAmmoStatData", m_xAmmoStatData.size()},
        {"m_xBombCapacityStatData", m_xBombCapacityStatData.size()},
        {"m_xMissileCapacityStatData", m_xMissileCapacityStatData.size()},
        {"_backFireStatData", _backFireStatData.size()},
    };
    int errors = 0;
    for (const auto& [name, size] : lists) {
        if (size > 0) continue;
        Log::Error("{}: ship \"{}\" ({}): {} is empty; an enabled ship needs at least one level", where, m_id,
                   _templatePath, name);
        ++errors;
    }
    return errors;
}

}  // namespace brisal
