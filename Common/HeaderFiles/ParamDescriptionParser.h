// Reader of the XML parameter description that newer sensors send in answer
// to "SYST:PAR?": a "commands" element with one "command" element per
// parameter, addressed by the attributes "group" and "number", whose child
// element names the value kind ("novalue", "enum", "string", "bool", "int",
// "double") and holds "val", "def", "min", "max" and "choice" children.
// Element and attribute names are compared without regard to case.
//
// The result has the shape of a channel's parameter table: group masks and
// one entry per (group, number). The device merge uses one parser per sensor:
//
//     CParamDescriptionParser parser;
//     if (!description.empty() && parser.Parse(description))
//         parser.ApplyToTable(node.ParamTable);
//     else
//         node.LoadDefaultParamRanges(); // the built-in family defaults
//
// The description comes from the network: its size is capped, its structure
// checked before TinyXML sees it (see XmlStructureCheck.h), and numbers that
// are not finite or do not fit the table's single precision are ignored.
#pragma once

#include "SensorParamEntry.h"
#include "XmlStructureCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSensorParamTable;
class TiXmlDocument;
class TiXmlElement;

class CParamDescriptionParser
{
public:
    // Larger descriptions are refused unread.
    static constexpr size_t MaxDescriptionSize = MaxCheckedXmlSize;
    // Deeper nesting is refused (a description needs four levels).
    static constexpr int MaxElementDepth = MaxCheckedXmlDepth;
    // The description only addresses groups and numbers 1 to 32.
    static constexpr int MaxDescribedIndex = 32;
    // Groups whose masks the merge applies: 1 to 20.
    static constexpr int AppliedGroupMaskCount = 21;

    CParamDescriptionParser();
    ~CParamDescriptionParser();

    CParamDescriptionParser(const CParamDescriptionParser&) = delete;
    CParamDescriptionParser& operator=(const CParamDescriptionParser&) = delete;

    // Reads the description. False, with nothing read, when the text is too
    // large, not well-formed XML or has no "commands" element.
    bool Parse(const std::string& text);

    // The bit that a choice text stands for at (group, number), 0 for a text
    // the table does not know. Texts are compared exactly. These bits give
    // enumeration values and choice masks their meaning everywhere.
    static uint32_t GetChoiceBit(int group, int number, const char* text);

    const uint32_t* GetGroupMasks() const { return m_groupMasks; }
    // An address outside the table gives an all-zero entry.
    const CSensorParamEntry& GetEntry(int group, int number) const;

    // The device merge's copy into a channel's table: the masks of groups 1
    // to 20 (every supported flag is rebuilt), then default and range of
    // every supported entry. Current values are not copied.
    void ApplyToTable(CSensorParamTable& table) const;

private:
    bool ParseDocument(const TiXmlDocument& document);
    void ParseCommands(const TiXmlElement& commands);
    void ParseCommand(const TiXmlElement& command);
    void ParseChoiceValue(const TiXmlElement& value, bool isBool, int group, int number);
    void ParseNumericValue(const TiXmlElement& value, bool isInteger, int group, int number);
    CSensorParamEntry& Entry(int group, int number);

    uint32_t m_groupMasks[SENSOR_PARAM_GROUP_COUNT];
    // Entries of groups and numbers 0 to 32, the only ones a description can
    // reach; every other address reads as an all-zero entry. On the heap: the
    // parser is a local object of a worker thread.
    std::vector<CSensorParamEntry> m_entries;
};
