#pragma once
// How the saved records' keyed collections are written: a map from text to a value is a JSON
// object. A number that cannot be read is reported and left out; a record entry keeps what it could
// read of itself.

#include <map>
#include <string>

#include "platform/engine/JsonCodec.h"

namespace brisal {

template <typename T>
struct JsonCodec<std::map<std::string, T>> {
    static void Read(const nlohmann::json& j, std::map<std::string, T>& out, ReadContext& ctx) {
        if (!j.is_object()) return ctx.Expected("an object", j);
        std::map<std::string, T> m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            const int before = ctx.errorCount();
            T value{};
            JsonCodec<T>::Read(it.value(), value, ctx);
            if (ctx.errorCount() == before || !std::is_arithmetic_v<T>) m.emplace(it.key(), std::move(value));
        }
        out = std::move(m);
    }
    static nlohmann::json Write(const std::map<std::string, T>& m) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& [k, v] : m) o[k] = JsonCodec<T>::Write(v);
        return o;
    }
};

}  // namespace brisal
