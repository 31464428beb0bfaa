/*
 * Stores the master trigger channel name, with "None" in place of an empty one.
 */
#include "GlobalConfig.h"

void CGlobalConfig::SetText(const wxString& name)
{
    m_masterTriggerChannel = name.empty() ? wxString(wxS("None")) : name;
}
