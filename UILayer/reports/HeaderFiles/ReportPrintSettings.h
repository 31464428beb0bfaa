// The print settings the report preview uses: one print-data and one
// page-setup-data object for the process, made on first use and released
// whenever a report model is destroyed (the next preview makes them again).
// GUI thread only.
#pragma once

class wxPageSetupDialogData;
class wxPrintData;

wxPrintData& GetReportPrintData();
wxPageSetupDialogData& GetReportPageSetupData();
void ReleaseReportPrintSettings();
bool HasReportPrintSettings();
