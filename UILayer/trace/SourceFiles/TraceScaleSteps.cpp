#include "TraceScaleSteps.h"

#include <cmath>
#include <initializer_list>

namespace
{
// A magnitude written as m * 10^e with m in [1, 10).
struct CDecade
{
    double m;
    int e;
};

// magnitude: finite and above 0.
CDecade SplitDecade(double magnitude)
{
    int e = static_cast<int>(std::floor(std::log10(magnitude)));
    double m = magnitude / std::pow(10.0, e);
    // Twelve significant digits: a value on a step stays on it.
    m = std::round(m * 1e11) / 1e11;
    if (m >= 10.0)
    {
        m /= 10.0;
        ++e;
    }
    else if (m < 1.0)
    {
        m *= 10.0;
        --e;
    }
    return {m, e};
}

// As SplitDecade, with a leading digit that rounds to 10 counted as 1 of the
// next decade.
CDecade SplitDecadeByLeadingDigit(double magnitude)
{
    CDecade d = SplitDecade(magnitude);
    if (std::floor(d.m + 0.01) >= 10.0)
    {
        d.m = 1.0;
        ++d.e;
    }
    return d;
}

double Scaled(double step, int e, double sign)
{
    return std::copysign(step * std::pow(10.0, e), sign);
}
} // namespace

double NextScaleStepUp(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1e-15)
        return 0.0;
    const CDecade d = SplitDecade(std::fabs(x));
    for (double step : {1.5, 2.0, 3.0, 5.0, 7.5})
        if (step > d.m)
            return Scaled(step, d.e, x);
    return Scaled(10.0, d.e, x);
}

double NextScaleStepDown(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1e-15)
        return 0.0;
    const CDecade d = SplitDecade(std::fabs(x));
    for (double step : {7.5, 5.0, 3.0, 2.0, 1.5})
        if (step < d.m)
            return Scaled(step, d.e, x);
    return Scaled(1.0, d.e, x);
}

double RoundToScaleStep(double x)
{
    return x > 0.0 ? NextScaleStepUp(x) : NextScaleStepDown(x);
}

double RoundUpToScaleStep(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1e-32)
        return 0.0;
    if (x < 0.0)
        return -RoundDownToScaleStep(-x);
    const CDecade d = SplitDecadeByLeadingDigit(x);
    double step = 1.5;
    if (d.m >= 7.0)
        step = 10.0;
    else if (d.m >= 5.0)
        step = 7.0;
    else if (d.m >= 3.0)
        step = 5.0;
    else if (d.m >= 2.0)
        step = 3.0;
    else if (d.m >= 1.5)
        step = 2.0;
    return step * std::pow(10.0, d.e);
}

double RoundDownToScaleStep(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1e-32)
        return 0.0;
    if (x <= 0.0)
        return -RoundUpToScaleStep(-x);
    const double margin = 1.0 / (1 << 23);
    const CDecade d = SplitDecadeByLeadingDigit(x);
    for (double step : {7.0, 5.0, 3.0, 2.0, 1.5, 1.0})
        if (d.m - step > margin)
            return step * std::pow(10.0, d.e);
    return 0.7 * std::pow(10.0, d.e);
}

double TimeStepUp(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1e-15)
        return 0.0;
    if (std::fabs(x) < 1e-13)
        return 1e-12;
    if (x < 0.0)
        return -TimeStepDown(-x);
    const CDecade d = SplitDecadeByLeadingDigit(x);
    const double digit = std::floor(d.m + 0.01);
    double step = 10.0;
    if (digit < 2.0)
        step = 2.0;
    else if (digit < 5.0)
        step = 5.0;
    return step * std::pow(10.0, d.e);
}

double TimeStepDown(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1e-15)
        return 0.0;
    if (std::fabs(x) < 1e-13)
        return -1e-12;
    if (x <= 0.0)
        return -TimeStepUp(-x);
    const CDecade d = SplitDecadeByLeadingDigit(x);
    double step = 0.5;
    if (d.m > 5.0)
        step = 5.0;
    else if (d.m > 2.0)
        step = 2.0;
    else if (d.m > 1.0)
        step = 1.0;
    return step * std::pow(10.0, d.e);
}
