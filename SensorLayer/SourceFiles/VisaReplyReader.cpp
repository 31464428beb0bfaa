/*
 * Turns the text of sensor replies into numbers, value lists, error codes and a calibration
 * verdict, without talking to the sensor itself.
 */
#include "VisaReplyReader.h"

#include "NumberText.h"
#include "VisaLibrary.h"
#include "VisaTraceBlock.h"

#include <cerrno>
#include <cstdlib>
#include <string>

// strtol stops at the first character that does not fit, so "42\n" gives 42.
long ReadVisaIntegerReply(const wxString& reply, long defaultValue)
{
    if (reply.empty())
        return defaultValue;
    return std::strtol(reply.ToAscii().data(), nullptr, 10);
}

float ReadVisaScalarReply(const wxString& reply)
{
    const std::string text = ToVisaText(reply);
    return static_cast<float>(ReadCNumber(text.c_str()));
}

void ReadVisaValueListReply(const wxString& reply, std::vector<float>& values)
{
    values.clear();
    wxString trimmed = reply;
    trimmed.Trim(true).Trim(false);
    const std::string text = ToVisaText(trimmed);
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t comma = text.find(',', start);
        const bool last = comma == std::string::npos;
        if (last)
            comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        char* end = nullptr;
        const double number = ReadCNumber(piece.c_str(), &end);
        const bool whole = !piece.empty() && end == piece.c_str() + piece.size();
        // A piece that is not entirely a number still takes its place, so later values keep their
        // index: "1.5,,3" gives 1.5, 1e-15 and 3.
        values.push_back(whole ? static_cast<float>(number) : 1e-15f);
        if (last || values.size() >= VISA_TRACE_MAX_VALUES)
            break;
        start = comma + 1;
    }
}

// Reads the number before the first comma, or the whole reply if there is none: "-221,text" gives
// -221. On failure code is left as it was.
bool ReadVisaErrorCode(const wxString& reply, long& code)
{
    const std::string text = ToVisaText(reply.BeforeFirst(wxT(',')));
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return false;
    code = value;
    return true;
}

bool IsVisaCalibrationFailure(const wxString& upperReply)
{
    return upperReply.Contains(wxT("CAL")) && upperReply.Contains(wxT("FAIL"));
}
