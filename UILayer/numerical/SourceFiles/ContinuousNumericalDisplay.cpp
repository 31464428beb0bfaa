/*
 * Turns measured and calculated values into what the window's panels show. Displays 0 to 3 are
 * measurements, those from 4 on are math results, and panel k shows the k-th enabled display. A
 * value enters through UpdateContNumData, which makes it relative and adds it to the statistics,
 * and UpdateContNumDisplay then writes it to the panel and asks for a refresh. The GUI thread
 * collects these requests behind one timer. Where both locks are held, the display lock is taken
 * before the panel lock.
 */
#include "ContinuousNumericalDisplay.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "FatalError.h"
#include "GuiThreadCheck.h"
#include "HVLog.h"
#include "LLChannelManager.h"
#include "MessageStore.h"
#include "NumericResultFormat.h"
#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UIFrequencyValidation.h"
#include "UIMainFrame.h"
#include "UnitConversion.h"
#include "UnitTexts.h"
#include "ValueEntry.h"

#include <wx/dc.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Level used for a channel that is not connected and for a sensor that reports no usable limit.
constexpr double NO_POWER_LEVEL = 2.220446049250313e-16;

// Uses the steady clock, so a change of the system time cannot distort the delay reported to the
// paint listener.
int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Overriding Notify runs the callback directly instead of sending a timer event to an owner
// window.
class CCallbackTimer : public wxTimer
{
public:
    explicit CCallbackTimer(std::function<void()> callback) : m_callback(std::move(callback)) {}
    void Notify() override { m_callback(); }

private:
    std::function<void()> m_callback;
};
} // namespace

// The lock must exist before CreatePanel takes it, and the atomics must be set before panels exist
// whose paint listeners use them. The resets come last because they find their panel through the
// mapping that CreatePanel fills.
CUIContinuousNumericalDisplay::CUIContinuousNumericalDisplay(wxWindow* canvas, const wxSize& size,
                                                             CUIContinuousNumericalFrame* window)
    : m_width(size.GetWidth() - 5), m_height(size.GetHeight() - 5), m_canvas(canvas), m_window(window),
      m_refreshTimer(std::make_unique<CCallbackTimer>([this] { RunDueRefreshes(); }))
{
    CCSRepository* repository = CCSRepository::GetInstance();
    m_lock = repository ? repository->CreateLock(CS_CATEGORY_NUMERIC_DISPLAY) : nullptr;
    if (!m_lock)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    for (int d = 0; d < DISPLAY_COUNT; ++d)
    {
        // A negative count means unknown and is shown as not available.
        m_feedAveragingCount[d] = -1;
        m_updateCount[d].store(0);
        m_unpaintedSince[d].store(0);
    }
    for (std::atomic<bool>& pending : m_refreshPending)
        pending.store(false);
    CreatePanel(size);
    for (int d = 0; d < DISPLAY_COUNT; ++d)
    {
        m_hasValue[d] = false;
        if (CUIContinuousNumericDisplayDCPanel* panel = GetPanel(PanelIndexOfDisplay(d)))
            panel->ClearValue();
        ResetDisplay(d);
    }
}

CUIContinuousNumericalDisplay::~CUIContinuousNumericalDisplay()
{
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_NUMERIC_DISPLAY, m_lock);
}

// --- Units and names ---

int CUIContinuousNumericalDisplay::UnitKind(const wxString& unit)
{
    // The codes match the unit indexes compared in the dialog entities, where 1 is dB, 2 dBm, 3
    // dBuV and 5 percent.
    if (unit == UNIT_WATT)
        return 0;
    if (unit == UNIT_DB)
        return 1;
    if (unit == UNIT_DBM)
        return 2;
    if (unit == UNIT_DBUV)
        return 3;
    if (unit == UNIT_LINEAR)
        return 4;
    if (unit == UNIT_PERCENT)
        return 5;
    // Lies outside 1 to 3, so callers that convert just those kinds leave the value of an unknown
    // unit as it is.
    return 255;
}

bool CUIContinuousNumericalDisplay::IsLogUnit(const wxString& unit)
{
    return unit == UNIT_DBM || unit == UNIT_DBUV || unit == UNIT_DB;
}

// Gives the reference in linear form, like the results it is compared with: a difference reference
// of 30 dBm becomes 1 W. A unit index that does not belong to the operation gives 0, for which
// UpdateContNumData skips the division.
double CUIContinuousNumericalDisplay::MathReferenceValue(const CUIContinuousNumericalMathDlgEntity& entity)
{
    switch (entity.Operation)
    {
    case CUIBaseMathDlgEntity::OPERATION_RATIO:
        if (entity.AbsUnitIndex == 1)
            return ConvertDbToLinear(entity.dBMathChRef);
        if (entity.AbsUnitIndex == 4)
            return entity.NOUNITMathChRef;
        if (entity.AbsUnitIndex == 5)
            return entity.DELPERMathChRef;
        return 0.0;
    case CUIBaseMathDlgEntity::OPERATION_DIFF:
        if (entity.AbsUnitIndex == 0)
            return entity.AbsMathChRef;
        if (entity.AbsUnitIndex == 2)
            return ConvertDbmToWatt(entity.AbsMathDBMChRef);
        if (entity.AbsUnitIndex == 3)
            return ConvertDbuvToWatt(entity.AbsMathDBUVChRef);
        return 0.0;
    case CUIBaseMathDlgEntity::OPERATION_SWR:
        return entity.NOUNITMathChRef;
    default:
        return 0.0;
    }
}

// --- Layout ---

void CUIContinuousNumericalDisplay::SetDisplayEnabled(int index, bool enabled)
{
    if (index < 0 || index >= DISPLAY_COUNT)
        return;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::SetDisplayEnabled",
                  __LINE__);
    // Holds only until the next SyncEnabledDisplays, which rewrites the flags from the entity set.
    m_enabled[index] = enabled;
}

bool CUIContinuousNumericalDisplay::IsDisplayEnabled(int index) const
{
    return index >= 0 && index < DISPLAY_COUNT && m_enabled[index];
}

// Copies the View flags of the dialogs: measurement i goes to display i, math result i to display
// i + 4, so math result 1 is display 5. The panel mapping does not change here, so a newly enabled
// display has no panel until CreatePanel runs.
void CUIContinuousNumericalDisplay::SyncEnabledDisplays()
{
    NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr;
    if (!set)
        return;
    // UpdateContNumDisplay and others already hold this lock when they call, so it must allow the
    // same thread to take it again.
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::SyncEnabledDisplays",
                  __LINE__);
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        m_enabled[i] = set->MeasEntities[i].View;
        m_enabled[i + 4] = set->MathEntities[i].View;
    }
}

int CUIContinuousNumericalDisplay::PanelIndexOfDisplay(int display) const
{
    // Unused panels hold -1, so the test for a non-negative display keeps a search for -1 from
    // finding one of them.
    for (int k = 0; k < PANEL_COUNT; ++k)
        if (m_panelDisplay[k] == display && display >= 0)
            return k;
    return -1;
}

int CUIContinuousNumericalDisplay::DisplayIndexOfPanel(int panel) const
{
    return panel >= 0 && panel < PANEL_COUNT ? m_panelDisplay[panel] : -1;
}

// Accepts the -1 that PanelIndexOfDisplay returns for a display without a panel and answers null,
// so the two calls can be nested.
CUIContinuousNumericDisplayDCPanel* CUIContinuousNumericalDisplay::GetPanel(int panel) const
{
    return panel >= 0 && panel < PANEL_COUNT ? m_panels[panel] : nullptr;
}

int CUIContinuousNumericalDisplay::CountShownPanels() const
{
    int count = 0;
    for (int k = 0; k < PANEL_COUNT; ++k)
        count += m_panels[k] && m_panelShown[k] ? 1 : 0;
    return count;
}

// Assigns the enabled displays to panels and lays them out. Existing panels are moved and reused,
// extra ones are hidden, and each shown panel is then set up for the display it now stands for.
void CUIContinuousNumericalDisplay::CreatePanel(const wxSize& size)
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::CreatePanel"))
        return;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::CreatePanel", __LINE__);
    SyncEnabledDisplays();
    // Must run before the mapping is rewritten below, because it files the scale texts under the
    // display each panel still shows.
    KeepShownRanges();
    int n = 0;
    for (bool enabled : m_enabled)
        n += enabled ? 1 : 0;
    // Enabled displays beyond the number of panels get none.
    n = std::min(n, PANEL_COUNT);
    // Panel k shows the k-th enabled display.
    int next = 0;
    // With displays 0, 2 and 5 enabled, panels 0, 1 and 2 show them in that order and the
    // remaining panels get -1.
    for (int d = 0; d < DISPLAY_COUNT; ++d)
        if (m_enabled[d] && next < PANEL_COUNT)
            m_panelDisplay[next++] = d;
    for (int k = next; k < PANEL_COUNT; ++k)
        m_panelDisplay[k] = -1;
    // Leaving here also keeps the height calculation below from dividing by zero.
    if (n == 0)
    {
        for (int k = 0; k < PANEL_COUNT; ++k)
        {
            m_panelShown[k] = false;
            if (m_panels[k])
                m_panels[k]->Hide();
        }
        return;
    }
    const int width = std::max(size.GetWidth(), 1);
    // The gaps between the panels come off first: a height of 310 with three panels and a gap of 5
    // gives (310 - 10) / 3 = 100. At least one pixel remains in a very small window.
    const int height = std::max((size.GetHeight() - (n - 1) * m_gap) / n, 1);
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        const wxPoint position(m_gap, m_gap + k * (height + m_gap));
        if (m_panels[k])
        {
            m_panels[k]->SetSize(position.x, position.y, width, height);
        }
        else
        {
            m_panels[k] = new CUIContinuousNumericDisplayDCPanel(m_window, 0, 0.0, m_canvas, wxID_ANY, position,
                                                                 wxSize(width, height), wxCLIP_CHILDREN,
                                                                 wxS("ND_DC_Panel"));
            const int panelIndex = k;
            // A paint shows every value written so far: from here on, a new
            // value asks for the next one.
            m_panels[k]->SetPaintStartListener([this, panelIndex] { m_refreshPending[panelIndex].store(false); });
            m_panels[k]->SetPaintListener([this, panelIndex] {
                if (!m_paintListener)
                    return;
                // Looked up at paint time, since the panel may have been given another display
                // after the listener was set.
                const int display = m_panelDisplay[panelIndex];
                if (display < 0)
                    return;
                // Taking the time and clearing it in one step lets a value that arrives meanwhile
                // start a new measurement. Zero means no new value was waiting, and the delay is
                // then reported as zero.
                const int64_t since = m_unpaintedSince[display].exchange(0);
                m_paintListener(display, std::chrono::nanoseconds(since ? NowNanoseconds() - since : 0));
            });
        }
        m_panelShown[k] = k < n;
        m_panels[k]->Show(k < n);
    }
    for (int k = 0; k < n; ++k)
    {
        const int d = m_panelDisplay[k];
        // Display 6 is math entity 2, hence the subtraction. This call sets the panel's unit,
        // which RestoreDisplayRange compares, so the order of the two matters.
        UpdatePanelInfo(d < 4, d < 4 ? d : d - 4, k);
        RestoreDisplayRange(k);
    }
}

// Saves the scale texts of the shown panels under their displays, so a range follows its display
// when it moves to another panel. Hidden panels are passed over, which leaves the range kept
// earlier untouched.
void CUIContinuousNumericalDisplay::KeepShownRanges()
{
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        const int d = m_panelDisplay[k];
        if (!m_panels[k] || !m_panelShown[k] || d < 0 || d >= DISPLAY_COUNT)
            continue;
        SDisplayRange& kept = m_displayRanges[d];
        kept.Known = true;
        kept.Lower = m_panels[k]->GetLowerScaleText();
        kept.Upper = m_panels[k]->GetUpperScaleText();
        kept.Unit = m_panels[k]->GetScaleUnit();
    }
}

void CUIContinuousNumericalDisplay::RestoreDisplayRange(int k)
{
    const int d = DisplayIndexOfPanel(k);
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel || d < 0 || d >= DISPLAY_COUNT || !m_displayRanges[d].Known)
        return;
    // A unit changed meanwhile starts from its own default range.
    const SDisplayRange& kept = m_displayRanges[d];
    if (kept.Unit == panel->GetScaleUnit())
        panel->SetScaleTexts(kept.Lower, kept.Upper);
}

// Prefers the range of the panel that shows the display and falls back on the kept one. When it
// returns false, the three outputs have not been written.
bool CUIContinuousNumericalDisplay::GetDisplayRange(int display, double& low, double& high, wxString& unit)
{
    const int k = PanelIndexOfDisplay(display);
    if (k >= 0 && m_panels[k] && m_panelShown[k])
    {
        GetPanelRange(k, low, high, unit);
        return true;
    }
    if (display < 0 || display >= DISPLAY_COUNT || !m_displayRanges[display].Known)
        return false;
    const SDisplayRange& kept = m_displayRanges[display];
    TextToDouble(kept.Lower, &low);
    TextToDouble(kept.Upper, &high);
    unit = kept.Unit;
    return true;
}

// A display that is not shown has its range stored for later. RestoreDisplayRange uses it just
// when the display's unit is still the one given here.
void CUIContinuousNumericalDisplay::SetDisplayRange(int display, double low, double high, const wxString& unit)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return;
    const int k = PanelIndexOfDisplay(display);
    if (k >= 0 && m_panels[k] && m_panelShown[k])
    {
        SetPanelRange(k, low, high, unit);
        return;
    }
    SDisplayRange& kept = m_displayRanges[display];
    kept.Known = true;
    kept.Unit = unit;
    // The texts its panel would show for them.
    wxString lower;
    wxString upper;
    m_formatter.FormatValueMilli(unit, low, lower);
    m_formatter.FormatValueMilli(unit, high, upper);
    kept.Lower = lower;
    kept.Upper = upper;
}

void CUIContinuousNumericalDisplay::RecreatePanels()
{
    CreatePanel(wxSize(m_width, m_height));
}

// Changes sizes and positions but not which display a panel shows. A gap on either side and one
// more pixel come off: with a gap of 5 that is 11.
void CUIContinuousNumericalDisplay::OnSize(const wxSize& size)
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::OnSize"))
        return;
    m_width = size.GetWidth() - (2 * m_gap + 1);
    m_height = size.GetHeight() - (2 * m_gap + 1);
    const int n = std::min(CountShownPanels(), PANEL_COUNT);
    if (n < 1)
        return;
    LayoutPanels(std::max((m_height - m_gap * (n - 1)) / n, 1));
}

void CUIContinuousNumericalDisplay::LayoutPanels(int panelHeight)
{
    const wxSize size(std::max(m_width, 1), panelHeight);
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        CUIContinuousNumericDisplayDCPanel* panel = m_panels[k];
        if (!panel)
            continue;
        // With a gap of 5 and a height of 100, panel 2 starts at 5 + 2 * 105 = 215. Hidden panels
        // are placed too, below the shown ones.
        const wxPoint position(m_gap, m_gap + k * (m_gap + panelHeight));
        if (panel->GetSize() == size)
        {
            panel->Move(position);
            // wxWidgets sends no size event when the size stays the same, so one is queued to have
            // the panel handle it all the same.
            panel->GetEventHandler()->QueueEvent(new wxSizeEvent(size, panel->GetId()));
        }
        else
        {
            panel->SetSize(position.x, position.y, size.GetWidth(), size.GetHeight());
        }
        panel->Refresh(false);
    }
}

void CUIContinuousNumericalDisplay::ApplySchemeColours()
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::ApplySchemeColours"))
        return;
    CColourScheme* scheme = CColourScheme::GetScheme();
    if (!scheme)
        return;
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        if (!m_panels[k])
            continue;
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_panels[k]->GetLock(),
                      "CUIContinuousNumericalDisplay::ApplySchemeColours", __LINE__);
        // The text colour goes with the panel's position, not with its display, so the colour ids
        // from ZORCOL_NDTEXT1 on must be consecutive.
        m_panels[k]->SetColours(scheme->GetColour(ZORCOL_NDTEXT1 + k), scheme->GetColour(ZORCOL_NUMPANEL));
    }
}

// --- Values ---

bool CUIContinuousNumericalDisplay::UpdateContNumData(double v, int d)
{
    if (d < 0 || d >= DISPLAY_COUNT)
        return false;
    // The sensor is heard again: its panel's next status shows it.
    if (d < 4)
        m_stale.NoteResult(d);
    // Held to the end, so the value, its statistics and the panel texts come from the same result.
    // The methods called below take the lock again on this thread.
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::UpdateContNumData",
                  __LINE__);
    NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr;
    if (!set)
        return false;
    if (!std::isfinite(v))
    {
        // A sensor that answers "nan" (or a result built on one) has no
        // reading: the panel shows none, and the statistics and limits
        // never see it.
        ShowNoReadingLocked(d);
        return false;
    }
    // Keeps the value as it came in, before any reference is applied; GetCurrentValue returns it.
    m_measuredValue[d] = v;
    // An early return below then leaves 0 here and not the previous result.
    m_displayValue[d] = 0.0;
    if (d < 4)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = set->MeasEntities[d];
        if (!entity.IsSelected)
            return false;
        if (entity.RelativeChecked)
        {
            const double r = entity.ReferenceInWatt();
            // For percent the difference is scaled first and divided by the reference below: 3
            // against a reference of 2 gives (3 - 2) * 100 = 100, then 100 / 2 = 50.
            if (entity.RelUnitIndex == 5)
                v = (v - r) * 100.0;
            // A reference of zero leaves the value undivided, which avoids an infinite result.
            if (r != 0.0)
                v = v / r;
        }
    }
    else
    {
        const CUIContinuousNumericalMathDlgEntity& entity = set->MathEntities[d - 4];
        if (!entity.View)
            return false;
        // A constant feed comes back as NoneText and so never holds the result back.
        const wxString feeds[2] = {FeedChannel(d, 0), FeedChannel(d, 1)};
        // A math result waits until every input has delivered.
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            const wxString& channel = set->MeasEntities[i].SelectedChannel;
            for (const wxString& feed : feeds)
                if (feed != NoneText && channel == feed && !m_hasValue[i])
                    return false;
        }
        if (entity.RelativeChecked)
        {
            const double r = MathReferenceValue(entity);
            if (entity.RelUnitIndex == 5)
                v = (v - r) * 100.0;
            if (r != 0.0)
                v = v / r;
        }
    }
    m_displayValue[d] = v;
    m_hasValue[d] = true;
    // The statistics get the linear value and are told whether the display is logarithmic.
    m_statistics[d].Add(v, IsLogarithmicDisplay(d));
    m_updateCount[d].fetch_add(1);
    int64_t none = 0;
    // Sets the time only if none is waiting, so the paint delay counts from the oldest value not
    // yet painted.
    m_unpaintedSince[d].compare_exchange_strong(none, NowNanoseconds());
    // The answer tells the caller whether the limit check asks for a beep.
    return UpdateContNumDisplay(d);
}

// The caller holds the display lock. Clearing the flag makes math results built on this input wait
// again and turns the statistics fields to not available, while the collected statistics
// themselves stay.
void CUIContinuousNumericalDisplay::ShowNoReadingLocked(int d)
{
    m_hasValue[d] = false;
    SyncEnabledDisplays();
    const int k = PanelIndexOfDisplay(d);
    CUIContinuousNumericDisplayDCPanel* panel = m_enabled[d] ? GetPanel(k) : nullptr;
    if (!panel)
        return;
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(),
                           "CUIContinuousNumericalDisplay::ShowNoReadingLocked", __LINE__);
        panel->ClearValue();
    }
    RequestPanelRefresh(k);
}

// A relative display is logarithmic in dB only. An absolute one is so in dBm or dBuV, and for math
// operation 0 in dB. The display index is not checked here, so callers must pass a valid one.
bool CUIContinuousNumericalDisplay::IsLogarithmicDisplay(int d) const
{
    NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr;
    if (!set)
        return false;
    if (d < 4)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = set->MeasEntities[d];
        return entity.RelativeChecked ? entity.RelUnitIndex == 1 : (entity.AbsUnitIndex == 2 || entity.AbsUnitIndex == 3);
    }
    const CUIContinuousNumericalMathDlgEntity& entity = set->MathEntities[d - 4];
    return entity.RelativeChecked ? entity.RelUnitIndex == 1
                                  : ((entity.Operation == 0 && entity.AbsUnitIndex == 1) ||
                                     (entity.Operation == 1 && (entity.AbsUnitIndex == 2 || entity.AbsUnitIndex == 3)));
}

// Returns the value before the reference was applied; GetDisplayValue returns it afterwards.
double CUIContinuousNumericalDisplay::GetCurrentValue(int display)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return 0.0;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::GetCurrentValue", __LINE__);
    return m_measuredValue[display];
}

// Gives 0 as long as the latest finite result was held back, for example because a math input has
// not delivered.
double CUIContinuousNumericalDisplay::GetDisplayValue(int display)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return 0.0;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::GetDisplayValue", __LINE__);
    return m_displayValue[display];
}

bool CUIContinuousNumericalDisplay::HasValue(int display)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return false;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::HasValue", __LINE__);
    return m_hasValue[display];
}

int CUIContinuousNumericalDisplay::GetCount(int display)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return 0;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::GetCount", __LINE__);
    return m_statistics[display].Count;
}

// The return value speaks for the deviation alone: minimum, maximum and mean are filled in even
// when it is false. An invalid display leaves all four outputs untouched.
bool CUIContinuousNumericalDisplay::GetStatistics(int display, double& minimum, double& maximum, double& mean,
                                                  double& deviation)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return false;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::GetStatistics", __LINE__);
    const SNumericStatistics& statistics = m_statistics[display];
    minimum = statistics.Minimum;
    maximum = statistics.Maximum;
    mean = statistics.Mean;
    deviation = statistics.Deviation;
    return statistics.DeviationValid;
}

// Withdraws the reading but neither restarts the statistics nor asks for a repaint.
void CUIContinuousNumericalDisplay::ResetValue(int display)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::ResetValue", __LINE__);
    m_hasValue[display] = false;
    if (CUIContinuousNumericDisplayDCPanel* panel = GetPanel(PanelIndexOfDisplay(display)))
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::ResetValue",
                           __LINE__);
        panel->ClearValue();
    }
}

void CUIContinuousNumericalDisplay::ResetDisplay(int display)
{
    if (display < 0 || display >= DISPLAY_COUNT)
        return;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::ResetDisplay", __LINE__);
    ResetDisplayLocked(display);
}

// The caller holds the display lock. A display that is disabled or has no panel is left alone,
// including its statistics.
void CUIContinuousNumericalDisplay::ResetDisplayLocked(int d)
{
    const int k = PanelIndexOfDisplay(d);
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!IsDisplayEnabled(d) || !panel)
        return;
    // Hands over the present value and whether there is one, so the new statistics know about a
    // reading still on show.
    m_statistics[d].Restart(m_hasValue[d], m_displayValue[d], IsLogarithmicDisplay(d));
    // Channel settings are looked up on the GUI thread only; a reset from another thread goes on
    // with the frequency and averaging count read before.
    if (wxThread::IsMain())
        ReadChannelInfo(d);
    wxString unit;
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::ResetDisplay",
                           __LINE__);
        unit = panel->GetScaleUnit();
    }
    WriteAuxTexts(d, panel, unit);
    // Windows may be refreshed only from the GUI thread, so another thread goes through the queued
    // request.
    if (wxThread::IsMain() && m_canvas)
        m_canvas->Refresh();
    else
        RequestPanelRefresh(k);
}

// Compares both feeds of a panel, so math results built on the channel are reset together with its
// own measurement.
void CUIContinuousNumericalDisplay::ResetDisplaysOfChannel(const wxString& channelName)
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::ResetDisplaysOfChannel",
                  __LINE__);
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        CUIContinuousNumericDisplayDCPanel* panel = m_panels[k];
        const int d = m_panelDisplay[k];
        if (!panel || d < 0)
            continue;
        if (panel->GetFeedName(0) != channelName && panel->GetFeedName(1) != channelName)
            continue;
        // Must come before ResetDisplayLocked, which would otherwise restart the statistics with
        // the old value.
        m_hasValue[d] = false;
        {
            CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(),
                               "CUIContinuousNumericalDisplay::ResetDisplaysOfChannel", __LINE__);
            panel->ClearValue();
        }
        ResetDisplayLocked(d);
    }
}

// --- Panels ---

wxString CUIContinuousNumericalDisplay::FeedChannel(int display, int feed) const
{
    NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr;
    if (!set || display < 0 || display >= DISPLAY_COUNT)
        return NoneText;
    // A measurement has one feed, so the second is reported as none.
    if (display < 4)
        return feed == 0 ? set->MeasEntities[display].SelectedChannel : wxString(NoneText);
    // A math feed names a measurement, and that measurement names the channel, so the lookup takes
    // two steps. A constant gives a negative index and ends as NoneText.
    const CUIContinuousNumericalMathDlgEntity& math = set->MathEntities[display - 4];
    const wxString& text = feed == 0 ? math.Feed1 : math.Feed2;
    const int measurement = CNumericalMathPlan::MeasurementOfFeed(text);
    return measurement >= 0 ? set->MeasEntities[measurement].SelectedChannel : wxString(NoneText);
}

// Writes the stored display value to its panel, checks the limits, fills the auxiliary fields and
// asks for a refresh. Returns true when the limits call for a beep, and false when the display is
// disabled or has no panel.
bool CUIContinuousNumericalDisplay::UpdateContNumDisplay(int d)
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::UpdateContNumDisplay",
                  __LINE__);
    // The dialogs may have changed the views since the last value, so the flags are read again.
    SyncEnabledDisplays();
    if (d < 0 || d >= DISPLAY_COUNT || !m_enabled[d])
        return false;
    const int k = PanelIndexOfDisplay(d);
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel)
        return false;
    NumericalEntitySet* set = m_window->GetEntitySet();
    bool beep = false;
    wxString unit;
    const bool recording = m_window->IsAnyResultRecorded();
    double shownValue = 0.0;
    wxString recordName;
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(),
                           "CUIContinuousNumericalDisplay::UpdateContNumDisplay", __LINE__);
        const double v = m_displayValue[d];
        unit = panel->GetScaleUnit();
        const int kind = UnitKind(unit);
        // The panel keeps the linear value, while limits and recordings use the one in the panel's
        // unit: 0.001 W in dBm is 0.
        const double shown = kind >= 1 && kind <= 3 ? LinearToUnitIndex(v, kind) : v;
        panel->SetValue(v);
        beep = CheckLimits(shown, d, k);
        // An SWR above 100 is taken off the panel after the limit check, so the limits and a
        // running recording still get the calculated number.
        if (d >= 4 && set->MathEntities[d - 4].Operation == CUIBaseMathDlgEntity::OPERATION_SWR && shown > 100.0)
            panel->SetValue(std::numeric_limits<double>::quiet_NaN());
        if (recording)
        {
            shownValue = shown;
            recordName = panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_CHAN_NAME).GetText();
        }
    }
    wxString auxNames[3];
    double auxValues[3] = {};
    // The null pointer tells WriteAuxTexts that nothing is being recorded, so it collects no names
    // or values.
    WriteAuxTexts(d, panel, unit, recording ? auxNames : nullptr, auxValues);
    RequestPanelRefresh(k);
    // The recording tracks follow their panels' units; without a track
    // there is nothing to follow.
    if (recording)
    {
        // Called after the panel lock is released, though still under the display lock.
        m_window->RecordPanelValues(k, recordName, shownValue, auxNames, auxValues, 3);
        m_window->RequestRecordingTracksUpdate();
    }
    return beep;
}

// Reads the kinds and writes the texts in two separate panel lock sections, with the formatting
// done between them outside that lock. When recordNames is given, both arrays must have room for
// three entries.
void CUIContinuousNumericalDisplay::WriteAuxTexts(int d, CUIContinuousNumericDisplayDCPanel* panel,
                                                  const wxString& unit, wxString* recordNames, double* recordValues)
{
    SAuxText texts[3];
    int kinds[3];
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::WriteAuxTexts",
                           __LINE__);
        for (int slot = 0; slot < 3; ++slot)
            kinds[slot] = panel->GetAuxKind(slot);
    }
    for (int slot = 0; slot < 3; ++slot)
        texts[slot] = FormatAuxValue(kinds[slot], d, unit);
    CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::WriteAuxTexts",
                       __LINE__);
    for (int slot = 0; slot < 3; ++slot)
    {
        // Values that are not available are not recorded (empty name).
        if (recordNames && kinds[slot] > 0 &&
            texts[slot].Text != CUIContinuousNumericDisplayDCPanel::NotAvailableText)
        {
            recordNames[slot] = panel->GetAuxLabel(slot);
            recordValues[slot] = texts[slot].Number;
        }
        // The text is passed on whole with an empty unit, because it holds no number to split.
        if (texts[slot].Text == CUIContinuousNumericDisplayDCPanel::NotAvailableText)
        {
            panel->SetAuxValue(slot, CUIContinuousNumericDisplayDCPanel::NotAvailableText);
            panel->SetAuxUnit(slot, wxEmptyString);
            continue;
        }
        wxString number;
        wxString auxUnit;
        // Separates the formatted text into the number and the unit, which the panel keeps in
        // different fields.
        m_formatter.NormalizeNumberText(texts[slot].Text, number, auxUnit);
        panel->SetAuxValue(slot, number);
        panel->SetAuxUnit(slot, auxUnit);
    }
}

// Returns the text for the field and the number for a recording. The caller holds the display
// lock, since statistics and cached channel values are read here. A kind without a case gives an
// empty text, which leaves the slot blank.
CUIContinuousNumericalDisplay::SAuxText CUIContinuousNumericalDisplay::FormatAuxValue(int kind, int d,
                                                                                      const wxString& unit)
{
    SAuxText aux;
    const int unitKind = UnitKind(unit);
    auto converted = [&](double value) {
        return unitKind >= 1 && unitKind <= 3 ? LinearToUnitIndex(value, unitKind) : value;
    };
    switch (kind)
    {
    case AUX_MIN:
    case AUX_MAX:
    case AUX_MEAN:
    {
        const SNumericStatistics& statistics = m_statistics[d];
        // A display can have statistics from earlier readings and still show none now, so both
        // conditions count.
        if (!m_hasValue[d] || statistics.Count == 0)
        {
            aux.Text = CUIContinuousNumericDisplayDCPanel::NotAvailableText;
            break;
        }
        const double value = kind == AUX_MIN    ? statistics.Minimum
                             : kind == AUX_MAX ? statistics.Maximum
                                               : statistics.Mean;
        aux.Number = converted(value);
        m_formatter.FormatValueMilli(unit, aux.Number, aux.Text);
        break;
    }
    case AUX_STDEV:
        if (m_hasValue[d] && m_statistics[d].DeviationValid)
        {
            aux.Number = m_statistics[d].Deviation;
            // A spread between levels is a difference, so a deviation on a dBm or dBuV display
            // carries dB.
            m_formatter.FormatValueMilli(IsLogUnit(unit) ? wxString(UNIT_DB) : unit, aux.Number, aux.Text);
        }
        else
        {
            aux.Text = CUIContinuousNumericDisplayDCPanel::NotAvailableText;
        }
        break;
    case AUX_FREQ:
    case AUX_FREQ_FEED1:
    case AUX_FREQ_FEED2:
    {
        // Comes from the values ReadChannelInfo cached, so no channel lookup is needed when
        // results arrive on another thread.
        aux.Number = m_feedFrequency[d][kind == AUX_FREQ_FEED2 ? 1 : 0];
        CUIFrequencyValidation frequency;
        frequency.FormatFrequency(aux.Number, aux.Text);
        break;
    }
    case AUX_COUNT:
        aux.Number = m_statistics[d].Count;
        aux.Text = wxString::Format(wxS("%d"), m_statistics[d].Count);
        break;
    case AUX_AVG_COUNT:
        aux.Number = static_cast<double>(m_feedAveragingCount[d]);
        aux.Text = m_feedAveragingCount[d] < 0
                       ? wxString(CUIContinuousNumericDisplayDCPanel::NotAvailableText)
                       : wxString::Format(wxS("%ld"), m_feedAveragingCount[d]);
        break;
    default:
        break;
    }
    return aux;
}

// Expects the value in the panel's scale unit and both locks held. The two flags are rewritten on
// each call, so a limit that is met again clears its mark. Just the beep bit is returned.
bool CUIContinuousNumericalDisplay::CheckLimits(double shown, int d, int k)
{
    NumericalEntitySet* set = m_window->GetEntitySet();
    CUILimitEntity& limits = d < 4 ? set->MeasEntities[d].Limits : set->MathEntities[d - 4].Limits;
    CUIContinuousNumericDisplayDCPanel* panel = m_panels[k];
    const int state = limits.CheckLimits(shown, panel->GetScaleUnit());
    panel->SetLowerLimitFailed((state & CUILimitEntity::LIMIT_LOWER_FAILED) != 0);
    panel->SetUpperLimitFailed((state & CUILimitEntity::LIMIT_UPPER_FAILED) != 0);
    ApplyLimitStatus(panel);
    return (state & CUILimitEntity::LIMIT_BEEP) != 0;
}

// Shows the warning icon for a failed limit, with the upper one taking precedence in the hint. It
// does not hide the icon; UpdatePanelStatus sets the icon anew before it calls this.
void CUIContinuousNumericalDisplay::ApplyLimitStatus(CUIContinuousNumericDisplayDCPanel* panel)
{
    HvZOR::CMeasWidget& warning = panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_WARNING);
    if (panel->IsUpperLimitFailed())
    {
        warning.Hint = wxS("Upper Limit Failed");
        warning.Show(true);
    }
    else if (panel->IsLowerLimitFailed())
    {
        warning.Hint = wxS("Lower Limit Failed");
        warning.Show(true);
    }
}

// A panel's request stays pending until the panel paints (or turns out not
// to be shown): results that arrive faster than the screen is drawn ask the
// GUI thread once per paint, not once per result. The GUI thread refreshes
// the requesting panels together, at most once per MIN_REPAINT_INTERVAL:
// one redraw of the window serves all of them.
void CUIContinuousNumericalDisplay::RequestPanelRefresh(int k)
{
    if (k < 0 || k >= PANEL_COUNT || !m_window)
        return;
    // The exchange returns the old state, so of several threads asking at once just one queues the
    // call.
    if (m_refreshPending[k].exchange(true))
        return;
    // CallAfter may be used from another thread and runs the function in the GUI thread's event
    // handling.
    m_window->CallAfter([this, k] { RunPanelRefresh(k); });
}

// Marks the panel as due and starts the timer unless it is already running. An exit that leads to
// no paint must clear the pending flag, or the panel would never ask again.
void CUIContinuousNumericalDisplay::RunPanelRefresh(int k)
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::RunPanelRefresh"))
    {
        m_refreshPending[k].store(false);
        return;
    }
    if (!IsPanelOnScreen(k))
    {
        m_refreshPending[k].store(false);
        return;
    }
    m_refreshDue[k] = true;
    if (m_refreshTimer->IsRunning())
        return;
    // Waits for what is left of the interval: if it were 50 ms and 20 ms had passed, the timer
    // gets 30. After a longer pause the rest is negative and becomes 1 ms.
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        MIN_REPAINT_INTERVAL - (std::chrono::steady_clock::now() - m_lastRefreshes));
    m_refreshTimer->StartOnce(std::max(1, static_cast<int>(rest.count())));
}

// Serves the panels that became due while the timer ran. The due flags need no lock because they
// are used on the GUI thread only.
void CUIContinuousNumericalDisplay::RunDueRefreshes()
{
    m_lastRefreshes = std::chrono::steady_clock::now();
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        if (!m_refreshDue[k])
            continue;
        m_refreshDue[k] = false;
        // The panel may have been hidden while the timer ran, so this is checked again; without a
        // paint the pending flag is cleared here.
        if (IsPanelOnScreen(k))
            UpdatePanelStatus(k);
        else
            m_refreshPending[k].store(false);
    }
}

bool CUIContinuousNumericalDisplay::IsPanelOnScreen(int k) const
{
    // IsShownOnScreen also considers the parent windows, so a panel in a hidden window does not
    // count as on screen.
    return m_panels[k] && m_panelShown[k] && m_panels[k]->IsShownOnScreen();
}

// Caches what the auxiliary fields need from the channel settings. A feed without a connected
// channel gives the frequency 0 and the count -1, and the count follows the first feed alone.
void CUIContinuousNumericalDisplay::ReadChannelInfo(int d)
{
    m_feedFrequency[d][0] = GetChannelFrequency(FeedChannel(d, 0));
    m_feedFrequency[d][1] = GetChannelFrequency(FeedChannel(d, 1));
    m_feedAveragingCount[d] = GetChannelAveragingCount(FeedChannel(d, 0));
}

// Updates the cached values, averaging counts included. The panels show them the next time their
// auxiliary texts are written.
void CUIContinuousNumericalDisplay::RefreshChannelFrequencies()
{
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::RefreshChannelFrequencies",
                  __LINE__);
    for (int d = 0; d < DISPLAY_COUNT; ++d)
        ReadChannelInfo(d);
}

// Sets a panel up for one entity from the dialogs. The index e counts within measurements or
// within math results, so for math the display is e + 4. Nothing is done without a panel, an
// entity set or a valid index.
void CUIContinuousNumericalDisplay::UpdatePanelInfo(bool isMeasurement, int e, int k)
{
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr;
    if (!panel || !set || e < 0 || e >= NumericFeedCount)
        return;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::UpdatePanelInfo", __LINE__);
    const int d = isMeasurement ? e : e + 4;
    ReadChannelInfo(d);
    CColourScheme* scheme = CColourScheme::GetScheme();
    CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::UpdatePanelInfo",
                       __LINE__);
    panel->SetWindowKind(m_window->GetWindowType());
    panel->SetGateNumber(m_window->GetWindowType() == MEAS_WINDOW_GATED ? m_window->GetGateNumber() : 0);
    if (scheme)
    {
        panel->SetTextColour(scheme->GetColour(ZORCOL_NDTEXT1 + k));
        panel->SetPanelBackgroundColour(scheme->GetColour(ZORCOL_NUMPANEL));
    }
    if (isMeasurement)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = set->MeasEntities[e];
        panel->SetPanelKind(0);
        panel->SetFeedName(0, entity.SelectedChannel);
        panel->SetFeedName(1, wxEmptyString);
        panel->SetFeedMeasurand(0, entity.Measurand == AverageText ? wxS("av") : wxS("pk"));
        panel->SetFeedMeasurand(1, wxEmptyString);
        panel->SetScaleEntryShown(entity.IsAnalogMeter ? 1 : 0);
        panel->SetResolution(ResolutionStep(entity.Resolution));
        panel->SetPowerValue(GetChannelPowerLevel(entity.SelectedChannel));
        const wxString auxNames[3] = {entity.FirstAux, entity.SecondAux, entity.ThirdAux};
        // An unknown name gives a negative index, which is raised to 0 and leaves the slot unused.
        for (int slot = 0; slot < 3; ++slot)
            panel->SetAuxSlot(slot, std::max(0, AuxValueIndexFromName(auxNames[slot])), auxNames[slot]);
        wxString reference;
        if (entity.RelativeChecked)
        {
            const double r = entity.ReferenceInWatt();
            const int kind = UnitKind(entity.AbsUnit);
            // The reference is held in watts and shown in the absolute unit: 1 W appears as 30 on
            // a dBm display.
            m_formatter.FormatValueMilli(entity.AbsUnit, kind >= 1 && kind <= 3 ? LinearToUnitIndex(r, kind) : r,
                                         reference);
        }
        panel->ShowReference(entity.RelativeChecked, reference);
        // A relative result has its own unit. The scale unit set here is what UpdateContNumDisplay
        // reads back to convert values and check limits.
        const wxString unit = entity.RelativeChecked ? entity.RelUnit : entity.AbsUnit;
        panel->SetScaleUnit(unit);
        panel->SetUnitText(unit);
        panel->ShowDutyCycleIcon(m_window->GetWindowType() == MEAS_WINDOW_CONTINUOUS && entity.DutyCycleEnabled);
    }
    else
    {
        const CUIContinuousNumericalMathDlgEntity& entity = set->MathEntities[e];
        panel->SetPanelKind(1);
        const wxString feeds[2] = {entity.Feed1, entity.Feed2};
        // Only a difference raises this start value, to the higher of its feeds' lower limits;
        // other operations keep it.
        double powerLevel = 1e-32;
        for (int feed = 0; feed < 2; ++feed)
        {
            const int measurement = CNumericalMathPlan::MeasurementOfFeed(feeds[feed]);
            if (measurement >= 0)
            {
                const CUIContinuousNumericalMeasDlgEntity& source = set->MeasEntities[measurement];
                panel->SetFeedName(feed, source.SelectedChannel);
                panel->SetFeedMeasurand(feed, source.Measurand == AverageText ? wxS("av") : wxS("pk"));
                if (entity.Operation == CUIBaseMathDlgEntity::OPERATION_DIFF)
                    powerLevel = std::max(powerLevel, GetChannelPowerLevel(source.SelectedChannel));
            }
            else
            {
                // A feed that names no measurement is a constant, captioned with its value in
                // watts and no measurand.
                wxString text;
                m_formatter.FormatValueMilli(UNIT_WATT, ReadFeedConstant(feeds[feed]).Value, text);
                panel->SetFeedName(feed, text);
                panel->SetFeedMeasurand(feed, wxEmptyString);
            }
        }
        // UpdatePanelStatus sets these icons for measurements only, so a panel that showed one
        // before must be cleared here.
        panel->ShowSParamIcon(false);
        panel->ShowOffsetIcon(false);
        panel->SetScaleEntryShown(entity.IsAnalogMeter ? 1 : 0);
        panel->SetMathOperation(entity.Operation);
        panel->SetPowerValue(powerLevel);
        panel->SetResolution(ResolutionStep(entity.MathResolution));
        const wxString auxNames[3] = {entity.FirstAux, entity.SecondAux, entity.ThirdAux};
        for (int slot = 0; slot < 3; ++slot)
            panel->SetAuxSlot(slot, std::max(0, AuxValueIndexFromName(auxNames[slot])), auxNames[slot]);
        wxString reference;
        if (entity.RelativeChecked)
            m_formatter.FormatValueMilli(entity.AbsMathUnit, MathReferenceValue(entity), reference);
        panel->ShowReference(entity.RelativeChecked, reference);
        const wxString unit = entity.RelativeChecked ? entity.RelMathUnit : entity.AbsMathUnit;
        panel->SetScaleUnit(unit);
        panel->SetUnitText(unit);
    }
    // Comes last, after the names, measurands and operation have been set.
    panel->BuildCaption();
}

// Collects the state of sensor, messages and feeds without the panel lock, then writes it in one
// short locked section and repaints what changed. It also hides or restores the warning icon, so
// it must run after a change of the limit state.
void CUIContinuousNumericalDisplay::UpdatePanelStatus(int k)
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::UpdatePanelStatus"))
        return;
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel)
        return;
    NumericalEntitySet* set = m_window->GetEntitySet();
    const int d = m_panelDisplay[k];
    bool isMeasurement = d >= 0 && d < 4;
    wxString channel;
    bool dutyCycle = false;
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::UpdatePanelStatus",
                      __LINE__);
        if (isMeasurement && set)
        {
            channel = set->MeasEntities[d].SelectedChannel;
            dutyCycle = m_window->GetWindowType() == MEAS_WINDOW_CONTINUOUS && set->MeasEntities[d].DutyCycleEnabled;
        }
    }
    bool sparam = false;
    bool offset = false;
    bool error = false;
    bool warning = false;
    bool trigger = false;
    int sensorId = -1;
    HvZOR::CMessageStorage* errorStore = nullptr;
    HvZOR::CMessageStorage* warningStore = nullptr;
    CLLChannelManager* manager = m_window->GetWindowChannelManager();
    // Stays null for math results, which have no sensor of their own, and the sensor icons then
    // keep their false defaults.
    CChannelNode* node = isMeasurement && manager ? manager->GetConnectedChannelNode(channel) : nullptr;
    CUIMainFrame* frame = m_window->GetWindowMainFrame();
    bool stale = false;
    if (isMeasurement)
        stale = channel != NoneText && !channel.empty() && m_stale.IsStale(d, frame, node);
    else if (d >= 4 && d < DISPLAY_COUNT)
        stale = IsDisplayStale(d);
    if (node && frame)
    {
        sparam = node->Settings.RfPath.SParameter.ApplySparam;
        // Looks up the attenuation at the channel's present frequency; the tiny threshold treats
        // rounding remains as no offset.
        offset = std::fabs(node->Settings.RfPath.Attenuation.GetValueAt(node->Settings.GetFrequency())) > 1e-20;
        sensorId = node->GetSensorId();
        errorStore = &frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS);
        error = errorStore->IsSensorMessageAvailable(sensorId);
        // The icon can point to one store only, so messages in STORE_2 take precedence over those
        // in STORE_3.
        if (frame->GetMessageStore(CUIMainFrame::STORE_2).IsSensorMessageAvailable(sensorId))
            warningStore = &frame->GetMessageStore(CUIMainFrame::STORE_2);
        else if (frame->GetMessageStore(CUIMainFrame::STORE_3).IsSensorMessageAvailable(sensorId))
            warningStore = &frame->GetMessageStore(CUIMainFrame::STORE_3);
        warning = warningStore != nullptr;
        wxArrayInt codes;
        frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_STATES).GetMessageCodes(sensorId, codes);
        trigger = codes.Index(2) != wxNOT_FOUND;
    }
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(),
                           "CUIContinuousNumericalDisplay::UpdatePanelStatus", __LINE__);
        if (isMeasurement)
        {
            panel->ShowDutyCycleIcon(dutyCycle);
            panel->ShowSParamIcon(sparam);
            panel->ShowOffsetIcon(offset);
            panel->ShowErrorIcon(error, sensorId, errorStore);
            panel->ShowWarningIcon(warning, sensorId, warningStore, wxEmptyString);
            panel->ShowTriggerIcon(trigger);
        }
        else
        {
            // Removes a warning left from before; ApplyLimitStatus below brings it back if a limit
            // has failed.
            panel->ShowWarningIcon(false, -1, nullptr, wxEmptyString);
        }
        panel->SetValuesStale(stale);
        // Must follow the icon calls above, so that a failed limit replaces the hint of a sensor
        // warning.
        ApplyLimitStatus(panel);
    }
    // Cleared before the comparison: a value written after it asks again.
    m_refreshPending[k].store(false);
    panel->RefreshChanged();
}

// Covers measurement panels alone, since sensor messages appear on those.
void CUIContinuousNumericalDisplay::RefreshAllPanelStatus()
{
    for (int k = 0; k < PANEL_COUNT; ++k)
        if (m_panels[k] && m_panelShown[k] && m_panelDisplay[k] >= 0 && m_panelDisplay[k] < 4)
            UpdatePanelStatus(k);
}

void CUIContinuousNumericalDisplay::UpdateChannelStatus(int sensorId)
{
    CLLChannelManager* manager = m_window->GetWindowChannelManager();
    if (!manager)
        return;
    // Errors that aged away concern no sensor in particular.
    if (sensorId == -1)
    {
        RefreshAllPanelStatus();
        return;
    }
    // By the sensor id of each panel's channel.
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        const int d = m_panelDisplay[k];
        if (d < 0 || d >= 4)
            continue;
        CChannelNode* node = manager->GetConnectedChannelNode(m_window->GetNumericMeasEntity(d).SelectedChannel);
        // The loop goes on after a match, because several panels can show the same sensor.
        if (node && node->GetSensorId() == sensorId)
            UpdatePanelStatus(k);
    }
}

void CUIContinuousNumericalDisplay::OnSensorErrorNotice(const wxCommandEvent& notice)
{
    // The notice goes to all four measurements, shown or not, because a visible math result may be
    // built on a hidden one. The second loop therefore updates math panels as well.
    for (int m = 0; m < 4; ++m)
        m_stale.OnErrorNotice(notice, m, MeasurementNode(m));
    for (int k = 0; k < PANEL_COUNT; ++k)
        if (m_panels[k] && m_panelShown[k] && m_panelDisplay[k] >= 0)
            UpdatePanelStatus(k);
}

CChannelNode* CUIContinuousNumericalDisplay::MeasurementNode(int m) const
{
    CLLChannelManager* manager = m_window ? m_window->GetWindowChannelManager() : nullptr;
    return manager ? manager->GetConnectedChannelNode(m_window->GetNumericMeasEntity(m).SelectedChannel) : nullptr;
}

bool CUIContinuousNumericalDisplay::IsMeasurementStale(int m) const
{
    const wxString& channel = m_window->GetNumericMeasEntity(m).SelectedChannel;
    // A measurement without a channel cannot be stale.
    if (channel.empty() || channel == NoneText)
        return false;
    return m_stale.IsStale(m, m_window->GetWindowMainFrame(), MeasurementNode(m));
}

bool CUIContinuousNumericalDisplay::IsDisplayStale(int d)
{
    NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr;
    if (!set || d < 0 || d >= DISPLAY_COUNT)
        return false;
    if (d < 4)
        return IsMeasurementStale(d);
    // A math result is as stale as the measurements it is built on.
    const CUIContinuousNumericalMathDlgEntity& math = set->MathEntities[d - 4];
    for (const wxString* feed : {&math.Feed1, &math.Feed2})
    {
        // A constant feed gives a negative index and does not age; one stale measurement is enough
        // to mark the result.
        const int m = CNumericalMathPlan::MeasurementOfFeed(*feed);
        if (m >= 0 && m < 4 && IsMeasurementStale(m))
            return true;
    }
    return false;
}

void CUIContinuousNumericalDisplay::UpdateAverageCount(const wxString& channelName)
{
    // Read before the lock is taken, so the channel lookup does not hold up arriving results.
    const long count = GetChannelAveragingCount(channelName);
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::UpdateAverageCount", __LINE__);
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        CUIContinuousNumericDisplayDCPanel* panel = m_panels[k];
        const int d = m_panelDisplay[k];
        // The count belongs to the first feed, as in ReadChannelInfo, so the second is not
        // compared.
        if (!panel || d < 0 || panel->GetFeedName(0) != channelName)
            continue;
        m_feedAveragingCount[d] = count;
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(),
                           "CUIContinuousNumericalDisplay::UpdateAverageCount", __LINE__);
        for (int slot = 0; slot < 3; ++slot)
        {
            if (panel->GetAuxKind(slot) != AUX_AVG_COUNT)
                continue;
            // Written straight to the panel, so a new averaging count shows before the next result
            // arrives.
            panel->SetAuxValue(slot, count < 0
                                         ? wxString(CUIContinuousNumericDisplayDCPanel::NotAvailableText)
                                         : wxString::Format(wxS("%ld"), count));
            panel->SetAuxUnit(slot, wxEmptyString);
        }
        panel->Refresh(false);
    }
}

void CUIContinuousNumericalDisplay::UpdateChannelPowerLevel(const wxString& channelName)
{
    const double level = GetChannelPowerLevel(channelName);
    for (CUIContinuousNumericDisplayDCPanel* panel : m_panels)
    {
        // Math panels are left out; they get their level from both feeds in UpdatePanelInfo.
        if (!panel || panel->GetPanelKind() != 0)
            continue;
        if (panel->GetFeedName(0) != channelName && panel->GetFeedName(1) != channelName)
            continue;
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(),
                           "CUIContinuousNumericalDisplay::UpdateChannelPowerLevel", __LINE__);
        panel->SetPowerValue(level);
    }
}

// Empties the panel and its tool tip but keeps the display's value flag and statistics, so the
// next result carries on from them.
void CUIContinuousNumericalDisplay::ClearPanel(int display)
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::ClearPanel"))
        return;
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(PanelIndexOfDisplay(display));
    if (!panel)
        return;
    panel->UnsetToolTip();
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::ClearPanel",
                           __LINE__);
        panel->ClearValue();
    }
    panel->Refresh(false);
}

// Without such a panel the outputs stay as they were, so callers should set them beforehand.
void CUIContinuousNumericalDisplay::GetPanelRange(int k, double& low, double& high, wxString& unit)
{
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel)
        return;
    TextToDouble(panel->GetLowerScaleText(), &low);
    TextToDouble(panel->GetUpperScaleText(), &high);
    unit = panel->GetScaleUnit();
}

void CUIContinuousNumericalDisplay::SetPanelRange(int k, double low, double high, const wxString& unit)
{
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel)
        return;
    {
        CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::SetPanelRange",
                           __LINE__);
        // The unit must be stored before SetScaleRange, which clamps and formats the numbers in
        // the panel's unit.
        panel->StoreScaleUnit(unit);
        panel->SetUnitText(unit);
    }
    panel->SetScaleRange(low, high);
}

// Pairs the panels by position, whichever displays they show, and does nothing unless both windows
// have that panel.
void CUIContinuousNumericalDisplay::CopyPanelRange(int k, CUIContinuousNumericalDisplay& other)
{
    double low = 0.0;
    double high = 0.0;
    wxString unit;
    if (!other.GetPanel(k) || !GetPanel(k))
        return;
    other.GetPanelRange(k, low, high, unit);
    SetPanelRange(k, low, high, unit);
}

int CUIContinuousNumericalDisplay::PanelIndexOf(const CUIContinuousNumericDisplayDCPanel* panel) const
{
    for (int k = 0; k < PANEL_COUNT; ++k)
        if (panel && m_panels[k] == panel)
            return k;
    return -1;
}

// Accepts the channel name or the label of an auxiliary slot in use; the answer is the panel at k
// or null.
CUIContinuousNumericDisplayDCPanel* CUIContinuousNumericalDisplay::FindPanelByName(int k, const wxString& name)
{
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel)
        return nullptr;
    CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::FindPanelByName",
                       __LINE__);
    if (panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_CHAN_NAME).GetText() == name)
        return panel;
    for (int slot = 0; slot < 3; ++slot)
        if (panel->GetAuxKind(slot) > 0 && panel->GetAuxLabel(slot) == name)
            return panel;
    return nullptr;
}

wxString CUIContinuousNumericalDisplay::GetQuantityUnit(int k, const wxString& name)
{
    CUIContinuousNumericDisplayDCPanel* panel = GetPanel(k);
    if (!panel)
        return wxString();
    CCSLock panelGuard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "CUIContinuousNumericalDisplay::GetQuantityUnit",
                       __LINE__);
    wxString unit;
    if (panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_CHAN_NAME).GetText() == name)
        unit = panel->GetScaleUnit();
    // The search stops at the first unit found, so the channel name goes before an auxiliary label
    // with the same text.
    for (int slot = 0; slot < 3 && unit.empty(); ++slot)
        if (panel->GetAuxKind(slot) > 0 && panel->GetAuxLabel(slot) == name)
            unit = panel->GetAuxUnitText(slot);
    // The linear unit stands for a plain number, so it is reported as no unit.
    return unit == UNIT_LINEAR ? wxString() : unit;
}

// Draws the window's content on a device context of the caller. Without panels just the background
// is drawn, and the note when none is shown.
void CUIContinuousNumericalDisplay::DrawContentsOnDC(wxDC& dc, bool withPanels)
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::DrawContentsOnDC"))
        return;
    try
    {
        CColourScheme* scheme = CColourScheme::GetScheme();
        dc.SetBackground(wxBrush(scheme ? scheme->GetColour(ZORCOL_TSLOTAV) : *wxBLACK, wxBRUSHSTYLE_SOLID));
        dc.Clear();
        bool anyShown = false;
        for (int k = 0; k < PANEL_COUNT; ++k)
        {
            if (!m_panels[k] || !m_panelShown[k])
                continue;
            anyShown = true;
            if (withPanels)
            {
                const wxPoint origin = m_panels[k]->GetPosition();
                // Moves the origin to the panel's corner, so the panel draws in its own
                // coordinates, and back again for the next one.
                dc.SetDeviceOrigin(origin.x, origin.y);
                m_panels[k]->DrawContentsOnDC(dc);
                dc.SetDeviceOrigin(0, 0);
            }
        }
        if (!anyShown)
            dc.DrawText(wxS("No sensor"), 5, 5);
        dc.SetBackground(wxNullBrush);
    }
    catch (...)
    {
        // The context belongs to the caller, so its background brush is reset on this path too
        // before the exception goes on.
        dc.SetBackground(wxNullBrush);
        HVLog::Error(wxT("Unknown exception occured in CUIContinuousNumericalDisplay::DrawContentsOnDC."));
        throw;
    }
}

// --- Channel helpers ---

double CUIContinuousNumericalDisplay::GetChannelFrequency(const wxString& name)
{
    CLLChannelManager* manager = m_window ? m_window->GetWindowChannelManager() : nullptr;
    CChannelNode* node = manager && name != NoneText ? manager->GetConnectedChannelNode(name) : nullptr;
    // A frequency of 0 stands for no connected channel.
    return node ? node->Settings.GetFrequency() : 0.0;
}

long CUIContinuousNumericalDisplay::GetChannelAveragingCount(const wxString& name)
{
    CLLChannelManager* manager = m_window ? m_window->GetWindowChannelManager() : nullptr;
    CChannelNode* node = manager && name != NoneText ? manager->GetConnectedChannelNode(name) : nullptr;
    // The -1 keeps a missing channel apart from a real count and is shown as not available.
    return node ? static_cast<long>(node->Settings.ContinuousAverage.AverageCount) : -1;
}

double CUIContinuousNumericalDisplay::GetChannelPowerLevel(const wxString& name)
{
    CLLChannelManager* manager = m_window ? m_window->GetWindowChannelManager() : nullptr;
    CChannelNode* node = manager && name != NoneText ? manager->GetConnectedChannelNode(name) : nullptr;
    return node ? LowerMeasuringLimit(node->ParamTable) : NO_POWER_LEVEL;
}

double CUIContinuousNumericalDisplay::LowerMeasuringLimit(const CSensorParamTable& table)
{
    // The sensor's power range entry: its current value is the lowest level
    // the sensor measures, its minimum the lowest the range can be set to.
    // The lower of the two that the sensor reported sizes the format; a
    // sensor that reports neither gets a level below any real reading.
    double limit = std::numeric_limits<double>::infinity();
    // Zero, negative and non-finite entries are skipped: a current value of 0 with a minimum of
    // 1e-10 gives 1e-10, and 1e-9 with 1e-10 gives 1e-10 too. If neither qualifies, the infinity
    // remains and is replaced below.
    if (table.IsSupported(8, 5))
    {
        const CSensorParamEntry entry = table.GetEntry(8, 5);
        for (const double candidate : {entry.m_currentValue, entry.m_minimum})
            if (std::isfinite(candidate) && candidate > 0.0)
                limit = std::min(limit, candidate);
    }
    return std::isfinite(limit) ? limit : NO_POWER_LEVEL;
}

// Counts the values accepted for a display, including those no panel shows. Resets do not set it
// back, and it can be read without the lock.
uint64_t CUIContinuousNumericalDisplay::GetUpdateCount(int display) const
{
    return display >= 0 && display < DISPLAY_COUNT ? m_updateCount[display].load() : 0;
}

// The listener gets the display index and the age of its oldest unpainted value, and runs while a
// panel paints.
void CUIContinuousNumericalDisplay::SetPaintListener(PaintListener listener)
{
    m_paintListener = std::move(listener);
}
