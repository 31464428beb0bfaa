// Shrinking of the value widgets' status icons: a separable two-pass
// resampler with a cubic convolution kernel over 8-bit channels, with 16-bit
// fixed-point weights computed once per pass.
#pragma once

#include <wx/bitmap.h>

#include <cstdint>
#include <vector>

class CGenericFilter
{
public:
    explicit CGenericFilter(double width) : m_width(width) {}
    virtual ~CGenericFilter() = default;
    // The weight at a distance.
    virtual double Filter(double distance) const = 0;
    double GetWidth() const { return m_width; }

protected:
    double m_width;
};

// Cubic convolution with a = -0.5 (width parameter 0.5).
class CBicubicFilter : public CGenericFilter
{
public:
    CBicubicFilter() : CGenericFilter(0.5) {}
    double Filter(double distance) const override;
};

template <class TFilter> class CImgScaleT
{
public:
    // Per destination index: the weights (16-bit fixed point) of the
    // source window first..last.
    struct SContribution
    {
        std::vector<uint32_t> Weights;
        int First = 0;
        int Last = -1;
    };

    virtual ~CImgScaleT() = default;

    // Resamples an interleaved plane of `channels` bytes per pixel (1 to 4).
    // Channel k of pixel x in row r is at r * stride + x * channels + k.
    // Returns the destination.
    uint8_t* Scale(const uint8_t* source, int channels, int sourceWidth, int sourceStride, int sourceHeight,
                   uint8_t* destination, int destinationWidth, int destinationStride, int destinationHeight);

    // The weights of every destination index for a scale of
    // destination / source length.
    static std::vector<SContribution> CalcContributions(int destinationLength, int sourceLength, double scale);

private:
    void ScaleRows(const uint8_t* source, int sourceWidth, int sourceStride, uint8_t* destination,
                   int destinationWidth, int destinationStride, int height);
    void ScaleColumns(const uint8_t* source, int width, int stride, int sourceHeight, uint8_t* destination,
                      int destinationHeight);

    int m_channels = 3;
};

using CImgScale = CImgScaleT<CBicubicFilter>;

// The bitmap itself when it fits the box; else a copy scaled to fit with its
// aspect kept (RGB and alpha resampled); a 1 x 1 black bitmap when the fitted
// size falls below one pixel.
wxBitmap ScaleBitmapToFit(const wxBitmap& bitmap, int maximumWidth, int maximumHeight);
