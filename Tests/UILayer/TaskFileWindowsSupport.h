// Saving the main window's task into a file and opening it again, for the
// tests of the measurement windows' blocks: Save As through a recorded file
// chooser, Open without the save question, and the window blocks of a file.
#pragma once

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

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace HvTest
{
class CTaskFileWindows
{
public:
    bool IsValid() const { return m_folder.IsValid(); }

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
