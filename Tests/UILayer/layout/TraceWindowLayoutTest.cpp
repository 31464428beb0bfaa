// The trace window laid out with the toolkit's own control sizes, over the
// main window with four simulated sensors: alone and four of them tiled,
// every control of the control panel and the result tables must be whole,
// the control panel no wider than the diagram beside it, and neither the
// toolkit nor the drawing library may complain while the windows are built
// and shown.
#include "LayoutTestFixture.h"

#include "MainFrameIds.h"
#include "SynchronizedSheet.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace HvTest;

namespace
{
// While it lives, what is written to the process's standard error goes to a
// file instead (the drawing library reports invalid rectangles there, not
// through the toolkit's log); Text() reads it back.
class CStderrCapture
{
public:
    CStderrCapture() : m_path(m_folder.FileName("stderr.txt").ToStdString())
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        if (FILE* file = std::fopen(m_path.c_str(), "w"))
        {
            dup2(fileno(file), STDERR_FILENO);
            std::fclose(file);
        }
    }
    ~CStderrCapture() { Restore(); }
    CStderrCapture(const CStderrCapture&) = delete;
    CStderrCapture& operator=(const CStderrCapture&) = delete;

    // Ends the capture; what was written, also passed on to the real stderr.
    std::string Text()
    {
        Restore();
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        std::fputs(text.str().c_str(), stderr);
        return text.str();
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    CTempFolder m_folder;
    std::string m_path;
    int m_saved = -1;
};

class TraceWindowLayoutTest : public LayoutTest
{
protected:
    CUITraceFrame* OpenTraceWindow()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TRACE);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUITraceFrame*>(record->GetWindow()) : nullptr;
        if (window)
            WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30));
        DispatchPendingEvents();
        return window;
    }

    static std::vector<wxSynchronizedSheet*> Sheets(wxWindow* window)
    {
        std::vector<wxSynchronizedSheet*> sheets;
        std::vector<wxWindow*> pending = {window};
        while (!pending.empty())
        {
            wxWindow* at = pending.back();
            pending.pop_back();
            if (auto* sheet = dynamic_cast<wxSynchronizedSheet*>(at))
                sheets.push_back(sheet);
            for (wxWindow* child : at->GetChildren())
                pending.push_back(child);
        }
        return sheets;
    }

    // The window's controls are whole, and so are the corner labels of its
    // result tables.
    static void ExpectWhole(CUITraceFrame* window)
    {
        for (const std::string& problem : FindLayoutProblems(window))
            ADD_FAILURE() << window->GetTitle() << ": " << problem;
        for (wxSynchronizedSheet* sheet : Sheets(window))
        {
            const wxString corner = sheet->GetCornerLabelValue();
            if (corner.empty())
                continue;
            wxClientDC dc(sheet->GetGridCornerLabelWindow());
            dc.SetFont(sheet->GetLabelFont());
            EXPECT_GE(sheet->GetRowLabelSize(), dc.GetTextExtent(corner).x + 2)
                << "corner label \"" << corner << "\" cut";
        }
    }

    static wxScrolledWindow* ControlPanel(CUITraceFrame* window)
    {
        wxWindow* panel = window->FindWindow(CUITraceFrame::ID_TRACE_BUTTON);
        return panel ? dynamic_cast<wxScrolledWindow*>(panel->GetParent()) : nullptr;
    }
};

TEST_F(TraceWindowLayoutTest, OpensWholeWithoutToolkitWarnings)
{
    CStderrCapture stderrCapture;
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShownOnScreen());
    // Every page of the result notebook shown once.
    auto* notebook = dynamic_cast<wxNotebook*>(window->FindWindow(CUITraceFrame::ID_NOTEBOOK));
    ASSERT_NE(notebook, nullptr);
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        notebook->SetSelection(page);
        DispatchPendingEvents();
    }
    notebook->SetSelection(0);
    SettleDisplay();
    DispatchPendingEvents();

    ExpectWhole(window);
    ExpectNoToolkitWarnings();
    const std::string written = stderrCapture.Text();
    EXPECT_EQ(written.find("Invalid rectangle"), std::string::npos) << written;
}

TEST_F(TraceWindowLayoutTest, FourTiledWindowsKeepTheirControlPanelsBesideTheDiagram)
{
    CStderrCapture stderrCapture;
    std::vector<CUITraceFrame*> windows;
    for (int k = 0; k < 4; ++k)
    {
        windows.push_back(OpenTraceWindow());
        ASSERT_NE(windows.back(), nullptr);
    }
    Command(ID_MENU_WINDOW_TILE);
    SettleDisplay();
    DispatchPendingEvents();

    for (CUITraceFrame* window : windows)
    {
        // Each window has a quarter of the main window.
        ASSERT_TRUE(WaitUntil([&] { return window->IsShownOnScreen() && window->GetSize().x < 600; },
                              std::chrono::seconds(30)))
            << window->GetTitle() << " " << window->GetSize().x;
        DispatchPendingEvents();
        wxScrolledWindow* panel = ControlPanel(window);
        ASSERT_NE(panel, nullptr);
        HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_GT(panel->GetSize().x, 0) << window->GetTitle();
        EXPECT_LE(panel->GetSize().x, display->GetSize().x)
            << window->GetTitle() << ": control panel wider than the diagram";
        // Scrolling reaches every control of the panel.
        EXPECT_GE(panel->GetVirtualSize().x, panel->GetBestVirtualSize().x) << window->GetTitle();
        ExpectWhole(window);
    }
    ExpectNoToolkitWarnings();
    const std::string written = stderrCapture.Text();
    EXPECT_EQ(written.find("Invalid rectangle"), std::string::npos) << written;
}
} // namespace
