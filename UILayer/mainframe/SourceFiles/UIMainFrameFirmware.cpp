// The reminder of sensors whose firmware is older than their family should
// have: given once per sensor and run of the program.
#include "UIMainFrame.h"

#include "ChannelList.h"
#include "FWUpdateReminder.h"
#include "SensorFirmwareCheck.h"

void CUIMainFrame::RemindOfOutdatedFirmware(CChannelList* channelList)
{
    if (!channelList)
        return;
    for (CChannelNode* node = channelList->GetFirstNode(); node; node = node->GetNext())
    {
        if (!NeedsFirmwareReminder(*node))
            continue;
        node->FirmwareReminderShown = true;
        const wxString line = MakeFirmwareReminderLine(*node, GetMinimumFirmwareVersion(node->SensorType));
        if (!m_fwUpdateReminder)
            m_fwUpdateReminder = new CFWUpdateReminder(this, wxS("Check Firmware Version"));
        m_fwUpdateReminder->AddSensor(line);
    }
}

void CUIMainFrame::DestroyFirmwareReminder()
{
    if (!m_fwUpdateReminder)
        return;
    m_fwUpdateReminder->Hide();
    delete m_fwUpdateReminder;
    m_fwUpdateReminder = nullptr;
}
