// The numeric display's copy: its shown panels stacked into one picture on
// the clipboard, each rendered at 600 x 200 pixels in the print colours.
#include "ContinuousNumericalDisplay.h"

#include "ContinuousNumericDisplayDCPanel.h"
#include "GuiThreadCheck.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

namespace
{
constexpr int PANEL_PICTURE_WIDTH = 600;
constexpr int PANEL_PICTURE_HEIGHT = 200;
constexpr int PICTURE_MARGIN = 2;
} // namespace

void CUIContinuousNumericalDisplay::CopyToClipboard()
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::CopyToClipboard"))
        return;
    std::vector<CUIContinuousNumericDisplayDCPanel*> shown;
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        if (m_panels[k] && m_panelShown[k])
            shown.push_back(m_panels[k]);
    }
    if (shown.empty())
        return;

    const int pitch = PANEL_PICTURE_HEIGHT + PICTURE_MARGIN;
    wxBitmap picture(PANEL_PICTURE_WIDTH + 2 * PICTURE_MARGIN, static_cast<int>(shown.size()) * pitch + PICTURE_MARGIN);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (size_t k = 0; k < shown.size(); ++k)
        {
            const wxBitmap panel = shown[k]->RenderToBitmap(1.0, wxSize(PANEL_PICTURE_WIDTH, PANEL_PICTURE_HEIGHT));
            if (panel.IsOk())
                dc.DrawBitmap(panel, PICTURE_MARGIN, PICTURE_MARGIN + pitch * static_cast<int>(k));
        }
        dc.SelectObject(wxNullBitmap);
    }
    // Rendering laid the panels out for the picture; the screen gets its own
    // layout back with the next paint.
    for (CUIContinuousNumericDisplayDCPanel* panel : shown)
        panel->Refresh(false);
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxBitmapDataObject(picture));
    wxTheClipboard->Close();
}
