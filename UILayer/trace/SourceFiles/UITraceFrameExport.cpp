// What the trace window hands to the outside from its display's context
// menu: the stored traces as a CSV file and an image of the display on the
// clipboard. GUI thread only.
#include "UITraceFrame.h"

#include "AtomicFileWrite.h"
#include "CSRepository.h"
#include "FileChooser.h"
#include "FolderCreation.h"
#include "LocaleNumberText.h"
#include "MessageBoxes.h"
#include "TraceCsvExport.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UserDataFolder.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <memory>
#include <string>

void CUITraceFrame::OnSaveAs(wxCommandEvent&)
{
    wxWindow* const parent = m_pDisplay ? static_cast<wxWindow*>(m_pDisplay) : this;
    // The data folder as the recordings keep it; when it cannot be made the
    // user learns why and may still choose a file elsewhere.
    const wxString folder = GetUserDataFolder() + wxS("Recording") + wxFILE_SEP_PATH;
    SFolderFailure failure;
    const bool folderMade = MakeFolderPath(folder, 0777, &failure);
    if (!folderMade)
        ShowMessageBoxEx(wxString::Format(wxS("The data folder \"%s\" could not be made: %s."), folder,
                                          DescribeFolderFailure(failure)),
                         wxS("Error"), wxOK | wxICON_ERROR, parent);
    SFileChooserRequest request;
    request.Title = wxS("Data export");
    if (folderMade)
        request.Folder = folder;
    request.Wildcard = wxS("Data Files (*.csv)|*.csv");
    request.DefaultExtension = wxS("csv");
    request.Style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const wxString path = ChooseFile(request, parent);
    if (path.empty())
        return;
    ExportTraceData(path);
}

bool CUITraceFrame::ExportTraceData(const wxString& path, bool quiet)
{
    if (!m_pDisplay)
        return false;
    std::string text;
    {
        STraceCsvSource source;
        for (int i = 0; i < TraceFeedCount; ++i)
            source.awaitNewTrace[i] = m_flags.AwaitNewTrace[i].load();
        source.triggerMode = m_triggerMode;
        source.points = m_pEntitySet->Diagram->GetHorResolution();
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_pDisplay->GetDataLock(), "HvZOR::CUITraceDisplay::OnSaveAs",
                     __LINE__);
        const CTraceScale& scale = m_pDisplay->GetScaleRecord();
        source.timeStart = scale.m_timeStart;
        source.timeStop = scale.m_timeStop;
        for (int j = 0; j < TraceDisplayTraceCount; ++j)
        {
            source.samples[j] = m_pDisplay->GetSamples(j);
            source.shown[j] = m_pDisplay->IsTraceShown(j);
            source.valid[j] = m_pDisplay->IsTraceValid(j);
        }
        LocaleNumberText numbers;
        WriteTraceCsv(source, numbers,
                      [&text](const std::string& part)
                      {
                          text += part;
                          return true;
                      });
    }
    // Written whole or not at all: an earlier export at the path stays as it
    // was when this one cannot be written.
    wxString reason;
    const bool ok = WriteFileAtomically(path, text, reason);
    if (!ok && !quiet)
        ShowMessageBoxEx(wxString::Format(wxS("The data could not be written to \"%s\": %s."), path, reason),
                         wxS("Error"), wxOK | wxICON_ERROR, this);
    return ok;
}

void CUITraceFrame::OnCopyToClipboard(wxCommandEvent&)
{
    if (!m_pDisplay)
        return;
    std::unique_ptr<wxBitmap> bitmap(m_pDisplay->RenderToBitmap(1.0, wxSize(800, 600)));
    if (!bitmap || !bitmap->IsOk())
        return;
    // The clipboard hands bitmaps on as PNG.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxBitmapDataObject(*bitmap));
        wxTheClipboard->Close();
    }
}

void CUITraceFrame::SetNormalGeometry(const wxRect& rect)
{
    m_frameSize = rect.GetSize();
    m_framePos = rect.GetPosition();
    SetSize(m_frameSize);
    Move(m_framePos);
}
