// What the program reads out of the text replies of a sensor reached through
// VISA. A reply may come from any device on the network: every reader takes
// any text and keeps what it returns within bounds.
#pragma once

#include <wx/string.h>

#include <vector>

// The answer to an integer query: leading blanks, an optional sign, digits up
// to the first other character; 0 without digits, a number too large held at
// a bound. An empty reply gives defaultValue.
long ReadVisaIntegerReply(const wxString& reply, long defaultValue);

// The answer to "FETCH?" for one value, read in the C number format ("."
// whatever the user's locale); 0 when the reply holds no number.
float ReadVisaScalarReply(const wxString& reply);

// The answer to "FETCH?" for a list of values separated by ",", blanks around
// the whole reply ignored. A piece that is not wholly a number is kept as 1e-15; at
// most VISA_TRACE_MAX_VALUES values are read; a "," at the end starts no
// further value, and an empty reply gives none.
void ReadVisaValueListReply(const wxString& reply, std::vector<float>& values);

// Reads the error code at the beginning of an error-queue reply (the part
// before the first ","): leading blanks and a sign allowed; false when no
// digit can be read or the number overflows.
bool ReadVisaErrorCode(const wxString& reply, long& code);
// Whether an error-queue reply (upper-cased) tells of a failed calibration.
bool IsVisaCalibrationFailure(const wxString& upperReply);
