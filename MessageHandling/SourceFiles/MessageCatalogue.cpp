#include "MessageCatalogue.h"

#include "MessageBoxes.h"
#include "OutsideFile.h"
#include "XmlStructureCheck.h"

#include <tinyxml.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <mutex>
#include <string>

const wxChar* const MESSAGES_FILE_NAME = wxT("HV MEVA Messages.xml");

namespace
{
// Written once at start-up and only read afterwards; the lock keeps a
// reload (tests load several files) from racing a lookup.
std::mutex g_catalogueMutex;
TiXmlDocument g_catalogue;

// Element texts are narrow; the file is meant to be UTF-8, anything else is
// read as Latin-1 so that no byte sequence loses the text.
wxString FromNarrowText(const char* text)
{
    if (!text || !*text)
        return wxString();
    wxString converted = wxString::FromUTF8(text);
    if (converted.empty())
        converted = wxString(text, wxConvISO8859_1);
    return converted;
}

// Line ends as TinyXML's own file reader leaves them: "\r\n" and a lone
// "\r" become "\n".
std::string WithUnixLineEnds(const std::string& text)
{
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r')
            converted += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            converted += '\n';
    }
    return converted;
}

wxString ChildText(const TiXmlElement& message, const wxString& childName)
{
    const TiXmlElement* child = message.FirstChildElement(childName.utf8_str().data());
    return child ? FromNarrowText(child->GetText()) : wxString();
}
} // namespace

wxString GetMessagesFilePath()
{
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    return folder + wxT("/") + MESSAGES_FILE_NAME;
}

bool LoadMessagesFile(const wxString& path)
{
    // The file is read and checked as any XML from outside is before TinyXML
    // sees it: TinyXML has no size or depth limit of its own.
    std::string text;
    const bool readable = ReadRegularFile(path, MaxCheckedXmlSize, text) &&
                          IsPlainXmlWithinDepth(text.data(), text.size(), MaxCheckedXmlDepth);
    bool loaded = false;
    {
        std::lock_guard<std::mutex> lock(g_catalogueMutex);
        g_catalogue = TiXmlDocument();
        if (readable)
        {
            g_catalogue.Parse(WithUnixLineEnds(text).c_str());
            loaded = !g_catalogue.Error();
        }
        if (!loaded)
            g_catalogue = TiXmlDocument();
    }
    if (!loaded)
        ShowMessageBoxStyled(wxT("Failed to open file: ") + path, wxT("Message"), wxOK | wxCENTRE);
    return loaded;
}

wxString GetMessageKindName(int kind)
{
    switch (kind)
    {
    case MESSAGE_KIND_ERROR:
        return wxT("Error");
    case MESSAGE_KIND_WARNING:
        return wxT("Warning");
    case MESSAGE_KIND_INFORMATION:
        return wxT("Information");
    default:
        return wxString();
    }
}

void LookupMessageText(int kind, int code, wxString& name, wxString& explanation)
{
    name.clear();
    explanation.clear();
    const wxString kindName = GetMessageKindName(kind);
    if (!kindName.empty())
    {
        std::lock_guard<std::mutex> lock(g_catalogueMutex);
        const TiXmlElement* kindElement = g_catalogue.FirstChildElement(kindName.utf8_str().data());
        const wxString messageName = kindName + wxT("Code");
        const TiXmlElement* message =
            kindElement ? kindElement->FirstChildElement(messageName.utf8_str().data()) : nullptr;
        // From the first message on, every following element counts, whatever
        // its name; the first one with the code wins.
        for (; message; message = message->NextSiblingElement())
        {
            int id = 0;
            if (message->QueryIntAttribute("id", &id) != TIXML_SUCCESS || id != code)
                continue;
            if (kind != MESSAGE_KIND_INFORMATION)
                name << kindName << wxT("   ") << code << wxT(": ");
            name << ChildText(*message, kindName + wxT("Name"));
            explanation = ChildText(*message, kindName + wxT("Explanation"));
            break;
        }
    }
    if (name.empty())
        name << wxT("Error ") << code;
    if (explanation.empty())
        explanation = wxT("Unknown");
}
