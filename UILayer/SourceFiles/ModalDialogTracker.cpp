#include "ModalDialogTracker.h"

#include "NativeModalLoops.h"

#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>

class CModalDialogTracker::CPopupMenuWatch : public wxEventFilter
{
public:
    explicit CPopupMenuWatch(std::vector<wxMenu*>& menus) : m_menus(menus) { wxEvtHandler::AddFilter(this); }
    ~CPopupMenuWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE)
            return Event_Skip;
        auto& menuEvent = static_cast<wxMenuEvent&>(event);
        wxMenu* menu = menuEvent.GetMenu();
        // The toolkit closes a popup menu before its popup run returns, so
        // a kept menu is always alive.
        const auto kept = std::find(m_menus.begin(), m_menus.end(), menu);
        if (type == wxEVT_MENU_OPEN && menuEvent.IsPopup() && menu && kept == m_menus.end())
            m_menus.push_back(menu);
        else if (type == wxEVT_MENU_CLOSE && kept != m_menus.end())
            m_menus.erase(kept);
        return Event_Skip;
    }

private:
    std::vector<wxMenu*>& m_menus;
};

bool IsModalDialogRunning()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            return true;
    return false;
}

CModalDialogTracker::CModalDialogTracker() : m_popupWatch(std::make_unique<CPopupMenuWatch>(m_popupMenus))
{
    Register();
}

CModalDialogTracker::~CModalDialogTracker()
{
    Unregister();
}

void CModalDialogTracker::ClosePopupMenus()
{
    // Closing one sends its close event, which takes it off the list.
    const std::vector<wxMenu*> open = m_popupMenus;
    for (auto menu = open.rbegin(); menu != open.rend(); ++menu)
        ClosePopupMenu(**menu);
}

int CModalDialogTracker::Enter(wxDialog* dialog)
{
    m_open.push_back({dialog, false});
    return wxID_NONE;
}

void CModalDialogTracker::Exit(wxDialog* dialog)
{
    const auto found = std::find_if(m_open.rbegin(), m_open.rend(),
                                    [dialog](const SOpenDialog& open) { return open.dialog == dialog; });
    if (found != m_open.rend())
        m_open.erase(std::next(found).base());
}

bool CModalDialogTracker::EndInnermostDialog()
{
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open)
    {
        if (open->endRequested)
            continue;
        open->endRequested = true;
        wxDialog& dialog = *open->dialog;
        // A dialog of the toolkit's own runs its modal loop; a native one
        // (message boxes, the colour chooser) runs the platform's, and is
        // answered as a window manager's close would answer it.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
        else
            EndNativeDialog(dialog);
        return true;
    }
    return false;
}
