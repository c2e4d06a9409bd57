#pragma once
// How each kind of field value is read from and written to JSON. Wrong types are reported through
// the ReadContext and leave the field at its default.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/EnumRange.h"
#include "platform/engine/Math.h"
#include "platform/engine/ReadContext.h"

namespace brisal {

class TypeRegistry;
class TypeInfo;
const TypeInfo* FindRegisteredType(std::type_index type);
void ReadRegistered(const TypeInfo& info, void* target, const nlohmann::json& j, ReadContext& ctx);
nlohmann::json WriteRegistered(const TypeInfo& info, const void* target);

// The most entries read from one list; the rest are left out with a warning. Shipped lists hold a
// few dozen at most, so only a mistake (a pasted block, a generated file gone wrong) reaches it.
inline constexpr size_t kMaxListEntries = 4096;

// Registered records (and anything without a specialisation below).
template <typename T, typename = void>
struct JsonCodec {
    static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        const TypeInfo* info = FindRegisteredType(typeid(T));
        if (!info) return ctx.Error("this value's type is not registered");
        if (!j.is_object()) return ctx.Expected("an object", j);
        ReadRegistered(*info, &out, j, ctx);
    }
    static nlohmann::json Write(const T& v) {
        const TypeInfo* info = FindRegisteredType(typeid(T));
        return info ? WriteRegistered(*info, &v) : nlohmann::json();
    }
};

template <>
struct JsonCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
        if (j.is_boolean())
            out = j.get<bool>();
        else
            ctx.Expected("true or false", j);
    }
    static nlohmann::json Write(bool v) { return v; }
};

// Whole numbers that fit the field. A fraction is reported as the wrong kind of number; a value the
// field cannot hold (which would otherwise wrap round) is reported with the range. Both leave the default.
template <typename T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (j.is_number_unsigned()) return Store(j.get<unsigned long long>(), j, out, ctx);
        if (j.is_number_integer()) return Store(j.get<long long>(), j, out, ctx);
        const double d = j.is_number_float() ? j.get<double>() : 0.5;
        if (!std::isfinite(d) || d != std::trunc(d)) return ctx.Expected("an integer", j);
        // 2^63 bounds what a long long holds; beyond it no field fits.
        if (d > -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return Store(static_cast<long long>(d), j, out, ctx);
        OutOfRange(j, ctx);
    }
    static nlohmann::json Write(T v) { return v; }

private:
    template <typename V>
    static void Store(V v, const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (std::in_range<T>(v))
            out = static_cast<T>(v);
        else
            OutOfRange(j, ctx);
    }
    static void OutOfRange(const nlohmann::json& j, ReadContext& ctx) {
        ctx.Expected(fmt::format("an integer from {} to {}", std::numeric_limits<T>::min(),
                                 std::numeric_limits<T>::max()),
                     j);
    }
};

template <typename T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        using U = std::underlying_type_t<T>;
        if constexpr (HasEnumRange<T>) {
            // Only a member: anything else is replaced here, before it is ever held as a T.
            constexpr long long first = static_cast<long long>(EnumRange<T>::first);
            constexpr long long last = static_cast<long long>(EnumRange<T>::last);
            const bool member =
                j.is_number_integer() && j.get<long long>() >= first && j.get<long long>() <= last;
            if (member) {
                out = static_cast<T>(static_cast<U>(j.get<long long>()));
                return;
            }
            out = EnumRange<T>::fallback;
            ctx.Error(fmt::format("expected an integer from {} to {}, got {}; using {}", first, last,
                                  j.is_number() ? j.dump() : JsonTypeName(j),
                                  static_cast<long long>(EnumRange<T>::fallback)));
        } else {
            // Only a number the enumeration's own type can hold; which members exist is the
            // record's own range check.
            if (j.is_number_integer() && std::in_range<U>(j.get<long long>()))
                out = static_cast<T>(static_cast<U>(j.get<long long>()));
            else
                ctx.Expected("an integer (enumeration value)", j);
        }
    }
    static nlohmann::json Write(T v) { return static_cast<long long>(v); }
};

// A number beyond what the field holds (1e300 in a float) would become infinity.
template <typename T>
bool FitsFloat(const nlohmann::json& j) {
    return j.is_number() && std::isfinite(j.get<T>());
}

template <typename T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) return ctx.Expected("a number", j);
        if (!FitsFloat<T>(j))
            return ctx.Error(fmt::format("expected a number from {} to {}, got {}",
                                         std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(),
                                         j.dump()));
        out = j.get<T>();
    }
    static nlohmann::json Write(T v) { return v; }
};

template <>
struct JsonCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
        if (j.is_string())
            out = j.get<std::string>();
        else
            ctx.Expected("a string", j);
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

// Vectors are arrays of numbers; four-component values also accept "#rrggbb" / "#rrggbbaa" colours
// and three numbers (alpha 1).
template <int N>
struct JsonVecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const nlohmann::json& j, V& out, ReadContext& ctx) {
        if constexpr (N == 4) {
            if (j.is_string()) return ReadHex(j.get<std::string>(), out, ctx);
        }
        const bool sizeOk = j.is_array() && (j.size() == N || (N == 4 && j.size() == 3));
        if (!sizeOk) return ctx.Expected(fmt::format("an array of {} numbers", N), j);
        V v = out;
        if constexpr (N == 4) v[3] = 1.f;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FitsFloat<float>(j[i])) return ctx.Expected(fmt::format("an array of {} numbers", N), j);
            v[static_cast<int>(i)] = j[i].get<float>();
        }
        out = v;
    }
    static nlohmann::json Write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void ReadHex(const std::string& s, V& out, ReadContext& ctx) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return ctx.Error("expected a colour like \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        for (int i = 0; i < 4; ++i)
            out[i] = (1 + i * 2 < static_cast<int>(s.size()))
                         ? std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.f
                         : 1.f;
    }
};
template <>
struct JsonCodec<Vec2> : JsonVecCodec<2> {};
template <>
struct JsonCodec<Vec3> : JsonVecCodec<3> {};
template <>
struct JsonCodec<Vec4> : JsonVecCodec<4> {};

// Rotations are written as Euler angles in degrees; four numbers are read as x, y, z, w.
template <>
struct JsonCodec<Quat> {
    static void Read(const nlohmann::json& j, Quat& out, ReadContext& ctx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            return ctx.Expected("three Euler angles in degrees", j);
        for (const auto& e : j)
            if (!FitsFloat<float>(e)) return ctx.Expected("three Euler angles in degrees", j);
        if (j.size() == 3) {
            out = EulerToQuat(Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
            return;
        }
        const Quat q(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        // Numbers too large to square leave no direction to normalise to.
        const Quat n = glm::normalize(q);
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || !std::isfinite(n.w))
            return ctx.Error("expected a rotation, got four numbers too large to normalise");
        out = n;
    }
    static nlohmann::json Write(const Quat& q) { return JsonCodec<Vec3>::Write(QuatToEuler(q)); }
};

template <typename T>
struct JsonCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Expected("an array", j);
        const size_t count = std::min(j.size(), kMaxListEntries);
        if (count < j.size())
            ctx.Warning(
                fmt::format("{} entries, more than the {} a list may hold; only the first {} are read",
                            j.size(), kMaxListEntries, kMaxListEntries));
        std::vector<T> v(count);
        for (size_t i = 0; i < count; ++i) {
            auto scope = ctx.Enter(i);
            JsonCodec<T>::Read(j[i], v[i], ctx);
        }
        out = std::move(v);
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(JsonCodec<T>::Write(e));
        return a;
    }
};

template <typename T, size_t N>
struct JsonCodec<std::array<T, N>> {
    static void Read(const nlohmann::json& j, std::array<T, N>& out, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) return ctx.Expected(fmt::format("an array of {} values", N), j);
        for (size_t i = 0; i < N; ++i) {
            auto scope = ctx.Enter(i);
            JsonCodec<T>::Read(j[i], out[i], ctx);
        }
    }
    static nlohmann::json Write(const std::array<T, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(JsonCodec<T>::Write(e));
        return a;
    }
};

}  // namespace brisal
