// The real trace window in the real main window, with the simulated sensors
// "A" (100001) and "B" (100002): opened from the Measure menu, driven by
// events sent to its controls, read back from its controls, its records and
// its display.
#pragma once

#include "../MeasWindowTestSupport.h"

#include "CSRepository.h"
#include "MainFrameIds.h"
#include "TraceWindowPara.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace HvTest
{
class TraceWindowTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The real window instead of the framework's stand-in.
        m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_TRACE, &CUITraceFrame::Create);
    }

    // Measure > "&Trace...": the new window, made the active one.
    CUITraceFrame* OpenTraceWindow()
    {
        const size_t before = m_frame->GetMeasWindowCount();
        Command(ID_MENU_TRACE_WINDOW);
        if (m_frame->GetMeasWindowCount() != before + 1)
            return nullptr;
        auto* window = dynamic_cast<CUITraceFrame*>(
            m_frame->GetMeasWindowRecord(m_frame->GetMeasWindowCount() - 1)->GetWindow());
        if (window)
        {
            Activate(window);
            // The toolkit's activation may travel through the display
            // server: the window counts as the active one once it arrived.
            WaitUntil([&] { return m_frame->GetActiveChild() == static_cast<wxAuiMDIChildFrame*>(window); },
                      std::chrono::seconds(30));
        }
        return window;
    }
    void Start() { Command(ID_MENU_START); }
    void Stop() { Command(ID_MENU_STOP); }
    void ClearLogs()
    {
        KylSimClearCommandLog("100001");
        KylSimClearCommandLog("100002");
    }
    // The log's lines in order.
    static std::vector<std::string> LogLines(const char* serial)
    {
        std::vector<std::string> lines;
        const std::string log = CommandLog(serial);
        size_t begin = 0;
        for (size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', begin))
        {
            lines.push_back(log.substr(begin, end - begin));
            begin = end + 1;
        }
        return lines;
    }
    bool LogHas(const char* serial, const std::string& command)
    {
        return WaitUntil([&] { return CommandLog(serial).find(command) != std::string::npos; },
                         std::chrono::seconds(10));
    }

    // Control events as the toolkit sends them: to the control, from where
    // they travel to the window.
    static void Click(wxWindow* window, int id)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    static void Spin(wxWindow* window, int id, bool up)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr);
        wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, id);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    static void Enter(wxTextCtrl* field, const wxString& text)
    {
        field->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    static void Select(wxComboBox* combo, int choice)
    {
        combo->SetSelection(choice);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetInt(choice);
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    static void Notify(CUITraceFrame* window, int id, const wxString& text = wxString())
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetString(text);
        window->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }

    // Samples of display trace 0..7 as stored.
    static std::vector<double> Stored(CUITraceFrame* window, int trace, int count)
    {
        HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, display->GetDataLock(), "TraceWindowTest::Stored", __LINE__);
        const double* samples = display->GetSamples(trace);
        return std::vector<double>(samples, samples + count);
    }
    static bool HasTrace(CUITraceFrame* window, int trace)
    {
        HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, display->GetDataLock(), "TraceWindowTest::HasTrace", __LINE__);
        return display->IsTraceValid(trace) && display->HasData(trace);
    }
    // Waits until the display's intake takes a block for trace 0..3 after
    // this call. The bound is generous: under a sanitizer on a loaded
    // machine the first blocks after a start may take many seconds.
    static bool WaitForNewBlock(CUITraceFrame* window, int trace,
                                std::chrono::seconds bound = std::chrono::seconds(60))
    {
        HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
        const std::uint64_t seen = display->GetIntakeBlockCount(trace);
        return WaitUntil([&] { return display->GetIntakeBlockCount(trace) > seen && HasTrace(window, trace); },
                         bound);
    }
};

// A steady clock the tests move by hand (ms).
struct SManualClock
{
    static std::int64_t& Now()
    {
        static std::int64_t now = 100000;
        return now;
    }
    static std::int64_t Read() { return Now(); }
};
} // namespace HvTest
