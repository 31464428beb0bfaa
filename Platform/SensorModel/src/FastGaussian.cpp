#include "SensorModel/FastGaussian.h"

namespace HvSim
{
namespace
{
constexpr int kLayers = CFastGaussian::kLayers;
// Where the tail begins for 256 layers.
constexpr double kTailStart = 3.6541528853610088;
constexpr double kRootOfHalfPi = 1.2533141373155003; // sqrt(pi / 2)

double NormalCurve(double x)
{
    return std::exp(-0.5 * x * x);
}

struct ZigguratLayers
{
    double width[kLayers + 1];
    double curve[kLayers + 1];

    ZigguratLayers()
    {
        const double r = kTailStart;
        // The area of each layer: the base strip's rectangle up to r and the tail.
        const double area = r * NormalCurve(r) + kRootOfHalfPi * std::erfc(r / std::sqrt(2.0));
        width[0] = area / NormalCurve(r); // the base strip as wide as a rectangle of its area
        width[1] = r;
        for (int i = 1; i < kLayers - 1; ++i)
            width[i + 1] = std::sqrt(-2.0 * std::log(area / width[i] + NormalCurve(width[i])));
        width[kLayers] = 0.0;
        for (int i = 0; i <= kLayers; ++i)
            curve[i] = NormalCurve(width[i]);
    }
};

const ZigguratLayers& Layers()
{
    static const ZigguratLayers layers;
    return layers;
}

// A draw beyond r from the normal tail (Marsaglia's method).
double NormalTail(CRandomStream& random)
{
    for (;;)
    {
        const double x = -std::log(random.Uniform()) / kTailStart;
        const double y = -std::log(random.Uniform());
        if (y + y >= x * x)
            return kTailStart + x;
    }
}
} // namespace

CFastGaussian::CFastGaussian() : m_width(Layers().width), m_curve(Layers().curve)
{
}

double CFastGaussian::Overhang(CRandomStream& random, int layer, double u) const
{
    for (;;)
    {
        if (layer == 0)
            return u < 0.0 ? -NormalTail(random) : NormalTail(random);
        const double x = u * m_width[layer];
        const double height = m_curve[layer] + random.Uniform() * (m_curve[layer + 1] - m_curve[layer]);
        if (height < NormalCurve(x))
            return x;
        const std::uint64_t bits = random.NextBits();
        layer = static_cast<int>(bits & (kLayers - 1));
        u = PointIn(bits);
        if (std::fabs(u * m_width[layer]) < m_width[layer + 1])
            return u * m_width[layer];
    }
}
} // namespace HvSim
