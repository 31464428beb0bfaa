// The find expressions of viFindRsrc: "?" any one character, "[...]" one of
// a set ("[^...]" none of it, "a-z" ranges), "*" zero or more and "+" one or
// more of what precedes, "\" takes the next character literally and "|"
// separates alternatives. "USB?*" therefore matches every USB resource.
// Letters match without regard to case, as resource keywords do.
#pragma once

#include <string>
#include <vector>

namespace HvVisa
{
class CFindPattern
{
public:
    // False when the expression is malformed (a quantifier with nothing
    // before it, an open set, a trailing "\", grouping parentheses).
    bool Compile(const std::string& expression);
    bool Matches(const std::string& text) const;

private:
    struct Item
    {
        enum class Kind
        {
            Any,
            Literal,
            Set
        };
        Kind kind = Kind::Any;
        char literal = 0;
        std::string set; // upper-cased members, ranges expanded
        bool negated = false;
        bool repeat = false;   // "*" or "+"
        bool optional = false; // "*"
        bool Accepts(char c) const;
    };
    using Sequence = std::vector<Item>;

    static bool MatchSequence(const Sequence& sequence, const std::string& text);
    std::vector<Sequence> m_alternatives;
};
} // namespace HvVisa
