// bench_plot_draw: how long a diagram display takes to draw one frame. A
// plot canvas with grid, tick labels and reference markers draws eight
// traces of 8192 points each (the dense drawing: one path per trace, four
// points per pixel column at most) into a 1280 x 800 bitmap, frame after
// frame, with the traces moving between frames. For comparison it also
// times the full polylines.
//
// Prints per case the mean, the median and the worst frame; the last line
// is "worst: <x> ms per frame" of the dense drawing. Needs a display (run
// under xvfb-run).
//
//   bench_plot_draw [frames]      (default 300)
#include "ColourScheme.h"
#include "DensePolyline.h"
#include "UIPlotCanvas.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int TRACE_COUNT = 8;
constexpr size_t TRACE_POINTS = 8192;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 800;

class CBenchDisplay : public HvZOR::CUIPlotCanvas
{
public:
    CBenchDisplay(wxWindow* parent)
        : CUIPlotCanvas(parent, wxID_ANY, wxDefaultPosition, wxSize(WIDTH, HEIGHT))
    {
        m_xAxis.m_referenceValue = 0.0;
        m_xAxis.m_referencePosition = 0;
        m_xAxis.m_valuePerDivision = TRACE_POINTS / static_cast<double>(m_divisionCount);
        m_xAxis.m_unitText = wxS("us");
        m_yAxis.m_referenceValue = 20.0;
        m_yAxis.m_referencePosition = 8;
        m_yAxis.m_valuePerDivision = 10.0;
        m_yAxis.m_unitText = wxS("dBm");
        for (auto& trace : m_traces)
            trace.resize(TRACE_POINTS);
        m_dense.Reserve(TRACE_POINTS);
        m_points.resize(TRACE_POINTS);
    }

    // New data for the next frame: noisy pulses that move along.
    void NextFrame(int frame)
    {
        for (int t = 0; t < TRACE_COUNT; ++t)
        {
            std::vector<float>& trace = m_traces[static_cast<size_t>(t)];
            for (size_t i = 0; i < TRACE_POINTS; ++i)
            {
                m_seed = m_seed * 1664525u + 1013904223u;
                const double noise = ((m_seed >> 8) & 0xffff) / 65536.0 - 0.5;
                const bool on =
                    ((i + static_cast<size_t>(frame) * 37 + static_cast<size_t>(t) * 400) / 900) % 2 == 0;
                trace[i] = static_cast<float>((on ? 10.0 - 5 * t : -40.0) + 6.0 * noise);
            }
        }
    }

    bool m_full = false;

protected:
    void DrawGraphOnCanvas(wxDC& dc) override
    {
        const CColourScheme* scheme = CColourScheme::GetScheme();
        for (int t = 0; t < TRACE_COUNT; ++t)
        {
            dc.SetPen(wxPen(scheme->GetColour(ZORCOL_TRC1 + t), 1));
            const std::vector<float>& trace = m_traces[static_cast<size_t>(t)];
            if (!m_full)
            {
                m_dense.DrawSamples(dc, *this, trace.data(), trace.size(), 0.0, 1.0);
                continue;
            }
            for (size_t i = 0; i < TRACE_POINTS; ++i)
                m_points[i] = wxPoint(XValueToPixel(static_cast<double>(i)), YValueToPixel(trace[i]));
            HvZOR::CDensePolyline::StrokePath(dc, m_points.data(), m_points.size());
        }
        dc.SetPen(wxNullPen);
    }

private:
    std::vector<float> m_traces[TRACE_COUNT];
    std::vector<wxPoint> m_points;
    HvZOR::CDensePolyline m_dense;
    unsigned m_seed = 1;
};

struct SFigures
{
    double mean;
    double median;
    double worst;
};

SFigures Measure(CBenchDisplay& display, wxMemoryDC& dc, int frames, bool full)
{
    display.m_full = full;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame)
    {
        display.NextFrame(frame);
        const auto start = std::chrono::steady_clock::now();
        display.DrawCanvas(dc);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The first frames warm caches and buffers up.
    const size_t warm = std::min<size_t>(5, times.size() / 10);
    std::vector<double> measured(times.begin() + static_cast<std::ptrdiff_t>(warm), times.end());
    std::sort(measured.begin(), measured.end());
    double sum = 0;
    for (double t : measured)
        sum += t;
    return {sum / measured.size(), measured[measured.size() / 2], measured.back()};
}
} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 20) : 300;
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "bench_plot_draw needs a display (run it under xvfb-run)\n");
        return 1;
    }
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "bench_plot_draw: the GUI toolkit could not start\n");
        return 1;
    }
    int result = 0;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench_plot_draw"));
        auto* display = new CBenchDisplay(frame);
        wxBitmap bitmap(WIDTH, HEIGHT);
        wxMemoryDC dc(bitmap);
        display->UpdateGraphRect(dc);

        std::printf("%d traces of %zu points into %d x %d, %d frames\n", TRACE_COUNT, TRACE_POINTS, WIDTH,
                    HEIGHT, frames);
        const SFigures full = Measure(*display, dc, frames / 4, true);
        std::printf("full polylines:  mean %.2f ms, median %.2f ms, worst %.2f ms per frame\n", full.mean,
                    full.median, full.worst);
        const SFigures dense = Measure(*display, dc, frames, false);
        std::printf("dense drawing:   mean %.2f ms, median %.2f ms, worst %.2f ms per frame\n", dense.mean,
                    dense.median, dense.worst);
        std::printf("worst: %.2f ms per frame\n", dense.worst);
        dc.SelectObject(wxNullBitmap);
        frame->Destroy();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
