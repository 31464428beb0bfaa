// The main window's task commands as the task-file suites drive them: the
// real main window with the simulated sensors "A" and "B", the windows the
// framework's stand-ins, written and read by a block handler that keeps only
// their kind. File choosers and message boxes are answered by recorders.
#pragma once

#include "../MeasWindowTestSupport.h"

#include "AtomicFileWrite.h"
#include "ColourScheme.h"
#include "GlobalFrequencyGuard.h"
#include "RecordingFileChoosers.h"
#include "TaskFile.h"
#include "TaskFileValues.h"
#include "TaskWindowBlocks.h"
#include "TempFolder.h"
#include "UIStatusBar.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using HvTest::CMeasWindowsTest;

std::string ReadBytes(const wxString& path)
{
    std::ifstream file(path.utf8_str().data(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream file(path.utf8_str().data(), std::ios::binary);
    file << bytes;
}

// Writes a window's kind, and makes a window of that kind on reading.
class CKindOnlyBlockHandler : public ITaskWindowBlockHandler
{
public:
    explicit CKindOnlyBlockHandler(CUIMainFrame& frame) : m_frame(frame) {}

    void WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara) override
    {
        WriteIntElement(&windowPara, "Kind", m_frame.GetMeasWindowRecord(static_cast<size_t>(index))->GetWindowKind());
        // A block without measurements is not read.
        block.LinkEndChild(new TiXmlElement("MeasurementPara"));
    }
    int ReadWindow(const STaskWindowBlock& block, CTaskFile&) override
    {
        if (!m_frame.NewMeasurementFrame(static_cast<unsigned>(ReadIntElement(block.WindowPara, "Kind", 0))))
            return -1;
        return static_cast<int>(m_frame.GetMeasWindowCount()) - 1;
    }
    void FinishWindowLoad(int) override {}
    void MarkWindowPending(int index) override
    {
        m_frame.GetMeasWindowRecord(static_cast<size_t>(index))->GetWindow()->SetMeasurementActive(false);
    }

private:
    CUIMainFrame& m_frame;
};

class CMainFrameTaskFilesTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        if (CColourScheme* scheme = CColourScheme::GetScheme())
            for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
                m_colours[id] = scheme->GetColour(id);
        RegisterTaskParts();
    }
    void TearDown() override
    {
        SetFileChunkWriter(nullptr);
        CMeasWindowsTest::TearDown();
        if (CColourScheme* scheme = CColourScheme::GetScheme())
            for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
                scheme->SetColour(id, m_colours[id]);
    }

    // Every window kind as a stand-in, and the block handlers of both groups.
    void RegisterTaskParts()
    {
        for (int kind : {MEAS_WINDOW_BURST, MEAS_WINDOW_GATED, MEAS_WINDOW_TIMESLOT, MEAS_WINDOW_STATISTICS})
            m_frame->GetMeasWindowFactory().Register(kind, [](const SMeasWindowParams& params) {
                return static_cast<IMeasWindow*>(new HvTest::CTestNumericWindow(params));
            });
        for (int group : {MEAS_WINDOW_GROUP_TRACE, MEAS_WINDOW_GROUP_OTHER})
            m_frame->GetTaskWindowBlocks().Register(group, std::make_unique<CKindOnlyBlockHandler>(*m_frame));
    }

    // Closes the main window and builds a fresh one
    // on the same sensors, which goes through its start-up as the program
    // does: with the settings written at the close, it loads the kept set-up.
    void RebuildFrame(bool byCloseBox = false)
    {
        // The close box's close may be refused (and asks the save question);
        // a forced close, as at the end of a session, asks nothing.
        m_frame->Close(!byCloseBox);
        ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        BuildAgain();
    }
    // Builds a fresh main window after the last one has gone.
    void BuildAgain()
    {
        m_frame = nullptr;
        BuildFrame(wxSize(1000, 700));
        m_frame->Show();
        m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_CONTINUOUS, [](const SMeasWindowParams& params) {
            return static_cast<IMeasWindow*>(new HvTest::CTestNumericWindow(params));
        });
        m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_TRACE, [](const SMeasWindowParams& params) {
            return static_cast<IMeasWindow*>(new HvTest::CTestTraceWindow(params));
        });
        RegisterTaskParts();
        ASSERT_TRUE(HvTest::WaitUntil([this] { return Settled(ExpectedChannels()); }, std::chrono::seconds(30)));
        HvTest::DispatchPendingEvents();
    }
    // The start-up step of the first device scan, as the device chain sends it.
    void RunStartupStep()
    {
        wxCommandEvent startup(wxEVT_BUTTON, NOTIFY_OPEN_STARTUP_TASK);
        m_frame->GetEventHandler()->ProcessEvent(startup);
        HvTest::DispatchPendingEvents();
    }

    std::vector<int> WindowKinds() const
    {
        std::vector<int> kinds;
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
            kinds.push_back(m_frame->GetMeasWindowRecord(position)->GetWindowKind());
        return kinds;
    }
    bool ItemEnabled(int id) const { return m_frame->GetMenuBar()->IsEnabled(id); }
    wxString StatusTaskName() const
    {
        return m_frame->GetUIStatusBar()->GetStatusText(CUIStatusBar::FIELD_TASK);
    }
    // A modified task of a trace and a continuous window, saved nowhere yet.
    void OpenModifiedTask()
    {
        Command(ID_MENU_TRACE_WINDOW);
        Command(ID_MENU_CONTINUOUS_WINDOW);
        ASSERT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
        ASSERT_TRUE(m_frame->IsTaskModified());
    }
    // Saves the task with Save As into the named file of the folder.
    wxString SaveAs(const std::string& name)
    {
        const wxString path = m_folder.FileName(name);
        m_choosers.QueueAnswer(path);
        Command(ID_MENU_SAVE_TASK_AS);
        return path;
    }
    std::vector<wxString> BoxTexts() const
    {
        std::vector<wxString> texts;
        for (const HvTest::SRecordedBox& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    HvTest::CGlobalFrequencyGuard m_frequency;
    HvTest::CRecordingFileChoosers m_choosers;
    HvTest::CTempFolder m_folder;
    wxColour m_colours[CColourScheme::COLOUR_COUNT];
};

const wxChar* const MODIFIED_QUESTION = wxS("Taskfile was modified.\n\n"
                                            "Do you want to save the modified file?\n\n"
                                            "Click 'Cancel' to abort the operation.\n");
} // namespace
