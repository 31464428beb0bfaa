// The foot every printout gives its pages, after a rule of its own: the
// program's name on the left, the date and the page number right-aligned;
// with it the report's date format, date and program name.
#pragma once

class wxFont;
class wxReportCreator;

void AddProgramFooter(wxReportCreator& report, const wxFont& font);
