/*
 * Moves the display settings of numerical, time-slot and statistics windows between their entities
 * and task-file XML. Each kind has a writer and a reader that must agree on element names, and the
 * matching Exchange method picks one by the direction fixed at construction. Two nodes are
 * involved: the display node takes the appearance (colours, fonts, axes, names), the window node
 * the state of controls, ranges and markers. Readers fall back to a default for most absent
 * values, while invalid colours and absent ranges or markers leave what the entity or state
 * already holds.
 */
#include "DisplayConfigPersistence.h"

#include "NumberText.h"
#include "TaskFileValues.h"
#include "TimeslotDiagConfigEntity.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace
{
// Also caps the MarkerPosition text of statistics windows, not just names.
constexpr size_t MaxWindowNameLength = 127;
constexpr size_t MaxUnitLength = 16;

// The cap applies to the default text as well. Text from a file can have any length, so the cut
// happens here, before it reaches an entity.
wxString ReadCappedText(const TiXmlElement* parent, const char* name, const wxString& defaultValue, size_t maxLength)
{
    wxString text = ReadStringElement(parent, name, defaultValue);
    if (text.length() > maxLength)
        text.Truncate(maxLength);
    return text;
}

// An invalid result leaves the colour alone, so a damaged text cannot replace a usable colour.
void ReadColourInto(const TiXmlElement* parent, const char* name, const wxString& defaultText, wxColour& colour)
{
    const wxColour read = ReadColourElement(parent, name, defaultText);
    if (read.IsOk())
        colour = read;
}

// N is deduced from the array, so an entity whose array has a different size fails to compile
// instead of being copied past its end.
template <size_t N>
void WriteColourPlus16(TiXmlElement* parent, const char* name, const wxColour& colour, const wxColour (&custom)[N])
{
    static_assert(N == CColourScheme::CUSTOM_COLOUR_COUNT, "sixteen custom colours");
    CColourScheme::CustomColours table;
    std::copy(std::begin(custom), std::end(custom), table.begin());
    WriteColourElement(parent, name, colour, &table);
}

// The colour and those custom colours whose attributes the element carries.
template <size_t N>
void ReadColourPlus16(const TiXmlElement* parent, const char* name, const wxString& defaultText, wxColour& colour,
                      wxColour (&custom)[N])
{
    static_assert(N == CColourScheme::CUSTOM_COLOUR_COUNT, "sixteen custom colours");
    CColourScheme::CustomColours table;
    // The table starts with the present custom colours, so those the element does not carry are
    // copied back unchanged.
    std::copy(std::begin(custom), std::end(custom), table.begin());
    ReadColourInto(parent, name, defaultText, colour);
    // This second read is for the table alone. Its returned colour is dropped, because the line
    // above has already taken the main colour with its validity check.
    ReadColourElement(parent, name, defaultText, &table);
    std::copy(table.begin(), table.end(), std::begin(custom));
}

// The text of the element's first attribute, or null when it has none.
const char* FirstAttributeValue(const TiXmlElement& element)
{
    const TiXmlAttribute* attribute = element.FirstAttribute();
    return attribute ? attribute->Value() : nullptr;
}

// One end of a "LeftRightPara%d" text; a part that is no finite number
// leaves the end as it was.
void ReadRangeEnd(const wxString& text, double& end)
{
    double value = 0.0;
    if (TextToDouble(text.Strip(wxString::both), &value) && std::isfinite(value))
        end = value;
}

wxString FormatRangeEnd(double value)
{
    // "%f" keeps six decimals: 1.5 becomes "1.500000", and 0.0000001 is stored as zero. The
    // decimal sign follows the locale, and a decimal comma would clash with the comma that parts
    // the two ends, hence the normalising.
    wxString text = wxString::Format(wxS("%f"), value);
    NormalizeDecimalPoint(text);
    return text;
}

// --- Numerical windows ---

void WriteNumericDisplay(TiXmlElement* display, TiXmlElement* window, const CUIContinuousNumericalDisplayDlgEntity& entity,
                         const NumericWindowState& state)
{
    WriteColourPlus16(display, "BkgndColor", entity.BkgndColor, entity.CustomColours);
    WriteIntElement(display, "FontStyle", entity.FontStyle);
    WriteIntElement(display, "FontSize", entity.FontSize);
    WriteTextElement(display, "WindowName", entity.WindowName);

    WriteBoolElement(window, "ShowHideControls", state.ControlsHidden);
    WriteIntElement(window, "GateNumber", state.GateNumber);
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        // A range from -10 to 20 in dBm becomes LeftRightPara1 with the text
        // "-10.000000,20.000000" and the unit as attribute. The element names count from 1, the
        // array from 0.
        const NumericDisplayRange& range = state.Ranges[i];
        TiXmlElement* element = new TiXmlElement(NumberedName("LeftRightPara", i + 1).c_str());
        // The parent owns the element from here on; the pointer stays valid for adding text and
        // attribute.
        window->LinkEndChild(element);
        const wxString text = FormatRangeEnd(range.Lower) + wxS(",") + FormatRangeEnd(range.Upper);
        element->LinkEndChild(new TiXmlText(text.utf8_str().data()));
        // The reader takes the first attribute whatever its name, so an attribute set ahead of
        // this one would be read as the unit.
        element->SetAttribute("StrUnit", range.Unit.utf8_str().data());
    }
}

// Scalar values fall back to fixed defaults, but a range whose element or attribute is absent
// keeps what the state held on entry, so the caller's starting values matter.
void ReadNumericDisplay(const TiXmlElement* display, const TiXmlElement* window,
                        CUIContinuousNumericalDisplayDlgEntity& entity, NumericWindowState& state)
{
    ReadColourPlus16(display, "BkgndColor", wxS("black"), entity.BkgndColor, entity.CustomColours);
    entity.FontStyle = ReadIntElement(display, "FontStyle", 90);
    entity.FontSize = ReadIntElement(display, "FontSize", 10);
    entity.WindowName = ReadCappedText(display, "WindowName", wxS("Window"), MaxWindowNameLength);

    // Controls are hidden by default here, whereas the time-slot and statistics readers show them.
    state.ControlsHidden = ReadBoolElement(window, "ShowHideControls", true);
    // Gate numbers run from 1 to 4; a stored 0 becomes 1 and a stored 9 becomes 4.
    state.GateNumber = std::clamp(ReadIntElement(window, "GateNumber", 1), 1, 4);
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        const TiXmlElement* element = window->FirstChildElement(NumberedName("LeftRightPara", i + 1).c_str());
        // The unit travels in the element's attribute, which this program
        // always writes: an element without it (edited by hand, cut short)
        // leaves the measurement's range and unit as they are.
        const char* unit = element ? FirstAttributeValue(*element) : nullptr;
        if (!unit)
            continue;
        NumericDisplayRange& range = state.Ranges[i];
        // An element that has its unit but no text sets both ends to zero, unlike an element
        // without the unit, which is skipped above.
        const wxString text = element->GetText() ? DecodeTaskText(element->GetText()) : wxString(wxS("0.0,0.0"));
        // Lower end before the last comma, upper end after the first.
        const int last = text.Find(wxS(','), true);
        const int first = text.Find(wxS(','));
        // "-10,20" has its one comma at position 3, giving -10 and 20. A text without a comma,
        // such as "5", serves as both ends. Each end is converted on its own, so a bad part leaves
        // that end alone and the other is still taken.
        ReadRangeEnd(last == wxNOT_FOUND ? text : text.Left(static_cast<size_t>(last)), range.Lower);
        ReadRangeEnd(first == wxNOT_FOUND ? text : text.Mid(static_cast<size_t>(first) + 1), range.Upper);
        range.Unit = DecodeTaskText(unit);
        if (range.Unit.length() > MaxUnitLength)
            range.Unit.Truncate(MaxUnitLength);
    }
}

// --- Time-slot windows ---

void WriteTimeslotDisplay(TiXmlElement* display, TiXmlElement* window, const CUITimeslotDiagConfigEntity& diagram,
                          const TimeslotWindowState& state)
{
    // Background and grid each carry their own set of sixteen custom colours.
    WriteColourPlus16(display, "BkgndColor", diagram.BkgndColor, diagram.BkgndCustomColours);
    WriteColourPlus16(display, "GridColor", diagram.GridColor, diagram.GridCustomColours);
    WriteBoolElement(display, "GridViewable", diagram.GridViewable);
    WriteBoolElement(display, "MaxPowEnabled", diagram.MaxPowEnabled);
    WriteDoubleElement(display, "FocusPower", diagram.FocusPower);
    WriteDoubleElement(display, "MaxPower", diagram.MaxPower);
    WriteDoubleElement(display, "PowerDiv", diagram.PowerDiv);
    WriteTextElement(display, "TSWinName", diagram.TSWinName);

    WriteBoolElement(window, "ShowHideControls", state.ControlsHidden);
    WriteBoolElement(window, "ShowHideMarkerPanel", state.MarkerPanelHidden);
    for (int i = 0; i < TimeslotWindowState::MarkerCount; ++i)
    {
        const std::string name = NumberedName("Marker", i + 1);
        WriteIntElement(window, name.c_str(), state.Markers[i].Slot);
        // Relies on WriteIntElement having just appended the marker's element as the last child,
        // so nothing may be written to the window node between these two lines. "StrUnit" holds
        // the marker's flags here, not a unit.
        window->LastChild()->ToElement()->SetAttribute("StrUnit", state.Markers[i].Flags);
    }
}

// Window state and diagram settings get defaults when absent, but markers are treated one by one:
// a marker without an element keeps both slot and flags.
void ReadTimeslotDisplay(const TiXmlElement* display, const TiXmlElement* window, CUITimeslotDiagConfigEntity& diagram,
                         TimeslotWindowState& state)
{
    ReadColourPlus16(display, "BkgndColor", wxS("black"), diagram.BkgndColor, diagram.BkgndCustomColours);
    ReadColourPlus16(display, "GridColor", wxS("black"), diagram.GridColor, diagram.GridCustomColours);
    diagram.GridViewable = ReadBoolElement(display, "GridViewable", false);
    diagram.MaxPowEnabled = ReadBoolElement(display, "MaxPowEnabled", false);
    diagram.FocusPower = ReadDoubleElement(display, "FocusPower", 0.0);
    diagram.MaxPower = ReadDoubleElement(display, "MaxPower", 1.0);
    diagram.PowerDiv = ReadDoubleElement(display, "PowerDiv", 10.0);
    diagram.TSWinName = ReadCappedText(display, "TSWinName", wxS("Window"), MaxWindowNameLength);

    state.ControlsHidden = ReadBoolElement(window, "ShowHideControls", false);
    state.MarkerPanelHidden = ReadBoolElement(window, "ShowHideMarkerPanel", false);
    for (int i = 0; i < TimeslotWindowState::MarkerCount; ++i)
    {
        const TiXmlElement* element = window->FirstChildElement(NumberedName("Marker", i + 1).c_str());
        if (!element)
            continue;
        TimeslotWindowMarker& marker = state.Markers[i];
        // An element without text gives slot -1, the same value that is passed as the fallback for
        // the number parser. So an element that is present but empty resets the slot, while an
        // absent one does not.
        marker.Slot = element->GetText() ? ParseTaskInt(element->GetText(), -1) : -1;
        // An element without its attribute keeps the marker's flags.
        if (const char* flags = FirstAttributeValue(*element))
            marker.Flags = ParseTaskInt(flags, marker.Flags);
    }
}

// --- Statistics windows ---

void WriteStatisticsDisplay(TiXmlElement* display, TiXmlElement* window, const CUIStatisticalDiagramEntity& diagram,
                            const StatisticsWindowState& state)
{
    // The entity is const here, so these references only read; the reader takes mutable ones to
    // the same parts and fills them in place.
    const CUIAxesEntity& axes = diagram.GetAxesEntity();
    const CUIPlotEntity& plot = diagram.GetPlotEntity();
    WriteDoubleElement(display, "CDFLinYAxesMin", axes.GetCDFLinYAxes().Minimum);
    WriteDoubleElement(display, "CDFLinYAxesValuePerDiv", axes.GetCDFLinYAxes().ValuePerDiv);
    WriteDoubleElement(display, "PDFYAxesMin", axes.GetPDFYAxes().Minimum);
    WriteDoubleElement(display, "PDFYAxesValuePerDiv", axes.GetPDFYAxes().ValuePerDiv);
    WriteIntElement(display, "XAxesFocusPt", axes.GetXAxes().XAxesFocusPt);
    WriteDoubleElement(display, "XAxesPowPerDiv", axes.GetXAxes().XAxesPowPerDiv);
    // Statistics colours are written without a custom colour table, unlike those of the other two
    // kinds.
    WriteColourElement(display, "BkgndColor", plot.BkgndColor);
    WriteColourElement(display, "FocusColor", plot.FocusColor);
    WriteColourElement(display, "GridColor", plot.GridColor);
    WriteBoolElement(display, "GridLineStatus", plot.GridLineStatus);
    WriteIntElement(display, "HorResolution", plot.HorResolution);
    WriteTextElement(display, "WindowName", plot.WindowName);
    WriteColourElement(display, "PrimaryColor", plot.PrimaryColor);
    // The spelling of this element name is part of the file format: the reader looks for the same
    // letters, and changing one side alone would lose the colour.
    WriteColourElement(display, "SecondryColor", plot.SecondryColor);

    WriteBoolElement(window, "ShowHideControls", state.ControlsHidden);
    WriteDoubleElement(window, "XMarkerPos", state.XMarkerPos);
    WriteDoubleElement(window, "YMarkerPos", state.YMarkerPos);
    WriteBoolElement(window, "YMarkerRtPosChecked", state.YMarkerRtPosChecked);
    WriteTextElement(window, "MarkerPosition", state.MarkerPosition);
    WriteIntElement(window, "ZoomMoveSel", state.ZoomMoveSel);
}

void ReadStatisticsDisplay(const TiXmlElement* display, const TiXmlElement* window,
                           CUIStatisticalDiagramEntity& diagram, StatisticsWindowState& state)
{
    CUIAxesEntity& axes = diagram.GetAxesEntity();
    CUIPlotEntity& plot = diagram.GetPlotEntity();
    // Both diagram parts are references into the entity, so each assignment takes effect there
    // directly and no copy back is needed.
    axes.GetCDFLinYAxes().Minimum = ReadDoubleElement(display, "CDFLinYAxesMin", 0.0);
    axes.GetCDFLinYAxes().ValuePerDiv = ReadDoubleElement(display, "CDFLinYAxesValuePerDiv", 1.0);
    axes.GetPDFYAxes().Minimum = ReadDoubleElement(display, "PDFYAxesMin", 1.0);
    axes.GetPDFYAxes().ValuePerDiv = ReadDoubleElement(display, "PDFYAxesValuePerDiv", 1.0);
    // Written as an integer; a real is cut to one.
    const double focus = ReadDoubleElement(display, "XAxesFocusPt", 0.0);
    // The clamp comes before the cast, since converting a double outside the int range is
    // undefined. 3000000000 becomes 2147483647, and 12.7 becomes 12 because the cast cuts towards
    // zero.
    axes.GetXAxes().XAxesFocusPt = static_cast<int>(std::clamp(focus, double(INT_MIN), double(INT_MAX)));
    axes.GetXAxes().XAxesPowPerDiv = ReadDoubleElement(display, "XAxesPowPerDiv", 1.0);
    // The texts are defaults for the read; if the result is no valid colour, the plot keeps its
    // own.
    ReadColourInto(display, "BkgndColor", wxS("black"), plot.BkgndColor);
    ReadColourInto(display, "FocusColor", wxS("white"), plot.FocusColor);
    ReadColourInto(display, "GridColor", wxS("white"), plot.GridColor);
    plot.GridLineStatus = ReadBoolElement(display, "GridLineStatus", true);
    plot.HorResolution = ReadIntElement(display, "HorResolution", 500);
    plot.WindowName = ReadCappedText(display, "WindowName", wxS("Stat"), MaxWindowNameLength);
    ReadColourInto(display, "PrimaryColor", wxS("yellow"), plot.PrimaryColor);
    ReadColourInto(display, "SecondryColor", wxS("red"), plot.SecondryColor);

    state.ControlsHidden = ReadBoolElement(window, "ShowHideControls", false);
    state.XMarkerPos = ReadDoubleElement(window, "XMarkerPos", 0.0);
    state.YMarkerPos = ReadDoubleElement(window, "YMarkerPos", 0.0);
    state.YMarkerRtPosChecked = ReadBoolElement(window, "YMarkerRtPosChecked", false);
    // Falls back to an empty text, so a file without this element clears the position instead of
    // keeping it.
    state.MarkerPosition = ReadCappedText(window, "MarkerPosition", wxString(), MaxWindowNameLength);
    state.ZoomMoveSel = ReadIntElement(window, "ZoomMoveSel", 0);
}
} // namespace

// Chosen when at least one element is const. The output pointers are not set here, and the
// Exchange methods do not touch them while loading. Only addresses are kept, so both elements must
// outlive this object.
CDisplayConfigPersistence::CDisplayConfigPersistence(const TiXmlElement& displayConfigPara, const TiXmlElement& block)
    : m_load(true), m_displayNode(&displayConfigPara), m_windowNode(&block)
{
}

// Chosen only when both elements are mutable. The direction thus follows from constness alone:
// turning a writer's parameter into a const reference would still compile, but load instead of
// save.
CDisplayConfigPersistence::CDisplayConfigPersistence(TiXmlElement& displayConfigPara, TiXmlElement& block)
    : m_load(false), m_displayNode(&displayConfigPara), m_windowNode(&block), m_displayOut(&displayConfigPara),
      m_windowOut(&block)
{
}

// The result tells the window which way the data went: true means that entity and state were just
// filled from the file and need to be put into effect, false that they were only read for saving.
bool CDisplayConfigPersistence::ExchangeNumericDisplayConfig(CUIContinuousNumericalDisplayDlgEntity& display,
                                                             NumericWindowState& state)
{
    if (m_load)
        ReadNumericDisplay(m_displayNode, m_windowNode, display, state);
    else
        WriteNumericDisplay(m_displayOut, m_windowOut, display, state);
    return m_load;
}

// Same contract as the numeric exchange; loading changes the axes and plot inside the diagram
// passed in.
bool CDisplayConfigPersistence::ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                                                StatisticsWindowState& state)
{
    if (m_load)
        ReadStatisticsDisplay(m_displayNode, m_windowNode, diagram, state);
    else
        WriteStatisticsDisplay(m_displayOut, m_windowOut, diagram, state);
    return m_load;
}

// When loading, the state should arrive with its present markers, since those without an element
// in the file are left as passed in.
bool CDisplayConfigPersistence::ExchangeTimeslotDisplayConfig(CUITimeslotDiagConfigEntity& diagram,
                                                              TimeslotWindowState& state)
{
    if (m_load)
        ReadTimeslotDisplay(m_displayNode, m_windowNode, diagram, state);
    else
        WriteTimeslotDisplay(m_displayOut, m_windowOut, diagram, state);
    return m_load;
}
