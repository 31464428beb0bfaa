#include "UnitConversion.h"

#include <cmath>

namespace
{
// Smallest magnitude a logarithm is taken of.
constexpr double MAGNITUDE_FLOOR = 1e-32;

double FlooredMagnitude(double x)
{
    const double magnitude = std::fabs(x);
    return magnitude < MAGNITUDE_FLOOR ? MAGNITUDE_FLOOR : magnitude;
}
} // namespace

double ConvertDbToLinear(double db)
{
    return std::pow(10.0, db * 0.1);
}

double ConvertLinearToDb(double linear)
{
    return 10.0 * std::log10(FlooredMagnitude(linear));
}

double ConvertPercentToLinear(double percent)
{
    return percent * 0.01 + 1.0;
}

double ConvertLinearToPercent(double linear)
{
    return (std::fabs(linear) - 1.0) * 100.0;
}

double ConvertWattToDbm(double watt)
{
    return (std::log10(FlooredMagnitude(watt)) + 3.0) * 10.0;
}

double ConvertWattToDbw(double watt)
{
    return ConvertWattToDbm(watt) - 30.0;
}

double ConvertWattToDbuv(double watt)
{
    return ConvertWattToDbm(watt) + DBM_TO_DBUV_OFFSET;
}

double ConvertDbmToWatt(double dbm)
{
    return std::pow(10.0, dbm * 0.1 - 3.0);
}

double ConvertDbwToWatt(double dbw)
{
    return std::pow(10.0, (dbw + 30.0) * 0.1 - 3.0);
}

double ConvertDbuvToWatt(double dbuv)
{
    return std::pow(10.0, (dbuv - DBM_TO_DBUV_OFFSET) * 0.1 - 3.0);
}

double ConvertDbmToDbuv(double dbm)
{
    return dbm + DBM_TO_DBUV_OFFSET;
}

double ConvertDbuvToDbm(double dbuv)
{
    return dbuv - DBM_TO_DBUV_OFFSET;
}

double LinearToUnitIndex(double x, int unitIndex)
{
    switch (unitIndex)
    {
    case 1:
        return ConvertLinearToDb(x);
    case 2:
        return ConvertWattToDbm(x);
    case 3:
        return ConvertWattToDbuv(x);
    default:
        return x;
    }
}

double UnitIndexToLinear(double x, int unitIndex)
{
    switch (unitIndex)
    {
    case 1:
        return ConvertDbToLinear(x);
    case 2:
        return ConvertDbmToWatt(x);
    case 3:
        return ConvertDbuvToWatt(x);
    default:
        return x;
    }
}
