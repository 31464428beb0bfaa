#include "CsvField.h"

wxString QuoteCsvField(const wxString& field, wxUniChar separator, bool quoteBlank)
{
    bool quote = false;
    for (const wxUniChar c : field)
        if (c == separator || c == '"' || c == '\r' || c == '\n' || (quoteBlank && c == ' '))
        {
            quote = true;
            break;
        }
    if (!quote)
        return field;
    wxString quoted = field;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}
