// Process-wide repository of categorised critical sections, and the scoped
// guard that locks one of them for a scope.
//
// Objects that share data between threads take their section from the
// repository when built (CreateLock with their category), hand the same
// category and pointer to every CCSLock, and return the section when
// destroyed (ReleaseLock). Sections still filed at exit are destroyed by
// DestroyInstance.
#pragma once

#include <wx/dynarray.h>
#include <wx/thread.h>

namespace HvZOR
{
WX_DEFINE_ARRAY_PTR(wxCriticalSection*, CCSArrayBase);

// The sections of one category, in the order they were created.
class CCSArray : public CCSArrayBase
{
public:
    using CCSArrayBase::Remove;
    // Removes the first entry equal to the section; an absent section only
    // gives a debug report.
    void Remove(wxCriticalSection* section);
};
} // namespace HvZOR

// Lock categories: each names the kind of data its sections guard.
enum
{
    CS_CATEGORY_CHANNEL_LIST = 0,
    CS_CATEGORY_RAW_BUFFER = 1,
    // A channel node's buffer lock: its visualisation buffer and the
    // processed buffers of its data channels.
    CS_CATEGORY_PROCESSED_BUFFER = 2,
    CS_CATEGORY_TRACE_CHANNEL_COPY = 3,
    CS_CATEGORY_TRACE_SELECTION = 4,
    CS_CATEGORY_TRACE_FRAME = 5,
    CS_CATEGORY_TRACE_DISPLAY = 7,
    CS_CATEGORY_SENSOR_SEND = 9,
    CS_CATEGORY_SEND_QUEUE = 10,
    CS_CATEGORY_WINDOW_LIST = 11,
    CS_CATEGORY_SENSOR_EVENTS = 12,
    CS_CATEGORY_DATAVIS_BUFFERS = 13,
    CS_CATEGORY_NUMERIC_DISPLAY = 14,
    CS_CATEGORY_NUMERIC_PANEL = 15,
    CS_CATEGORY_TIMESLOT_PROCESSOR = 17,
    CS_CATEGORY_TIMESLOT_FRAME = 18,
    CS_CATEGORY_STATISTICS_DISPLAY = 19,
    CS_CATEGORY_STATISTICS_FRAME = 20,
    CS_CATEGORY_FLOATING_CELL = 22,
    CS_CATEGORY_SHEET_HASH = 23,
    CS_CATEGORY_SHEET = 24,
    CS_CATEGORY_MESSAGE_STORE = 25,
    CS_CATEGORY_DRIVER_WRAPPER = 27,
    CS_CATEGORY_MAIN_FRAME = 28,
    CS_CATEGORY_COUNT = 31
};

class CCSRepository
{
public:
    // The repository, built on first use; null when it cannot be allocated
    // (the next call tries again).
    static CCSRepository* GetInstance();
    // Destroys every section still filed, then the repository. Call only
    // when no thread can still use a section.
    static void DestroyInstance();

    // A new section filed under the category; null for a category outside
    // 0..30 or when allocation fails.
    wxCriticalSection* CreateLock(int category);
    // Destroys the section when it is filed under this category; otherwise
    // nothing happens (a section released under the wrong category stays
    // filed until DestroyInstance).
    void ReleaseLock(int category, wxCriticalSection* section);

    // Enter or leave a section inside one scope; ignored for a null section
    // or a category outside 0..30.
    void EnterLock(int category, wxCriticalSection* section, const char* methodName, int line);
    void LeaveLock(int category, wxCriticalSection* section, const char* methodName, int line);

    // Number of sections filed under a category (0 for an invalid one).
    size_t GetLockCount(int category) const;

    static bool IsValidCategory(int category) { return static_cast<unsigned>(category) < CS_CATEGORY_COUNT; }

    CCSRepository(const CCSRepository&) = delete;
    CCSRepository& operator=(const CCSRepository&) = delete;

private:
    CCSRepository() = default;
    ~CCSRepository();

    HvZOR::CCSArray m_categories[CS_CATEGORY_COUNT];
};

// Holds one repository section for the scope it lives in. The method name
// ("Class::Method", with "HvZOR::" for classes in that namespace) and the line
// are kept for diagnostics.
class CCSLock
{
public:
    CCSLock(int category, wxCriticalSection* section, const char* methodName, int line);
    ~CCSLock();

    CCSLock(const CCSLock&) = delete;
    CCSLock& operator=(const CCSLock&) = delete;

    int GetCategory() const { return m_category; }
    const char* GetMethodName() const { return m_methodName; }
    int GetLine() const { return m_line; }

private:
    int m_category;
    wxCriticalSection* m_section;
    const char* m_methodName;
    int m_line;
};
