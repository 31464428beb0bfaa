#include "CorrectionFileUi.h"

#include "MessageBoxes.h"

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/window.h>

#include <utility>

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

void CCorrectionFileUi::CallOnGuiThread(std::function<void()> call)
{
    if (m_parent)
        m_parent->CallAfter(std::move(call));
    else if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->CallAfter(std::move(call));
}
