// Saving the main window's task into a file and opening it again, for the
// tests of the measurement windows' blocks: Save As through a recorded file
// chooser, Open without the save question, and the window blocks of a file.
#pragma once

#include "FileCRC32.h"
#include "GlobalFrequencyGuard.h"
#include "GuiEvents.h"
#include "MainFrameIds.h"
#include "MeasWindowList.h"
#include "RecordingFileChoosers.h"
#include "TempFolder.h"
#include "UIMainFrame.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <wx/file.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace HvTest
{
class CTaskFileWindows
{
public:
    bool IsValid() const { return m_folder.IsValid(); }
    // The path of the named file in the folder.
    wxString FileName(const std::string& name) const { return m_folder.FileName(name); }

    wxString SaveAs(CUIMainFrame& frame, const std::string& name)
    {
        const wxString path = m_folder.FileName(name);
        m_choosers.QueueAnswer(path);
        wxCommandEvent command(wxEVT_MENU, ID_MENU_SAVE_TASK_AS);
        frame.GetEventHandler()->ProcessEvent(command);
        DispatchPendingEvents();
        return path;
    }
    static void Load(CUIMainFrame& frame, const wxString& path)
    {
        frame.SetTaskModified(false);
        frame.LoadTaskFile(path, false);
        DispatchPendingEvents();
    }
    // Writes a hand-made file; a stored check value 0 is accepted unchecked.
    wxString WriteFile(const std::string& name, const std::string& windowBlocks)
    {
        const wxString path = m_folder.FileName(name);
        const std::string xml = "<Version>0.61</Version>\n<MeasurementWindowNode>" + windowBlocks +
                                "</MeasurementWindowNode>\n<CRC>0</CRC>\n";
        wxFile file(path, wxFile::write);
        EXPECT_TRUE(file.IsOpened() && file.Write(xml.data(), xml.size()) == xml.size());
        return path;
    }
    // A copy of the file under another name, with serial numbers replaced
    // (old, new) in the whole file or in its channel assignment only, and
    // the check value computed anew: a file the user edited.
    wxString EditedCopy(const wxString& path, const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& serials, bool assignmentOnly)
    {
        std::string text = Bytes(path);
        const size_t assignment = text.find("<ChannelAssignmentNode>");
        const size_t from = assignmentOnly ? assignment : 0;
        size_t to = assignmentOnly ? text.find("</ChannelAssignmentNode>") : text.find("<CRC>");
        EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
        for (const auto& serial : serials)
        {
            for (size_t at = text.find(serial.first, from); at != std::string::npos && at < to;
                 at = text.find(serial.first, at + serial.second.size()))
            {
                text.replace(at, serial.first.size(), serial.second);
                to += serial.second.size() - serial.first.size();
            }
        }
        text.erase(text.find("<CRC>"));
        char crc[16];
        std::snprintf(crc, sizeof(crc), "%10lu",
                      static_cast<unsigned long>(ComputeCRC32(text.data(), text.size())));
        text += std::string("<CRC>") + crc + "</CRC>\n";
        const wxString copy = m_folder.FileName(name);
        wxFile file(copy, wxFile::write);
        EXPECT_TRUE(file.IsOpened() && file.Write(text.data(), text.size()) == text.size());
        return copy;
    }
    template <typename Window> static Window* WindowAt(CUIMainFrame& frame, size_t position)
    {
        const CMeasWindowData* record = frame.GetMeasWindowRecord(position);
        return record ? dynamic_cast<Window*>(record->GetWindow()) : nullptr;
    }
    // The file's bytes as written.
    static std::string Bytes(const wxString& path)
    {
        std::ifstream file(path.utf8_str().data(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The lines of the two texts from the first line that differs, for a
    // readable failure.
    static std::string FirstDifferingLine(const std::string& expected, const std::string& actual)
    {
        size_t at = 0;
        while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
            ++at;
        const size_t line = at == 0 ? std::string::npos : expected.rfind('\n', at - 1);
        const size_t from = line == std::string::npos ? 0 : line + 1;
        return "expected: " + expected.substr(from, 200) + "\nactual:   " + actual.substr(from, 200);
    }
    // Each child of "MeasurementWindowNode", printed.
    static std::vector<std::string> Blocks(const wxString& path)
    {
        wxString text;
        wxFile file(path);
        EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8));
        TiXmlDocument document;
        document.Parse(text.utf8_str().data());
        std::vector<std::string> blocks;
        const TiXmlElement* node = document.FirstChildElement("MeasurementWindowNode");
        for (const TiXmlElement* block = node ? node->FirstChildElement() : nullptr; block;
             block = block->NextSiblingElement())
        {
            TiXmlPrinter printer;
            block->Accept(&printer);
            blocks.push_back(printer.CStr());
        }
        return blocks;
    }

private:
    CRecordingFileChoosers m_choosers;
    CTempFolder m_folder;
    CGlobalFrequencyGuard m_frequency;
};
} // namespace HvTest
