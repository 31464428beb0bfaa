// A trace display hosted in a plain frame, with a test trace window behind
// its window interface: the window keeps its records and flags, writes what
// it is asked into them like the trace window does, and records the calls
// the display makes.
#pragma once

#include "CSRepository.h"
#include "ColourScheme.h"
#include "PulseParams.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "TraceGateResults.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceMarkerEntity.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace HvTest
{
// The gates and time-slot tables as the data thread writes them: values go
// into fixed arrays, so writing allocates nothing.
class CRecordingResultWriter : public ITraceResultWriter
{
public:
    struct SValue
    {
        int row;
        int column; // gate, or time-slot column
        double value;
        int status;
        int trace;
    };
    // Values beyond this count are dropped silently, in each of the two arrays, so a test that
    // causes more sees only the first 4096.
    static constexpr int CAPACITY = 4096;

    // Returns the first of the eight rows whose label matches, or -1. An unset row is skipped, so
    // an empty label finds nothing either. The labels are not covered by the mutex: fill them
    // before the data thread may ask.
    int FindGateRow(const wxString& label) override
    {
        for (int row = 0; row < 8; ++row)
            if (!gateRows[row].empty() && gateRows[row] == label)
                return row;
        return -1;
    }
    // May run on the data thread while a test calls Gates, hence the lock around both the count
    // and the entry. The text argument is not recorded.
    void UpdateGatesValues(int row, int gate, double value, int status, const wxChar*, int trace) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_gateCount < CAPACITY)
            m_gates[m_gateCount++] = {row, gate, value, status, trace};
    }
    void UpdateTSValue(int row, int column, double value, int status, int trace) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_slotCount < CAPACITY)
            m_slots[m_slotCount++] = {row, column, value, status, trace};
    }
    // Returns a copy made under the lock, so a test can go through it while further values are
    // being written.
    std::vector<SValue> Gates()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return std::vector<SValue>(m_gates.begin(), m_gates.begin() + m_gateCount);
    }
    std::vector<SValue> Slots()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return std::vector<SValue>(m_slots.begin(), m_slots.begin() + m_slotCount);
    }

    wxString gateRows[8];

private:
    std::mutex m_mutex;
    std::array<SValue, CAPACITY> m_gates{};
    std::array<SValue, CAPACITY> m_slots{};
    int m_gateCount = 0;
    int m_slotCount = 0;
};

// The window side that the display talks to. Getters hand out the public members below, so a test
// sets a state by assigning to them and reads back what the display wrote; many commands only add
// a line to the list of calls. The object must outlive the display, which is given a pointer to
// it.
class CFakeTraceDisplayWindow : public ITraceDisplayWindow
{
public:
    CFakeTraceDisplayWindow() : diagram(nullptr)
    {
        // The lock comes from the shared repository and is not owned by this object; the
        // destructor hands it back under the same category.
        configLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_TRACE_FRAME);
        for (auto& name : sensorNames)
            name = NoneText;
        ReloadRecordColours();
    }
    ~CFakeTraceDisplayWindow() override { CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_TRACE_FRAME, configLock); }

    // Binds trace 0..3 to the sensor, viewed and selected, measuring the
    // measurand.
    void Bind(int trace, const wxString& sensor, const wxString& measurand = AverageText)
    {
        // The name goes both into the list that GetTraceSensorName reads and into the trace's
        // record; setting one alone would leave the two in disagreement.
        sensorNames[trace] = sensor;
        traces[trace].SelectedChannel = sensor;
        traces[trace].View = true;
        traces[trace].IsSelected = true;
        traces[trace].SetMeasurand(measurand);
    }

    // What happened, in order (GUI thread).
    std::vector<std::string> calls;
    // Compares whole entries, arguments included: "PublishTriggerDelay 1" is found only under that
    // full text, not by the bare name.
    bool Called(const std::string& call) const
    {
        for (const auto& c : calls)
            if (c == call)
                return true;
        return false;
    }

    wxWindow* GetWindow() override { return frame; }
    HvZOR::CUITraceDisplay* GetTraceDisplay() override { return display; }
    STraceWindowFlags& GetFlags() override
    {
        ++flagRequests;
        return flags;
    }
    wxCriticalSection* GetConfigLock() override { return configLock; }
    CUITraceConfigDlgEntity& GetTraceRecord(int trace) override { return traces[trace]; }
    CUITraceMathDlgEntity& GetMathRecord(int math) override { return maths[math]; }
    CUITraceDiagDlgEntity& GetDiagramRecord() override { return diagram; }
    const wxString& GetTraceSensorName(int trace) override { return sensorNames[trace]; }
    const wxString& GetMathFeedValue(int math, int feed) override { return feedValues[math][feed]; }
    const CTraceResultPlan& GetResultPlan() override { return plan; }
    // Clearing writerAttached lets a test present a window that has no result writer.
    ITraceResultWriter* GetResultWriter() override { return writerAttached ? &writer : nullptr; }
    CLLChannelManager* GetChannelManager() override { return channelManager; }

    bool IsActiveMeasurementWindow() override { return active; }
    bool IsActiveWindowTraceWindow() override { return activeIsTrace; }
    bool IsMeasuring() override { return measuring; }
    void SetTaskModified(bool modified) override { calls.push_back(modified ? "modified" : "unmodified"); }
    bool UseAlpha() override { return useAlpha; }
    double GetMesialReferencePercent() override { return 50.0; }

    const CPulseParamEntity& GetPulseParams(int trace) override { return pulses[trace]; }
    void RepaintResultTables() override { ++tableRepaints; }
    void OnMarkersEvaluated() override { ++markerEvaluations; }
    void SetDisplayPanelsBackground(const wxColour& colour) override { panelsBackground = colour; }
    HvZOR::CChannelDescriptionBar* GetDescriptionBar() override { return nullptr; }
    void RebuildDescriptionEntries() override { calls.push_back("RebuildDescriptionEntries"); }
    void ReloadRecordColours() override
    {
        const CColourScheme* scheme = CColourScheme::GetScheme();
        // Relies on consecutive colour ids: for i = 2, trace 2 takes ZORCOL_TRC1 + 2 and math 2
        // takes ZORCOL_TRC5 + 2. Colours a test has set in the records before are overwritten.
        for (int i = 0; i < 4; ++i)
        {
            traces[i].Colour = scheme->GetColour(ZORCOL_TRC1 + i);
            maths[i].Colour = scheme->GetColour(ZORCOL_TRC5 + i);
        }
        diagram.GridColour = scheme->GetColour(ZORCOL_GRID);
        diagram.BackgroundColour = scheme->GetColour(ZORCOL_TRCBG);
        diagram.FocusColour = scheme->GetColour(ZORCOL_FOCUS);
        diagram.GateColour = scheme->GetColour(ZORCOL_GATES);
        diagram.FenceBarColour = scheme->GetColour(ZORCOL_FENCEBAR);
    }
    void ShareFeedDataOfChannel(const wxString& sensorName) override
    {
        calls.push_back("Share " + sensorName.ToStdString());
    }

    // Besides recording the call this sets the flag that IsPaused reports, so the display can find
    // out that the traces are already paused.
    void PauseTraces() override
    {
        calls.push_back("PauseTraces");
        paused = true;
    }
    void ResumeTraces() override
    {
        calls.push_back("ResumeTraces");
        paused = false;
    }
    bool IsPaused() override { return paused; }
    void SendTraceTimeToSensors() override { calls.push_back("SendTraceTimeToSensors"); }
    void SendTraceOffsetTimeToSensors(bool await) override
    {
        calls.push_back(await ? "SendTraceOffsetTimeToSensors(true)" : "SendTraceOffsetTimeToSensors(false)");
    }
    // Does more than record: it writes the axis into the diagram record, then the resulting range
    // into the display, whose pointer must therefore be set. Reference 0.002 at position 0 with
    // 0.001 per division gives a start of 0.002 and, ten divisions on, a stop of 0.012.
    void SetTimeAxis(double reference, int position, double perDivision) override
    {
        calls.push_back("SetTimeAxis");
        // SetScale takes the position first and the reference second, the other way round from
        // this method.
        diagram.XAxis.SetScale(position, reference, perDivision);
        // Works on a copy of the present scale, so the fields not assigned here keep their values.
        CTraceScale scale = display->GetScale();
        scale.m_timeStart = diagram.XAxis.GetRangeStart();
        scale.m_timeStop = diagram.XAxis.GetRangeEnd();
        scale.m_timePerDiv = perDivision;
        display->SetScale(scale);
    }
    void UpdateTimeScaleFields() override { calls.push_back("UpdateTimeScaleFields"); }
    // Changes the diagram record only; unlike SetTimeAxis it leaves the display's scale alone, and
    // the unit is ignored.
    void SetPowerAxis(double reference, int position, double perDivision, const wxString&) override
    {
        calls.push_back("SetPowerAxis");
        diagram.YAxis.SetScale(position, reference, perDivision);
    }
    void UpdatePowerScaleFields() override { calls.push_back("UpdatePowerScaleFields"); }
    // The limits of the window's power checks.
    int CheckLowerPowerValue(double value, const wxString& unit) override
    {
        // The limit itself is allowed: -160 dBm gives 0, while -177 dBm gives 101. A unit other
        // than the two named gets a limit so far out that it hardly ever applies.
        const double limit = unit == DiagramUnitDbm ? -160 : unit == DiagramUnitDbuv ? -53 : -1e9;
        return value < limit ? 101 : 0;
    }
    int CheckUpperPowerValue(double value, const wxString& unit) override
    {
        // The same rule upwards: 140 dBm gives 0, anything above it 104.
        const double limit = unit == DiagramUnitDbm ? 140 : unit == DiagramUnitDbuv ? 247 : 1e9;
        return value > limit ? 104 : 0;
    }
    void EnableScaleControls(bool zoomed) override
    {
        calls.push_back(zoomed ? "EnableScaleControls(true)" : "EnableScaleControls(false)");
    }
    void FollowDisplayTimePerDiv() override { calls.push_back("FollowDisplayTimePerDiv"); }
    void FollowDisplayPowerPerDiv() override { calls.push_back("FollowDisplayPowerPerDiv"); }
    void OnResetTimeAxis(wxCommandEvent& event) override
    {
        // The event's id becomes part of the entry, so a test sees which menu command arrived.
        calls.push_back("OnResetTimeAxis " + std::to_string(event.GetId()));
    }
    void OnYAutoScale(wxCommandEvent& event) override
    {
        calls.push_back("OnYAutoScale " + std::to_string(event.GetId()));
    }

    void OnMarkerConfig(wxCommandEvent& event) override
    {
        calls.push_back("OnMarkerConfig " + std::to_string(event.GetId()));
    }
    bool IsTraceConfigDialogOpen() override { return traceDialogOpen; }
    bool IsMathDialogOpen() override { return mathDialogOpen; }
    bool IsDiagramDialogOpen() override { return diagramDialogOpen; }
    void OpenTraceConfigDialog() override { calls.push_back("OpenTraceConfigDialog"); }
    void OpenMathDialog() override { calls.push_back("OpenMathDialog"); }
    void OpenDiagramDialog() override { calls.push_back("OpenDiagramDialog"); }
    int GetMoveZoomMode() override { return moveZoomMode; }
    // Stores the choice without an entry in the list of calls, as SetShowTriggerLevel does; tests
    // read the members instead.
    void SelectMoveZoomMode(int mode) override { moveZoomMode = mode; }
    bool IsShowTriggerLevel() override { return showTriggerLevel; }
    void SetShowTriggerLevel(bool show) override { showTriggerLevel = show; }
    void OnShowFocusValuesChanged(bool show) override
    {
        calls.push_back(show ? "ShowFocusValues(true)" : "ShowFocusValues(false)");
    }

    void SendTriggerDelayToSensor(int trace) override
    {
        calls.push_back("SendTriggerDelayToSensor " + std::to_string(trace));
    }
    void SendTriggerLevelToSensor(int trace) override
    {
        calls.push_back("SendTriggerLevelToSensor " + std::to_string(trace));
    }
    void PublishTriggerDelay(int trace) override { calls.push_back("PublishTriggerDelay " + std::to_string(trace)); }
    void PublishTriggerLevel(int trace) override { calls.push_back("PublishTriggerLevel " + std::to_string(trace)); }
    void PublishTimeSlotSettings() override { calls.push_back("PublishTimeSlotSettings"); }
    void PublishGateOverlays() override { calls.push_back("PublishGateOverlays"); }
    // The trigger limits are constant: the trace is ignored here, and for the level below the unit
    // as well.
    double GetTriggerDelayMin(int) override { return -1.0; }
    double GetTriggerDelayMax(int) override { return 1.0; }
    double GetTriggerLevelMin(int, const wxString&) override { return -100.0; }
    double GetTriggerLevelMax(int, const wxString&) override { return 100.0; }
    void OnMarkerChanged(CUITraceMarker*) override { calls.push_back("OnMarkerChanged"); }

    CUITraceConfigDlgEntity traces[4];
    CUITraceMathDlgEntity maths[4];
    CUITraceDiagDlgEntity diagram;
    wxString sensorNames[4];
    // The first index is the math trace, the second its feed.
    wxString feedValues[4][2];
    CTraceResultPlan plan;
    CRecordingResultWriter writer;
    bool writerAttached = true;
    STraceWindowFlags flags;
    wxCriticalSection* configLock = nullptr;
    CLLChannelManager* channelManager = nullptr;
    CPulseParamEntity pulses[4];
    // Neither this pointer nor the display's is owned. The fixture sets the frame before it
    // creates the display, and the display right after; wxWidgets deletes both windows.
    wxFrame* frame = nullptr;
    HvZOR::CUITraceDisplay* display = nullptr;
    bool active = true;
    bool activeIsTrace = true;
    bool measuring = false;
    bool useAlpha = false;
    bool paused = false;
    bool traceDialogOpen = false;
    bool mathDialogOpen = false;
    bool diagramDialogOpen = false;
    bool showTriggerLevel = false;
    // Runs from 0 to 4, matching the menu entries 30001 to 30005.
    int moveZoomMode = 0;
    int tableRepaints = 0;
    // Calls of GetFlags from any thread (the data thread asks on every
    // wake-up).
    std::atomic<int> flagRequests{0};
    int markerEvaluations = 0;
    wxColour panelsBackground;
};

// The display with its popup menu recorded instead of shown, its intake
// calls recorded, and its protected canvas hooks open to the tests.
class CRecordingTraceDisplay : public HvZOR::CUITraceDisplay
{
public:
    using CUITraceDisplay::CUITraceDisplay;
    using CUITraceDisplay::FormatXAxisLabel;
    using CUITraceDisplay::FormatXValue;
    using CUITraceDisplay::FormatYAxisLabel;
    using CUITraceDisplay::FormatYValue;
    using CUITraceDisplay::OnCaptureLost;
    using CUITraceDisplay::OnPanFinished;
    using CUITraceDisplay::OnPanned;
    using CUITraceDisplay::OnReferencePositionChanged;
    using CUITraceDisplay::OnScaleChanged;
    using CUITraceDisplay::OnZoomedIn;
    using CUITraceDisplay::OnZoomedOut;

    // Values copied out of a wxMenuItem, so the record stays usable after the menu is gone.
    struct SMenuItem
    {
        int id;
        wxString label;
        wxItemKind kind;
        bool enabled;
        bool checked;
        int level; // 0 the menu, 1 the submenu
    };
    // One intake call: trace, sub-trace, the sensor and the first sample.
    struct SIntake
    {
        int trace;
        int subTrace;
        bool fromSensorA;
        double first;
        int n;
    };
    // Calls beyond this number still reach the display but are no longer recorded, so IntakeCount
    // stops at 1024.
    static constexpr int INTAKE_CAPACITY = 1024;

    // Recorded once the block is stored, so a test that saw the record sees
    // the stored block.
    void UpdateGraphData(double* data, int n, int traceIndex, int subTrace, const wxString& sensorName) override
    {
        // Filled in before the base class runs, because that gets the samples through a writable
        // pointer. With n of 0 no sample is read and the first value is recorded as 0.
        const SIntake intake{traceIndex, subTrace, sensorName == m_sensorA, n > 0 ? data[0] : 0.0, n};
        CUITraceDisplay::UpdateGraphData(data, n, traceIndex, subTrace, sensorName);
        // Locked only now, so the mutex is not held during the base class' work and a test polling
        // the count does not wait for it.
        std::lock_guard<std::mutex> guard(m_intakeMutex);
        if (m_intakeCount < INTAKE_CAPACITY)
            m_intake[m_intakeCount++] = intake;
    }
    std::vector<SIntake> Intake()
    {
        std::lock_guard<std::mutex> guard(m_intakeMutex);
        return std::vector<SIntake>(m_intake.begin(), m_intake.begin() + m_intakeCount);
    }
    // Enough for polling, as it copies no entries.
    int IntakeCount()
    {
        std::lock_guard<std::mutex> guard(m_intakeMutex);
        return m_intakeCount;
    }

    std::vector<SMenuItem> menuItems;
    wxPoint popupPosition{-1, -1};
    int popups = 0;

protected:
    // wxWidgets calls this from PopupMenu. Recording in place of showing keeps the test from
    // waiting for a user's choice, and true reports the popup as done. The entries are read here,
    // while the menu passed in still exists.
    bool DoPopupMenu(wxMenu* menu, int x, int y) override
    {
        ++popups;
        popupPosition = wxPoint(x, y);
        menuItems.clear();
        Record(*menu, 0);
        return true;
    }

private:
    // Goes depth first: a submenu's own entry is recorded at its level, followed at once by its
    // children one level deeper, so the flat list keeps the menu's order.
    void Record(wxMenu& menu, int level)
    {
        for (wxMenuItem* item : menu.GetMenuItems())
        {
            // IsChecked is asked only of check and radio entries; others are recorded as
            // unchecked. The label keeps its & mnemonic, which the expected texts therefore
            // contain.
            menuItems.push_back({item->GetId(), item->GetItemLabel(), item->GetKind(), item->IsEnabled(),
                                 item->IsCheckable() && item->IsChecked(), level});
            if (item->GetSubMenu())
                Record(*item->GetSubMenu(), level + 1);
        }
    }

    // Equals the sensor name that Feed uses by default, so fromSensorA is true unless a test names
    // another sensor.
    const wxString m_sensorA = wxS("A");
    std::mutex m_intakeMutex;
    std::array<SIntake, INTAKE_CAPACITY> m_intake{};
    int m_intakeCount = 0;
};

// The display in a frame; the display's client area is 460 x 560, so its
// graph rectangle is (40, 30, 400, 500): 40 pixels per time division, 50
// per level division. The scale is the diagram's default: 0 to 10 ms,
// -70 to 30 dBm.
class TraceDisplayTest : public testing::Test
{
protected:
    static constexpr int WIDTH = 460;
    static constexpr int HEIGHT = 560;

    // The order matters: the window object comes first because the display's constructor takes it,
    // and it knows its frame before that constructor runs. Without a screen the ASSERT leaves
    // m_frame null, which TearDown allows for.
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_window = std::make_unique<CFakeTraceDisplayWindow>();
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Trace"), wxPoint(50, 50), wxSize(600, 700));
        m_window->frame = m_frame;
        // Owned by m_frame as its child window, so the fixture does not delete it.
        m_display = new CRecordingTraceDisplay(&m_markers, m_frame, wxID_ANY, wxPoint(0, 0),
                                               wxSize(WIDTH, HEIGHT), wxTAB_TRAVERSAL | wxNO_BORDER,
                                               m_window.get());
        m_window->display = m_display;
        m_frame->Show();
        DispatchPendingEvents();
        // A wxFrame stretches its only child over its client area, so the size is set again once
        // the frame is shown and its events are handled. The pixel positions in the tests depend
        // on it.
        m_display->SetSize(0, 0, WIDTH, HEIGHT);
        m_display->ApplyDiagramSettings();
        // Drawing once calls UpdateGraphRect, so the graph rectangle is worked out before a test
        // sends mouse events.
        Render();
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window. Events are dispatched before
        // m_window is reset, because the display works with that object as long as it exists.
        if (m_frame)
            m_frame->Destroy();
        DispatchPendingEvents();
        m_window.reset();
    }

    // The display drawn into a bitmap of its size.
    wxImage Render()
    {
        wxBitmap bitmap(WIDTH, HEIGHT);
        wxMemoryDC dc(bitmap);
        // The graph rectangle has to be up to date before the canvas is drawn.
        m_display->UpdateGraphRect(dc);
        m_display->DrawCanvas(dc);
        // Takes the bitmap out of the device context before it is converted, as wxWidgets requires
        // for using it elsewhere.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // Hands a block to the intake as the data thread does.
    void Feed(int trace, std::vector<double> samples, int subTrace = -1, const wxString& sensor = wxS("A"))
    {
        // The samples are a parameter taken by value, which gives UpdateGraphData the writable
        // buffer it asks for without touching the caller's data.
        m_display->UpdateGraphData(samples.data(), static_cast<int>(samples.size()), trace, subTrace, sensor);
    }
    // Copies the first count samples while holding the display's data lock. The caller must not
    // ask for more samples than the display holds for the trace.
    std::vector<double> Stored(int trace, int count)
    {
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_display->GetDataLock(), "TraceDisplayTest::Stored", __LINE__);
        const double* samples = m_display->GetSamples(trace);
        return std::vector<double>(samples, samples + count);
    }
    // One tick of the redraw timer.
    void Tick()
    {
        // The event's constructor wants a non-const timer, while the getter returns a const one.
        // Processing the event directly avoids waiting for the real timer.
        wxTimerEvent event(const_cast<wxTimer&>(m_display->GetRedrawTimer()));
        m_display->GetEventHandler()->ProcessEvent(event);
    }
    // leftDown is the button state the event reports: the tests pass true for the press and the
    // motions of a drag, and leave it false for the release. The handler runs before this returns,
    // so effects can be checked at once.
    void Mouse(wxEventType type, const wxPoint& position, bool leftDown = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }
    // Sends the command straight to the display, with no menu opened first.
    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    std::unique_ptr<CFakeTraceDisplayWindow> m_window;
    CUITraceMarkerList m_markers;
    wxFrame* m_frame = nullptr;
    CRecordingTraceDisplay* m_display = nullptr;
};

// Whether the pixel at (x, y) has the colour (each component within 40).
inline bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    // Points outside the image count as not matching, so a caller may pass a rectangle that
    // reaches over the edge.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    // The difference is taken as an int and may be negative, hence abs. Against a component of
    // 200, values from 160 to 240 match.
    return std::abs(image.GetRed(x, y) - colour.Red()) <= 40 &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= 40 &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= 40;
}

// How many pixels of the rectangle have the colour.
inline int CountColour(const wxImage& image, const wxRect& rect, const wxColour& colour)
{
    int count = 0;
    // The right and lower bounds are excluded: a rectangle at x 10 with width 5 covers columns 10
    // to 14. An empty rectangle gives 0.
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            count += IsColour(image, x, y, colour);
    return count;
}
} // namespace HvTest
