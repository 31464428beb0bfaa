#include "CSRepository.h"

#include <wx/log.h>

#include <atomic>
#include <new>

namespace
{
// Serialises building the repository and filing or releasing sections. It
// is not itself filed under any category.
wxCriticalSection& GuardSection()
{
    static wxCriticalSection guard;
    return guard;
}

// Read without the guard on every lock and unlock, so it is atomic.
std::atomic<CCSRepository*> g_repository{nullptr};
} // namespace

void HvZOR::CCSArray::Remove(wxCriticalSection* section)
{
    const int index = Index(section);
    if (index == wxNOT_FOUND)
    {
        wxLogDebug("removing inexistent element in wxArray::Remove");
        return;
    }
    RemoveAt(static_cast<size_t>(index));
}

CCSRepository* CCSRepository::GetInstance()
{
    CCSRepository* instance = g_repository.load(std::memory_order_acquire);
    if (instance)
        return instance;
    wxCriticalSectionLocker guard(GuardSection());
    instance = g_repository.load(std::memory_order_relaxed);
    if (!instance)
    {
        instance = new (std::nothrow) CCSRepository();
        g_repository.store(instance, std::memory_order_release);
    }
    return instance;
}

void CCSRepository::DestroyInstance()
{
    wxCriticalSectionLocker guard(GuardSection());
    delete g_repository.exchange(nullptr, std::memory_order_acq_rel);
}

CCSRepository::~CCSRepository()
{
    for (HvZOR::CCSArray& sections : m_categories)
    {
        for (size_t i = 0; i < sections.GetCount(); ++i)
            delete sections[i];
        sections.Clear();
    }
}

wxCriticalSection* CCSRepository::CreateLock(int category)
{
    if (!IsValidCategory(category))
        return nullptr;
    wxCriticalSectionLocker guard(GuardSection());
    wxCriticalSection* section = new (std::nothrow) wxCriticalSection();
    if (section)
        m_categories[category].Add(section);
    return section;
}

void CCSRepository::ReleaseLock(int category, wxCriticalSection* section)
{
    if (!IsValidCategory(category) || !section)
        return;
    wxCriticalSectionLocker guard(GuardSection());
    HvZOR::CCSArray& sections = m_categories[category];
    if (sections.Index(section) == wxNOT_FOUND)
        return;
    sections.Remove(section);
    delete section;
}

void CCSRepository::EnterLock(int category, wxCriticalSection* section, const char*, int)
{
    if (IsValidCategory(category) && section)
        section->Enter();
}

void CCSRepository::LeaveLock(int category, wxCriticalSection* section, const char*, int)
{
    if (IsValidCategory(category) && section)
        section->Leave();
}

size_t CCSRepository::GetLockCount(int category) const
{
    if (!IsValidCategory(category))
        return 0;
    wxCriticalSectionLocker guard(GuardSection());
    return m_categories[category].GetCount();
}

CCSLock::CCSLock(int category, wxCriticalSection* section, const char* methodName, int line)
    : m_category(category), m_section(section), m_methodName(methodName), m_line(line)
{
    if (!CCSRepository::IsValidCategory(m_category))
        return;
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository)
        repository->EnterLock(m_category, m_section, m_methodName, m_line);
}

CCSLock::~CCSLock()
{
    if (!CCSRepository::IsValidCategory(m_category))
        return;
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository)
        repository->LeaveLock(m_category, m_section, m_methodName, m_line);
}
