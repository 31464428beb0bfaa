#include "TraceCsvExport.h"

#include "LocaleNumberText.h"

#include <wx/strconv.h>

bool WriteTraceCsv(const STraceCsvSource& source, const LocaleNumberText& numbers,
                   const std::function<bool(const std::string&)>& write)
{
    const int n = source.points;
    if (n <= 0)
        return true;
    const char separator = numbers.GetListSeparator() ? numbers.GetListSeparator() : ';';
    const double step = (source.timeStop - source.timeStart) / n;
    wxString number;
    for (int i = 0; i < n; ++i)
    {
        wxString line;
        numbers.FormatScientific(number, source.timeStart + i * step, 4);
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
