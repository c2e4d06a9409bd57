// Included first in every file of the browser build: what its C++ library (libc++ 13, Emscripten
// 3.1.6) lacks of C++17/20 and the game uses, built from what it has.
#pragma once
#ifdef __cplusplus
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

// Floating-point from_chars in its general format: no leading space or '+', no hexadecimal
// ("0x1" reads as 0, stopping at the x), a value out of range is result_out_of_range.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    if (first == last || isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, errc::invalid_argument};
    string text(first, last);
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    errno = 0;
    char* end = nullptr;
    const double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    double wide = 0;
    from_chars_result r = from_chars(first, last, wide);
    if (r.ec == errc{}) value = static_cast<float>(wide);
    return r;
}

}  // namespace std
#endif
