// One field of a text line that spreadsheets read as CSV.
#pragma once

#include <wx/string.h>

// The field as written: enclosed in double quotes, embedded quotes doubled,
// when it holds the separator, a double quote, a carriage return or a line
// feed, or (quoteBlank) a blank; unchanged otherwise.
wxString QuoteCsvField(const wxString& field, wxUniChar separator, bool quoteBlank);
