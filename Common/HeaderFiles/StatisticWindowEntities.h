// The whole configuration of a statistics window: the measurement container
// (StatisticEntities.h), the diagram (axes and look) and the marker record.
// Plain values: dialogs edit copies and hand them back; the set-up files
// store them under the field names.
#pragma once

#include "StatisticEntities.h"

#include <wx/colour.h>
#include <wx/string.h>

// The power axis: dB relative to each channel's own average power.
class CUIStatisticXAxes
{
public:
    virtual ~CUIStatisticXAxes() = default;

    // dB per division.
    double XAxesPowPerDiv = 5.0;
    // Division 0..10 at which every channel's average power stands.
    int XAxesFocusPt = 5;
    // Average power of each channel slot in dBm, as last delivered; never
    // stored. Written by the window under its lock and the display's lock.
    double AveragePower[StatisticChannelCount] = {0.0, 0.0, 0.0, 0.0};
};

// A percentage or density axis. For the logarithmic kinds Minimum is a
// percentage and ValuePerDiv a ratio (0.5 x log10 of it decades a division).
class CUIStatisticYAxes
{
public:
    CUIStatisticYAxes() = default;
    CUIStatisticYAxes(double minimum, double valuePerDiv) : ValuePerDiv(valuePerDiv), Minimum(minimum) {}
    virtual ~CUIStatisticYAxes() = default;

    double ValuePerDiv = 5.0;
    double Minimum = 0.0;
    wxString Unit = wxS("%");
};

class CUIAxesEntity
{
public:
    virtual ~CUIAxesEntity() = default;

    CUIStatisticXAxes& GetXAxes() { return XAxes; }
    const CUIStatisticXAxes& GetXAxes() const { return XAxes; }
    // CCDF(Lin) and CDF(Lin).
    CUIStatisticYAxes& GetCDFLinYAxes() { return CDFLinYAxes; }
    const CUIStatisticYAxes& GetCDFLinYAxes() const { return CDFLinYAxes; }
    // CCDF(Log) and CDF(Log).
    CUIStatisticYAxes& GetLogYAxes() { return LogYAxes; }
    const CUIStatisticYAxes& GetLogYAxes() const { return LogYAxes; }
    // PDF(Lin).
    CUIStatisticYAxes& GetPDFYAxes() { return PDFYAxes; }
    const CUIStatisticYAxes& GetPDFYAxes() const { return PDFYAxes; }

    CUIStatisticXAxes XAxes;
    CUIStatisticYAxes CDFLinYAxes{0.0, 10.0};
    CUIStatisticYAxes LogYAxes{0.001, 10.0};
    CUIStatisticYAxes PDFYAxes{0.0, 0.1};
};

class CUIPlotEntity
{
public:
    // Colours from the current colour scheme.
    CUIPlotEntity();
    virtual ~CUIPlotEntity() = default;

    // Points of every curve (and of the AWGN reference).
    int HorResolution = 200;
    bool GridLineStatus = true;
    wxString WindowName = wxS("Statistics 1");
    wxColour BkgndColor;
    wxColour GridColor;
    wxColour FocusColor;
    wxColour PrimaryColor;
    wxColour SecondryColor;
    wxColour CustomColours[16];
};

class CUIStatisticalDiagramEntity
{
public:
    virtual ~CUIStatisticalDiagramEntity() = default;

    CUIAxesEntity& GetAxesEntity() { return Axes; }
    const CUIAxesEntity& GetAxesEntity() const { return Axes; }
    CUIPlotEntity& GetPlotEntity() { return Plot; }
    const CUIPlotEntity& GetPlotEntity() const { return Plot; }

    CUIAxesEntity Axes;
    CUIPlotEntity Plot;
};

// The X and Y markers shared by all channel slots.
class CUIMarkerEntity
{
public:
    enum ECorner
    {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        BOTTOM_LEFT = 2,
        BOTTOM_RIGHT = 3
    };

    virtual ~CUIMarkerEntity() = default;

    // "Top Left", "Top Right", "Bottom Left", "Bottom Right"; "Top Right"
    // for any other index.
    static wxString GetMarkerPositionName(int index);
    // 0..3 for the four texts (exact spelling), 0 for any other.
    static int GetMarkerPositionIndex(const wxString& text);

    // dB on the power axis.
    double XMarkerPos = 22.5;
    // Percent (density for PDF(Lin)).
    double YMarkerPos = 1.0;
    // The Y marker's crossing is searched from the right-hand end.
    bool YMarkerRtPosChecked = true;
    // Corner of the marker value box (ECorner).
    int MarkerPosition = TOP_RIGHT;
};

class CUIStatisticEntity
{
public:
    virtual ~CUIStatisticEntity() = default;

    CUIStatisticMeasEntityContainer& GetMeasContainer() { return Meas; }
    const CUIStatisticMeasEntityContainer& GetMeasContainer() const { return Meas; }
    CUIStatisticalDiagramEntity& GetDiagramEntity() { return Diagram; }
    const CUIStatisticalDiagramEntity& GetDiagramEntity() const { return Diagram; }
    CUIMarkerEntity& GetMarkerEntity() { return Marker; }
    const CUIMarkerEntity& GetMarkerEntity() const { return Marker; }

    CUIStatisticMeasEntityContainer Meas;
    CUIStatisticalDiagramEntity Diagram;
    CUIMarkerEntity Marker;
};

// Limits of the values a statistics set-up may hold, the ranges its dialogs
// allow. Set-ups taken over from outside (task files, templates, another
// window) pass through these before the window uses them.
constexpr int StatisticsMinPoints = 3;
constexpr int StatisticsMaxPoints = 8191;
constexpr int StatisticsMaxGate = 4;
constexpr int StatisticsDivisions = 10;

// Brings the container's distribution function (0..4, else 0) and gate
// number (0..4, else 0) into range.
void KeepStatisticsRanges(CUIStatisticMeasEntityContainer& container);
// HorResolution 3..8191; XAxesFocusPt 0..10; a power or value per division
// that is not above 0 (or not a number) takes its default.
void KeepStatisticsRanges(CUIStatisticalDiagramEntity& diagram);
// Both of the above.
void KeepStatisticsRanges(CUIStatisticEntity& entity);
