#include "ContinuousNumericDisplayDCPanel.h"
#include "PaintAttributes.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "FixedLayoutFit.h"
#include "GuiThreadCheck.h"
#include "NumberText.h"
#include "NumericStatusIcons.h"
#include "StaleValues.h"
#include "UnitRange.h"
#include "UnitTexts.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>

namespace
{
struct SWidgetPlace
{
    const wchar_t* Name;
    double X, Y, Width, Height;
};

const SWidgetPlace Places[CUIContinuousNumericDisplayDCPanel::WIDGET_COUNT] = {
    {L"m_wgChanName", 1, 0, 69, 25},      {L"m_wgREL", 0, 25, 15, 9},
    {L"m_wgRELValue", 15, 25, 50, 9},     {L"m_wgResultValue", 0, 34, 63.5, 46},
    {L"m_wgResultUnit", 65, 34, 35, 46},  {L"m_wgAUX1", 1.5, 80, 31.6, 9},
    {L"m_wgAUX2", 33.6, 80, 32.6, 9},     {L"m_wgAUX3", 66.7, 80, 32.6, 9},
    {L"m_wgAUX1Value", 1.5, 89, 31.6, 10}, {L"m_wgAUX2Value", 33.6, 89, 32.6, 10},
    {L"m_wgAUX3Value", 66.7, 89, 32.6, 10}, {L"m_wgTrigger", 69, 2, 5, 22},
    {L"m_wgSParam", 89, 2, 5, 22},        {L"m_wgError", 74, 2, 5, 22},
    {L"m_wgWarning", 79, 2, 5, 22},       {L"m_wgOffset", 84, 2, 5, 22},
    {L"m_wgDutyCycle", 94, 2, 5, 22},
};

using HvZOR::CMeasWidget;
} // namespace

CUIContinuousNumericDisplayDCPanel::CUIContinuousNumericDisplayDCPanel(wxWindow* owner, int scaleEntryShown,
                                                                       double, wxWindow* parent, wxWindowID id,
                                                                       const wxPoint& position, const wxSize& size,
                                                                       long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name), m_panelWidth(size.GetWidth()),
      m_panelHeight(size.GetHeight()), m_scaleEntryShown(scaleEntryShown), m_owner(owner),
      m_textColour(*wxBLUE)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    m_lock = repository ? repository->CreateLock(CS_CATEGORY_NUMERIC_PANEL) : nullptr;
    if (!m_lock)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    CColourScheme* scheme = CColourScheme::GetScheme();
    m_backgroundColour = scheme ? scheme->GetColour(ZORCOL_NUMPANEL) : *wxWHITE;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetUpWidgets(size);

    m_rememberedScale[0] = wxS("-40 dBm");
    m_rememberedScale[1] = wxS("40 dBm");
    double minimum = 0.0;
    double maximum = 0.0;
    if (GetDefaultRangeOfUnit(m_scaleUnit, minimum, maximum))
        SetScaleRange(minimum, maximum);
    if (m_scaleEntryShown != 0)
        CreateScaleEntries();

    KeepPaintAttributes(this);
    Bind(wxEVT_PAINT, &CUIContinuousNumericDisplayDCPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &CUIContinuousNumericDisplayDCPanel::OnSize, this);
    BindInteraction();
}

CUIContinuousNumericDisplayDCPanel::~CUIContinuousNumericDisplayDCPanel()
{
    m_focusHandler.Detach(m_lowerScale);
    m_focusHandler.Detach(m_upperScale);
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_NUMERIC_PANEL, m_lock);
}

void CUIContinuousNumericDisplayDCPanel::SetScaleEntryShown(int shown)
{
    m_scaleEntryShown = shown;
    // Shown or hidden with the panel's next paint.
    if (shown != 0 && !m_lowerScale && wxThread::IsMain())
        CreateScaleEntries();
}

void CUIContinuousNumericDisplayDCPanel::CreateScaleEntries()
{
    m_lowerScale = new wxTextCtrl(this, ID_LOWER_SCALE, m_rememberedScale[0], wxPoint(2, 2), wxSize(70, -1),
                                  wxTE_PROCESS_ENTER | wxTE_CENTRE);
    m_upperScale = new wxTextCtrl(this, ID_UPPER_SCALE, m_rememberedScale[1], wxPoint(76, 2), wxSize(70, -1),
                                  wxTE_PROCESS_ENTER | wxTE_CENTRE);
    m_autoButton = new wxButton(this, ID_AUTO_SCALE, wxS("Auto"), wxPoint(150, 2), wxSize(40, -1));
    // The toolkit's fields show a limit such as "-70.000 dBm" whole only when
    // wider than 70 pixels, and its button needs more than 40 for "Auto".
    const int fieldWidth = std::max(70, m_lowerScale->GetTextExtent(wxS("-000.000 dBm")).x + 24);
    m_lowerScale->SetSize(fieldWidth, -1);
    m_upperScale->SetSize(fieldWidth, -1);
    FitFixedLayout(this);
    for (wxTextCtrl* box : {m_lowerScale, m_upperScale})
    {
        box->SetMaxLength(13);
        wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
        validator.SetIncludes(m_formatter.GetAcceptedCharacters());
        box->SetValidator(validator);
        m_focusHandler.Attach(box);
    }
    const bool shown = m_scaleEntryShown != 0;
    m_lowerScale->Show(shown);
    m_upperScale->Show(shown);
    m_autoButton->Show(shown);
}

void CUIContinuousNumericDisplayDCPanel::SetUpWidgets(const wxSize& size)
{
    const wxColour navy(0, 0, 128);
    for (int index = 0; index < WIDGET_COUNT; ++index)
    {
        CMeasWidget& widget = m_widgets[index];
        widget.SetName(Places[index].Name);
        widget.SetColour(navy);
    }
    CMeasWidget& caption = m_widgets[W_CHAN_NAME];
    caption.SetPartKind(CMeasWidget::Text, 0);
    caption.SetPartText(wxEmptyString, 0);
    caption.SetPartKind(CMeasWidget::Text, 1);
    caption.SetPartText(wxS("A"), 1);
    caption.SetPartKind(CMeasWidget::Raised, 2);
    caption.SetPartStacked(true, 2);
    caption.SetPartKind(CMeasWidget::Lowered, 3);
    caption.SetPartText(wxS("av"), 3);
    caption.SetPartKind(CMeasWidget::Text, 4);

    m_widgets[W_REL].SetPartText(wxS("REF"), 0);
    m_widgets[W_REL].SetAlignment(2);
    m_widgets[W_REL_VALUE].SetPartText(wxS("---"), 0);

    CMeasWidget& value = m_widgets[W_RESULT_VALUE];
    value.SetPartKind(CMeasWidget::Value, 0);
    value.SetPartText(wxS("---"), 0);
    value.SetDigits(8, 3);
    value.SetAlignment(2);
    m_widgets[W_RESULT_UNIT].SetPartText(wxEmptyString, 0);

    const wxChar* auxNames[3] = {wxS("Freq"), wxS("Standard Deviation"), wxS("Count")};
    for (int slot = 0; slot < 3; ++slot)
    {
        CMeasWidget& label = m_widgets[W_AUX1 + slot];
        label.SetPartText(auxNames[slot], 0);
        label.Show(false);
        label.SetAlignment(1);
        label.SetEdges(4, 1, 90);
        CMeasWidget& auxValue = m_widgets[W_AUX1_VALUE + slot];
        auxValue.SetPartKind(CMeasWidget::Value, 0);
        auxValue.SetDigits(10, slot == 2 ? 0 : 3);
        if (slot == 2)
            auxValue.SetValue(0.0);
        else
            auxValue.SetValueText(NotAvailableText);
        auxValue.Show(false);
        auxValue.SetAlignment(1);
        auxValue.SetUnit(wxEmptyString);
    }

    const int icons[6] = {NUMERIC_ICON_TRIGGER, NUMERIC_ICON_SPARAM, NUMERIC_ICON_ERROR,
                          NUMERIC_ICON_WARNING, NUMERIC_ICON_OFFSET, NUMERIC_ICON_DUTY_CYCLE};
    const wxChar* hints[6] = {wxS("Trigger Waiting"), wxS("S-Parameter Correction"), wxS(""), wxS(""),
                              wxS("Offset"), wxS("Duty Cycle")};
    for (int icon = 0; icon < 6; ++icon)
    {
        CMeasWidget& widget = m_widgets[W_TRIGGER + icon];
        const auto& small = GetNumericStatusIconPng(icons[icon], 0);
        const auto& medium = GetNumericStatusIconPng(icons[icon], 1);
        const auto& large = GetNumericStatusIconPng(icons[icon], 2);
        widget.SetPartBitmaps(0, small.data(), small.size(), medium.data(), medium.size(), large.data(),
                              large.size());
        widget.Hint = hints[icon];
        widget.Show(false);
    }

    for (int index = 0; index < WIDGET_COUNT; ++index)
        m_widgets[index].SetRelativePlacement(size.GetWidth(), size.GetHeight(), Places[index].X, Places[index].Y,
                                              Places[index].Width, Places[index].Height);
    m_auxLabelFonts.SetWidgets(&m_widgets[W_AUX1], &m_widgets[W_AUX2], &m_widgets[W_AUX3]);
    m_auxValueFonts.SetWidgets(&m_widgets[W_AUX1_VALUE], &m_widgets[W_AUX2_VALUE], &m_widgets[W_AUX3_VALUE]);
    m_resultFonts.SetWidgets(&m_widgets[W_RESULT_VALUE], &m_widgets[W_RESULT_UNIT], nullptr);
    for (int slot = 0; slot < 3; ++slot)
    {
        m_widgets[W_AUX1 + slot].SetFontProvider(&m_auxLabelFonts);
        m_widgets[W_AUX1_VALUE + slot].SetFontProvider(&m_auxValueFonts);
    }
    m_widgets[W_RESULT_VALUE].SetFontProvider(&m_resultFonts);
    m_widgets[W_RESULT_UNIT].SetFontProvider(&m_resultFonts);
}

// --- Contents ---

void CUIContinuousNumericDisplayDCPanel::SetMathOperation(int operation)
{
    if (operation >= 0 && operation <= 2)
        m_mathOperation = operation;
}

void CUIContinuousNumericDisplayDCPanel::SetGateNumber(int gate)
{
    if (gate >= 0 && gate <= 4)
        m_gateNumber = gate;
}

void CUIContinuousNumericDisplayDCPanel::SetFeedName(int index, const wxString& text)
{
    if (index == 0 || index == 1)
        m_feedNames[index] = text;
}

wxString CUIContinuousNumericDisplayDCPanel::GetFeedName(int index) const
{
    return index == 0 || index == 1 ? m_feedNames[index] : wxString();
}

void CUIContinuousNumericDisplayDCPanel::SetFeedMeasurand(int index, const wxString& text)
{
    if (index == 0 || index == 1)
        m_feedMeasurands[index] = text;
}

wxString CUIContinuousNumericDisplayDCPanel::GetFeedMeasurand(int index) const
{
    return index == 0 || index == 1 ? m_feedMeasurands[index] : wxString();
}

void CUIContinuousNumericDisplayDCPanel::BuildCaption()
{
    if (m_panelKind != 0 && m_panelKind != 1)
        return;
    CMeasWidget& caption = m_widgets[W_CHAN_NAME];
    for (int part = 0; part < CMeasWidget::PART_COUNT; ++part)
    {
        caption.SetPartKind(CMeasWidget::None, part);
        caption.SetPartText(wxEmptyString, part);
        caption.SetPartStacked(false, part);
    }
    int n = 0;
    auto add = [&](int kind, const wxString& text, bool stacked) {
        caption.SetPartKind(kind, n);
        caption.SetPartText(text, n);
        caption.SetPartStacked(stacked, n);
        ++n;
    };
    const bool math = m_panelKind == 1;
    auto addFeed = [&](int feed) {
        if (!m_feedNames[feed].empty())
            add(CMeasWidget::Text, m_feedNames[feed], false);
        if (m_windowKind == 3)
            add(CMeasWidget::PulseSymbol, wxEmptyString, true);
        if (m_windowKind == 4 && m_gateNumber > 0)
            add(CMeasWidget::Raised, wxString::Format(wxS("[%d]"), m_gateNumber), true);
        if (!m_feedMeasurands[feed].empty())
            add(CMeasWidget::Lowered, m_feedMeasurands[feed], false);
    };
    if (math && m_mathOperation == 2)
        add(CMeasWidget::Text, wxS("SWR("), false);
    addFeed(0);
    if (math)
    {
        const wxChar* separators[3] = {wxS(" / "), wxS(" - "), wxS(", ")};
        add(CMeasWidget::Text, separators[m_mathOperation], false);
        addFeed(1);
        if (m_mathOperation == 2)
            add(CMeasWidget::Text, wxS(")"), false);
    }
    caption.ResetFont();
}

void CUIContinuousNumericDisplayDCPanel::SetScaleUnit(const wxString& unit)
{
    if (unit == m_scaleUnit)
        return;
    m_scaleUnit = unit;
    double minimum = 0.0;
    double maximum = 0.0;
    if (GetDefaultRangeOfUnit(unit, minimum, maximum))
    {
        m_rememberedScale[0] = wxString::Format(wxS("%g %s"), minimum, unit);
        m_rememberedScale[1] = wxString::Format(wxS("%g %s"), maximum, unit);
        // The boxes are the GUI thread's; a worker's change shows with the
        // next SetScaleRange there.
        if (wxThread::IsMain())
            SetScaleRange(minimum, maximum);
    }
}

void CUIContinuousNumericDisplayDCPanel::SetResolution(double resolution)
{
    m_widgets[W_RESULT_VALUE].SetResolution(resolution);
    if (resolution > 0.0)
        m_resultFormat.SetResolution(static_cast<int>(std::fabs(std::log10(resolution))) + 1);
}

void CUIContinuousNumericDisplayDCPanel::SetValue(double x)
{
    if (IsNaN(x))
    {
        // A value beyond what the result can be (an SWR above 100).
        m_valueText = wxS("INF");
        m_widgets[W_RESULT_VALUE].SetPartText(m_valueText, 0);
        return;
    }
    m_resultFormat.SetValue(x);
    wxString value;
    wxString unit;
    if (m_scaleUnit == UNIT_WATT)
        m_resultFormat.FormatWatt(value, unit);
    else if (m_scaleUnit == UNIT_DBM)
        m_resultFormat.FormatDbm(value, unit);
    else if (m_scaleUnit == UNIT_DBUV)
        m_resultFormat.FormatDbuv(value, unit);
    else if (m_scaleUnit == UNIT_LINEAR)
    {
        m_resultFormat.FormatNumber(value);
        unit = wxS(" ");
    }
    else if (m_scaleUnit == UNIT_PERCENT)
        m_resultFormat.FormatRatio(value, unit);
    else if (m_scaleUnit == UNIT_DB)
        m_resultFormat.FormatDb(value, unit);
    else
    {
        wxString text;
        m_formatter.FormatValueResolution(m_scaleUnit, x, text, m_widgets[W_RESULT_VALUE].GetResolution());
        const int blank = text.Find(wxS(' '));
        if (blank == wxNOT_FOUND)
        {
            value = text;
            unit = wxS(" ");
        }
        else
        {
            value = text.Left(static_cast<size_t>(blank));
            unit = text.Mid(static_cast<size_t>(blank) + 1);
        }
    }
    m_valueText = value;
    m_widgets[W_RESULT_VALUE].SetPartText(value, 0);
    SetUnitText(unit);
}

void CUIContinuousNumericDisplayDCPanel::SetPowerValue(double watt)
{
    m_resultFormat.SetPowerValue(watt);
}

void CUIContinuousNumericDisplayDCPanel::ClearValue()
{
    m_valueText.clear();
    m_widgets[W_RESULT_VALUE].SetPartText(wxS("---"), 0);
    m_widgets[W_RESULT_UNIT].SetPartText(m_unitText, 0);
}

void CUIContinuousNumericDisplayDCPanel::SetUnitText(const wxString& text)
{
    const wxString shown = text == UNIT_LINEAR ? wxString(wxS(" ")) : text;
    if (shown == m_unitText)
        return;
    m_unitText = shown;
    m_widgets[W_RESULT_UNIT].SetPartText(shown, 0);
}

void CUIContinuousNumericDisplayDCPanel::ShowReference(bool show, const wxString& text)
{
    m_widgets[W_REL].Show(show);
    m_widgets[W_REL_VALUE].Show(show);
    if (show)
        m_widgets[W_REL_VALUE].SetPartText(text, 0);
}

void CUIContinuousNumericDisplayDCPanel::SetAuxSlot(int slot, int kind, const wxString& name)
{
    if (slot < 0 || slot > 2)
        return;
    wxString label = name;
    if (name == wxS("StDev"))
        label = wxS("Standard Deviation");
    else if (name == wxS("Freq"))
        label = wxS("Frequency");
    else if (name == wxS("Freq 1"))
        label = wxS("Frequency (Feed 1)");
    else if (name == wxS("Freq 2"))
        label = wxS("Frequency (Feed 2)");
    m_widgets[W_AUX1 + slot].Show(kind > 0);
    m_widgets[W_AUX1_VALUE + slot].Show(kind > 0);
    m_widgets[W_AUX1 + slot].SetPartText(label, 0);
    m_widgets[W_AUX1_VALUE + slot].SetDigits(10, kind == 6 || kind == 9 ? 0 : 3);
    m_auxKinds[slot] = kind;
}

void CUIContinuousNumericDisplayDCPanel::SetAuxValue(int slot, const wxString& text)
{
    if (slot < 0 || slot > 2)
        return;
    CMeasWidget& widget = m_widgets[W_AUX1_VALUE + slot];
    double number = 0.0;
    if (text == NotAvailableText)
        widget.SetValueText(text);
    else if (TextToDouble(text, &number))
        widget.SetValue(number);
    else
        widget.SetValueText(text);
    m_auxValueTexts[slot] = text;
}

void CUIContinuousNumericDisplayDCPanel::SetAuxUnit(int slot, const wxString& text)
{
    if (slot < 0 || slot > 2)
        return;
    m_widgets[W_AUX1_VALUE + slot].SetUnit(text);
    m_auxUnitTexts[slot] = text;
}

int CUIContinuousNumericDisplayDCPanel::GetAuxKind(int slot) const
{
    return m_auxKinds[slot >= 0 && slot <= 2 ? slot : 0];
}

wxString CUIContinuousNumericDisplayDCPanel::GetAuxValueText(int slot) const
{
    return slot >= 0 && slot <= 2 ? m_auxValueTexts[slot] : wxString();
}

wxString CUIContinuousNumericDisplayDCPanel::GetAuxUnitText(int slot) const
{
    return slot >= 0 && slot <= 2 ? m_auxUnitTexts[slot] : wxString();
}

wxString CUIContinuousNumericDisplayDCPanel::GetAuxLabel(int slot) const
{
    return slot >= 0 && slot <= 2 ? m_widgets[W_AUX1 + slot].GetPart(0).Text : wxString();
}

void CUIContinuousNumericDisplayDCPanel::ShowTriggerIcon(bool show)
{
    m_widgets[W_TRIGGER].Show(show);
}

void CUIContinuousNumericDisplayDCPanel::ShowOffsetIcon(bool show)
{
    m_widgets[W_OFFSET].Show(show);
}

void CUIContinuousNumericDisplayDCPanel::ShowSParamIcon(bool show)
{
    m_widgets[W_SPARAM].Show(show);
}

void CUIContinuousNumericDisplayDCPanel::ShowDutyCycleIcon(bool show)
{
    m_widgets[W_DUTY_CYCLE].Show(show);
}

void CUIContinuousNumericDisplayDCPanel::ShowErrorIcon(bool show, int sensorId, HvZOR::CMessageStorage* store)
{
    CMeasWidget& widget = m_widgets[W_ERROR];
    widget.Show(show);
    widget.SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(sensorId)), store);
    if (show)
        PostIconPopupIfDue(widget);
}

void CUIContinuousNumericDisplayDCPanel::ShowWarningIcon(bool show, int sensorId, HvZOR::CMessageStorage* store,
                                                         const wxString& hint)
{
    CMeasWidget& widget = m_widgets[W_WARNING];
    widget.Show(show);
    widget.SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(sensorId)), store);
    widget.Hint = hint;
    if (show)
        PostIconPopupIfDue(widget);
}

// --- GUI thread ---

void CUIContinuousNumericDisplayDCPanel::SetColours(const wxColour& text, const wxColour& background)
{
    SetTextColour(text);
    SetPanelBackgroundColour(background);
    Refresh(false);
}

void CUIContinuousNumericDisplayDCPanel::SetTextColour(const wxColour& colour)
{
    m_textColour = colour;
    ApplyTextColours();
}

void CUIContinuousNumericDisplayDCPanel::SetValuesStale(bool stale)
{
    if (stale == m_valuesStale)
        return;
    m_valuesStale = stale;
    ApplyTextColours();
}

void CUIContinuousNumericDisplayDCPanel::ApplyTextColours()
{
    const wxColour stale = m_valuesStale ? GetStaleValueColour() : m_textColour;
    for (int index = W_CHAN_NAME; index <= W_AUX3_VALUE; ++index)
    {
        const bool measured = index == W_RESULT_VALUE || index == W_RESULT_UNIT ||
                              (index >= W_AUX1_VALUE && index <= W_AUX3_VALUE);
        m_widgets[index].SetColour(measured ? stale : m_textColour);
    }
}

void CUIContinuousNumericDisplayDCPanel::SetPanelBackgroundColour(const wxColour& colour)
{
    m_backgroundColour = colour;
    for (int slot = 0; slot < 3; ++slot)
        m_widgets[W_AUX1 + slot].SetBackgroundColour(DarkenColour(colour, 10));
}

wxString CUIContinuousNumericDisplayDCPanel::GetLowerScaleText() const
{
    return m_lowerScale ? m_lowerScale->GetValue() : m_rememberedScale[0];
}

wxString CUIContinuousNumericDisplayDCPanel::GetUpperScaleText() const
{
    return m_upperScale ? m_upperScale->GetValue() : m_rememberedScale[1];
}


void CUIContinuousNumericDisplayDCPanel::SetPanelSize(int width, int height)
{
    if (width == m_panelWidth && height == m_panelHeight)
        return;
    m_panelWidth = width;
    m_panelHeight = height;
    for (CMeasWidget& widget : m_widgets)
        widget.UpdateLayout(width, height);
    m_auxLabelFonts.ResetFonts();
    m_auxValueFonts.ResetFonts();
    m_resultFonts.ResetFonts();
}

void CUIContinuousNumericDisplayDCPanel::DrawContentsOnDC(wxDC& dc)
{
    DrawContents(dc, nullptr);
}

namespace
{
wxString ColourKey(const wxColour& colour)
{
    return colour.IsOk() ? wxString::Format(wxS("%08x"), static_cast<unsigned>(colour.GetRGBA())) : wxString(wxS("-"));
}
} // namespace

wxString CUIContinuousNumericDisplayDCPanel::DrawnKey(int index) const
{
    const HvZOR::CMeasWidget& widget = m_widgets[index];
    if (!widget.IsShown())
        return wxS("hidden");
    wxString key = ColourKey(widget.GetColour());
    key << wxS('|') << widget.GetFormat() << wxS('|') << widget.GetUnit();
    for (int part = 0; part < HvZOR::CMeasWidget::PART_COUNT; ++part)
    {
        const HvZOR::CMeasWidget::TextPart& text = widget.GetPart(part);
        key << wxS('|') << text.Kind << (text.Stacked ? wxS("s") : wxS("")) << wxS(':') << text.Text;
    }
    return key;
}

bool CUIContinuousNumericDisplayDCPanel::RefreshChanged()
{
    const std::vector<wxRect> changed = GetChangedRects();
    for (const wxRect& rect : changed)
        RefreshRect(rect, false);
    return !changed.empty();
}

std::vector<wxRect> CUIContinuousNumericDisplayDCPanel::GetChangedRects()
{
    std::vector<wxRect> changed;
    CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_lock, "CUIContinuousNumericDisplayDCPanel::GetChangedRects",
                  __LINE__);
    if (m_paintedPanelKey != ColourKey(m_textColour) + ColourKey(m_backgroundColour))
        return {wxRect(GetClientSize())};
    const wxSize size = GetClientSize();
    for (int index = 0; index < WIDGET_COUNT; ++index)
    {
        const wxRect rect = PaintedRect(index, size);
        if (!rect.IsEmpty() && DrawnKey(index) != m_paintedKeys[index])
            changed.push_back(rect);
    }
    return changed;
}

wxRect CUIContinuousNumericDisplayDCPanel::PaintedRect(int index, const wxSize& size) const
{
    return m_widgets[index].GetRect().Inflate(2).Intersect(wxRect(size));
}

std::vector<wxRect> CUIContinuousNumericDisplayDCPanel::PaintRegion(wxDC& dc, const wxRegion& region)
{
    std::vector<wxRect> drawnInPart;
    DrawContents(dc, &m_screenExtents, &region, &drawnInPart);
    return drawnInPart;
}

void CUIContinuousNumericDisplayDCPanel::DrawContents(wxDC& dc, HvZOR::CTextExtentCache* extents,
                                                      const wxRegion* region,
                                                      std::vector<wxRect>* drawnInPart)
{
    CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_lock, "CUIContinuousNumericDisplayDCPanel::DrawContentsOnDC",
                  __LINE__);
    for (CMeasWidget& widget : m_widgets)
        widget.SetExtentCache(extents);
    const wxSize size = dc.GetSize();
    SetPanelSize(size.GetWidth(), size.GetHeight());
    CColourScheme* scheme = CColourScheme::GetScheme();
    const wxBrush brush(m_backgroundColour, wxBRUSHSTYLE_SOLID);
    const wxPen pen(scheme ? scheme->GetColour(ZORCOL_NUMDISP) : *wxBLACK, 2, wxPENSTYLE_SOLID);
    dc.SetBackground(brush);
    dc.SetBrush(brush);
    dc.SetPen(pen);
    dc.DrawRectangle(1, 1, size.GetWidth() - 1, size.GetHeight() - 1);
    dc.SetTextForeground(m_textColour);
    int fittedSizes[WIDGET_COUNT];
    for (int index = 0; index < WIDGET_COUNT; ++index)
        fittedSizes[index] = m_widgets[index].GetFontSize();
    bool fontsReset = false;
    if (m_widgets[W_RESULT_VALUE].IsTextClipped(dc) || m_widgets[W_RESULT_UNIT].IsTextClipped(dc))
    {
        m_resultFonts.ResetFonts();
        fontsReset = true;
    }
    if (m_widgets[W_AUX1_VALUE].IsTextClipped(dc) || m_widgets[W_AUX2_VALUE].IsTextClipped(dc) ||
        m_widgets[W_AUX3_VALUE].IsTextClipped(dc))
    {
        m_auxValueFonts.ResetFonts();
        fontsReset = true;
    }
    for (int index : {W_AUX1, W_AUX2, W_AUX3, W_RESULT_VALUE, W_RESULT_UNIT})
        m_widgets[index].EnsureFont(dc);
    // A paint of part of the panel draws the widgets that reach into it;
    // one that had to fit its fonts anew draws them all.
    const bool wholePanel = region == nullptr || region->Contains(wxRect(size)) == wxInRegion;
    const bool partial = !wholePanel && !fontsReset;
    for (int index = 0; index < WIDGET_COUNT; ++index)
    {
        CMeasWidget& widget = m_widgets[index];
        const wxRect rect = PaintedRect(index, size);
        if (partial && region->Contains(rect) == wxOutRegion)
            continue;
        widget.Draw(dc);
        if (region == nullptr)
            continue;
        // Only what lies in the region reaches the screen: a widget drawn
        // in part (an expose of what a dialog covered, say) may show its
        // new text there and its old one beside it. It counts as unpainted
        // and is drawn whole again. One whose text the screen already
        // shows, as a neighbour reaching into its margin, is left as it is.
        const wxString key = DrawnKey(index);
        if (rect.IsEmpty() || region->Contains(rect) == wxInRegion)
        {
            m_paintedKeys[index] = key;
            m_wholePaintAsked[index] = false;
        }
        else if (key != m_paintedKeys[index])
        {
            m_paintedKeys[index].clear();
            if (drawnInPart && !m_wholePaintAsked[index])
                drawnInPart->push_back(rect);
            m_wholePaintAsked[index] = true;
        }
    }
    if (region != nullptr)
    {
        // Fonts fitted anew to other sizes change every widget, also where
        // the region leaves the screen as it was: the whole panel is drawn
        // again. A panel too small for its text fits the same sizes on every
        // paint; asking for itself then would never end where the toolkit
        // never paints the whole panel (one partly outside its parent).
        bool fontsChanged = false;
        for (int index = 0; index < WIDGET_COUNT; ++index)
            fontsChanged = fontsChanged || m_widgets[index].GetFontSize() != fittedSizes[index];
        const bool refitBeyondRegion = fontsReset && fontsChanged && !wholePanel;
        m_paintedPanelKey =
            refitBeyondRegion ? wxString() : ColourKey(m_textColour) + ColourKey(m_backgroundColour);
        if (refitBeyondRegion && drawnInPart)
            drawnInPart->assign(1, wxRect(size));
        if (partial)
            ++m_partialPaints;
    }
    for (CMeasWidget& widget : m_widgets)
        widget.SetExtentCache(nullptr);
    dc.DestroyClippingRegion();
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    dc.SetFont(wxNullFont);
    const bool shown = m_scaleEntryShown != 0;
    if (wxThread::IsMain() && m_lowerScale && m_lowerScale->IsShown() != shown)
    {
        m_lowerScale->Show(shown);
        m_upperScale->Show(shown);
        m_autoButton->Show(shown);
    }
}

wxBitmap CUIContinuousNumericDisplayDCPanel::RenderToBitmap(double factor, const wxSize& size)
{
    wxBitmap bitmap(static_cast<int>(size.GetWidth() * factor), static_cast<int>(size.GetHeight() * factor));
    wxMemoryDC dc(bitmap);
    CColourScheme::SetAlternativeScheme(true);
    DrawContentsOnDC(dc);
    CColourScheme::SetAlternativeScheme(false);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CUIContinuousNumericDisplayDCPanel::OnPaint(wxPaintEvent&)
{
    if (!CheckGuiThread("CUIContinuousNumericDisplayDCPanel::OnPaint"))
        return;
    if (m_paintStartListener)
        m_paintStartListener();
    std::vector<wxRect> drawnInPart;
    {
        wxAutoBufferedPaintDC dc(this);
        drawnInPart = PaintRegion(dc, GetUpdateRegion());
    }
    for (const wxRect& rect : drawnInPart)
        RefreshRect(rect, false);
    if (m_paintListener)
        m_paintListener();
}

void CUIContinuousNumericDisplayDCPanel::OnSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_lock, "CUIContinuousNumericDisplayDCPanel::OnSize", __LINE__);
        SetPanelSize(size.GetWidth(), size.GetHeight());
    }
    Refresh(false);
    event.Skip();
}
