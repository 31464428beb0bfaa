// A task file with chosen keys set to chosen values: the program's own file
// read, each key named by its path from the document ("Globals/Gate2/
// GateConfigs/GateStart"; "Color[2]" for the second child of that name;
// "LeftRightPara2@StrUnit" for an attribute; "GammaCorrFilePath+
// GammaCorrPhaseLocal" for a key the program writes only when it is not
// empty, after the key named) given its new text, and the
// document printed as the program prints it, with its check value computed
// anew. So a setting is set as a file holds it, whichever window or dialog
// writes it.
#pragma once

#include "FileCRC32.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace HvTest
{
struct STaskFileKey
{
    std::string Path;
    std::string Value;
};

class CTaskFileKeyEdits
{
public:
    // The file's text; false when it does not parse as the program's file.
    bool Read(const std::string& bytes)
    {
        const size_t crc = bytes.rfind("<CRC>");
        if (crc == std::string::npos)
            return false;
        m_document.Clear();
        m_document.Parse(bytes.substr(0, crc).c_str());
        return !m_document.Error() && Print() == bytes;
    }
    // Sets the key; an empty text when done, else why not (no such key,
    // or the key holds the value already, which would set nothing).
    std::string Set(const STaskFileKey& key)
    {
        std::string path = key.Path;
        // "Key+Before": a key the program leaves out while it is empty goes
        // after the key it follows.
        std::string before;
        const size_t plus = path.find('+');
        if (plus != std::string::npos)
        {
            before = path.substr(plus + 1);
            path.erase(plus);
        }
        std::string attribute;
        const size_t at = path.find('@');
        if (at != std::string::npos)
        {
            attribute = path.substr(at + 1);
            path.erase(at);
        }
        TiXmlElement* element = Find(path);
        if (!element && !before.empty())
            element = AddAfter(path, before);
        if (!element)
            return "no key " + key.Path;
        if (!attribute.empty())
        {
            const char* old = element->Attribute(attribute.c_str());
            if (!old)
                return "no attribute " + key.Path;
            if (key.Value == old)
                return key.Path + " holds " + key.Value + " already";
            element->SetAttribute(attribute.c_str(), key.Value.c_str());
            return std::string();
        }
        const char* old = element->GetText();
        if (key.Value == (old ? old : ""))
            return key.Path + " holds " + key.Value + " already";
        element->Clear();
        if (!key.Value.empty())
            element->LinkEndChild(new TiXmlText(key.Value.c_str()));
        return std::string();
    }
    // The bytes the program would write for the document.
    std::string Print() const
    {
        TiXmlPrinter printer;
        m_document.Accept(&printer);
        std::string text(printer.CStr(), printer.Size());
        char value[16];
        std::snprintf(value, sizeof(value), "%10lu",
                      static_cast<unsigned long>(ComputeCRC32(text.data(), text.size())));
        TiXmlElement crc("CRC");
        crc.LinkEndChild(new TiXmlText(value));
        TiXmlPrinter crcPrinter;
        crc.Accept(&crcPrinter);
        return text + std::string(crcPrinter.CStr(), crcPrinter.Size());
    }

private:
    TiXmlElement* AddAfter(const std::string& path, const std::string& before)
    {
        const size_t slash = path.rfind('/');
        TiXmlElement* parent = slash == std::string::npos ? nullptr : Find(path.substr(0, slash));
        TiXmlElement* previous = parent ? parent->FirstChildElement(before.c_str()) : nullptr;
        if (!previous)
            return nullptr;
        TiXmlNode* added = parent->InsertAfterChild(previous, TiXmlElement(path.substr(slash + 1).c_str()));
        return added ? added->ToElement() : nullptr;
    }
    TiXmlElement* Find(const std::string& path)
    {
        TiXmlNode* node = &m_document;
        size_t from = 0;
        while (node && from <= path.size())
        {
            const size_t slash = path.find('/', from);
            std::string part =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            int ordinal = 1;
            const size_t bracket = part.find('[');
            if (bracket != std::string::npos)
            {
                ordinal = std::atoi(part.c_str() + bracket + 1);
                part.erase(bracket);
            }
            TiXmlElement* child = node->FirstChildElement(part.c_str());
            while (child && --ordinal > 0)
                child = child->NextSiblingElement(part.c_str());
            node = child;
            if (slash == std::string::npos)
                break;
            from = slash + 1;
        }
        return node ? node->ToElement() : nullptr;
    }

    TiXmlDocument m_document;
};
} // namespace HvTest
