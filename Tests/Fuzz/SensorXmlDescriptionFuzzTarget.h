// One input of the sensor XML description fuzzer: the reader must refuse or
// read any text without a fault, and what it hands to a parameter table must
// be finite. Shared by the libFuzzer target and the corpus replay test.
#pragma once

#include "ParamDescriptionParser.h"
#include "SensorParamTable.h"
#include "XmlStructureCheck.h"

#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Deepest element nesting of a parsed document, walked without recursion.
inline int ElementTreeDepth(const TiXmlDocument& document)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlElement*, int>> pending;
    for (const TiXmlElement* e = document.FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        pending.emplace_back(e, 1);
    while (!pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = depth > deepest ? depth : deepest;
        for (const TiXmlElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
            pending.emplace_back(e, depth + 1);
    }
    return deepest;
}

// The structure check stands between the network and TinyXML's recursive
// parser: whatever it accepts must not nest deeper in TinyXML's tree.
inline void CheckStructureBoundsTinyXml(const std::string& text)
{
    const int limit = 3;
    if (text.size() > CParamDescriptionParser::MaxDescriptionSize ||
        !IsPlainXmlWithinDepth(text.data(), text.size(), limit))
        return;
    TiXmlDocument document;
    document.Parse(text.c_str() + Utf8BomLength(text.data(), text.size()), nullptr, TIXML_ENCODING_LEGACY);
    if (!document.Error() && ElementTreeDepth(document) > limit)
        std::abort();
}

inline void RunSensorXmlDescriptionInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckStructureBoundsTinyXml(text);
    auto parser = std::make_unique<CParamDescriptionParser>();
    if (!parser->Parse(text))
        return;

    // One table for every input, as a channel keeps its table for the run.
    static const std::unique_ptr<CSensorParamTable> table = std::make_unique<CSensorParamTable>();
    parser->ApplyToTable(*table);
    // Only groups 1 to 20 take masks; a description reaches groups up to 32.
    for (int group = 21; group < SENSOR_PARAM_GROUP_COUNT; ++group)
    {
        if (table->GetGroupMask(group) != 0 || table->IsSupported(group, 1))
            std::abort();
    }
    for (int group = 0; group <= CParamDescriptionParser::MaxDescribedIndex; ++group)
    {
        for (int param = 0; param < SENSOR_PARAM_PARAM_COUNT; ++param)
        {
            const CSensorParamEntry entry = table->GetEntry(group, param);
            if (!std::isfinite(entry.m_default) || !std::isfinite(entry.m_currentValue) ||
                !std::isfinite(entry.m_minimum) || !std::isfinite(entry.m_maximum))
                std::abort();
        }
    }
}
