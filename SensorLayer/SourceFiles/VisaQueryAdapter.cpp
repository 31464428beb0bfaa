#include "VisaQueryAdapter.h"

#include "VisaLibrary.h"

bool CVisaLibraryQueryAccess::IsInitialized()
{
    VisaLibrary* visa = VisaLibrary::GetInstance();
    return visa && visa->IsInitialized();
}

int32_t CVisaLibraryQueryAccess::Query(uint32_t session, wxString& text)
{
    VisaLibrary* visa = VisaLibrary::GetInstance();
    return visa ? visa->Query(session, text) : VISA_ERROR_SYSTEM_ERROR;
}

void InstallVisaLibraryQueryAccess()
{
    static CVisaLibraryQueryAccess access;
    if (!GetVisaQueryAccess())
        SetVisaQueryAccess(&access);
}
