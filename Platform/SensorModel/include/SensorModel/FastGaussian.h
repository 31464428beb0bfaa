// Gaussian numbers by the ziggurat method (Marsaglia and Tsang), for the
// statistics results, which draw hundreds of thousands per result. The area
// under exp(-x^2 / 2) is covered by 256 layers of equal area: 255 rectangles
// and a base strip that ends in the tail beyond r. A draw picks a layer and
// a point in it; most points lie inside the width of the layer above and are
// taken at once, with one random number and no transcendental function. The
// few in a layer's overhang are tested against the curve, and the base
// strip's overhang is drawn from the tail. The numbers have exactly the
// normal distribution of CRandomStream::Gaussian; the other results keep
// that one, and so their values for a seed.
#pragma once

#include "SensorModel/SignalModel.h"

#include <cmath>
#include <cstdint>

namespace HvSim
{
class CFastGaussian
{
public:
    static constexpr int kLayers = 256;

    CFastGaussian(); // takes the layer tables, built on first use

    // Mean 0, variance 1.
    double operator()(CRandomStream& random) const
    {
        const std::uint64_t bits = random.NextBits();
        const int layer = static_cast<int>(bits & (kLayers - 1));
        const double u = PointIn(bits);
        const double x = u * m_width[layer];
        if (std::fabs(x) < m_width[layer + 1])
            return x;
        return Overhang(random, layer, u);
    }

private:
    // The layer's bits aside, the other 53 give a point in [-1, 1) of the
    // layer's width.
    static double PointIn(std::uint64_t bits)
    {
        return static_cast<double>(bits >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }
    // A point beyond the width of the layer above: kept when it lies under
    // the curve, else the draw starts again.
    double Overhang(CRandomStream& random, int layer, double u) const;

    // Layer i spans [0, width[i]] between heights curve[i] and curve[i + 1].
    const double* m_width;
    const double* m_curve;
};
} // namespace HvSim
