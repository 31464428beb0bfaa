/*
 * Applies the rules for trigger masters to plain rows, apart from the windows that show them.
 */
#include "TriggerMasterPlan.h"

// Clears the other rows but does not set the chosen one; the caller marks it first.
void ChooseMaster(std::vector<SMasterRow>& rows, std::size_t row)
{
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (index != row)
            rows[index].Master = false;
    UpdateMasterPorts(rows);
}

void UpdateMasterPorts(std::vector<SMasterRow>& rows)
{
    for (SMasterRow& row : rows)
    {
        row.PortsEnabled = row.Master;
        if (!row.Master)
            continue;
        if (!row.HasExt2)
        {
            row.PortExt = true;
        }
        else if (!row.PortExt && !row.PortExt2)
        {
            // Never propose the port the sensor takes its own trigger from.
            row.PortExt = row.Source == 5;
            row.PortExt2 = row.Source != 5;
        }
    }
}

void ClearMasters(std::vector<SMasterRow>& rows)
{
    for (SMasterRow& row : rows)
    {
        row.Master = false;
        row.PortsEnabled = false;
    }
}

// Keeps a master from triggering on the port it drives: port 1 with source 1 gives source 5, or 0
// without Ext2.
int ResolveMasterSource(int masterPort, int source, bool hasExt2)
{
    if (masterPort == 1 && source == 1)
        source = hasExt2 ? 5 : 0;
    if (hasExt2 && masterPort == 5 && source == 5)
        source = 1;
    return source;
}
