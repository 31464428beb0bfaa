#include "ReportPrintout.h"

#include "ReportPresenter.h"
#include "ReportUnits.h"

#include <wx/toplevel.h>

#include <algorithm>

ReportPrintout::ReportPrintout(wxReportPresenter* presenter, const wxString& title)
    : wxPrintout(title), m_presenter(presenter)
{
    if (m_presenter == nullptr)
        return;
    m_presenter->SetLastPrintout(this);
    const SReportGeometry& geometry = m_presenter->GetGeometry();
    SetPageSizeMM(ReportUnits::TruncToPixels(geometry.pageWidth), ReportUnits::TruncToPixels(geometry.pageHeight));
}

ReportPrintout::~ReportPrintout()
{
    if (m_presenter != nullptr)
        m_presenter->ForgetPrintout(this);
}

void ReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    // A report without pages still shows one (empty) page: the toolkit's
    // preview has no way to show none.
    const long pages = m_presenter != nullptr ? m_presenter->GetPageCount() : 0;
    const int last = static_cast<int>(std::clamp<long>(pages, 1, 99999));
    *minPage = 1;
    *pageFrom = 1;
    *maxPage = last;
    *pageTo = last;
}

bool ReportPrintout::HasPage(int page)
{
    return m_presenter != nullptr && page >= 1 && page <= m_presenter->GetPageCount();
}

bool ReportPrintout::OnBeginDocument(int startPage, int endPage)
{
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool ReportPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (dc == nullptr || m_presenter == nullptr)
        return false;
    RenderPage(*dc, page);
    return true;
}

void ReportPrintout::RenderPage(wxDC& dc, int page)
{
    if (m_presenter == nullptr)
        return;
    int printerX = 0;
    int printerY = 0;
    int screenX = 0;
    int screenY = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPPIScreen(&screenX, &screenY);
    GetPageSizePixels(&pageWidth, &pageHeight);
    // Drawing happens in screen pixels: the device is scaled to match.
    if (printerX > 0 && screenX > 0 && pageWidth > 0)
    {
        const double ratio = static_cast<double>(printerX) / screenX;
        m_deviceScale = dc.GetSize().GetWidth() * ratio / pageWidth;
        m_pixelsPerMillimetre = printerX / (ratio * 25.4);
    }
    dc.SetUserScale(m_deviceScale, m_deviceScale);

    SReportGeometry& geometry = m_presenter->GetGeometry();
    const long pages = m_presenter->GetPageCount();
    if (page >= 1 && page <= pages)
        geometry.currentPage = page - 1;
    geometry.pageCount = pages;
    m_presenter->DrawPageAt(dc, m_pixelsPerMillimetre);
    dc.SetUserScale(1.0, 1.0);
}

wxBEGIN_EVENT_TABLE(ReportPreviewFrame, wxPreviewFrame)
    EVT_CLOSE(ReportPreviewFrame::OnClose)
wxEND_EVENT_TABLE()

ReportPreviewFrame::ReportPreviewFrame(wxPrintPreviewBase* preview, wxReportPresenter* presenter,
                                       const wxString& title, const wxPoint& position, const wxSize& size)
    : wxPreviewFrame(preview, presenter, title, position, size, wxDEFAULT_FRAME_STYLE, wxS("frame")),
      m_presenter(presenter)
{
}

bool ReportPreviewFrame::Show(bool show)
{
    // The preview is modal: a window kept on top of the others would stay
    // over it, disabled, and could neither be moved away nor closed.
    if (show && m_otherWindowsOnTop.empty())
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* other = dynamic_cast<wxTopLevelWindow*>(window);
            if (other == nullptr || other == this || !other->HasFlag(wxSTAY_ON_TOP))
                continue;
            other->SetWindowStyleFlag(other->GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
            m_otherWindowsOnTop.emplace_back(other);
        }
    }
    const bool changed = wxPreviewFrame::Show(show);
    if (show)
        Raise();
    else
        KeepOthersOnTopAgain();
    return changed;
}

void ReportPreviewFrame::KeepOthersOnTopAgain()
{
    for (const wxWeakRef<wxTopLevelWindow>& other : m_otherWindowsOnTop)
    {
        if (other)
            other->SetWindowStyleFlag(other->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    }
    m_otherWindowsOnTop.clear();
}

ReportPreviewFrame::~ReportPreviewFrame()
{
    KeepOthersOnTopAgain();
    // Gone without being closed (its presenter's parent went first): the
    // other windows are enabled again all the same.
    delete m_windowDisabler;
    m_windowDisabler = nullptr;
    if (m_presenter != nullptr)
        m_presenter->ForgetPreviewFrame(this);
}

void ReportPreviewFrame::OnClose(wxCloseEvent& event)
{
    wxReportPresenter* presenter = m_presenter;
    m_presenter = nullptr;
    if (presenter != nullptr)
        presenter->ForgetPreviewFrame(this);
    KeepOthersOnTopAgain();
    // Enables the other windows again and destroys this frame, the preview
    // and its printouts; the presenter goes after them.
    wxPreviewFrame::OnCloseWindow(event);
    if (presenter != nullptr)
        presenter->OnPreviewClosed();
}
