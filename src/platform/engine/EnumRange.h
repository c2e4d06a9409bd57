#pragma once
// The members an enumeration read from content may take. A game enumeration that is a field of
// content specialises EnumRange with its first and last member and the safe value that replaces
// anything outside them; the JSON reader then logs such a value with its file and location and
// stores the fallback, so no number outside the enumeration is ever loaded into it.
//
//   template <> struct EnumRange<Zapper::SHOOTING_PATTERN> {
//       static constexpr auto first = Zapper::Single, last = Zapper::Pair, fallback = Zapper::Single;
//   };

namespace brisal {

template <typename T>
struct EnumRange;

template <typename T>
concept HasEnumRange = requires {
    EnumRange<T>::first;
    EnumRange<T>::last;
    EnumRange<T>::fallback;
};

}  // namespace brisal
