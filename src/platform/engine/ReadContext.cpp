/*
 * Reports content errors and warnings with the file and the JSON location being read. Each message
 * takes its location from Pointer, which joins the parts currently on the path. A report therefore
 * has to be made while the Scope for the value is still open.
 */
#include "platform/engine/ReadContext.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace brisal {

std::string ReadContext::Pointer() const {
    if (path_.empty()) return "/";
    std::string out;
    for (const auto& p : path_) out += "/" + p;
    return out;
}

void ReadContext::Error(std::string_view what) {
    ++errors_;
    Log::Error("{}: {}: {}", file_, Pointer(), what);
}

void ReadContext::Warning(std::string_view what) {
    Log::Warning("{}: {}: {}", file_, Pointer(), what);
}

void ReadContext::Expected(std::string_view what, const nlohmann::json& got) {
    // Goes through Error, so a type mismatch also adds to errorCount.
    Error(fmt::format("expected {}, got {}", what, JsonTypeName(got)));
}

const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        // The parser stores 5 as unsigned and -5 as signed, so both kinds share one name.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

}  // namespace brisal
