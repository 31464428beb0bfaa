// The drawn read-out of one measurement or math result of a numerical window:
// caption, value and unit, reference line, three auxiliary values and six
// status icons, drawn from seventeen value widgets placed in percent of the
// panel's size. Beside the read-out, a scale-range entry (two boxes and an
// "Auto" button) shown only for results displayed as an analog meter.
//
// The numeric display (CUIContinuousNumericalDisplay) feeds the contents,
// possibly from the window's data thread, while it holds the panel's lock
// (GetLock); the contents operations below touch no toolkit object. Painting,
// layout and the child controls belong to the GUI thread.
#pragma once

#include "FocusEventHandler.h"
#include "MeasWidget.h"
#include "NumericResultFormat.h"
#include "TextExtentCache.h"
#include "UIValueFormatter.h"
#include "WindowMenuIds.h"

#include <wx/panel.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class wxButton;
class wxRegion;
class wxMenu;
class wxTextCtrl;

namespace HvZOR
{
class CMessageStorage;
class IMessageClock;
}

// A status popup on its way from a result panel to itself (event
// EVT_RESULT_PANEL_STATUS_POPUP): the sensor whose messages it lists, the
// store to read them from (may be null), an extra line and the position in
// panel coordinates. The handler deletes it.
class NFClientData : public wxClientData
{
public:
    int SensorId = 0;
    HvZOR::CMessageStorage* Store = nullptr;
    wxString Hint;
    int X = 0;
    int Y = 0;
};
wxDECLARE_EVENT(EVT_RESULT_PANEL_STATUS_POPUP, wxCommandEvent);

class CUIContinuousNumericDisplayDCPanel : public wxPanel
{
public:
    // What a value or auxiliary slot shows while it has nothing to show.
    static constexpr const wxChar* NotAvailableText = wxS("- - -");

    enum EWidget
    {
        W_CHAN_NAME = 0,
        W_REL,
        W_REL_VALUE,
        W_RESULT_VALUE,
        W_RESULT_UNIT,
        W_AUX1,
        W_AUX2,
        W_AUX3,
        W_AUX1_VALUE,
        W_AUX2_VALUE,
        W_AUX3_VALUE,
        W_TRIGGER,
        W_SPARAM,
        W_ERROR,
        W_WARNING,
        W_OFFSET,
        W_DUTY_CYCLE,
        WIDGET_COUNT
    };
    static constexpr int ID_LOWER_SCALE = 11573;
    static constexpr int ID_AUTO_SCALE = 11574;
    static constexpr int ID_UPPER_SCALE = 11575;

    CUIContinuousNumericDisplayDCPanel(wxWindow* owner, int scaleEntryShown, double unused, wxWindow* parent,
                                       wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                                       const wxString& name);
    ~CUIContinuousNumericDisplayDCPanel() override;

    wxCriticalSection* GetLock() const { return m_lock; }
    wxWindow* GetOwnerWindow() const { return m_owner; }

    // --- Contents (any thread, under the panel lock) ---
    void SetPanelKind(int kind) { m_panelKind = kind; }
    int GetPanelKind() const { return m_panelKind; }
    void SetWindowKind(int kind) { m_windowKind = kind; }
    int GetWindowKind() const { return m_windowKind; }
    // 0, 1 or 2; other values are ignored.
    void SetMathOperation(int operation);
    int GetMathOperation() const { return m_mathOperation; }
    // 0..4; other values are ignored.
    void SetGateNumber(int gate);
    int GetGateNumber() const { return m_gateNumber; }
    // The scale boxes and their Auto button are built when first shown (an
    // analog meter's panel); a digital panel never needs them.
    void SetScaleEntryShown(int shown);
    int GetScaleEntryShown() const { return m_scaleEntryShown; }
    void SetFeedName(int index, const wxString& text);
    wxString GetFeedName(int index) const;
    void SetFeedMeasurand(int index, const wxString& text);
    wxString GetFeedMeasurand(int index) const;
    // Rebuilds the caption widget from kind, feeds, operation and gate.
    void BuildCaption();
    // A new unit applies its default range.
    void SetScaleUnit(const wxString& unit);
    void StoreScaleUnit(const wxString& unit) { m_scaleUnit = unit; }
    const wxString& GetScaleUnit() const { return m_scaleUnit; }
    void SetResolution(double resolution);
    // Formats the value by the scale unit into the value and unit widgets.
    void SetValue(double value);
    void SetPowerValue(double watt);
    void ClearValue();
    // "1" shows as one blank.
    void SetUnitText(const wxString& text);
    const wxString& GetUnitText() const { return m_unitText; }
    const wxString& GetValueText() const { return m_valueText; }
    void ShowReference(bool show, const wxString& text);
    // Slot 0..2: kind 0 hides the slot; "StDev", "Freq", "Freq 1" and
    // "Freq 2" get their long names.
    void SetAuxSlot(int slot, int kind, const wxString& name);
    void SetAuxValue(int slot, const wxString& text);
    void SetAuxUnit(int slot, const wxString& text);
    // Slot 0..2; a larger slot gives slot 0's kind.
    int GetAuxKind(int slot) const;
    wxString GetAuxValueText(int slot) const;
    wxString GetAuxUnitText(int slot) const;
    wxString GetAuxLabel(int slot) const;
    void ShowTriggerIcon(bool show);
    void ShowOffsetIcon(bool show);
    void ShowSParamIcon(bool show);
    void ShowDutyCycleIcon(bool show);
    void ShowErrorIcon(bool show, int sensorId, HvZOR::CMessageStorage* store);
    void ShowWarningIcon(bool show, int sensorId, HvZOR::CMessageStorage* store, const wxString& hint);
    void SetLowerLimitFailed(bool failed) { m_lowerLimitFailed = failed; }
    void SetUpperLimitFailed(bool failed) { m_upperLimitFailed = failed; }
    bool IsLowerLimitFailed() const { return m_lowerLimitFailed; }
    bool IsUpperLimitFailed() const { return m_upperLimitFailed; }
    const HvZOR::CMeasWidget& GetWidget(int index) const { return m_widgets[index]; }
    HvZOR::CMeasWidget& GetWidget(int index) { return m_widgets[index]; }

    // --- GUI thread ---
    // Text colour of widgets 0..10 and the background of the panel and of
    // the aux labels; then a full refresh.
    void SetColours(const wxColour& text, const wxColour& background);
    void SetTextColour(const wxColour& colour);
    void SetPanelBackgroundColour(const wxColour& colour);
    const wxColour& GetTextColour() const { return m_textColour; }
    // The measured texts (value, unit and aux values) in the stale colour
    // while their sensor is not heard; caption, reference and status icons
    // keep theirs.
    void SetValuesStale(bool stale);
    bool AreValuesStale() const { return m_valuesStale; }
    const wxColour& GetPanelBackgroundColour() const { return m_backgroundColour; }
    wxString GetLowerScaleText() const;
    wxString GetUpperScaleText() const;
    // Sets the two boxes from a range.
    void SetScaleRange(double minimum, double maximum);
    void SetPanelSize(int width, int height);
    void DrawContentsOnDC(wxDC& dc);
    // The read-out drawn in the print scheme into a new bitmap of
    // size x factor.
    wxBitmap RenderToBitmap(double factor, const wxSize& size);

    // --- Interaction (GUI thread) ---
    static constexpr int ID_MENU_PRINT = ID_WINDOW_MENU_PRINT;
    static constexpr int ID_MENU_COPY = ID_WINDOW_MENU_COPY;
    static constexpr int ID_MENU_MEAS_CONFIG = 8;
    static constexpr int ID_MENU_DISPLAY_CONFIG = 9;
    static constexpr int ID_MENU_MATH_CONFIG = 11;
    static constexpr int ID_MENU_RECORD_FIRST = 12124;
    static constexpr int ID_MENU_RECORD_LAST = 12127;
    // The right-click menu: print, copy, the "Record..." choices of the
    // caption and the three aux values, the configuration dialogs.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Name and recorded unit of a "Record..." choice (empty for other ids).
    wxString GetRecordName(int id) const;
    wxString GetRecordUnit(int id) const;
    // A typed limit in the scale unit; false when it cannot be read.
    bool ParseScaleText(const wxString& text, double* value);
    // Both boxes and the remembered texts.
    void SetScaleTexts(const wxString& lower, const wxString& upper);
    // Both boxes get the remembered texts back.
    void RestoreScaleTexts();
    const wxString& GetRememberedScaleText(int index) const { return m_rememberedScale[index == 0 ? 0 : 1]; }

    // --- Status popups ---
    // Any thread: queues a popup to the panel itself.
    void PostStatusPopup(int sensorId, HvZOR::CMessageStorage* store, const wxString& hint, int x, int y);
    // The clock of the 3-second rule (tests inject one).
    void SetPopupClock(std::shared_ptr<const HvZOR::IMessageClock> clock);
    // Popups queued so far (tests).
    int GetPostedPopupCount() const { return m_postedPopups.load(); }

    // Runs at the start of every paint, before the values are read (GUI
    // thread).
    void SetPaintStartListener(std::function<void()> listener) { m_paintStartListener = std::move(listener); }
    // Runs at the end of every paint (GUI thread); for measuring display lag.
    void SetPaintListener(std::function<void()> listener) { m_paintListener = std::move(listener); }

    // GUI thread: asks the toolkit to repaint only the widgets whose drawn
    // contents differ from what the screen shows (the whole panel when its
    // colours changed or it was never painted). False when nothing differs:
    // no paint follows.
    bool RefreshChanged();
    // The rectangles RefreshChanged invalidates (empty when nothing
    // differs): the whole panel, or each widget that differs from what the
    // screen shows of it.
    std::vector<wxRect> GetChangedRects();
    // What a paint of the toolkit does with its update region (GUI thread):
    // returns the rectangles of widgets it could draw only in part, which
    // the paint then asks to be drawn whole.
    std::vector<wxRect> PaintRegion(wxDC& dc, const wxRegion& region);
    // Paints so far that drew only part of the panel (tests).
    int GetPartialPaintCount() const { return m_partialPaints; }

private:
    void SetUpWidgets(const wxSize& size);
    // Text colour of widgets 0..10: the panel's, or the stale colour for the
    // measured texts while they are stale.
    void ApplyTextColours();
    void BindInteraction();
    void CreateScaleEntries();
    void OnScaleEntry(wxCommandEvent& event);
    void OnAutoScale(wxCommandEvent& event);
    void OnContextMenu(wxMouseEvent& event);
    void OnRecordMenu(wxCommandEvent& event);
    void OnForwardMenu(wxCommandEvent& event);
    void OnDisplayConfigMenu(wxCommandEvent& event);
    void OnStatusPopup(wxCommandEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    // An icon that was just shown posts a popup when the last one is at
    // least 3 seconds old.
    void PostIconPopupIfDue(const HvZOR::CMeasWidget& icon);
    void PostIconPopup(const HvZOR::CMeasWidget& icon);
    void OnPaint(wxPaintEvent& event);
    // Draws the panel, measuring texts through the cache when one is given;
    // with a region, only the widgets that reach into it (a screen paint,
    // which then remembers what it drew and lists the widgets it drew only
    // in part).
    void DrawContents(wxDC& dc, HvZOR::CTextExtentCache* extents, const wxRegion* region = nullptr,
                      std::vector<wxRect>* drawnInPart = nullptr);
    // What a widget draws, as one text (panel lock held).
    wxString DrawnKey(int index) const;
    // The part of the panel a widget's paint covers.
    wxRect PaintedRect(int index, const wxSize& size) const;
    void OnSize(wxSizeEvent& event);

    int m_panelWidth;
    int m_panelHeight;
    wxButton* m_autoButton = nullptr;
    int m_panelKind = 0;
    int m_scaleEntryShown;
    int m_mathOperation = 0;
    bool m_lowerLimitFailed = false;
    bool m_upperLimitFailed = false;
    CNumericResultFormat m_resultFormat;
    wxString m_valueText;
    wxString m_unitText;
    wxString m_scaleUnit;
    int m_auxKinds[3] = {0, 0, 0};
    wxString m_auxValueTexts[3];
    wxString m_auxUnitTexts[3];
    wxWindow* m_owner;
    wxCriticalSection* m_lock = nullptr;
    int m_gateNumber = 0;
    wxColour m_textColour;
    wxColour m_backgroundColour;
    bool m_valuesStale = false;
    wxString m_feedNames[2];
    wxString m_feedMeasurands[2];
    int m_windowKind = 0;
    wxTextCtrl* m_lowerScale = nullptr;
    wxTextCtrl* m_upperScale = nullptr;
    wxString m_rememberedScale[2];
    HvZOR::CMeasWidget m_widgets[WIDGET_COUNT];
    HvZOR::CTrippleFontProvider m_auxLabelFonts;
    HvZOR::CTrippleFontProvider m_auxValueFonts;
    HvZOR::CTrippleFontProvider m_resultFonts;
    // Extents of the texts drawn on screen.
    HvZOR::CTextExtentCache m_screenExtents;
    CUIValueFormatter m_formatter;
    CFocusEventHandler m_focusHandler;
    // What the screen shows of each widget and of the panel (panel lock).
    wxString m_paintedKeys[WIDGET_COUNT];
    // A paint asked for the widget whole after drawing it in part, and no
    // paint has drawn it whole since (GUI thread): asked once, so a region
    // that never holds the widget whole cannot keep the panel painting.
    bool m_wholePaintAsked[WIDGET_COUNT] = {};
    wxString m_paintedPanelKey;
    int m_partialPaints = 0;
    std::function<void()> m_paintStartListener;
    std::function<void()> m_paintListener;
    std::shared_ptr<const HvZOR::IMessageClock> m_popupClock;
    std::atomic<int64_t> m_lastPopupTime{0};
    std::atomic<int> m_postedPopups{0};
};
