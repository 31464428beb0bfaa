// The fixture of the layout tests: a main window with four simulated
// sensors (so that channel lists and pages are full) on a screen of
// 1024 x 768, whose toolkit warnings and criticals are recorded and fail the
// test. A case opens a dialog or window over it; the test shows it and
// checks it with FindLayoutProblems. Every dialog a case shows must be drawn
// in its place: the screen shows it at one place and size from its first
// paint on.
#pragma once

#include "../MeasWindowTestSupport.h"

#include "FirstPaintPlaces.h"
#include "LayoutCheck.h"
#include "OwnerCentring.h"
#include "ProgramDialog.h"
#include "TempFolder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <wx/utils.h>

namespace HvTest
{
class LayoutTest;

struct SLayoutCase
{
    const char* name;
    // Builds the dialog or window over the main window; the test shows it.
    std::function<wxWindow*(LayoutTest&)> open;
};

inline std::ostream& operator<<(std::ostream& out, const SLayoutCase& layoutCase) { return out << layoutCase.name; }

class LayoutTest : public CMeasWindowsTest, public testing::WithParamInterface<SLayoutCase>
{
public:
    CUIMainFrame* Frame() { return m_frame; }
    // Where a window that records files keeps them.
    wxString RecordFolder() const { return m_records.FileName("Recording"); }

protected:
    const char* SensorBench() const override
    {
        return "KYL-18P:100001,KYL-18P:100002,KYL-08C:100003,KYL-18P:100004";
    }
    int ExpectedChannels() const override { return 4; }

    void SetUp() override
    {
        m_warnings.reset(new CGLibWarningRecorder);
        m_firstPaints.reset(new CFirstPaintPlaces);
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        // The main window as a user has it, on a screen of 1024 x 768 (on a
        // smaller screen, as large as the screen's room for windows).
        const wxRect room = DisplayClientArea(m_frame);
        m_frame->SetSize(room.x, room.y, std::min(1000, room.width), std::min(700, room.height));
        DispatchPendingEvents();
    }
    void TearDown() override
    {
        ExpectDrawnInPlace();
        if (m_opened)
            m_opened->Destroy();
        m_opened = nullptr;
        DispatchPendingEvents();
        ExpectNoToolkitWarnings();
        CMeasWindowsTest::TearDown();
        m_firstPaints.reset();
        m_warnings.reset();
    }
    // No dialog opened so far moved or changed its size on screen after it
    // was first painted; from here on they are watched no longer.
    void ExpectDrawnInPlace()
    {
        SettleDisplay();
        DispatchPendingEvents();
        const std::vector<std::string> moves = m_firstPaints->TakeMovesAfterFirstPaint();
        for (const std::string& move : moves)
            ADD_FAILURE() << "drawn, then moved: " << move;
    }
    // Shows the opened window's layout faults and its placement over
    // `owner`. The toolkit sizes some controls only when it shows them, and a
    // dialog that grew then is centred again: the layout is awaited until it
    // holds (or the time is up, and its faults listed).
    void ExpectWholeLayoutOver(wxWindow* owner)
    {
        std::vector<std::string> problems;
        WaitUntil(
            [&] {
                SettleDisplay();
                DispatchPendingEvents();
                problems = FindLayoutProblems(m_opened);
                for (const std::string& problem : FindPlacementProblems(m_opened, owner))
                    problems.push_back(problem);
                return problems.empty();
            },
            std::chrono::seconds(20));
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
        // A dialog of the program is placed and fitted by the dialog base.
        if (dynamic_cast<wxDialog*>(m_opened))
        {
            EXPECT_NE(dynamic_cast<CProgramDialog*>(m_opened), nullptr) << DescribeControl(m_opened);
        }
        ExpectNoToolkitWarnings();
    }
    void ExpectNoToolkitWarnings()
    {
        // What the toolkit queued (sizes allocated to the controls) is done.
        SettleDisplay();
        DispatchPendingEvents();
        for (const std::string& message : m_warnings->Messages())
            ADD_FAILURE() << "toolkit logged: " << message;
        m_warnings->Clear();
    }

    CTempFolder m_records;
    std::unique_ptr<CGLibWarningRecorder> m_warnings;
    std::unique_ptr<CFirstPaintPlaces> m_firstPaints;
    wxWindow* m_opened = nullptr;
};
} // namespace HvTest
