/*
 * Compiles a find expression into alternatives, each a sequence of items, and tests whole texts
 * against them. Matching follows the set of positions the items can reach instead of backtracking,
 * so stacked quantifiers cannot make the time explode. Both sides are folded to upper case, the
 * expression while compiling and the text while matching. Matches is meaningful only after Compile
 * has returned true, since a refused expression leaves behind the alternatives completed before
 * the error.
 */
#include "FindPattern.h"

#include <cctype>

namespace HvVisa
{
namespace
{
char Fold(char c)
{
    // toupper is undefined for negative values, which a plain char above 0x7F may be, hence the
    // cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
} // namespace

bool CFindPattern::Item::Accepts(char c) const
{
    switch (kind)
    {
    case Kind::Any:
        return true;
    case Kind::Literal:
        return Fold(c) == literal;
    case Kind::Set:
        // The inequality flips the result for a negated set: "[]" accepts nothing and "[^]"
        // everything.
        return (set.find(Fold(c)) != std::string::npos) != negated;
    }
    return false;
}

bool CFindPattern::Compile(const std::string& expression)
{
    m_alternatives.clear();
    Sequence current;
    for (std::size_t i = 0; i < expression.size(); ++i)
    {
        const char c = expression[i];
        if (c == '|')
        {
            m_alternatives.push_back(current);
            current.clear();
            continue;
        }
        if (c == '*' || c == '+')
        {
            // A quantifier needs an item in its own alternative, so "A|*" is refused, and so is a
            // second one as in "A**".
            if (current.empty() || current.back().repeat)
                return false;
            current.back().repeat = true;
            current.back().optional = c == '*';
            continue;
        }
        if (c == '(' || c == ')' || c == ']')
            return false;
        Item item;
        if (c == '?')
        {
            item.kind = Item::Kind::Any;
        }
        else if (c == '\\')
        {
            if (++i >= expression.size())
                return false;
            item.kind = Item::Kind::Literal;
            item.literal = Fold(expression[i]);
        }
        else if (c == '[')
        {
            item.kind = Item::Kind::Set;
            std::size_t j = i + 1;
            if (j < expression.size() && expression[j] == '^')
            {
                item.negated = true;
                ++j;
            }
            for (; j < expression.size() && expression[j] != ']'; ++j)
            {
                // A "-" just before the "]" is an ordinary member. The int counter lets a range
                // end at 255 without wrapping; "[a-c]" stores "ABC".
                if (j + 2 < expression.size() && expression[j + 1] == '-' && expression[j + 2] != ']')
                {
                    for (int member = static_cast<unsigned char>(expression[j]);
                         member <= static_cast<unsigned char>(expression[j + 2]); ++member)
                        item.set += Fold(static_cast<char>(member));
                    j += 2;
                }
                else
                {
                    item.set += Fold(expression[j]);
                }
            }
            if (j >= expression.size())
                return false;
            i = j;
        }
        else
        {
            item.kind = Item::Kind::Literal;
            item.literal = Fold(c);
        }
        current.push_back(item);
    }
    m_alternatives.push_back(current);
    return true;
}

bool CFindPattern::Matches(const std::string& text) const
{
    for (const Sequence& sequence : m_alternatives)
    {
        if (MatchSequence(sequence, text))
            return true;
    }
    return false;
}

// reachable[j]: the items so far can consume exactly the first j characters.
bool CFindPattern::MatchSequence(const Sequence& sequence, const std::string& text)
{
    // "AB*" on "ABB" goes from {0} to {1} to {1,2,3}; 3 is the text's length, so it matches.
    std::vector<bool> reachable(text.size() + 1, false);
    reachable[0] = true;
    for (const Item& item : sequence)
    {
        std::vector<bool> next(text.size() + 1, false);
        for (std::size_t j = 0; j <= text.size(); ++j)
        {
            if (!reachable[j])
                continue;
            if (item.optional)
                next[j] = true;
            for (std::size_t k = j; k < text.size() && item.Accepts(text[k]); ++k)
            {
                next[k + 1] = true;
                if (!item.repeat)
                    break;
            }
        }
        reachable.swap(next);
    }
    return reachable[text.size()];
}
} // namespace HvVisa
