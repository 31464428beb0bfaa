// The channel node's VISA queries served by the VISA access layer.
#pragma once

#include "VisaQueryAccess.h"

class CVisaLibraryQueryAccess : public IVisaQueryAccess
{
public:
    // Both create the VISA layer on first use.
    bool IsInitialized() override;
    int32_t Query(uint32_t session, wxString& text) override;
};

// Registers the VISA layer for the channel nodes unless something else
// (a test double) is registered already.
void InstallVisaLibraryQueryAccess();
