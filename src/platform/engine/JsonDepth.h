#pragma once
// Outside JSON (saved records, content files) is refused before any tree is built when it nests
// deeper than the game could ever write: building, copying or writing such a tree recurses once a
// level and would take the stack with it.

#include <string_view>

namespace brisal {

// Whether the text opens a container more than `limit` levels deep. A pass that builds nothing and
// stops at the first container past the limit; a syntax error ends it too (the parse that follows
// reports it). Linear in the text, unlike the parser's callback, which rescans arrays.
bool JsonNestsDeeperThan(std::string_view text, int limit, bool ignoreComments);

}  // namespace brisal
