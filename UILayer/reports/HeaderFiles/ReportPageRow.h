// A report that is drawn in its header (pictures, settings tables) still
// needs a data row to have a page: this writes one empty row in a section
// of its own.
#pragma once

class wxReportCreator;

void WriteEmptyPageRow(wxReportCreator& report);
