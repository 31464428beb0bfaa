// What the trigger master and sync dialog computes without a window: the
// rules of its buttons (one master at most, the proposed output port) and
// the trigger source a master takes so that it does not listen on the port
// it drives.
#pragma once

#include <cstddef>
#include <vector>

// One sensor's row of buttons.
struct SMasterRow
{
    bool HasExt2 = false;
    // The channel's trigger source (0 INT, 1 EXT, 5 EXT2).
    int Source = 0;
    bool Master = false;
    bool PortExt = false;
    bool PortExt2 = false;
    bool PortsEnabled = false;
};

// The master button of the row was ticked: every other master is cleared,
// then the ports follow.
void ChooseMaster(std::vector<SMasterRow>& rows, std::size_t row);
// A master's ports are enabled; a master without EXT2 puts out on EXT; a
// master with EXT2 and no port ticked is offered EXT when it listens on EXT2
// and EXT2 otherwise. Other rows' ports are disabled, their ticks kept.
void UpdateMasterPorts(std::vector<SMasterRow>& rows);
// "None": no master, every port disabled.
void ClearMasters(std::vector<SMasterRow>& rows);

// The source a master keeps: a master that puts out on EXT and listens on
// EXT moves to EXT2 (INT without EXT2); one that puts out on EXT2 and
// listens on EXT2 moves to EXT.
int ResolveMasterSource(int masterPort, int source, bool hasExt2);
