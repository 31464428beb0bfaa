/*
 * Reads a sensor's XML parameter description into a square array of entries indexed by group and
 * number, then copies the supported ones into a CSensorParamTable. Parse limits size and structure
 * before TinyXML sees the text, then walks from "commands" to "command" to the child that gives
 * the value's type. Choice texts become bits through GetChoiceBit, and numbers go through
 * locale-independent readers. ApplyToTable belongs after a successful Parse. Entries and group
 * masks are not cleared between Parse calls, so a second description adds to the first.
 */
#include "ParamDescriptionParser.h"

#include "AsciiText.h"
#include "SensorParamTable.h"
#include "XmlStructureCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace
{
// A null text matches nothing, which lets callers pass TinyXML results straight in; the name
// itself must not be null.
bool EqualsNoCase(const char* text, const char* name)
{
    if (text == nullptr)
        return false;
    for (; *text != '\0' && *name != '\0'; ++text, ++name)
    {
        if (ToLowerAscii(*text) != ToLowerAscii(*name))
            return false;
    }
    // Both must end together, or "int" would match "integer".
    return *text == '\0' && *name == '\0';
}

// A fixed set, because isspace depends on the locale and is undefined for negative char values.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C conversion for integers: leading blanks, a sign, decimal digits;
// anything else ends the number, no digits read as 0. Out-of-range numbers
// saturate instead of overflowing.
int ReadCInteger(const char* text)
{
    while (IsCSpace(*text))
        ++text;
    // from_chars takes a minus but no plus, so the plus is skipped here. It stays before a minus,
    // so that "+-5" reads as 0 and not as -5.
    if (*text == '+' && text[1] != '-')
        ++text;
    const char* end = text + std::char_traits<char>::length(text);
    long long value = 0;
    const std::from_chars_result result = std::from_chars(text, end, value);
    // Only numbers beyond long long end here, where the value is not set and the sign alone picks
    // the bound.
    if (result.ec == std::errc::result_out_of_range)
        return *text == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    // Numbers that fit long long but not int are cut here: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The C conversion for reals with "." as decimal point, whatever the locale.
// False for numbers that are not finite or out of single precision's range:
// the table keeps them in single precision.
bool ReadCReal(const char* text, double& value)
{
    while (IsCSpace(*text))
        ++text;
    if (*text == '+' && text[1] != '-')
        ++text;
    const char* end = text + std::char_traits<char>::length(text);
    double parsed = 0.0;
    const std::from_chars_result result = std::from_chars(text, end, parsed, std::chars_format::general);
    // Text without a number counts as 0 and succeeds, as in the C conversion.
    if (result.ec == std::errc::invalid_argument)
        parsed = 0.0;
    else if (result.ec != std::errc())
        return false;
    // from_chars also accepts "inf" and "nan", and 1e39 fits double but not float; all three are
    // refused, and the caller's value stays untouched.
    if (!std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX)
        return false;
    value = parsed;
    return true;
}

// Groups and numbers count from 1. The mask shift in ParseCommand relies on this lower bound, and
// on MaxDescribedIndex not exceeding the 32 bits of a mask.
bool IsDescribedIndex(int index)
{
    return index >= 1 && index <= CParamDescriptionParser::MaxDescribedIndex;
}

// The first child element of that name (any case), or null.
const TiXmlElement* FindChild(const TiXmlElement& parent, const char* name)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (EqualsNoCase(child->Value(), name))
            return child;
    }
    return nullptr;
}

// The text of the named child; null when the child or its text is absent.
const char* FindChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = FindChild(parent, name);
    return child != nullptr ? child->GetText() : nullptr;
}

// Keeps the narrowing casts in ApplyToTable defined, since converting a double beyond float's
// range is undefined.
bool FitsSinglePrecision(double value)
{
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

// GetEntry returns a reference, so its answer for indexes out of range needs an object that lives
// as long as the program.
const CSensorParamEntry zeroEntry;
// One more than the highest index, so that groups and numbers index directly without subtracting
// 1; row and column 0 are not filled by parsing.
const int EntryRowLength = CParamDescriptionParser::MaxDescribedIndex + 1;
} // namespace

CParamDescriptionParser::CParamDescriptionParser()
    : m_entries(static_cast<size_t>(EntryRowLength) * EntryRowLength)
{
    std::fill(std::begin(m_groupMasks), std::end(m_groupMasks), 0u);
}

CParamDescriptionParser::~CParamDescriptionParser() = default;

bool CParamDescriptionParser::Parse(const std::string& text)
{
    if (text.size() > MaxDescriptionSize)
        return false;
    // The depth limit has to come before TinyXML, which parses nested elements recursively and
    // would use stack for each level.
    if (!IsPlainXmlWithinDepth(text.data(), text.size(), MaxElementDepth))
        return false;

    // Byte-wise (legacy) reading: every name and choice text compared here is
    // ASCII, and it keeps TinyXML's UTF-8 decoding out of the way.
    TiXmlDocument document;
    document.Parse(text.c_str() + Utf8BomLength(text.data(), text.size()), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return false;
    return ParseDocument(document);
}

// Handles each top-level "commands" element and succeeds if there was at least one, even an empty
// one.
bool CParamDescriptionParser::ParseDocument(const TiXmlDocument& document)
{
    bool foundCommands = false;
    for (const TiXmlElement* element = document.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        if (EqualsNoCase(element->Value(), "commands"))
        {
            foundCommands = true;
            ParseCommands(*element);
        }
    }
    return foundCommands;
}

void CParamDescriptionParser::ParseCommands(const TiXmlElement& commands)
{
    for (const TiXmlElement* element = commands.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        if (EqualsNoCase(element->Value(), "command"))
            ParseCommand(*element);
    }
}

// Takes group and number from the attributes, in either order, then lets the first child of a
// known type fill the entry. A command without both numbers in range leaves no trace.
void CParamDescriptionParser::ParseCommand(const TiXmlElement& command)
{
    const TiXmlAttribute* attribute = command.FirstAttribute();
    if (attribute == nullptr)
        return;

    int group = 0;
    int number = 0;
    bool haveGroup = false;
    bool haveNumber = false;
    for (; attribute != nullptr; attribute = attribute->Next())
    {
        // "token" and "size" are read past.
        if (EqualsNoCase(attribute->Name(), "group"))
        {
            group = ReadCInteger(attribute->Value());
            haveGroup = true;
        }
        else if (EqualsNoCase(attribute->Name(), "number"))
        {
            number = ReadCInteger(attribute->Value());
            haveNumber = true;
        }
        // Tested after each attribute, as the order is not fixed. Setting the bit again does no
        // harm. Number 5 sets bit 4, value 16, and this happens even when the command has no
        // children.
        if (haveGroup && haveNumber && IsDescribedIndex(group) && IsDescribedIndex(number))
            m_groupMasks[group] |= 1u << (number - 1);
    }
    // Entry does not check its indexes, so this must stay ahead of the loop below.
    if (!haveGroup || !haveNumber || !IsDescribedIndex(group) || !IsDescribedIndex(number))
        return;

    for (const TiXmlElement* child = command.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const char* kind = child->Value();
        // Leaves without marking the entry supported: the command is in the group mask but has no
        // value to describe.
        if (EqualsNoCase(kind, "novalue"))
            return;
        // Set before the type is known, so a child of unknown name marks the entry too, and the
        // search goes on to the next child.
        Entry(group, number).m_supported = true;
        if (EqualsNoCase(kind, "enum") || EqualsNoCase(kind, "string"))
        {
            ParseChoiceValue(*child, false, group, number);
            return;
        }
        if (EqualsNoCase(kind, "bool"))
        {
            ParseChoiceValue(*child, true, group, number);
            return;
        }
        if (EqualsNoCase(kind, "int"))
        {
            ParseNumericValue(*child, true, group, number);
            return;
        }
        if (EqualsNoCase(kind, "double"))
        {
            ParseNumericValue(*child, false, group, number);
            return;
        }
    }
}

// Stores choices as bits, not as numbers. For (9,14), the choices HOLD and IMMediate give the mask
// 1 | 2 = 3. A text missing from the choice table gives 0 and adds nothing.
void CParamDescriptionParser::ParseChoiceValue(const TiXmlElement& value, bool isBool, int group, int number)
{
    CSensorParamEntry& entry = Entry(group, number);
    entry.m_kind = SENSOR_PARAM_ENUM;
    for (const TiXmlElement* child = value.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (EqualsNoCase(child->Value(), "choice") && child->GetText() != nullptr)
            entry.m_choiceMask |= GetChoiceBit(group, number, child->GetText());
    }
    // A bool may come without a choice list; in the general choices OFF and ON give 1 | 2 = 3.
    if (isBool && entry.m_choiceMask == 0)
        entry.m_choiceMask |= GetChoiceBit(group, number, "OFF") | GetChoiceBit(group, number, "ON");

    const char* current = FindChildText(value, "val");
    const char* defaultText = FindChildText(value, "def");
    const char* minimum = FindChildText(value, "min");
    const char* maximum = FindChildText(value, "max");
    if (current != nullptr)
        entry.m_currentValue = GetChoiceBit(group, number, current);
    // Falls back to the current value, so that must be read first.
    entry.m_default =
        defaultText != nullptr ? GetChoiceBit(group, number, defaultText) : entry.m_currentValue;
    // The fallbacks OFF and ON give 1 and 2 in the general choices, but 0 for a parameter whose
    // own list lacks these texts.
    entry.m_minimum = GetChoiceBit(group, number, minimum != nullptr ? minimum : "OFF");
    entry.m_maximum = GetChoiceBit(group, number, maximum != nullptr ? maximum : "ON");
}

// Fills the four numbers of an integer or real range. A missing element, or a real that ReadCReal
// refuses, leaves its field as it was. The fields are double, which holds any int exactly.
void CParamDescriptionParser::ParseNumericValue(const TiXmlElement& value, bool isInteger, int group,
                                                int number)
{
    CSensorParamEntry& entry = Entry(group, number);
    entry.m_kind = isInteger ? SENSOR_PARAM_INT_RANGE : SENSOR_PARAM_REAL_RANGE;
    const auto readInto = [&](const char* name, double& field)
    {
        const char* text = FindChildText(value, name);
        if (text == nullptr)
            return;
        if (isInteger)
        {
            field = ReadCInteger(text);
            return;
        }
        double real = 0.0;
        if (ReadCReal(text, real))
            field = real;
    };
    readInto("val", entry.m_currentValue);
    readInto("def", entry.m_default);
    readInto("min", entry.m_minimum);
    readInto("max", entry.m_maximum);
}

// Unchecked access for writing: callers must have passed both indexes through IsDescribedIndex.
CSensorParamEntry& CParamDescriptionParser::Entry(int group, int number)
{
    return m_entries[static_cast<size_t>(group) * EntryRowLength + static_cast<size_t>(number)];
}

// Checked access for reading: indexes out of range give the shared zero entry, so the result can
// be used without a test.
const CSensorParamEntry& CParamDescriptionParser::GetEntry(int group, int number) const
{
    if (group < 0 || group > MaxDescribedIndex || number < 0 || number > MaxDescribedIndex)
        return zeroEntry;
    return m_entries[static_cast<size_t>(group) * EntryRowLength + static_cast<size_t>(number)];
}

// Hands over the group masks first, then the supported entries one by one. An entry with a
// default, maximum or minimum beyond single precision is skipped whole. The current value is not
// passed on, and for choices neither are minimum and maximum.
void CParamDescriptionParser::ApplyToTable(CSensorParamTable& table) const
{
    table.SetGroupMasks(m_groupMasks, AppliedGroupMaskCount);
    for (int group = 1; group <= MaxDescribedIndex; ++group)
    {
        for (int number = 1; number <= MaxDescribedIndex; ++number)
        {
            const CSensorParamEntry& entry = GetEntry(group, number);
            if (!entry.m_supported || !FitsSinglePrecision(entry.m_default) ||
                !FitsSinglePrecision(entry.m_maximum) || !FitsSinglePrecision(entry.m_minimum))
                continue;
            // Each setter takes only its own kinds.
            table.SetNumericRange(group, number, entry.m_kind, static_cast<float>(entry.m_default),
                                  static_cast<float>(entry.m_maximum), static_cast<float>(entry.m_minimum));
            table.SetEnum(group, number, entry.m_kind, static_cast<float>(entry.m_default),
                          entry.m_choiceMask);
        }
    }
}
