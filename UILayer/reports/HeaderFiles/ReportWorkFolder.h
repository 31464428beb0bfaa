// The folder the measurement windows write their report files into: a
// folder of this user's own (access 0700) below $TEMP, else $TMPDIR, else
// the toolkit's temporary folder. Only absolute folders count, so a report
// never lands below the working directory. A folder of that name that is
// not a plain folder of this user's with no access for others is not used;
// a fresh, uniquely named one is made instead.
#pragma once

#include <wx/string.h>

// The folder, made when missing; empty when none can be had.
wxString GetReportWorkFolder();
