/*
 * Stores a marker list as an XML subtree and reads it back, either under a given node or as a
 * template file of its own. Saving builds the whole text in memory before it goes to the file.
 * Loading checks size, structure and parse result in that order, then gathers the markers in a
 * temporary list that replaces the caller's list only at the end. Missing values take a fallback,
 * so the writer can leave out empty text. Writer and reader both switch on the marker's value
 * class to decide which value element applies.
 */
#include "MarkerParamsXml.h"

#include "AtomicFileWrite.h"
#include "FatalError.h"
#include "NumberText.h"
#include "OutsideFile.h"
#include "UITraceMarkerEntity.h"
#include "UnitTexts.h"
#include "XmlStructureCheck.h"

#include <tinyxml.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
// Writer and reader share these element names, so changing one makes that value in templates
// already saved count as missing.
const char* const ParamsElement = "MarkerParams";
const char* const SchemeNameElement = "MarkerSchemeName";
const char* const ShowNamesElement = "MarkerShowNames";
const char* const CountElement = "MarkerCount";
const char* const IndexPrefix = "MarkerIndex";
const char* const NameElement = "MarkerName";
const char* const ViewElement = "MarkerView";
const char* const MeasRefElement = "MarkerMeasRef";
const char* const DeltaRefElement = "MarkerDeltaRef";
const char* const CalcRefElement = "MarkerCalcRef";
const char* const FunctionElement = "MarkerFunction";
const char* const TimeElement = "MarkerTime";
const char* const PowerElement = "MarkerPower";
const char* const DeltaTimeElement = "MarkerDeltaTime";
const char* const DeltaPowerElement = "MarkerDeltaPower0";
const char* const DeltaPowerUnitElement = "MarkerDeltaPowerUnit0";

// A template nests three elements deep; the check leaves some room.
constexpr int TemplateMaxDepth = 8;

template <typename T, typename... Args> T* NewXml(Args&&... args)
{
    T* node = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!node)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    return node;
}

// --- writing ---

TiXmlElement* AppendElement(TiXmlNode* parent, const char* name)
{
    TiXmlElement* element = NewXml<TiXmlElement>(name);
    // LinkEndChild takes ownership without copying, so the node must come from the heap and must
    // not be deleted here; the returned pointer lives as long as its parent.
    parent->LinkEndChild(element);
    return element;
}

void AppendValue(TiXmlNode* parent, const char* name, const std::string& text)
{
    AppendElement(parent, name)->LinkEndChild(NewXml<TiXmlText>(text.c_str()));
}

void AppendText(TiXmlNode* parent, const char* name, const wxString& text)
{
    // Empty text writes no element at all, and the reader then supplies its fallback. An empty
    // calc reference comes back empty this way, but an empty reference name comes back as "None".
    if (!text.empty())
        AppendValue(parent, name, std::string(text.utf8_str().data()));
}

void AppendInteger(TiXmlNode* parent, const char* name, int value)
{
    AppendValue(parent, name, std::to_string(value));
}

void AppendBoolean(TiXmlNode* parent, const char* name, bool value)
{
    AppendValue(parent, name, value ? "1" : "0");
}

void AppendReal(TiXmlNode* parent, const char* name, double value)
{
    // "%g" keeps six significant digits, so 1234567 is stored as 1.23457e+06 and a reload can
    // differ slightly. Format follows the locale's decimal separator, which is why the text goes
    // through NormalizeDecimalPoint before it is stored.
    wxString text = wxString::Format(wxS("%g"), value);
    NormalizeDecimalPoint(text);
    AppendValue(parent, name, std::string(text.utf8_str().data()));
}

void AppendMarker(TiXmlNode* parent, int index, const CUITraceMarker& marker)
{
    TiXmlElement* element = AppendElement(parent, (IndexPrefix + std::to_string(index)).c_str());
    AppendText(element, NameElement, marker.GetName());
    AppendBoolean(element, ViewElement, marker.IsVisible());
    AppendInteger(element, MeasRefElement, marker.GetTraceIndex());
    AppendText(element, DeltaRefElement, marker.GetReferenceName());
    AppendText(element, CalcRefElement, marker.GetCalcReferenceName());
    AppendInteger(element, FunctionElement, marker.GetType());
    // Only the value that belongs to the marker's class is written. The cases must stay in step
    // with those in ReadMarkerValues, or a value would be saved and then not found again.
    switch (marker.GetValueClass())
    {
    case CUITraceMarker::VALUE_CLASS_TIME:
        AppendReal(element, TimeElement, marker.GetTimePosition());
        break;
    case CUITraceMarker::VALUE_CLASS_POWER:
        // The level is stored in UNIT_LINEAR and no unit is written beside it, so the reader has
        // to pass the same unit to SetPowerLevel.
        AppendReal(element, PowerElement, marker.GetPowerLevelIn(UNIT_LINEAR));
        break;
    case CUITraceMarker::VALUE_CLASS_TIME_OFFSET:
        AppendReal(element, DeltaTimeElement, marker.GetTimeOffset());
        break;
    case CUITraceMarker::VALUE_CLASS_REL_POWER:
        // Relative power does carry its unit as a second element, because the number alone would
        // not tell how to read it.
        AppendReal(element, DeltaPowerElement, marker.GetRelPowerValue());
        AppendText(element, DeltaPowerUnitElement, marker.GetRelPowerUnit());
        break;
    default:
        break;
    }
}

// --- reading ---

// The element's text, or null when it is missing or holds no text.
const char* ElementText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* element = parent->FirstChildElement(name);
    const char* text = element ? element->GetText() : nullptr;
    return text && *text ? text : nullptr;
}

wxString ReadText(const TiXmlElement* parent, const char* name, const wxString& fallback)
{
    const char* text = ElementText(parent, name);
    if (!text)
        return fallback;
    // Text that is not UTF-8 counts as missing.
    const wxString value = wxString::FromUTF8(text);
    return value.empty() ? fallback : value;
}

// The leading decimal integer (after blanks, with an optional sign), limited
// to the 32-bit range; 0 when the text starts with none.
int LeadingInteger(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + (*p - '0');
        // Clamping on every digit keeps a long run of digits from overflowing the 64-bit value.
        // The cap is one above INT_MAX so that "-2147483648" still reads exactly; "3000000000"
        // ends as INT_MAX after the final limit.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

int ReadInteger(const TiXmlElement* parent, const char* name, int fallback)
{
    const char* text = ElementText(parent, name);
    return text ? LeadingInteger(text) : fallback;
}

// Any non-zero leading integer is true. Text without one, such as "true", reads as 0 and therefore
// as false, not as the fallback.
bool ReadBoolean(const TiXmlElement* parent, const char* name, bool fallback)
{
    const char* text = ElementText(parent, name);
    return text ? LeadingInteger(text) != 0 : fallback;
}

double ReadReal(const TiXmlElement* parent, const char* name, double fallback)
{
    const char* text = ElementText(parent, name);
    if (!text)
        return fallback;
    std::string number(text);
    // A decimal comma is accepted as well: "1,5" is read as 1.5.
    std::replace(number.begin(), number.end(), ',', '.');
    const double value = ReadCNumber(number.c_str());
    // Infinity and NaN are replaced by the fallback so that they do not reach the marker.
    return std::isfinite(value) ? value : fallback;
}

// The number of a "MarkerIndex<i>" element, written as "%d" writes it (no
// sign, no leading zero); -1 for any other name.
long long MarkerIndexOf(const char* name)
{
    const size_t prefixLength = std::strlen(IndexPrefix);
    if (std::strncmp(name, IndexPrefix, prefixLength) != 0)
        return -1;
    const char* digits = name + prefixLength;
    const size_t length = std::strlen(digits);
    // Ten digits are enough for any int count and cannot overflow the 64-bit value. "MarkerIndex0"
    // gives 0, while "MarkerIndex01" and a bare "MarkerIndex" give -1.
    if (length == 0 || length > 10 || (digits[0] == '0' && length > 1))
        return -1;
    long long value = 0;
    for (const char* p = digits; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return -1;
        value = value * 10 + (*p - '0');
    }
    return value;
}

// The marker elements below the count, by number; of two with the same
// number the first one.
std::vector<std::pair<long long, const TiXmlElement*>> MarkerElements(const TiXmlElement& params, int count)
{
    std::vector<std::pair<long long, const TiXmlElement*>> elements;
    for (const TiXmlElement* e = params.FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const long long index = MarkerIndexOf(e->Value());
        if (index >= 0 && index < count)
            elements.emplace_back(index, e);
    }
    // The sort must be stable: it keeps document order among equal numbers, and unique then keeps
    // the first of each run. With count 3, elements numbered 2, 0, 2, 5 become 0 and the first 2.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    elements.erase(std::unique(elements.begin(), elements.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   elements.end());
    return elements;
}

void ReadMarkerValues(const TiXmlElement& element, CUITraceMarker& marker)
{
    marker.SetVisible(ReadBoolean(&element, ViewElement, true));
    marker.SetTraceIndex(ReadInteger(&element, MeasRefElement, CUITraceMarker::NO_TRACE));
    marker.SetReferenceName(ReadText(&element, DeltaRefElement, wxS("None")));
    marker.SetCalcReferenceName(ReadText(&element, CalcRefElement, wxString()));
    // The type is set before the value class is asked for, since the class decides which value
    // element is read below. A missing value element gives 0.
    marker.SetType(ReadInteger(&element, FunctionElement, CUITraceMarker::TYPE_FIXED_TIME));
    switch (marker.GetValueClass())
    {
    case CUITraceMarker::VALUE_CLASS_TIME:
        marker.SetTimePosition(ReadReal(&element, TimeElement, 0.0));
        break;
    case CUITraceMarker::VALUE_CLASS_POWER:
        marker.SetPowerLevel(UNIT_LINEAR, ReadReal(&element, PowerElement, 0.0));
        break;
    case CUITraceMarker::VALUE_CLASS_TIME_OFFSET:
        marker.SetTimeOffset(ReadReal(&element, DeltaTimeElement, 0.0));
        break;
    case CUITraceMarker::VALUE_CLASS_REL_POWER:
        marker.SetRelPower(ReadReal(&element, DeltaPowerElement, 0.0),
                           ReadText(&element, DeltaPowerUnitElement, wxString()));
        break;
    default:
        break;
    }
}
} // namespace

// The result is always 0. Markers are numbered from 0 in list order, so every number lies below
// the stored count, as the reader requires.
int WriteMarkerParams(TiXmlNode* parent, const CUITraceMarkerList& list)
{
    TiXmlElement* params = AppendElement(parent, ParamsElement);
    AppendText(params, SchemeNameElement, list.GetTitle());
    AppendBoolean(params, ShowNamesElement, list.GetShowNames());
    AppendInteger(params, CountElement, static_cast<int>(list.GetCount()));
    int index = 0;
    for (const wxCUITraceMarkerListNode* node = list.GetFirst(); node; node = node->GetNext())
        AppendMarker(params, index++, *node->GetData());
    return 0;
}

// Returns -1 and leaves the list as it was when there is no MarkerParams element directly below
// the parent or a pointer is null; otherwise returns 0, even if no marker was read.
int ReadMarkerParams(const TiXmlNode* parent, CUITraceMarkerList* list)
{
    const TiXmlElement* params = parent && list ? parent->FirstChildElement(ParamsElement) : nullptr;
    if (!params)
        return -1;
    // Everything is read into a separate list first, so the caller's list is never seen half
    // filled.
    CUITraceMarkerList loaded;
    loaded.SetTitle(ReadText(params, SchemeNameElement, wxString()));
    loaded.SetShowNames(ReadBoolean(params, ShowNamesElement, true));
    // The count limits which elements are taken. A missing, zero or negative count therefore loads
    // no markers, even if marker elements are present.
    const int count = ReadInteger(params, CountElement, 0);
    // Names seen so far: a repeated name drops its element.
    std::unordered_set<std::string> names;
    for (const auto& [index, element] : MarkerElements(*params, count))
    {
        // An element without a name is called after its number, so MarkerIndex2 becomes "Marker2";
        // a later element with that same name is then dropped.
        const wxString name = ReadText(element, NameElement, wxString::Format(wxS("Marker%lld"), index));
        // Names must be unique within the list because markers refer to one another by name. The
        // lowest numbered element wins.
        if (!names.insert(std::string(name.utf8_str().data())).second)
            continue;
        CUITraceMarker* marker = new (std::nothrow) CUITraceMarker;
        if (!marker)
            FatalError(FATAL_ERROR_OUT_OF_MEMORY);
        marker->SetName(name);
        loaded.Append(marker);
        ReadMarkerValues(*element, *marker);
    }
    *list = loaded;
    return 0;
}

std::string MarkerTemplateText(const CUITraceMarkerList& list)
{
    TiXmlDocument document;
    // The document owns the nodes linked to it and frees them on return; the text is returned as a
    // separate string.
    document.LinkEndChild(NewXml<TiXmlDeclaration>("1.0", "", ""));
    WriteMarkerParams(&document, list);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

// The list changes only when the result is MARKER_TEMPLATE_LOADED. For
// MARKER_TEMPLATE_WITHOUT_MARKERS the error text is not set, so a caller has to tell that case by
// the result code.
int ReadMarkerTemplateText(const std::string& text, CUITraceMarkerList& list, wxString& error)
{
    if (text.size() > MarkerTemplateMaxSize)
    {
        error = wxS("The file is larger than 1 MiB and is no marker template.");
        return MARKER_TEMPLATE_UNREADABLE;
    }
    // This check has to come before the parse: TinyXML descends by recursion, so the nesting depth
    // must be limited before it sees the text.
    if (!IsPlainXmlWithinDepth(text.data(), text.size(), TemplateMaxDepth))
    {
        error = wxS("The file is not well-formed XML.");
        return MARKER_TEMPLATE_UNREADABLE;
    }
    TiXmlDocument document;
    // Parsing starts behind a byte order mark, if there is one, and the encoding is given
    // explicitly so that TinyXML does not choose it from the declaration.
    document.Parse(text.c_str() + Utf8BomLength(text.data(), text.size()), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
    {
        error = wxString::FromUTF8(document.ErrorDesc());
        return MARKER_TEMPLATE_UNREADABLE;
    }
    return ReadMarkerParams(&document, &list) == 0 ? MARKER_TEMPLATE_LOADED : MARKER_TEMPLATE_WITHOUT_MARKERS;
}

int LoadMarkerTemplate(const wxString& path, CUITraceMarkerList& list, wxString& error)
{
    // The caller reports failures; the toolkit's own complaints would come as
    // a second box.
    wxLogNull quiet;
    std::string text;
    SFileStamp stamp;
    bool tooLarge = false;
    if (!ReadRegularFile(path, MarkerTemplateMaxSize, text, stamp, tooLarge))
    {
        // A negative stamp size marks a file that could not be opened; any other failure is
        // reported as a read error.
        error = wxString::Format(stamp.size < 0 ? wxS("The file \"%s\" could not be opened.")
                                                : wxS("The file \"%s\" could not be read."),
                                 path);
        return MARKER_TEMPLATE_UNREADABLE;
    }
    // An oversized file is flagged through tooLarge while the read itself succeeds, so it needs a
    // test of its own before the text is used.
    if (tooLarge)
    {
        error = wxS("The file is larger than 1 MiB and is no marker template.");
        return MARKER_TEMPLATE_UNREADABLE;
    }
    return ReadMarkerTemplateText(text, list, error);
}

bool SaveMarkerTemplate(const wxString& path, const CUITraceMarkerList& list, wxString& error)
{
    return WriteFileAtomically(path, MarkerTemplateText(list), error);
}
