// A small display over the plot canvas for the tests: it records the hooks
// the canvas calls and the label texts it formats, and helpers to send
// mouse events and read pixels.
#pragma once

#include "UIPlotCanvas.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace HvTest
{
class CTestPlotDisplay : public HvZOR::CUIPlotCanvas
{
public:
    using CUIPlotCanvas::CUIPlotCanvas;
    using CUIPlotCanvas::m_fullGrid;
    using CUIPlotCanvas::SetDivisionCount;

    std::vector<std::string> hooks;
    std::vector<wxString> xLabels;
    std::vector<wxString> yLabels;
    bool claimPress = false;
    wxString toolTip;

protected:
    wxString FormatXValue(double value) override
    {
        xLabels.push_back(CUIPlotCanvas::FormatXValue(value));
        return xLabels.back();
    }
    wxString FormatYValue(double value) override
    {
        yLabels.push_back(CUIPlotCanvas::FormatYValue(value));
        return yLabels.back();
    }
    bool OnCanvasButtonPress(HvZOR::CCanvasMouseEvent&) override
    {
        hooks.push_back("press");
        return claimPress;
    }
    bool OnCanvasButtonRelease(HvZOR::CCanvasMouseEvent&) override
    {
        hooks.push_back("release");
        return false;
    }
    bool OnCanvasMouseMotion(HvZOR::CCanvasMouseEvent&) override
    {
        hooks.push_back("motion");
        return claimPress; // a display that claims a press claims its drag too
    }
    void OnPanStart() override { hooks.push_back("panStart"); }
    void OnPanned(int axis) override { hooks.push_back("panned" + std::to_string(axis)); }
    void OnPanFinished() override { hooks.push_back("panFinished"); }
    void OnReferencePositionChanged(int axis) override
    {
        hooks.push_back("reference" + std::to_string(axis));
    }
    void OnZoomedIn(int axis) override { hooks.push_back("zoomedIn" + std::to_string(axis)); }
    void OnZoomedOut(int axis) override { hooks.push_back("zoomedOut" + std::to_string(axis)); }
    void OnScaleChanged(int axis) override { hooks.push_back("scale" + std::to_string(axis)); }
    wxString GetToolTipText(HvZOR::CCanvasMouseEvent&) override { return toolTip; }
};

// A frame holding a test display with a client area of the given size;
// the graph rectangle is then (40, 30, N x floor((w - 60) / N), ...).
class PlotCanvasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Plot"), wxPoint(50, 50), wxSize(600, 700));
        m_canvas = new CTestPlotDisplay(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(460, 560));
        m_frame->Show();
        DispatchPendingEvents();
        // Whatever the frame did to its child: the size the tests count on.
        m_canvas->SetSize(0, 0, 460, 560);
        wxMemoryDC dc;
        wxBitmap bitmap(460, 560);
        dc.SelectObject(bitmap);
        m_canvas->UpdateGraphRect(dc);
        m_canvas->DrawCanvas(dc); // stores the marker positions
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        DispatchPendingEvents();
    }

    void Mouse(wxEventType type, const wxPoint& position, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        event.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(event);
    }
    void Press(const wxPoint& p) { Mouse(wxEVT_LEFT_DOWN, p, true); }
    void Drag(const wxPoint& p) { Mouse(wxEVT_MOTION, p, true); }
    void Release(const wxPoint& p) { Mouse(wxEVT_LEFT_UP, p, false); }
    void Wheel(int rotation)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(wxPoint(200, 200));
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(m_canvas);
        m_canvas->GetEventHandler()->ProcessEvent(event);
    }

    wxImage Render(const wxSize& size)
    {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        m_canvas->UpdateGraphRect(dc);
        m_canvas->DrawCanvas(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    wxFrame* m_frame = nullptr;
    CTestPlotDisplay* m_canvas = nullptr;
};

// Whether a pixel within one of (x, y) has about the colour.
inline bool HasColourNear(const wxImage& image, int x, int y, const wxColour& colour, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const int px = x + dx;
            const int py = y + dy;
            if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight())
                continue;
            if (std::abs(image.GetRed(px, py) - colour.Red()) <= 40 &&
                std::abs(image.GetGreen(px, py) - colour.Green()) <= 40 &&
                std::abs(image.GetBlue(px, py) - colour.Blue()) <= 40)
                return true;
        }
    return false;
}
} // namespace HvTest
