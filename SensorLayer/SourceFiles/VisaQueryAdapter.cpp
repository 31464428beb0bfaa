/*
 * Gives code that knows just the query interface access to VisaLibrary, holding the session's lock
 * through each query.
 */
#include "VisaQueryAdapter.h"

#include "VisaLibrary.h"
#include "VisaSessionLock.h"

#include <mutex>

bool CVisaLibraryQueryAccess::IsInitialized()
{
    VisaLibrary* visa = VisaLibrary::GetInstance();
    return visa && visa->IsInitialized();
}

int32_t CVisaLibraryQueryAccess::Query(uint32_t session, wxString& text)
{
    VisaLibrary* visa = VisaLibrary::GetInstance();
    if (!visa)
        return VISA_ERROR_SYSTEM_ERROR;
    // The write and its read stay together, whoever else talks to the sensor.
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    return visa->Query(session, text);
}

// Keeps an access installed earlier; the static object stays valid for the stored pointer.
void InstallVisaLibraryQueryAccess()
{
    static CVisaLibraryQueryAccess access;
    if (!GetVisaQueryAccess())
        SetVisaQueryAccess(&access);
}
