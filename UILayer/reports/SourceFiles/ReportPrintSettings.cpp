/*
 * Keeps one set of print and page setup data for the whole process, created on first request by
 * either getter. ReleaseReportPrintSettings invalidates the references handed out; a later request
 * starts again from defaults.
 */
#include "ReportPrintSettings.h"

#include <wx/cmndata.h>

#include <memory>

namespace
{
std::unique_ptr<wxPrintData> g_printData;
std::unique_ptr<wxPageSetupDialogData> g_pageSetupData;

void MakeSettings()
{
    if (!g_printData)
        g_printData = std::make_unique<wxPrintData>();
    if (!g_pageSetupData)
        g_pageSetupData = std::make_unique<wxPageSetupDialogData>(*g_printData);
}
} // namespace

wxPrintData& GetReportPrintData()
{
    MakeSettings();
    return *g_printData;
}

wxPageSetupDialogData& GetReportPageSetupData()
{
    MakeSettings();
    return *g_pageSetupData;
}

void ReleaseReportPrintSettings()
{
    g_pageSetupData.reset();
    g_printData.reset();
}

bool HasReportPrintSettings() { return g_printData != nullptr; }
