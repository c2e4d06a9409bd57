#pragma once
// Reads a UI enumeration from content by name ("MiddleCenter") or by its number, so templates stay
// readable; an unknown name is one error and the field keeps its default.

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/JsonCodec.h"

namespace brisal {

template <typename E>
struct UiEnumNames;  // specialised with: static constexpr std::pair<E, const char*> kNames[]

template <typename E>
struct UiEnumCodec {
    static void Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int>());
            return;
        }
        if (!j.is_string()) return ctx.Expected("a name or a number", j);
        const std::string s = j.get<std::string>();
        std::string known;
        for (const auto& [value, name] : UiEnumNames<E>::kNames) {
            if (s == name) {
                out = value;
                return;
            }
            known += known.empty() ? name : std::string(", ") + name;
        }
        ctx.Error("unknown value \"" + s + "\" (expected one of " + known + ")");
    }
    static nlohmann::json Write(E v) {
        for (const auto& [value, name] : UiEnumNames<E>::kNames)
            if (value == v) return name;
        return static_cast<int>(v);
    }
};

}  // namespace brisal
