// bench_statistics_display: what a statistics display costs. One delivery
// of an 8191-point CCDF(Log) curve (storage in display units and the marker
// values), and one 800 x 600 paint of four 8191-point curves with the AWGN
// reference, both markers and the value box.
//
// Prints mean, median and worst of each; the last line is
// "worst: paint <x> ms, delivery <y> us". Needs a display (xvfb-run).
//
//   bench_statistics_display [rounds]      (default 200)
#include "StatisticsCurves.h"
#include "UIStatisticalDisplay.h"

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
constexpr int POINTS = 8191;

struct SFigures
{
    double mean, median, worst;
};

SFigures Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return {sum / values.size(), values[values.size() / 2], values.back()};
}

// A CCDF that moves a little from round to round.
void MakeCurve(std::vector<double>& curve, int round)
{
    for (int i = 0; i < POINTS; ++i)
    {
        const double x = -25.0 + 50.0 * i / (POINTS - 1) + 0.01 * (round % 7);
        curve[i] = std::exp(-std::pow(10.0, x / 10.0));
    }
}
} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 20) : 200;
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "bench_statistics_display needs a display (run it under xvfb-run)\n");
        return 1;
    }
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "bench_statistics_display: the GUI toolkit could not start\n");
        return 1;
    }
    {
        CUIStatisticEntity entity;
        for (CUIStatisticChannelEntity& channel : entity.Meas.ChannelEntities)
        {
            channel.SelectedChannel = wxS("A");
            channel.IsSelected = true;
            channel.View = true;
            channel.XMarkerEnabled = true;
            channel.YMarkerEnabled = true;
        }
        entity.Meas.Awgn.RefCurveEnabled = true;
        entity.Diagram.Plot.HorResolution = POINTS;
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench_statistics_display"));
        auto* display = new HvZOR::CUIStatisticalDisplay(frame, wxID_ANY, wxPoint(0, 0), wxSize(800, 600),
                                                         wxNO_BORDER, &entity, wxS("panel"));
        display->SetMargins(50, 10, 20, 30);
        display->InitDisplay();
        std::vector<double> curve(POINTS);
        for (int slot = 0; slot < StatisticChannelCount; ++slot)
        {
            MakeCurve(curve, slot);
            display->UpdateOnChannelData(curve.data(), POINTS, slot);
            display->SetDataAvailable(true, slot);
        }

        std::vector<double> deliveries;
        for (int round = 0; round < rounds; ++round)
        {
            MakeCurve(curve, round);
            const auto start = std::chrono::steady_clock::now();
            display->UpdateOnChannelData(curve.data(), POINTS, round % StatisticChannelCount);
            deliveries.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        wxBitmap bitmap(800, 600);
        std::vector<double> paints;
        for (int round = 0; round < rounds; ++round)
        {
            wxMemoryDC dc(bitmap);
            const auto start = std::chrono::steady_clock::now();
            display->DrawCanvas(dc);
            paints.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        const SFigures delivery = Summarise(deliveries);
        const SFigures paint = Summarise(paints);
        std::printf("delivery of %d CCDF(Log) points: mean %.1f us, median %.1f us, worst %.1f us\n", POINTS,
                    delivery.mean, delivery.median, delivery.worst);
        std::printf("paint 800 x 600, four curves, AWGN, markers, box: mean %.2f ms, median %.2f ms, worst %.2f ms\n",
                    paint.mean, paint.median, paint.worst);
        std::printf("worst: paint %.2f ms, delivery %.1f us\n", paint.worst, delivery.worst);
        frame->Destroy();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
