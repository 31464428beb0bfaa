// The data side of a continuous, burst-average or gated window: takes every
// new result of the four measurements (display indices 0..3) and four math
// results (4..7), turns it into the value to show (relative to a reference
// when asked), keeps running statistics (minimum, maximum, mean, standard
// deviation, count), checks the limits, and drives up to four result panels
// stacked on the window's canvas: panel k belongs to the k-th enabled
// display in index order.
//
// Threads: UpdateContNumData runs on the window's data thread; it holds the
// display lock (category 14) and, inside, a panel's lock (15) while it hands
// the panel its values. It never calls the toolkit: the panel's repaint (with
// its status icons, which read the channel nodes and message stores) and the
// window's notification ID_RECORDING_TRACKS are requested of the GUI thread,
// at most one pending request per panel and one ID_RECORDING_TRACKS for the
// window, however many results arrive. Everything else runs on the GUI
// thread; the reset operations take the display lock too. Frequencies and
// averaging counts of the channels are read from the channel nodes on the GUI
// thread (UpdatePanelInfo, ResetDisplay, UpdateAverageCount,
// RefreshChannelFrequencies) and kept for the data thread.
#pragma once

#include "NumericAuxValues.h"
#include "NumericStatistics.h"
#include "StaleValues.h"
#include "UIValueFormatter.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class CChannelNode;
class CUIContinuousNumericDisplayDCPanel;
class CUIContinuousNumericalFrame;
class CUIContinuousNumericalMeasDlgEntity;
class CUIContinuousNumericalMathDlgEntity;
class CSensorParamTable;
class wxCriticalSection;
class wxDC;
class wxCommandEvent;
class wxTimer;
class wxWindow;

// The aux kinds (AUX_MIN, ...) and their names come from SNumericAuxValues.
class CUIContinuousNumericalDisplay : public SNumericAuxValues
{
public:
    static constexpr int DISPLAY_COUNT = 8;
    // Shortest time between two repaints that new results ask for: a
    // read-out changes at most 25 times a second, whatever the sensors'
    // rate, and the panels that wait repaint together.
    static constexpr std::chrono::milliseconds MIN_REPAINT_INTERVAL{40};
    static constexpr int PANEL_COUNT = 4;
    static constexpr int MAX_COUNT = SNumericStatistics::MAX_COUNT;

    CUIContinuousNumericalDisplay(wxWindow* canvas, const wxSize& size, CUIContinuousNumericalFrame* window);
    ~CUIContinuousNumericalDisplay();
    CUIContinuousNumericalDisplay(const CUIContinuousNumericalDisplay&) = delete;
    CUIContinuousNumericalDisplay& operator=(const CUIContinuousNumericalDisplay&) = delete;

    wxCriticalSection* GetLock() const { return m_lock; }

    // --- Units and names ---
    // "W" 0, "dB" 1, "dBm" 2, "dBuV" 3, "1" 4, "%" 5, else 255.
    static int UnitKind(const wxString& unit);
    static bool IsLogUnit(const wxString& unit);
    // The linear reference of a relative display; 0 where none applies.
    static double MathReferenceValue(const CUIContinuousNumericalMathDlgEntity& entity);
    static bool IsMathDisplay(int index) { return index > 3; }

    // --- Layout (GUI thread) ---
    void CreatePanel(const wxSize& size);
    void RecreatePanels();
    void OnSize(const wxSize& size);
    void SetDisplayEnabled(int index, bool enabled);
    bool IsDisplayEnabled(int index) const;
    // The eight view switches become the enabled flags.
    void SyncEnabledDisplays();
    void ApplySchemeColours();
    // -1 when the display has no panel.
    int PanelIndexOfDisplay(int display) const;
    int DisplayIndexOfPanel(int panel) const;
    CUIContinuousNumericDisplayDCPanel* GetPanel(int panel) const;
    int CountShownPanels() const;
    // No panel is shown: the canvas shows "No sensor".
    bool ShowsNoSensor() const { return CountShownPanels() == 0; }

    // --- Values ---
    // Data thread (or GUI thread): a new value; true when an audible limit
    // warning is wanted.
    bool UpdateContNumData(double value, int display);
    // The value as delivered, before the relative conversion.
    double GetCurrentValue(int display);
    // The value shown, linear, after the relative conversion.
    double GetDisplayValue(int display);
    bool HasValue(int display);
    int GetCount(int display);
    // Minimum, maximum, mean and deviation; false while the deviation is not
    // valid.
    bool GetStatistics(int display, double& minimum, double& maximum, double& mean, double& deviation);
    void ResetValue(int display);
    void ResetDisplay(int display);
    void ResetDisplaysOfChannel(const wxString& channelName);

    // --- Panels (GUI thread) ---
    bool UpdateContNumDisplay(int display);
    void UpdatePanelInfo(bool isMeasurement, int entityIndex, int panel);
    void UpdatePanelStatus(int panel);
    void RefreshAllPanelStatus();
    void UpdateChannelStatus(int sensorId);
    // A sensor-error notice (NOTIFY_WINDOW_SENSOR_ERROR): the measurements of
    // a sensor that reports an error or falls silent show their values as
    // stale until their next result; every shown panel, math panels
    // included, takes the new state.
    void OnSensorErrorNotice(const wxCommandEvent& notice);
    // Whether display d (a measurement, or a math result over measurements)
    // shows stale values.
    bool IsDisplayStale(int display);
    void UpdateAverageCount(const wxString& channelName);
    void UpdateChannelPowerLevel(const wxString& channelName);
    // Frequencies of the feeds' channels read again (frequency change).
    void RefreshChannelFrequencies();
    void ClearPanel(int display);
    void GetPanelRange(int panel, double& low, double& high, wxString& unit);
    void SetPanelRange(int panel, double low, double high, const wxString& unit);
    void CopyPanelRange(int panel, CUIContinuousNumericalDisplay& other);
    // The scale range of a display: its panel's while it has one, else the
    // one it had on its last panel or was last given; false when it has had
    // none. A panel that comes to show another display takes that display's
    // range (with its unit still the one it shows), so no display takes the
    // range or unit of the one shown there before.
    bool GetDisplayRange(int display, double& low, double& high, wxString& unit);
    // Gives the display the range, on its panel when it has one.
    void SetDisplayRange(int display, double low, double high, const wxString& unit);
    int PanelIndexOf(const CUIContinuousNumericDisplayDCPanel* panel) const;
    // The panel when its result or one of its aux values has the name.
    CUIContinuousNumericDisplayDCPanel* FindPanelByName(int panel, const wxString& name);
    wxString GetQuantityUnit(int panel, const wxString& name);
    // Background, "No sensor" when no panel is shown and, with panels, the
    // shown panels' read-outs.
    void DrawContentsOnDC(wxDC& dc, bool withPanels = true);
    // The shown panels as one picture on the clipboard (nothing without a
    // shown panel, or when the clipboard cannot be opened).
    void CopyToClipboard();
    // The numerical printout in the report preview; its file goes when the
    // preview closes.
    void Print();

    // --- Channel helpers (GUI thread) ---
    double GetChannelFrequency(const wxString& name);
    long GetChannelAveragingCount(const wxString& name);
    // The power (W) that sizes the number format of the channel's panels:
    // the sensor's lower measuring limit (LowerMeasuringLimit), so that no
    // reading the sensor can make is floored or loses its digits.
    double GetChannelPowerLevel(const wxString& name);
    static double LowerMeasuringLimit(const CSensorParamTable& table);

    // --- Measuring the display's delay (benchmarks) ---
    // Values accepted for display d since it was built.
    uint64_t GetUpdateCount(int display) const;
    // Runs on the GUI thread after a panel painted, with the display it
    // shows and the time since the oldest value it had not yet painted
    // arrived (zero when it shows nothing new).
    using PaintListener = std::function<void(int display, std::chrono::nanoseconds lag)>;
    void SetPaintListener(PaintListener listener);

private:
    // Display d has no reading (a value that is not a number): its panel
    // shows "---". Runs under the display's lock.
    void ShowNoReadingLocked(int d);

    struct SAuxText
    {
        wxString Text;
        double Number = 0.0;
    };

    SAuxText FormatAuxValue(int kind, int display, const wxString& unit);
    // Whether display d shows a logarithmic unit (its deviation in dB).
    bool IsLogarithmicDisplay(int display) const;
    bool CheckLimits(double shown, int display, int panel);
    // Limit warning text and icons that come from the display's own state.
    void ApplyLimitStatus(CUIContinuousNumericDisplayDCPanel* panel);
    // Aux slots from the statistics (display lock held).
    // With recordNames, the label and number of every available aux value
    // are given back for recording (empty names for the others).
    void WriteAuxTexts(int display, CUIContinuousNumericDisplayDCPanel* panel, const wxString& unit,
                       wxString* recordNames = nullptr, double* recordValues = nullptr);
    // Data thread: repaint of the panel requested of the GUI thread.
    void RequestPanelRefresh(int panel);
    void RunPanelRefresh(int panel);
    // Refreshes the panels whose repaint waited for its turn, together.
    void RunDueRefreshes();
    // Whether a requested refresh of the panel can reach the screen.
    bool IsPanelOnScreen(int panel) const;
    void ResetDisplayLocked(int display);
    void ReadChannelInfo(int display);
    wxString FeedChannel(int display, int feed) const;
    void LayoutPanels(int panelHeight);
    // The connected node of measurement m's channel; null for none.
    CChannelNode* MeasurementNode(int measurement) const;
    bool IsMeasurementStale(int measurement) const;
    // The shown panels' ranges kept by their displays, before the panels
    // change hands; the display's own range on each panel afterwards.
    void KeepShownRanges();
    void RestoreDisplayRange(int panel);

    // The scale range each display had on its last panel, or was given.
    struct SDisplayRange
    {
        bool Known = false;
        wxString Lower;
        wxString Upper;
        wxString Unit;
    };
    SDisplayRange m_displayRanges[DISPLAY_COUNT];

    SNumericStatistics m_statistics[DISPLAY_COUNT];
    wxCriticalSection* m_lock = nullptr;
    int m_width;
    int m_height;
    int m_gap = 2;
    wxWindow* m_canvas;
    CUIContinuousNumericDisplayDCPanel* m_panels[PANEL_COUNT] = {};
    bool m_enabled[DISPLAY_COUNT] = {};
    double m_measuredValue[DISPLAY_COUNT] = {};
    double m_displayValue[DISPLAY_COUNT] = {};
    bool m_hasValue[DISPLAY_COUNT] = {};
    CUIContinuousNumericalFrame* m_window;

    // Which display each panel shows (-1 none); written under the lock.
    int m_panelDisplay[PANEL_COUNT] = {-1, -1, -1, -1};
    bool m_panelShown[PANEL_COUNT] = {};
    // Per display: the frequencies of its feeds' channels and the averaging
    // count of its first feed's channel (-1 unknown), read on the GUI thread.
    double m_feedFrequency[DISPLAY_COUNT][2] = {};
    long m_feedAveragingCount[DISPLAY_COUNT];
    CUIValueFormatter m_formatter;
    std::atomic<bool> m_refreshPending[PANEL_COUNT];
    // GUI thread: the panels whose repaint waits for its turn, the timer
    // that refreshes them and when it last did.
    bool m_refreshDue[PANEL_COUNT] = {};
    std::unique_ptr<wxTimer> m_refreshTimer;
    std::chrono::steady_clock::time_point m_lastRefreshes;
    std::atomic<uint64_t> m_updateCount[DISPLAY_COUNT];
    // Steady-clock nanoseconds of the oldest value not yet painted; 0 none.
    std::atomic<int64_t> m_unpaintedSince[DISPLAY_COUNT];
    PaintListener m_paintListener;
    // Sources 0..3: the four measurements.
    CStaleValueSources m_stale;
};
