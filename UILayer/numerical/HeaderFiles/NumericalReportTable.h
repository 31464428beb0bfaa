// The settings table of a numerical window's printout, below its panel
// pictures: the labels "Sensor(s):", "Avg-Filter:", "Aperture:" and
// "DutyCycle Corr.:" right-aligned in their column, and one column of values
// per measurement panel. The columns take the widths their texts need where
// the page has room; a text that still does not fit its column is set
// smaller.
#pragma once

#include "NumericalReportColumns.h"

#include <vector>

class wxFont;
class wxReportCreator;

// Adds the table's texts to the report's page header, its first line ending
// at y (millimetres).
void AddNumericalSettingsTable(wxReportCreator& report, double y, const std::vector<SNumericalReportColumn>& columns,
                               const wxFont& labelFont, const wxFont& valueFont);
