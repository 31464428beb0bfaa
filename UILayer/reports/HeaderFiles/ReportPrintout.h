// The printout of a loaded report for the toolkit's print framework, and
// the preview frame that shows it. GUI thread only.
#pragma once

#include <wx/print.h>
#include <wx/weakref.h>

#include <vector>

class wxReportPresenter;

class ReportPrintout : public wxPrintout
{
public:
    // Becomes the presenter's last printout; the page size is the report's.
    ReportPrintout(wxReportPresenter* presenter, const wxString& title);
    ~ReportPrintout() override;

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnBeginDocument(int startPage, int endPage) override;
    bool OnPrintPage(int page) override;

    // Scales the device so that drawing happens in screen pixels, and draws
    // the page (1-based).
    void RenderPage(wxDC& dc, int page);
    double GetPixelsPerMillimetre() const { return m_pixelsPerMillimetre; }
    double GetDeviceScale() const { return m_deviceScale; }
    void ForgetPresenter() { m_presenter = nullptr; }

private:
    wxReportPresenter* m_presenter;
    double m_deviceScale = 1.0;
    double m_pixelsPerMillimetre = 3.78;
};

class ReportPreviewFrame : public wxPreviewFrame
{
public:
    ReportPreviewFrame(wxPrintPreviewBase* preview, wxReportPresenter* presenter, const wxString& title,
                       const wxPoint& position, const wxSize& size);
    ~ReportPreviewFrame() override;

    void ForgetPresenter() { m_presenter = nullptr; }
    wxPrintPreviewBase* GetPreview() const { return m_printPreview; }

    // Shows the preview above every other window of the program: windows
    // kept on top of the others (a recorder) stay below it while it is open
    // and are kept on top again when it closes.
    bool Show(bool show = true) override;

private:
    void OnClose(wxCloseEvent& event);
    void KeepOthersOnTopAgain();

    wxReportPresenter* m_presenter;
    std::vector<wxWeakRef<wxTopLevelWindow>> m_otherWindowsOnTop;

    wxDECLARE_EVENT_TABLE();
};
