#pragma once
// The daily reward's stored claim time: ISO 8601 with seven fractional-second digits and the
// offset ("2027-01-04T10:00:00.0000000Z"), which reads back to the same value. Reading takes any
// offset ("+01:00") into account and refuses anything else.

#include <optional>
#include <string>
#include <string_view>

#include "shared/DateTime.h"

namespace brisal {

std::string FormatRoundTrip(const DateTime& utc);
std::optional<DateTime> ParseRoundTrip(std::string_view text);

}  // namespace brisal
