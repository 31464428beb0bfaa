// The 1-1.5-2-3-5-7-10 steps of the statistics window's scale fields.
#pragma once

namespace HvZOR
{
class CAxisSpread
{
public:
    virtual ~CAxisSpread() = default;

    // The next larger member of the sequence ... 0.7, 1, 1.5, 2, 3, 5, 7,
    // 10, 15 ...; a value between two members moves to the upper one.
    // Outside [lower, upper): upper when value >= upper, else lower when
    // value <= 0, else the value unchanged.
    double GetNextSpread(double value, double lower, double upper) const;
    // The next smaller member. Outside (lower, upper]: upper when value >
    // upper, else lower when value <= 0, else the value unchanged.
    double GetPreviousSpread(double value, double lower, double upper) const;
};
} // namespace HvZOR
