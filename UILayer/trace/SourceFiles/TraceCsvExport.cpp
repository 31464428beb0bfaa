#include "TraceCsvExport.h"

#include "LocaleNumberText.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cmath>

namespace
{
// Decimals of the time column's exponent notation: four at least, and as many
// as it takes for neighbouring points to differ at the largest time's
// exponent, with one to spare against rounding (at 100 ms, 2 us apart: six).
int TraceCsvTimeDecimals(double timeStart, double timeStop, double step)
{
    constexpr int Fewest = 4;
    constexpr int Most = 15;
    const double largest = std::max(std::fabs(timeStart), std::fabs(timeStop));
    const double spacing = std::fabs(step);
    if (!std::isfinite(largest) || !std::isfinite(spacing) || largest <= 0.0 || spacing <= 0.0)
        return Fewest;
    const int largestExponent = static_cast<int>(std::floor(std::log10(largest)));
    const int spacingExponent = static_cast<int>(std::floor(std::log10(spacing)));
    return std::clamp(largestExponent - spacingExponent + 1, Fewest, Most);
}
} // namespace

bool WriteTraceCsv(const STraceCsvSource& source, const LocaleNumberText& numbers,
                   const std::function<bool(const std::string&)>& write)
{
    const int n = source.points;
    if (n <= 0)
        return true;
    const char separator = numbers.GetListSeparator() ? numbers.GetListSeparator() : ';';
    const double step = (source.timeStop - source.timeStart) / n;
    const int timeDecimals = TraceCsvTimeDecimals(source.timeStart, source.timeStop, step);
    wxString number;
    for (int i = 0; i < n; ++i)
    {
        wxString line;
        numbers.FormatScientific(number, source.timeStart + i * step, timeDecimals);
        line += number;
        for (int j = 0; j < TraceDisplayTraceCount; ++j)
        {
            bool has = source.shown[j] && source.valid[j] && source.samples[j];
            if (j < 4 && source.awaitNewTrace[j] && source.triggerMode == 0)
                has = false;
            numbers.FormatGeneral(number, has ? source.samples[j][i] : 0.0, 6);
            line += separator;
            line += number;
        }
        line += wxS("\n");
        const wxScopedCharBuffer utf8 = line.utf8_str();
        if (!write(std::string(utf8.data(), utf8.length())))
            return false;
    }
    return true;
}
