#include "CorrectionFileUi.h"

#include "MessageBoxes.h"

#include <wx/busyinfo.h>

CCorrectionFileUi::CCorrectionFileUi(wxWindow* parent) : m_parent(parent)
{
}

CCorrectionFileUi::~CCorrectionFileUi() = default;

void CCorrectionFileUi::BeginBusy(const wxString& text)
{
    m_busy.reset();
    m_busy = std::make_unique<wxBusyInfo>(text, m_parent);
}

void CCorrectionFileUi::EndBusy()
{
    m_busy.reset();
}

void CCorrectionFileUi::ShowMessage(const wxString& text, const wxString& caption, long style)
{
    ShowMessageBoxEx(text, caption, style, m_parent);
}
