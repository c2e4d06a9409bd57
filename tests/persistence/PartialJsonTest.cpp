/*
 * Runs a table of whole, cut and damaged JSON texts through ReadableBeginning and compares each
 * result with the members that can be relied on. A number counts only when what follows shows that
 * it ended, so 12345 is kept before a comma or a space, but 123 at the very end of the text is
 * dropped.
 */
#include <gtest/gtest.h>

#include "persistence/PartialJson.h"

namespace brisal {
namespace {

using nlohmann::json;

TEST(PartialJsonTest, KeepsWhatCameBeforeTheFaultAndNothingInDoubt) {
    struct Case {
        const char* text;
        // Null means that no object was begun; an empty object means that one was opened but held
        // no whole member.
        json expected;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[1,2]})", json::parse(R"({"a":1,"b":[1,2]})")},
        {R"({"a":12345,"b":)", json::parse(R"({"a":12345})")},
        {R"({"a":12345,)", json::parse(R"({"a":12345})")},
        {R"({"a":12345 )", json::parse(R"({"a":12345})")},
        // Cut inside the number, or damaged just after it: 123 is not what was written.
        {R"({"s":"x","a":123)", json::parse(R"({"s":"x"})")},
        {R"({"s":"x","a":123x45})", json::parse(R"({"s":"x"})")},
        {R"({"s":"x","f":1.5e)", json::parse(R"({"s":"x"})")},
        {R"({"s":"cut str)", json::object()},
        {R"({"t":true,"n":null,"u":tr)", json::parse(R"({"t":true,"n":null})")},
        // Open objects keep their whole members; open arrays go whole.
        {R"({"ships":{"A":{"u":true,"l":2},"B":{"u":false,"bombs":[1,2)",
         json::parse(R"({"ships":{"A":{"u":true,"l":2},"B":{"u":false}}})")},
        {R"({"list":["a","b",{"c":1}, )", json::object()},
        {R"({"a":{"b":[[1],[2)", json::parse(R"({"a":{}})")},
        {R"([1,2,3)", nullptr},
        {R"({"a":1}trailing)", json::parse(R"({"a":1})")},
        {"", nullptr},
        {"garbage", nullptr},
        {"{", json::object()},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadableBeginning(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace brisal
