// The check of a task file's "CRC" against its content.
#include "TaskFile.h"

#include "FileCRC32.h"
#include "HVLog.h"
#include "TaskFileInput.h"

#include <tinyxml.h>

#include <cstdint>
#include <strings.h>

namespace
{
// The stored value: decimal digits, blanks around them allowed, at most
// 2^32 - 1. False for any other text.
bool ParseStoredCRC(const char* text, std::uint32_t& value)
{
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    std::uint64_t number = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits)
    {
        number = number * 10 + static_cast<std::uint64_t>(*text - '0');
        if (number > UINT32_MAX)
            return false;
    }
    while (*text == ' ')
        ++text;
    if (digits == 0 || *text != '\0')
        return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

const TiXmlElement* LastTopLevelElement(const TiXmlDocument& document)
{
    const TiXmlElement* last = nullptr;
    for (const TiXmlElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement())
        last = element;
    return last;
}
} // namespace

int CTaskFile::VerifyCRC(const wxString& path)
{
    std::string text;
    TiXmlDocument document;
    m_refusedAsOld = false;
    if (!ReadTaskFileText(path, text, m_failure) || !ParseTaskText(text, document, m_failure))
        return TASK_FILE_FAILED;
    // A file of an older version is refused for that, whatever its check
    // value says (older programs may have written none).
    if (RefuseOldVersion(document))
        return TASK_FILE_FAILED;

    // The check value must close the document, so that it covers every
    // element the file holds.
    const TiXmlElement* crc = LastTopLevelElement(document);
    if (!crc || strcasecmp(crc->Value(), "CRC") != 0)
    {
        m_failure = wxS("No check value (\"CRC\") at its end");
        return TASK_FILE_FAILED;
    }
    std::uint32_t stored = 0;
    const std::size_t offset = ElementStartOffset(text, *crc);
    if (offset == std::string::npos || !ParseStoredCRC(crc->GetText(), stored))
    {
        m_failure = wxS("Its check value (\"CRC\") is not a valid number");
        return TASK_FILE_FAILED;
    }

    if (stored == 0)
    {
        HVLog::Error("Task file %s carries no check value; its content is not checked", path);
        return TASK_FILE_OK;
    }
    if (ComputeCRC32(text.data(), offset) != stored)
    {
        m_failure = wxS("Its check value (\"CRC\") does not match its contents");
        return TASK_FILE_FAILED;
    }
    return TASK_FILE_OK;
}
