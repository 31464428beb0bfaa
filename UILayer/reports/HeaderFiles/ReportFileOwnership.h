// The report files this process made. A report file is deleted by the
// program only when the report writer made it here: a presenter asked to
// delete its file never deletes one the user chose.
#pragma once

#include <wx/string.h>

// Called when the writer has finished a report file.
void RememberMadeReportFile(const wxString& fileName);
bool IsMadeReportFile(const wxString& fileName);
// Deletes the file when this process made it; true when it is gone.
bool RemoveMadeReportFile(const wxString& fileName);
