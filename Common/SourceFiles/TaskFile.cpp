/*
 * Saves the measurement set-up as XML text. Save asks before replacing the startup file, Print
 * turns the set-up into text, and BuildDocument gathers it from the host, the global
 * configuration, the static frequency settings and the window blocks. The sections are top-level
 * siblings with no root element around them. A CRC element comes after the document's text and
 * covers the bytes before it, so that text must not change once the value is computed.
 */
#include "TaskFile.h"

#include "AtomicFileWrite.h"
#include "ChannelSettings.h"
#include "ColourScheme.h"
#include "FatalErrorHook.h"
#include "FileCRC32.h"
#include "GlobalConfig.h"
#include "TaskFileGlobals.h"
#include "TaskFileHost.h"
#include "TaskFileValues.h"
#include "TaskWindowBlocks.h"

#include <tinyxml.h>

#include <cstdio>
#include <new>

const wxChar* const TASK_FILE_STARTUP_OVERWRITE_TEXT =
    wxS("This will overwrite your selected\nUser Startup File\n\nDo you want to continue?\n");
const wxChar* const TASK_FILE_OLD_VERSION_TEXT =
    wxS("Old Taskfile not compatible with this\nprogram version. No Taskfile loaded!\n");

wxString TaskFileSaveErrorText(const wxString& path, const wxString& reason)
{
    return wxS("The task file\n") + path + wxS("\ncould not be saved: ") + reason;
}

namespace
{
TiXmlElement* AppendTopLevel(TiXmlDocument& document, const char* name)
{
    // The document owns the element once it is linked, so the returned pointer is good only while
    // the document lives.
    TiXmlElement* element = new TiXmlElement(name);
    document.LinkEndChild(element);
    return element;
}

void AppendTopLevelText(TiXmlDocument& document, const char* name, const std::string& text)
{
    TiXmlElement* element = AppendTopLevel(document, name);
    element->LinkEndChild(new TiXmlText(text.c_str()));
}

std::string PrintNode(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    node.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

// The name with every character outside ASCII as "_".
std::string AsciiText(const wxString& text)
{
    std::string ascii;
    // One "_" stands for one character, not one byte: "Ä1" becomes "_1".
    for (const wxUniChar c : text)
        ascii += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    return ascii;
}
} // namespace

std::string CTaskFile::Print(ITaskFileHost& host)
{
    std::string text;
    try
    {
        TiXmlDocument document;
        BuildDocument(host, document);
        text = PrintNode(document);
        // The check value is taken over exactly the bytes that are written.
        char value[16];
        // The width of ten is the longest a 32-bit value gets, so 1234 is written with six spaces
        // before it; ten characters and the closing null fit the array.
        std::snprintf(value, sizeof(value), "%10lu",
                      static_cast<unsigned long>(ComputeCRC32(text.data(), text.size())));
        // Printed by itself and appended, because an element inside the document would have to
        // cover its own value.
        TiXmlElement crc("CRC");
        crc.LinkEndChild(new TiXmlText(value));
        text += PrintNode(crc);
    }
    catch (const std::bad_alloc&)
    {
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    }
    return text;
}

int CTaskFile::Save(const wxString& path, ITaskFileHost& host)
{
    const wxString startupFile = host.GetStartupUserFile();
    // Asked only when a startup file is set and the target has exactly its path. Declining has its
    // own result, so it is not reported as a failed save.
    if (!startupFile.empty() && path == startupFile && !host.ConfirmStartupFileOverwrite())
        return TASK_FILE_SAVE_DECLINED;

    wxString reason;
    if (!WriteFileAtomically(path, Print(host), reason))
    {
        host.TellSaveFailed(path, reason);
        return TASK_FILE_FAILED;
    }
    return TASK_FILE_OK;
}

void CTaskFile::BuildDocument(ITaskFileHost& host, TiXmlDocument& document)
{
    AppendTopLevelText(document, "Version", Version);
    // ReadTopLevel applies sections in file order, so the channels stand before the windows here
    // to be assigned first on loading.
    WriteChannelAssignment(host, *AppendTopLevel(document, "ChannelAssignmentNode"));
    const CGlobalConfig* config = host.GetGlobalConfig();
    // Written even without a configuration; ReadGlobalsElement then finds no group in it and
    // changes nothing.
    TiXmlElement* globals = AppendTopLevel(document, "Globals");
    if (config)
        WriteGlobalsElement(globals, *config);
    AppendTopLevelText(document, "FrequencyGlobal", FormatTaskScientific(CFrequencySettings::FrequencyGlobal));
    AppendTopLevelText(document, "FrequencyIsGlobal", CFrequencySettings::FrequencyIsGlobal ? "1" : "0");
    host.GetWindowBlocks().WriteWindows(host, *AppendTopLevel(document, "MeasurementWindowNode"));
    // Left out when not tiled: Load clears m_tiled before reading, so absence means not tiled.
    if (host.AreMeasWindowsTiled())
        AppendTopLevelText(document, "WindowArrangement", "Tiled");
    AppendTopLevelText(document, "GlobalStartFlag", host.IsMeasuring() ? "1" : "0");
    AppendTopLevelText(document, "MasterTrigger", AsciiText(config ? config->GetText() : wxString(wxS("None"))));
    WriteColours(host, *AppendTopLevel(document, "Color"));
}

void CTaskFile::WriteColours(ITaskFileHost& host, TiXmlElement& colours)
{
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
        WriteColourElement(&colours, CColourScheme::GetColourName(id).utf8_str(), host.GetSchemeColour(id));
    const CColourScheme::CustomColours& custom = host.GetCustomColours();
    for (std::size_t i = 0; i < custom.size(); ++i)
    {
        char name[24];
        // Numbered from 1 with two digits, so index 0 is CustomColor01. ReadColours builds the
        // same names.
        std::snprintf(name, sizeof(name), "CustomColor%02d", static_cast<int>(i + 1));
        WriteColourElement(&colours, name, custom[i]);
    }
}
