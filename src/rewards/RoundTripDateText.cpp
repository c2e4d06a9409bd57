/*
 * Turns a UTC time into text and back: parsing checks fixed positions up to the seconds, then
 * moves an index over the fraction and offset, and gives nullopt when a check fails.
 */
#include "rewards/RoundTripDateText.h"

#include <cctype>
#include <charconv>

namespace brisal {
namespace {

bool ReadNumber(std::string_view s, std::size_t at, std::size_t digits, int& out) {
    if (at + digits > s.size()) return false;
    // from_chars alone would accept a minus sign or stop early at a non-digit, so "-1" and "1x"
    // have to be refused here.
    for (std::size_t i = at; i < at + digits; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return std::from_chars(s.data() + at, s.data() + at + digits, out).ec == std::errc();
}

}  // namespace

std::string FormatRoundTrip(const DateTime& utc) {
    return utc.ToIso() + ".0000000Z";
}

std::optional<DateTime> ParseRoundTrip(std::string_view s) {
    if (s.size() > 40) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // A ReadNumber that passes proves the text is long enough for the substr after it, which would
    // throw if it started past the end, so the order of these tests matters.
    if (!ReadNumber(s, 0, 4, y) || s.substr(4, 1) != "-" || !ReadNumber(s, 5, 2, mo) ||
        s.substr(7, 1) != "-" || !ReadNumber(s, 8, 2, d) || s.substr(10, 1) != "T" ||
        !ReadNumber(s, 11, 2, h) || s.substr(13, 1) != ":" || !ReadNumber(s, 14, 2, mi) ||
        s.substr(16, 1) != ":" || !ReadNumber(s, 17, 2, se))
        return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    std::size_t i = 19;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    int offset = 0;
    if (i < s.size() && s[i] == 'Z') {
        ++i;
    } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        int oh = 0, om = 0;
        if (!ReadNumber(s, i + 1, 2, oh) || s.substr(i + 3, 1) != ":" || !ReadNumber(s, i + 4, 2, om) ||
            oh > 14 || om > 59)
            return std::nullopt;
        offset = (s[i] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
        i += 6;
    }
    if (i != s.size()) return std::nullopt;
    // Local time minus its offset is UTC: 10:00:00+01:00 has offset 3600 and gives 09:00:00.
    return DateTime::FromCivil(y, mo, d, h, mi, se).AddSeconds(-offset);
}

}  // namespace brisal
