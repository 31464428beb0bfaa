/*
 * Handles the values of trace markers and the list that owns the markers. A marker's type leads
 * through a table to a value class, which decides what kind of value is edited and which members
 * are copied between markers. Power levels are held in linear form; FormatValue converts them to
 * the wanted unit, picks an SI prefix for linear units and appends the unit text. The list holds
 * its markers by pointer, deletes them with their nodes and clones them when it is copied.
 */
#include "UITraceMarkerEntity.h"

#include "ConfigEntities.h"
#include "FatalError.h"
#include "NumberText.h"
#include "TraceDisplayData.h"
#include "UnitConversion.h"
#include "UnitTexts.h"

#include <cmath>
#include <new>

#include <wx/listimpl.cpp>
// This macro needs wx/listimpl.cpp included before it and the complete marker class in view,
// because it generates the code that deletes the elements.
WX_DEFINE_LIST(CUITraceMarkerListBase);

namespace
{
// Indexed by marker type, like ValueClasses below. Both tables must follow the order of the type
// constants, and a new type needs an entry in each, or it gets a null name and class 0.
const wxChar* const TypeNames[CUITraceMarker::TYPE_COUNT] = {
    wxS("Fixed Time"), wxS("Fixed Power"),   wxS("Auto Peak"),     wxS("Invalid"),      wxS("Rel. Time"),
    wxS("Rel. Power"), wxS("Rel. Power <-"), wxS("Rel. Power ->"), wxS("Next Peak <-"), wxS("Next Peak ->")};

const int ValueClasses[CUITraceMarker::TYPE_COUNT] = {
    CUITraceMarker::VALUE_CLASS_TIME,        CUITraceMarker::VALUE_CLASS_POWER,
    CUITraceMarker::VALUE_CLASS_NONE,        CUITraceMarker::VALUE_CLASS_TIME,
    CUITraceMarker::VALUE_CLASS_TIME_OFFSET, CUITraceMarker::VALUE_CLASS_REL_POWER,
    CUITraceMarker::VALUE_CLASS_REL_POWER,   CUITraceMarker::VALUE_CLASS_REL_POWER,
    CUITraceMarker::VALUE_CLASS_NONE,        CUITraceMarker::VALUE_CLASS_NONE};

// Does not return null: running out of memory ends in FatalError. The caller owns the new marker
// until it appends it to a list.
CUITraceMarker* NewMarker(const CUITraceMarker& prototype)
{
    auto* marker = new (std::nothrow) CUITraceMarker(prototype);
    if (!marker)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    return marker;
}

bool IsTypeInRange(int type)
{
    return type >= 0 && type < CUITraceMarker::TYPE_COUNT;
}

// The units whose values are shown with an SI prefix.
bool IsLinearUnit(const wxString& unit)
{
    return unit == wxS("W") || unit == wxS("Watt, 1") || unit == wxS("1") || unit == wxS("%") ||
           unit == UNIT_SWR;
}

// Accepts the plain unit as well as the axis text that also names the relative unit.
bool IsDbmUnit(const wxString& unit)
{
    return unit == wxS("dBm") || unit == wxS("dBm, dB");
}

bool IsDbuvUnit(const wxString& unit)
{
    return unit == wxS("dBuV") || unit == wxS("dBuV, dB");
}

// The unit text written after a value.
const wxChar* UnitSuffix(const wxString& unit)
{
    if (unit == wxS("W") || unit == wxS("Watt, 1"))
        return wxS("W");
    if (unit == wxS("%"))
        return wxS("%");
    if (IsDbmUnit(unit))
        return wxS("dBm");
    if (IsDbuvUnit(unit))
        return wxS("dBuV");
    if (unit == wxS("dBW"))
        return wxS("dBW");
    if (unit == wxS("dB"))
        return wxS("dB");
    // Plain numbers, such as "1" or an SWR, have no unit text. FormatValue trims the space left
    // over.
    return wxS("");
}
} // namespace

wxString CUITraceMarker::GetPowerLevelText(const wxString& unit) const
{
    wxString text;
    // On an SWR marker the level is a plain number, so the unit asked for is ignored.
    FormatValue(m_swr ? wxString(UNIT_SWR) : unit, m_powerLevel, text);
    return text;
}

wxString CUITraceMarker::GetDeltaPowerText(const wxString& unit) const
{
    if (m_swr)
        return wxS("---");
    wxString text;
    FormatValue(unit, m_deltaPower, text);
    return text;
}

void CUITraceMarker::SetRelPower(double value, const wxString& unit)
{
    m_relPowerValue = value;
    m_relPowerUnit = unit;
}

int CUITraceMarker::GetValueKind() const
{
    switch (GetValueClass())
    {
    case VALUE_CLASS_NONE:
        return VALUE_KIND_AUTOMATIC;
    case VALUE_CLASS_POWER:
    case VALUE_CLASS_REL_POWER:
        return VALUE_KIND_POWER;
    // Covers both times and time offsets.
    default:
        return VALUE_KIND_TIME;
    }
}

wxString CUITraceMarker::GetTypeName(int type)
{
    // A type out of range gets the name of the invalid type; ValueClassOf treats it as a time,
    // which is also the table entry of the invalid type.
    return IsTypeInRange(type) ? TypeNames[type] : TypeNames[TYPE_INVALID];
}

int CUITraceMarker::ValueClassOf(int type)
{
    return IsTypeInRange(type) ? ValueClasses[type] : VALUE_CLASS_TIME;
}

bool CUITraceMarker::IsOnSwrMathTrace(const ITraceMathOperations* maths) const
{
    // The math trace test must come first, as the subtraction below gives a valid math index only
    // for such a trace.
    if (!maths || !IsOnMathTrace())
        return false;
    return maths->GetMathOperation(m_measRef - TraceFirstMathTrace) == CUIBaseMathDlgEntity::OPERATION_SWR;
}

void CUITraceMarker::CopyValueFrom(const CUITraceMarker* other)
{
    // The classes must match, not the types: "Rel. Power" and "Rel. Power <-" can exchange values,
    // while a time is not copied to a power marker.
    if (!other || other->GetValueClass() != GetValueClass())
        return;
    switch (GetValueClass())
    {
    case VALUE_CLASS_TIME:
        m_time = other->m_time;
        break;
    case VALUE_CLASS_POWER:
        m_powerLevel = other->m_powerLevel;
        break;
    case VALUE_CLASS_TIME_OFFSET:
        m_timeOffset = other->m_timeOffset;
        break;
    case VALUE_CLASS_REL_POWER:
        // The value has a meaning only together with its unit, so both are copied.
        m_relPowerValue = other->m_relPowerValue;
        m_relPowerUnit = other->m_relPowerUnit;
        break;
    default:
        break;
    }
}

double CUITraceMarker::ToWatt(const wxString& unit, double value)
{
    if (IsDbmUnit(unit))
        return ConvertDbmToWatt(value);
    if (IsDbuvUnit(unit))
        return ConvertDbuvToWatt(value);
    if (unit == wxS("dBW"))
        return ConvertDbwToWatt(value);
    // A dB value is a ratio, so the result is a plain factor: 10 dB gives 10. Units not listed
    // here are returned unchanged, and FromWatt mirrors each case.
    if (unit == wxS("dB"))
        return ConvertDbToLinear(value);
    return value;
}

double CUITraceMarker::FromWatt(const wxString& unit, double value)
{
    if (IsDbmUnit(unit))
        return ConvertWattToDbm(value);
    if (IsDbuvUnit(unit))
        return ConvertWattToDbuv(value);
    if (unit == wxS("dBW"))
        return ConvertWattToDbw(value);
    if (unit == wxS("dB"))
        return ConvertLinearToDb(value);
    return value;
}

wxString CUITraceMarker::SplitEngineeringPrefix(double value, double& scaled)
{
    // |value| rounded to a multiple of 1e-32; above 2^52 such steps the
    // rounding changes nothing but could move a value such as 1 by one ulp
    // below its decade.
    double a = std::fabs(value);
    if (a / 1e-32 < 4503599627370496.0)
        a = std::floor(a / 1e-32 + 0.5) * 1e-32;
    int n = 0;
    if (a > 1e-32)
    {
        // Each loop stops at its end of the prefix table.
        if (a < 1.0)
        {
            // 0.0025 becomes 2.5 with n at -1, which is "m". Values too small for the table stay
            // below 1 with the prefix "a".
            while (a < 1.0 && n > -6)
            {
                a *= 1000.0;
                --n;
            }
        }
        else
        {
            // Exactly 1000 stays as it is, while 1500 becomes 1.5 with "k". Beyond "T" the number
            // itself grows.
            while (a > 1000.0 && n < 4)
            {
                a *= 0.001;
                ++n;
            }
        }
    }
    // The value was passed as a copy, so the caller may give the same variable for both arguments,
    // as FormatValue does.
    scaled = std::copysign(a, value);
    static const wxChar* const Prefixes[] = {wxS("a"), wxS("f"), wxS("p"), wxS("n"), wxS("u"), wxS("m"),
                                             wxS(""),  wxS("k"), wxS("M"), wxS("G"), wxS("T")};
    // n runs from -6 to 4, which gives the indexes 0 to 10.
    return Prefixes[n + 6];
}

bool CUITraceMarker::FormatValue(const wxString& unit, double value, wxString& text)
{
    double v = FromWatt(unit, value);
    wxString prefix;
    if (IsLinearUnit(unit))
        prefix = SplitEngineeringPrefix(v, v);
    NumberText numbers;
    numbers.FormatFixedTrimmed(text, v, -1, 3);
    // A small negative number can be rounded to zero in the text, which would otherwise show as
    // minus zero.
    DropSignOfZero(text);
    text << wxS(" ") << prefix << UnitSuffix(unit);
    text.Trim(true);
    return true;
}

CUITraceMarkerList::CUITraceMarkerList()
{
    DeleteContents(true);
}

CUITraceMarkerList::CUITraceMarkerList(const CUITraceMarkerList& other) : CUITraceMarkerListBase()
{
    // The base is default-constructed on purpose here: copying its pointers would make two lists
    // delete the same markers. The assignment then adds clones.
    DeleteContents(true);
    *this = other;
}

CUITraceMarkerList& CUITraceMarkerList::operator=(const CUITraceMarkerList& other)
{
    // Without this test, Clear would delete the very markers that are to be copied.
    if (this == &other)
        return *this;
    Clear();
    for (const wxCUITraceMarkerListNode* node = other.GetFirst(); node; node = node->GetNext())
        Append(NewMarker(*node->GetData()));
    m_title = other.m_title;
    m_showNames = other.m_showNames;
    return *this;
}

CUITraceMarkerList::~CUITraceMarkerList()
{
    Clear();
}

CUITraceMarker* CUITraceMarkerList::AddMarker(const wxString& name)
{
    // Names are unique in the list; a name already taken gives null. The returned marker stays
    // owned by the list.
    if (FindMarker(name))
        return nullptr;
    CUITraceMarker* marker = NewMarker(CUITraceMarker());
    marker->SetName(name);
    Append(marker);
    return marker;
}

CUITraceMarker* CUITraceMarkerList::FindMarker(const wxString& name) const
{
    for (const wxCUITraceMarkerListNode* node = GetFirst(); node; node = node->GetNext())
        if (node->GetData()->GetName() == name)
            return node->GetData();
    return nullptr;
}

void CUITraceMarkerList::RemoveMarker(const wxString& name)
{
    for (wxCUITraceMarkerListNode* node = GetFirst(); node; node = node->GetNext())
    {
        if (node->GetData()->GetName() == name)
        {
            // Deletes the marker along with its node, so pointers to it become invalid. The loop
            // must end here, because the node can no longer lead to the next one.
            DeleteNode(node);
            return;
        }
    }
}
