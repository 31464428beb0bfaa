// The Configure menu's "VISA Sensor Configuration...": the list of VISA
// sensors; after OK the devices are scanned again.
#include "UIMainFrame.h"

#include "VisaSensorConfigDlg.h"

void CUIMainFrame::OnVisaSensorConfiguration(wxCommandEvent&)
{
    CVisaSensorConfigDlg dialog(this, wxS("VISA Sensor Configuration"));
    if (dialog.ShowModal() == wxID_OK)
        OnDeviceChanged();
}
