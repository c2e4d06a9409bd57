#pragma once
// Brings the values of a stored record back into their ranges, one log line for each value it
// changes ("shipdata_0: equipedGun was 99; it is 0 now"), and counts the changes.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/Log.h"

namespace brisal {

class StoredRange {
public:
    explicit StoredRange(std::string record) : record_(std::move(record)) {}

    void AtLeast(std::int32_t& value, std::int32_t least, const char* field) {
        if (value < least) Set(value, least, field);
    }
    // An index into a list of count entries (0 for an empty list).
    void Index(std::int32_t& value, size_t count, const char* field) {
        const auto last = static_cast<std::int32_t>(count == 0 ? 0 : count - 1);
        if (value < 0) Set(value, 0, field);
        if (value > last) Set(value, last, field);
    }
    // A duration or rate: above 0 and far from the float's limits; otherwise the default.
    void Positive(float& value, float fallback, const char* field) {
        if (!(value > 0.f && value <= kLargest)) {
            Log::Warning("{}: {} was {}; it is {} now", record_, field, value, fallback);
            value = fallback;
            ++changed_;
        }
    }
    // An enumeration stored as a number: one of its members below end, else the first.
    template <typename E>
    void Kind(E& value, E end, const char* field) {
        const auto n = static_cast<long long>(value);
        if (n >= 0 && n < static_cast<long long>(end)) return;
        Log::Warning("{}: {} was {}; it is 0 now", record_, field, n);
        value = static_cast<E>(0);
        ++changed_;
    }

    int Changed() const { return changed_; }

private:
    static constexpr float kLargest = 1e6f;

    void Set(std::int32_t& value, std::int32_t to, const char* field) {
        Log::Warning("{}: {} was {}; it is {} now", record_, field, value, to);
        value = to;
        ++changed_;
    }

    std::string record_;
    int changed_ = 0;
};

}  // namespace brisal
