// The queries a channel node asks of a sensor it reaches through VISA while
// the device merge opens it, and the resource check that tells such sensors
// from those of the driver library.
#include "ChannelNode.h"

#include "VisaQueryAccess.h"

#include <cerrno>
#include <cstdlib>

#include <wx/arrstr.h>

namespace
{
// A sensor whose error queue never reports 0 must not hold up the device
// merge: the queue is read this many times at most.
constexpr int MaxErrorQueueReads = 32;

// Reads the whole text as an integer in C notation (decimal, 0x hexadecimal,
// leading-0 octal); leading blanks are skipped, nothing may follow.
bool ReadWholeCInteger(const wxString& text, long& value)
{
    const wxScopedCharBuffer narrow = text.ToAscii();
    const char* begin = narrow.data();
    char* end = nullptr;
    errno = 0;
    value = std::strtol(begin, &end, 0);
    return end != begin && *end == '\0' && errno == 0;
}

// Reads a leading decimal integer; false when the text has none.
bool ReadLeadingInteger(const wxString& text, long& value)
{
    const wxScopedCharBuffer narrow = text.ToAscii();
    const char* begin = narrow.data();
    char* end = nullptr;
    value = std::strtol(begin, &end, 10);
    return end != begin;
}

// A reply as a real number ("." as decimal point, surrounding blanks and
// line ends ignored).
bool ReadReal(const wxString& reply, double& value)
{
    wxString text = reply;
    text.Trim(true).Trim(false);
    return text.ToCDouble(&value);
}

// The table's range writer keeps the entry's kind (when it is a range) but
// also makes the default the current value.
void StoreLimits(CSensorParamTable& table, int group, int param, int fallbackKind, double minimum,
                 double maximum, double defaultValue)
{
    const CSensorParamEntry entry = table.GetEntry(group, param);
    const int kind = (entry.m_kind == SENSOR_PARAM_REAL_RANGE || entry.m_kind == SENSOR_PARAM_INT_RANGE)
                         ? entry.m_kind
                         : fallbackKind;
    table.SetNumericRange(group, param, kind, static_cast<float>(defaultValue), static_cast<float>(maximum),
                          static_cast<float>(minimum));
}
} // namespace

bool CChannelNode::CheckResourceText() const
{
    return CheckResourceTextOf(SensorTextToString(ResourceName));
}

bool CChannelNode::CheckResourceTextOf(const wxString& resource)
{
    if (!IsVisaInitialized())
        return false;

    wxString text = resource.Upper();
    const bool isUsb = text.StartsWith(wxT("USB"));
    if (!isUsb && !text.StartsWith(wxT("HVKYL")))
        return true;
    if (isUsb)
    {
        // USB0::vendor::product::serial: four cuts at single colons leave the
        // product id and what follows it.
        for (int i = 0; i < 4; ++i)
            text = text.AfterFirst(wxT(':'));
    }
    text = text.BeforeFirst(wxT(':')).Lower();

    long productId = 0;
    return ReadWholeCInteger(text, productId) && productId >= 226;
}

bool CChannelNode::IsVisaQueryable() const
{
    return ConnectionType != SENSOR_CONNECTION_DRIVER && CheckResourceText();
}

bool CChannelNode::Query(wxString& text) const
{
    IVisaQueryAccess* access = GetVisaQueryAccess();
    if (!access)
        return false;
    // VISA statuses below zero are errors; zero and above report success.
    return access->Query(GetVisaSession(), text) >= 0;
}

bool CChannelNode::QueryAll(wxString (&texts)[3]) const
{
    for (wxString& text : texts)
    {
        if (!Query(text))
            return false;
    }
    return true;
}

bool CChannelNode::QueryAveragingLimits()
{
    if (!IsVisaQueryable())
        return true;
    wxString replies[3] = {wxT("SENS:AVER:COUN? MIN\n"), wxT("SENS:AVER:COUN? MAX\n"),
                           wxT("SENS:AVER:COUN? DEF\n")};
    if (!QueryAll(replies))
        return false;
    long values[3] = {1, 65536, 4}; // minimum, maximum, default when a reply is unreadable
    for (int i = 0; i < 3; ++i)
    {
        long value = 0;
        if (ReadLeadingInteger(replies[i], value))
            values[i] = value;
    }
    StoreLimits(ParamTable, 3, 1, SENSOR_PARAM_INT_RANGE, values[0], values[1], values[2]);
    return true;
}

bool CChannelNode::QueryFrequencyLimits()
{
    if (!IsVisaQueryable())
        return true;
    wxString replies[3] = {wxT("SENS:FREQ? MIN\n"), wxT("SENS:FREQ? MAX\n"), wxT("SENS:FREQ? DEF\n")};
    if (!QueryAll(replies))
        return false;
    double values[3] = {0.0, 2e11, 5e7};
    for (int i = 0; i < 3; ++i)
    {
        double value = 0.0;
        if (ReadReal(replies[i], value))
            values[i] = value;
    }
    StoreLimits(ParamTable, 3, 9, SENSOR_PARAM_REAL_RANGE, values[0], values[1], values[2]);
    return true;
}

void CChannelNode::QuerySParameterList()
{
    if (!IsVisaQueryable())
        return;
    wxString reply = wxT("SENS:CORR:SPD:LIST?\n");
    if (!Query(reply))
        return;

    reply.Trim(true).Trim(false);
    if (reply.StartsWith(wxT("\"")))
        reply.erase(0, 1);
    if (reply.EndsWith(wxT("\"")))
        reply.RemoveLast();
    reply.Trim(true).Trim(false);
    reply.Replace(wxT("\r"), wxEmptyString);

    int count = 0;
    const wxArrayString lines = wxSplit(reply, wxT('\n'), wxT('\0'));
    for (const wxString& line : lines)
    {
        if (count >= MaxSParameterSets)
            break;
        long number = 0;
        if (!ReadLeadingInteger(line.BeforeFirst(wxT(':')), number) || number <= 1000)
            continue;
        wxString name = line.AfterFirst(wxT(':'));
        SParameterSetNames[count++] = name.Trim(true).Trim(false);
    }
    SParameterSetCount = count;
}

bool CChannelNode::QueryErrorAndMode()
{
    if (!IsVisaQueryable())
        return true;
    bool legacyMode = false;
    for (int read = 0; read < MaxErrorQueueReads; ++read)
    {
        wxString reply = wxT("SYST:ERR?\n");
        if (!Query(reply))
            break;
        reply.MakeUpper();
        if (reply.Contains(wxT("LEGACY")) && reply.Contains(wxT("MODE")))
            legacyMode = true;
        long code = 0;
        ReadLeadingInteger(reply.BeforeFirst(wxT(',')), code);
        if (code == 0)
            break;
    }
    return !legacyMode;
}

wxString CChannelNode::QueryParameterDescription()
{
    if (ConnectionType == SENSOR_CONNECTION_DRIVER || !CheckResourceText())
        return wxString();
    wxString reply = wxT("SYST:HELP:HEAD?\n");
    if (!Query(reply) || !reply.Contains(wxT("SYSTem:PARameters?")))
        return wxString();
    reply = wxT("SYST:PAR?\n");
    if (!Query(reply))
        return wxString();
    const int start = reply.Find(wxT("<?xml"));
    if (start == wxNOT_FOUND)
        return wxString();
    return reply.Mid(static_cast<size_t>(start));
}
