// The real main window with two simulated sensors "A" (100001) and "B"
// (100002) and the program's own numerical windows, opened from the Measure
// menu.
#pragma once

#include "../MeasWindowTestSupport.h"

#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "CSRepository.h"
#include "UIContinuousNumericalFrame.h"

#include <wx/filefn.h>

namespace HvTest
{
class CNumericalWindowTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The program's creators replace the framework tests' stand-ins.
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }

    // Closes the main window and builds it again, not yet shown, as at the
    // program's next start: its start-up step opens the set-up the close
    // kept, or (not kept) the default window.
    void CloseAndBuildAgain(bool keepSetUp)
    {
        const wxString kept = m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME;
        m_frame->Close(true);
        ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        m_frame = nullptr;
        if (!keepSetUp)
            wxRemoveFile(kept);
        BuildFrame(wxSize(1000, 700));
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }

    static void SetCarrier(const char* serial, double watt, double duty = 1.0)
    {
        KylSimSignal signal{};
        signal.pulsePowerW = watt;
        signal.offPowerW = 0.0;
        signal.noisePowerW = 0.0;
        signal.periodS = 1e-3;
        signal.dutyCycle = duty;
        ASSERT_EQ(KylSimSetSignal(serial, &signal), KYL_SUCCESS);
    }

    // Opens a window of the kind through its Measure menu command.
    CUIContinuousNumericalFrame* OpenFromMenu(int menuId)
    {
        Command(menuId);
        return dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    }

    static CUIContinuousNumericDisplayDCPanel* Panel(CUIContinuousNumericalFrame* window, int k)
    {
        return window->GetDisplay()->GetPanel(k);
    }
    static wxString ValueText(CUIContinuousNumericalFrame* window, int k)
    {
        CUIContinuousNumericDisplayDCPanel* panel = Panel(window, k);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        return panel->GetValueText();
    }
    static double ShownNumber(CUIContinuousNumericalFrame* window, int k)
    {
        double value = 0.0;
        return ValueText(window, k).ToCDouble(&value) ? value : -999.0;
    }
    // Waits until display d has had `count` values after now.
    bool WaitForValues(CUIContinuousNumericalFrame* window, int d, int count,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(10000))
    {
        const uint64_t start = window->GetDisplay()->GetUpdateCount(d);
        return WaitUntil([&] { return window->GetDisplay()->GetUpdateCount(d) >= start + count; }, timeout);
    }
};
} // namespace HvTest
