#pragma once
// A calendar date-time to the second, counted from 0001-01-01T00:00:00 with no time zone attached:
// the saved game keeps advert times as such seconds (UTC) and the rate-app bookkeeping as local
// wall-clock time. Stored in records as ISO text ("2025-03-01T09:30:00").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/JsonCodec.h"

namespace brisal {

class DateTime {
public:
    DateTime() = default;
    static DateTime FromSeconds(std::int64_t secondsSinceYearOne) { return DateTime(secondsSinceYearOne); }
    static DateTime MinValue() { return DateTime(0); }
    static DateTime UtcNow();
    static DateTime LocalNow();
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Nothing for text that is not "YYYY-MM-DDTHH:MM:SS" (a trailing fraction or offset is ignored).
    static std::optional<DateTime> Parse(std::string_view iso);

    std::int64_t Seconds() const { return seconds_; }
    DateTime AddSeconds(std::int64_t s) const { return DateTime(seconds_ + s); }
    DateTime AddDays(int days) const { return AddSeconds(std::int64_t(days) * 86400); }
    std::string ToIso() const;

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(std::int64_t s) : seconds_(s) {}
    std::int64_t seconds_ = 0;
};

template <>
struct JsonCodec<DateTime> {
    static void Read(const nlohmann::json& j, DateTime& out, ReadContext& ctx) {
        if (j.is_number_integer())
            out = DateTime::FromSeconds(j.get<std::int64_t>());
        else if (auto d = j.is_string() ? DateTime::Parse(j.get<std::string>()) : std::nullopt)
            out = *d;
        else
            ctx.Expected("a date-time like \"2025-03-01T09:30:00\"", j);
    }
    static nlohmann::json Write(const DateTime& v) { return v.ToIso(); }
};

}  // namespace brisal
