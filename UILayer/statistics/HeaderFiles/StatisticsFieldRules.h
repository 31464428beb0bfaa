// The rules by which the statistics window's control strip and its dialogs
// limit what the user enters: Y axis starts and values per division that
// keep the top of the ten divisions within 100 % (9999.99 for the density),
// the sample-count text, the duplicate-channel check and the point count.
#pragma once

#include "ValueEntry.h"

#include <wx/string.h>

#include <array>

namespace HvZOR
{
// Top of a linear percentage axis, and of the density axis.
constexpr double StatisticsPercentTop = 100.0;
constexpr double StatisticsDensityTop = 9999.99;

// A Y start for an axis of perDivision a division: the top of the ten
// divisions stays at most `top`, and the start within 0..top.
double ClampYStart(double start, double perDivision, double top);

// A value per division entered in the control strip for an axis starting at
// `minimum`: the ten divisions end at most at `top`; otherwise at most
// `upper` and at least 0.001.
double ClampStripPerDivision(double value, double minimum, double top, double upper);

// The diagram dialog's minimum: the top stays at most `top`; otherwise
// 0..highest.
double ClampDialogMinimum(double value, double perDivision, double top, double highest);
// The diagram dialog's value per division: the top stays at most `top`;
// otherwise 0.001..upper.
double ClampDialogPerDivision(double value, double minimum, double top, double upper);

// The number of points the diagram dialog stores: 3..8191.
int ClampHorizontalResolution(double value);

// A reference division limited to first..last (first wins when they cross).
int ClampReferenceDivision(int division, int first, int last);

// The sample count as the measurement dialog shows it: below 5000 the whole
// number, below 5000000 in whole thousands with " k", else in whole
// millions with " M"; the sign is dropped.
wxString FormatTotalSamples(double count);

// Which of four channel choices repeat an earlier one (neither empty nor
// "None", compared with case): every later repeat is marked, the texts
// themselves are compared as given.
std::array<bool, 4> FindDuplicateChannels(const std::array<wxString, 4>& names);

// Counts the "%" characters of a text (two or more keep a field's value).
int CountPercentSigns(const wxString& text);

// The finest value per division a linear Y axis takes.
constexpr double StatisticsFinestPerDivision = 0.001;

// A number typed into a field of the strip's Y axis (ValueEntry.h): one "%"
// may follow it; a text with two or more "%" is no number.
SEntryReading ReadPercentEntry(const wxString& text);
} // namespace HvZOR
