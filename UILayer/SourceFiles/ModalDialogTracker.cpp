#include "ModalDialogTracker.h"

#include <wx/dialog.h>

#include <algorithm>
#include <dlfcn.h>

namespace
{
// The toolkit's native dialogs (message boxes, the colour chooser) run the
// platform's own dialog loop, which the toolkit's EndModal does not reach;
// they are answered as a window manager's close would answer them.
bool EndNativeDialog(wxDialog& dialog)
{
#ifdef __WXGTK__
    using DialogResponse = void (*)(void*, int);
    constexpr int RESPONSE_DELETE_EVENT = -4;
    static const auto respond = reinterpret_cast<DialogResponse>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    void* widget = dialog.GetHandle();
    if (!respond || !widget)
        return false;
    respond(widget, RESPONSE_DELETE_EVENT);
    return true;
#else
    (void)dialog;
    return false;
#endif
}
} // namespace

CModalDialogTracker::CModalDialogTracker()
{
    Register();
}

CModalDialogTracker::~CModalDialogTracker()
{
    Unregister();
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
        // does not count as modal to the toolkit.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
        else
            EndNativeDialog(dialog);
        return true;
    }
    return false;
}
