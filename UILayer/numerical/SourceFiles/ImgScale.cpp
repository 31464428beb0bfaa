#include "ImgScale.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

double CBicubicFilter::Filter(double t) const
{
    const double p = m_width;
    t = std::fabs(t);
    if (t == 0.0)
        return 1.0;
    if (t <= 1.0)
        return (2.0 - p) * t * t * t - (3.0 - p) * t * t + 1.0;
    if (t < 2.0)
        return -p * t * t * t + 5.0 * p * t * t - 8.0 * p * t + 4.0 * p;
    return 0.0;
}

template <class TFilter>
std::vector<typename CImgScaleT<TFilter>::SContribution>
CImgScaleT<TFilter>::CalcContributions(int destinationLength, int sourceLength, double scale)
{
    const TFilter filter;
    const double p = filter.GetWidth();
    double d = p;
    double c = 1.0;
    if (scale < 1.0)
    {
        d = p / scale;
        c = scale;
    }
    const int window = 2 * static_cast<int>(std::ceil(d)) + 2;
    std::vector<SContribution> table(static_cast<size_t>(std::max(destinationLength, 0)));
    for (int i = 0; i < destinationLength; ++i)
    {
        const double centre = i / scale;
        int first = std::max(0, static_cast<int>(std::floor(centre - d)));
        int last = std::min(static_cast<int>(std::ceil(centre + d)), sourceLength - 1);
        if (last - first + 1 > window)
        {
            if (first < sourceLength)
                ++first;
            else
                --last;
        }
        const int computedFirst = first;
        std::vector<double> weights;
        int keptFirst = first;
        int keptLast = first - 1;
        bool positiveSeen = false;
        double sum = 0.0;
        for (int j = first; j <= last; ++j)
        {
            const double weight = c * filter.Filter(std::fabs(centre - j) * c);
            if (weight <= 0.0)
            {
                if (!positiveSeen)
                {
                    keptFirst = j + 1;
                    continue;
                }
                break;
            }
            positiveSeen = true;
            weights.push_back(weight);
            keptLast = j;
            sum += weight;
        }
        SContribution& entry = table[static_cast<size_t>(i)];
        if (weights.empty())
        {
            entry.First = computedFirst;
            entry.Last = computedFirst;
            entry.Weights.assign(1, 0u);
            continue;
        }
        entry.First = keptFirst;
        entry.Last = keptLast;
        entry.Weights.reserve(weights.size());
        for (double weight : weights)
        {
            const double normalised = sum > 0.0 ? weight / sum : weight;
            entry.Weights.push_back(static_cast<uint32_t>(normalised * 65535.0));
        }
    }
    return table;
}

template <class TFilter>
uint8_t* CImgScaleT<TFilter>::Scale(const uint8_t* source, int channels, int sourceWidth, int sourceStride,
                                    int sourceHeight, uint8_t* destination, int destinationWidth,
                                    int destinationStride, int destinationHeight)
{
    if (!source || !destination || channels < 1 || channels > 4 || sourceWidth <= 0 || sourceHeight <= 0 ||
        destinationWidth <= 0 || destinationHeight <= 0)
        return destination;
    m_channels = channels;
    std::vector<uint8_t> intermediate(static_cast<size_t>(sourceHeight) * static_cast<size_t>(destinationStride));
    ScaleRows(source, sourceWidth, sourceStride, intermediate.data(), destinationWidth, destinationStride,
              sourceHeight);
    ScaleColumns(intermediate.data(), destinationWidth, destinationStride, sourceHeight, destination,
                 destinationHeight);
    return destination;
}

template <class TFilter>
void CImgScaleT<TFilter>::ScaleRows(const uint8_t* source, int sourceWidth, int sourceStride, uint8_t* destination,
                                    int destinationWidth, int destinationStride, int height)
{
    const int channels = m_channels;
    if (sourceWidth == destinationWidth)
    {
        const size_t rowBytes = static_cast<size_t>(destinationWidth) * channels;
        if (sourceStride == destinationStride)
            std::memcpy(destination, source, static_cast<size_t>(sourceStride) * (height - 1) + rowBytes);
        else
            for (int row = 0; row < height; ++row)
                std::memcpy(destination + static_cast<size_t>(row) * destinationStride,
                            source + static_cast<size_t>(row) * sourceStride, rowBytes);
        return;
    }
    const auto table = CalcContributions(destinationWidth, sourceWidth,
                                         static_cast<double>(destinationWidth) / sourceWidth);
    for (int row = 0; row < height; ++row)
    {
        const uint8_t* in = source + static_cast<size_t>(row) * sourceStride;
        uint8_t* out = destination + static_cast<size_t>(row) * destinationStride;
        for (int x = 0; x < destinationWidth; ++x)
        {
            const SContribution& entry = table[static_cast<size_t>(x)];
            uint32_t sums[4] = {0, 0, 0, 0};
            for (int j = entry.First; j <= entry.Last; ++j)
            {
                const uint32_t weight = entry.Weights[static_cast<size_t>(j - entry.First)];
                for (int k = 0; k < channels; ++k)
                    sums[k] += weight * in[j * channels + k];
            }
            for (int k = 0; k < channels; ++k)
                out[x * channels + k] = static_cast<uint8_t>(std::min<uint32_t>(sums[k] >> 16, 255u));
        }
    }
}

template <class TFilter>
void CImgScaleT<TFilter>::ScaleColumns(const uint8_t* source, int width, int stride, int sourceHeight,
                                       uint8_t* destination, int destinationHeight)
{
    const int channels = m_channels;
    if (sourceHeight == destinationHeight)
    {
        std::memcpy(destination, source,
                    static_cast<size_t>(stride) * (sourceHeight - 1) + static_cast<size_t>(width) * channels);
        return;
    }
    const auto table = CalcContributions(destinationHeight, sourceHeight,
                                         static_cast<double>(destinationHeight) / sourceHeight);
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < destinationHeight; ++y)
        {
            const SContribution& entry = table[static_cast<size_t>(y)];
            uint32_t sums[4] = {0, 0, 0, 0};
            for (int j = entry.First; j <= entry.Last; ++j)
            {
                const uint32_t weight = entry.Weights[static_cast<size_t>(j - entry.First)];
                const uint8_t* in = source + static_cast<size_t>(j) * stride + static_cast<size_t>(x) * channels;
                for (int k = 0; k < channels; ++k)
                    sums[k] += weight * in[k];
            }
            uint8_t* out = destination + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
            for (int k = 0; k < channels; ++k)
                out[k] = static_cast<uint8_t>(std::min<uint32_t>(sums[k] >> 16, 255u));
        }
    }
}

template class CImgScaleT<CBicubicFilter>;

wxBitmap ScaleBitmapToFit(const wxBitmap& bitmap, int maximumWidth, int maximumHeight)
{
    const int bw = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    const int bh = bitmap.IsOk() ? bitmap.GetHeight() : 0;
    if (bw <= maximumWidth && bh <= maximumHeight)
        return bitmap;
    const double s = std::min(static_cast<double>(maximumHeight) / bh, static_cast<double>(maximumWidth) / bw);
    const int width = static_cast<int>(bw * s);
    const int height = static_cast<int>(bh * s);
    if (width < 1 || height < 1)
    {
        wxImage black(1, 1, true);
        return wxBitmap(black);
    }
    const wxImage source = bitmap.ConvertToImage();
    wxImage target(width, height, true);
    target.InitAlpha();
    CImgScale scaler;
    scaler.Scale(source.GetData(), 3, bw, bw * 3, bh, target.GetData(), width, width * 3, height);
    if (source.HasAlpha())
        scaler.Scale(source.GetAlpha(), 1, bw, bw, bh, target.GetAlpha(), width, width, height);
    else
        std::memset(target.GetAlpha(), 255, static_cast<size_t>(width) * height);
    return wxBitmap(target, 32);
}
