// The part of the VISA access layer that the channel node uses: whether a
// VISA library is loaded, and one query on an open session. The VISA layer
// registers its implementation when it is built; until then (and in a
// process without VISA) no implementation is registered and every VISA
// sensor counts as absent.
#pragma once

#include <cstdint>

#include <wx/string.h>

class IVisaQueryAccess
{
public:
    virtual ~IVisaQueryAccess() = default;

    // True when a VISA library was loaded and its resource manager opened.
    virtual bool IsInitialized() = 0;
    // Writes the command (a "\n" is appended unless it ends with one) and
    // replaces the text by the reply. Returns the VISA status, 0 on success;
    // when the write fails the text is left as it was.
    virtual int32_t Query(uint32_t session, wxString& text) = 0;
};

// The registered implementation, or null. Any thread may ask; registration
// happens once at start-up (and in tests).
IVisaQueryAccess* GetVisaQueryAccess();
void SetVisaQueryAccess(IVisaQueryAccess* access);

// True when an implementation is registered and reports itself initialised.
bool IsVisaInitialized();
