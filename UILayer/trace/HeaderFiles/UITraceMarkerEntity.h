// The markers of a trace window: the marker record and the list that owns
// them. The window owns one list; its display evaluates, draws and drags the
// markers, the marker panel edits a copy, and marker templates and task files
// store lists ("MarkerParams", see MarkerParamsXml.h).
//
// Powers are held linear (W, or a plain ratio for relative values) and
// converted at the edges with ToWatt and FromWatt. Units are whole,
// case-sensitive texts:
//   "W", "Watt, 1", "1", "%", "SWR"   unchanged
//   "dBm", "dBm, dB"                  dBm
//   "dBuV", "dBuV, dB"                dBuV
//   "dBW"                             dBW
//   "dB"                              dB to and from a linear ratio
//   anything else                     unchanged
#pragma once

#include <wx/list.h>
#include <wx/string.h>

class ITraceMathOperations;

class CUITraceMarker
{
public:
    // Marker types (the marker's function).
    enum
    {
        TYPE_FIXED_TIME = 0,
        TYPE_FIXED_POWER = 1,
        TYPE_AUTO_PEAK = 2,
        TYPE_INVALID = 3,
        TYPE_REL_TIME = 4,
        TYPE_REL_POWER = 5,
        TYPE_REL_POWER_LEFT = 6,
        TYPE_REL_POWER_RIGHT = 7,
        TYPE_NEXT_PEAK_LEFT = 8,
        TYPE_NEXT_PEAK_RIGHT = 9,
        TYPE_COUNT = 10
    };
    // The value a user enters for a type.
    enum
    {
        VALUE_CLASS_NONE = 0,
        VALUE_CLASS_TIME = 1,  // time position
        VALUE_CLASS_POWER = 2, // power level
        VALUE_CLASS_TIME_OFFSET = 3,
        VALUE_CLASS_REL_POWER = 4 // offset with its unit
    };
    // How a type is drawn.
    enum
    {
        VALUE_KIND_AUTOMATIC = 0,
        VALUE_KIND_TIME = 1,
        VALUE_KIND_POWER = 2
    };
    // Trace index of a marker that sits on no trace (a line across the graph).
    static constexpr int NO_TRACE = -1;

    CUITraceMarker() = default;
    CUITraceMarker(const CUITraceMarker&) = default;
    // Copies every field, the evaluation flags and the selection included.
    CUITraceMarker& operator=(const CUITraceMarker&) = default;

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    bool IsVisible() const { return m_view; }
    void SetVisible(bool visible) { m_view = visible; }
    // -1 none, 0..3 trace 1..4, 4..7 math 1..4. Any other index is kept (a
    // file may hold one) but means no trace to every user of the marker.
    int GetTraceIndex() const { return m_measRef; }
    void SetTraceIndex(int index) { m_measRef = index; }
    // True for -1..7.
    bool IsTraceIndexValid() const { return m_measRef >= NO_TRACE && m_measRef <= 7; }
    // Name of the delta reference marker; "None" for none.
    const wxString& GetReferenceName() const { return m_deltaRef; }
    void SetReferenceName(const wxString& name) { m_deltaRef = name; }
    // Name of the calculation reference; empty: the delta reference.
    const wxString& GetCalcReferenceName() const { return m_calcRef; }
    void SetCalcReferenceName(const wxString& name) { m_calcRef = name; }
    int GetType() const { return m_function; }
    void SetType(int type) { m_function = type; }

    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }
    bool IsDeltaValid() const { return m_deltaValid; }
    void SetDeltaValid(bool valid) { m_deltaValid = valid; }
    // The measured trace is an SWR math channel.
    void SetSwrUnit(bool swr) { m_swr = swr; }
    bool IsSwrUnit() const { return m_swr; }
    // Grabbed by the mouse.
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

    double GetTimePosition() const { return m_time; }
    void SetTimePosition(double seconds) { m_time = seconds; }
    double GetTimeOffset() const { return m_timeOffset; }
    void SetTimeOffset(double seconds) { m_timeOffset = seconds; }
    double GetDeltaTime() const { return m_deltaTime; }
    void SetDeltaTime(double seconds) { m_deltaTime = seconds; }

    // The three powers, given and read in a unit (stored linear).
    void SetPowerLevel(const wxString& unit, double value) { m_powerLevel = ToWatt(unit, value); }
    void SetPowerOffset(const wxString& unit, double value) { m_powerOffset = ToWatt(unit, value); }
    void SetDeltaPower(const wxString& unit, double value) { m_deltaPower = ToWatt(unit, value); }
    double GetPowerLevelIn(const wxString& unit) const { return FromWatt(unit, m_powerLevel); }
    double GetPowerOffsetIn(const wxString& unit) const { return FromWatt(unit, m_powerOffset); }
    double GetDeltaPowerIn(const wxString& unit) const { return FromWatt(unit, m_deltaPower); }
    // The level as text: in "SWR" on an SWR math trace, else in the unit.
    wxString GetPowerLevelText(const wxString& unit) const;
    // "---" on an SWR math trace, else the delta in the unit.
    wxString GetDeltaPowerText(const wxString& unit) const;

    // The entered offset of the relative-power types and its unit.
    double GetRelPowerValue() const { return m_relPowerValue; }
    wxString GetRelPowerUnit() const { return m_relPowerUnit; }
    void SetRelPower(double value, const wxString& unit);

    int GetValueClass() const { return ValueClassOf(m_function); }
    int GetValueKind() const;
    // "Fixed Time", ... "Next Peak ->"; "Invalid" for a type outside 0..9.
    static wxString GetTypeName(int type);
    static int ValueClassOf(int type);

    bool IsOnMathTrace() const { return m_measRef >= 4 && m_measRef <= 7; }
    // On a math channel whose operation is SWR; false without the window's
    // math operations.
    bool IsOnSwrMathTrace(const ITraceMathOperations* maths) const;

    // Takes the entered value of a marker of the same value class (time,
    // level, time offset, or offset with unit); nothing for another class or
    // a null marker.
    void CopyValueFrom(const CUITraceMarker* other);

    static double ToWatt(const wxString& unit, double value);
    static double FromWatt(const wxString& unit, double value);
    // The SI prefix ("a" to "T", empty for none) of |value| rounded to a
    // multiple of 1e-32, and the scaled value with the value's sign: 1000
    // keeps no prefix, 1e16 gives 10000 "T", 1e-20 stops at "a".
    static wxString SplitEngineeringPrefix(double value, double& scaled);
    // The value given linear, as text in the unit: three decimals with
    // trailing zeros removed (one kept), a blank, an SI prefix for the linear
    // units and the unit's short text; trailing blanks removed. 0.0012 in
    // "W" gives "1.2 mW", in "dBm" "0.792 dBm"; 1.5 in "SWR" gives "1.5".
    // Always true.
    static bool FormatValue(const wxString& unit, double value, wxString& text);

private:
    wxString m_name;
    bool m_view = true;
    int m_measRef = NO_TRACE;
    wxString m_deltaRef = wxS("None");
    wxString m_calcRef;
    int m_function = TYPE_FIXED_TIME;
    bool m_valid = false;
    bool m_deltaValid = false;
    bool m_swr = false;
    double m_time = 0.0;
    double m_timeOffset = 0.0;
    double m_deltaTime = 0.0;
    double m_powerLevel = 0.001;
    double m_powerOffset = 0.0;
    double m_deltaPower = 0.0;
    double m_relPowerValue = 0.0;
    wxString m_relPowerUnit = wxS("dB");
    bool m_selected = false;
};

WX_DECLARE_LIST(CUITraceMarker, CUITraceMarkerListBase);
// The list's node: GetData() is the marker, GetNext() the next node.
using wxCUITraceMarkerListNode = wxCUITraceMarkerListBaseNode;

// Owns its markers (deleting a node deletes its marker).
class CUITraceMarkerList : public CUITraceMarkerListBase
{
public:
    CUITraceMarkerList();
    CUITraceMarkerList(const CUITraceMarkerList& other);
    // Replaces the markers by copies of the other list's, then takes its
    // title and flag.
    CUITraceMarkerList& operator=(const CUITraceMarkerList& other);
    ~CUITraceMarkerList() override;

    // A new default marker of that name at the end; null, adding nothing,
    // when a marker of that name exists.
    CUITraceMarker* AddMarker(const wxString& name);
    // The first marker of exactly that name, or null.
    CUITraceMarker* FindMarker(const wxString& name) const;
    // Deletes the first marker of that name.
    void RemoveMarker(const wxString& name);

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    bool GetShowNames() const { return m_showNames; }
    void SetShowNames(bool show) { m_showNames = show; }

private:
    wxString m_title = wxS("Marker Configuration");
    bool m_showNames = true;
};
