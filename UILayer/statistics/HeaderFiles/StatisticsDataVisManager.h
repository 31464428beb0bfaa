// The statistics window's data thread: one row per block, a block being one
// curve of HorResolution points. It adds nothing to the base.
#pragma once

#include "UIDataVisManager.h"

namespace HvZOR
{
class CStatisticsDataVisManager : public CUIDataVisManager
{
public:
    using CUIDataVisManager::CUIDataVisManager;
};
} // namespace HvZOR
