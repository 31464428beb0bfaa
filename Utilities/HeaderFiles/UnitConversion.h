// Conversions between power units (W, dBm, dBW, dBuV) and between ratio
// units (dB, linear ratio, percent deviation).
//
// Logarithms are taken of the magnitude, and a magnitude below 1e-32 counts
// as 1e-32, so zero and negative powers stay finite: 0 W is -290 dBm,
// -320 dBW and -183.01 dBuV.
#pragma once

// dBuV = dBm + 106.99 throughout the program.
constexpr double DBM_TO_DBUV_OFFSET = 106.99;

double ConvertDbToLinear(double db);
double ConvertLinearToDb(double linear);
double ConvertPercentToLinear(double percent);
double ConvertLinearToPercent(double linear);

double ConvertWattToDbm(double watt);
double ConvertWattToDbw(double watt);
double ConvertWattToDbuv(double watt);
double ConvertDbmToWatt(double dbm);
double ConvertDbwToWatt(double dbw);
double ConvertDbuvToWatt(double dbuv);
double ConvertDbmToDbuv(double dbm);
double ConvertDbuvToDbm(double dbuv);

// Unit codes of the measurement settings: 0 W, 1 dB, 2 dBm, 3 dBuV, 4 no
// unit, 5 %. A linear value (W or ratio) in the unit of a code: 1
// 10·log10|x|, 2 dBm, 3 dBuV; any other code returns x.
double LinearToUnitIndex(double x, int unitIndex);
// The inverse: code 1 10^(x/10), 2 dBm to W, 3 dBuV to W; else x.
double UnitIndexToLinear(double x, int unitIndex);
