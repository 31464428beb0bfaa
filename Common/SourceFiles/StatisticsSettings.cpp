/*
 * Formats the sample count for display and maps distribution functions between index and name.
 * Both directions share one table, so its order fixes the meaning of a stored index.
 */
#include "StatisticsSettings.h"

namespace
{
const wxChar* const DistributionFunctionNames[DistributionFunctionCount] = {
    wxS("CCDF(Log)"), wxS("CCDF(Lin)"), wxS("CDF(Log)"), wxS("CDF(Lin)"), wxS("PDF(Lin)")};
} // namespace

wxString CStatisticsAquisition::FormatSampleCount() const
{
    double count = TotalSamples;
    const wxChar* suffix = nullptr;
    // The limit is exclusive and a step needs more than a million: 1000000 stays "1000000",
    // 2500000 becomes "2500 k", and 3000000000 passes both steps to become "3000 M".
    if (count > 1000000.0)
    {
        suffix = wxS("k");
        count *= 0.001;
        if (count > 1000000.0)
        {
            suffix = wxS("M");
            count *= 0.001;
        }
    }
    wxString text = wxString::Format(wxS("%.0f"), count);
    if (suffix)
        text << wxS(" ") << suffix;
    return text;
}

wxString DistributionFunctionName(int index)
{
    if (index < 0 || index >= DistributionFunctionCount)
        return wxString();
    return DistributionFunctionNames[index];
}

int DistributionFunctionIndex(const wxString& name)
{
    for (int index = 0; index < DistributionFunctionCount; ++index)
        if (name == DistributionFunctionNames[index])
            return index;
    // Unknown text gives the first function, so the result is a valid index in any case.
    return 0;
}
