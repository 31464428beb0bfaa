#include "AbsentSensorKeys.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

void CAbsentSensorKeys::Keep(const TiXmlElement& feed, std::initializer_list<const char*> live)
{
    m_keys.clear();
    std::string after;
    for (const TiXmlElement* child = feed.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->Value();
        const bool isLive =
            std::any_of(live.begin(), live.end(), [&](const char* key) { return name == key; });
        const bool seen = std::any_of(m_keys.begin(), m_keys.end(),
                                      [&](const SKey& key) { return name == key.Element->Value(); });
        if (!isLive && !seen)
            m_keys.push_back({std::make_shared<const TiXmlElement>(*child), after});
        after = name;
    }
}

std::string CAbsentSensorKeys::GetText(const char* name) const
{
    for (const SKey& key : m_keys)
        if (std::strcmp(key.Element->Value(), name) == 0)
            return key.Element->GetText() ? key.Element->GetText() : "";
    return std::string();
}

void CAbsentSensorKeys::WriteInto(TiXmlElement& feed) const
{
    for (const SKey& key : m_keys)
    {
        if (TiXmlElement* written = feed.FirstChildElement(key.Element->Value()))
        {
            feed.ReplaceChild(written, *key.Element);
            continue;
        }
        TiXmlElement* before = key.After.empty() ? nullptr : feed.FirstChildElement(key.After.c_str());
        if (before)
            feed.InsertAfterChild(before, *key.Element);
        else if (TiXmlNode* first = feed.FirstChild())
            feed.InsertBeforeChild(first, *key.Element);
        else
            feed.InsertEndChild(*key.Element);
    }
}
