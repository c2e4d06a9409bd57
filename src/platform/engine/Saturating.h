#pragma once
// Numbers that grow with play (counters, play counts, coins, stats) stop at their type's limit
// instead of wrapping round: a save played for years, or edited by hand to the limit, must never
// turn a count negative. Every such addition goes through these helpers.

#include <concepts>
#include <limits>

namespace brisal {

// a + b, held within T's range.
template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// a * b, held within T's range.
template <std::signed_integral T>
constexpr T SaturatingMultiply(T a, T b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// ++counter that stops at the limit; returns the new value.
template <std::signed_integral T>
constexpr T SaturatingIncrement(T& counter) {
    counter = SaturatingAdd(counter, T{1});
    return counter;
}

}  // namespace brisal
