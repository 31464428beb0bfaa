// Access to a VISA library loaded at run time. The program does not link
// against VISA: the first GetInstance loads a library, resolves its entry
// points by name and opens the default resource manager. Without a usable
// library the layer stays uninitialised and every session operation answers
// VISA_ERROR_SYSTEM_ERROR, so the program runs on without VISA sensors.
//
// Which library: the path in the environment variable HVMEVA_VISA_LIB when it
// is absolute (a relative one is ignored); otherwise the system's VISA
// ("libvisa.so", "libvisa.so.0", "libiovisa.so", found by the dynamic
// loader), then our own "libHvVisa32.so" from the program's folder (the
// executable's folder, never the working directory).
//
// Sessions are VISA sessions only. A sensor's handle is a VISA session only
// for the VISA connection types; see CSensorIdentification for the rule that
// keeps driver handles away from these calls.
//
// Statuses are VISA's: negative values are errors, zero and positive values
// complete successfully (a positive one carries a note such as "the read
// filled the buffer"). Nothing is thrown and nothing is retried.
//
// A resource manager that cannot be opened is told to the sensor event
// handler attached here (the main window, which shows it): the layer itself
// shows nothing. Told once per layer made; a failure found while no handler
// is attached is told to the next one attached.
//
// Threads: creation and destruction are serialised; the session operations
// take no lock and may run on several threads at once, each with its own
// session and buffers. Only the resource search keeps state (one open find
// list), and only the GUI thread searches.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

class ISensorEventHandler;
class wxDynamicLibrary;

using VisaStatus = std::int32_t;
using VisaSession = std::uint32_t;
using VisaFindList = std::uint32_t;
using VisaAttribute = std::uint32_t;
// VISA's attribute value is pointer-sized: 64 bits on 64-bit platforms.
using VisaAttributeValue = std::conditional_t<sizeof(void*) == 8, std::uint64_t, std::uint32_t>;

constexpr VisaStatus VISA_SUCCESS = 0;
// A read that filled the count it was given while the reply goes on.
constexpr VisaStatus VISA_SUCCESS_MAX_CNT = 0x3FFF0006;
constexpr VisaStatus VISA_ERROR_SYSTEM_ERROR = static_cast<VisaStatus>(0xBFFF0000u);
// Another session (of this program or another) holds the resource's lock.
constexpr VisaStatus VISA_ERROR_RSRC_LOCKED = static_cast<VisaStatus>(0xBFFF000Fu);
constexpr VisaStatus VISA_ERROR_RSRC_NFOUND = static_cast<VisaStatus>(0xBFFF0011u);
constexpr VisaStatus VISA_ERROR_INV_RSRC_NAME = static_cast<VisaStatus>(0xBFFF0012u);
constexpr VisaStatus VISA_ERROR_TMO = static_cast<VisaStatus>(0xBFFF0015u);
constexpr VisaStatus VISA_ERROR_IO = static_cast<VisaStatus>(0xBFFF003Eu);
// The session's connection is gone for good (its instrument restarted).
constexpr VisaStatus VISA_ERROR_CONN_LOST = static_cast<VisaStatus>(0xBFFF00A6u);
constexpr VisaStatus VISA_ERROR_ALLOC = static_cast<VisaStatus>(0xBFFF003Cu);
constexpr VisaStatus VISA_ERROR_USER_BUF = static_cast<VisaStatus>(0xBFFF004Eu);
constexpr VisaStatus VISA_ERROR_INV_PARAMETER = static_cast<VisaStatus>(0xBFFF0078u);
constexpr VisaAttribute VISA_ATTR_TMO_VALUE = 0x3FFF001Au;
// The access mode of every open: the session takes the resource's exclusive
// lock (over HiSLIP the instrument's exclusive lock) and keeps it until it is
// closed.
constexpr std::uint32_t VISA_EXCLUSIVE_LOCK = 1;

// The size of the buffer a text read fills: longer replies are cut here.
constexpr std::size_t VISA_READ_BUFFER_SIZE = 50000;
// The size of the buffer a resource search writes a resource string into.
constexpr std::size_t VISA_RESOURCE_BUFFER_SIZE = 1024;
// How long the program waits for a sensor's session to open, and for each
// exchange on it once open.
constexpr std::uint32_t VISA_OPEN_TIMEOUT_MS = 2000;
constexpr std::uint32_t VISA_IO_TIMEOUT_MS = 2000;

inline bool IsVisaSuccess(VisaStatus status)
{
    return status >= 0;
}

// The environment variable that names the VISA library to load (tests).
extern const char* const VISA_LIBRARY_ENVIRONMENT_VARIABLE;

// The libraries to try, in order (see above).
std::vector<wxString> GetVisaLibraryCandidates();

class VisaLibrary
{
public:
    static VisaLibrary* GetInstance();
    // The layer when it exists, else null: loads no library (a session can
    // be open only while the layer that opened it exists).
    static VisaLibrary* GetExistingInstance();
    static void DestroyInstance();

    // Where the layer's failures go (any thread; not owned). Detach returns
    // once no call of the handler runs any more.
    static void AttachEventHandler(ISensorEventHandler* handler);
    static void DetachEventHandler();

    bool IsInitialized() const { return m_initialized; }

    // Takes the sensor for this program alone: the session holds the
    // resource's exclusive lock from its open to its close. The open waits
    // for a lock another session holds up to its time-out, then answers
    // VISA_ERROR_RSRC_LOCKED. So no two sessions of the program reach one
    // sensor at the same time: who holds a sensor's session talks to it.
    VisaStatus Open(const wxString& resource, std::uint32_t openTimeoutMs, VisaSession* session);
    // Closes the session and sets the variable to 0.
    VisaStatus Close(VisaSession& session);
    VisaStatus Clear(VisaSession session);
    // Sends the text with exactly one trailing "\n".
    VisaStatus Write(VisaSession session, const wxString& text, std::uint32_t* written = nullptr);
    // Reads one reply of at most VISA_READ_BUFFER_SIZE bytes as text (up to
    // its first zero byte).
    VisaStatus Read(VisaSession session, wxString& reply, std::uint32_t* read = nullptr);
    // Reads at most size bytes into the buffer (zeroed first).
    VisaStatus ReadBinary(VisaSession session, unsigned char* buffer, std::uint32_t size,
                          std::uint32_t* read = nullptr);
    // Writes the text, then reads the reply into the same variable; when the
    // write fails the text stays as it was.
    VisaStatus Query(VisaSession session, wxString& text, std::uint32_t* read = nullptr);
    // The reply's leading decimal integer, or the default when the write or
    // read fails or the reply is empty.
    long QueryInt(VisaSession session, const wxString& text, long defaultValue);
    VisaStatus GetTimeout(VisaSession session, std::uint32_t* timeoutMs);
    VisaStatus SetTimeout(VisaSession session, std::uint32_t timeoutMs);
    // Starts a resource search; the first resource found goes to resource
    // and the find list stays open for FindNext. An earlier search is closed.
    VisaStatus FindFirst(const wxString& expression, wxString& resource);
    // The next resource of the open search; at the end of the list (or on any
    // failure) the search is closed.
    VisaStatus FindNext(wxString& resource);

    VisaLibrary(const VisaLibrary&) = delete;
    VisaLibrary& operator=(const VisaLibrary&) = delete;

private:
    using OpenDefaultRMFunction = VisaStatus (*)(VisaSession*);
    using FindRsrcFunction = VisaStatus (*)(VisaSession, const char*, VisaFindList*, std::uint32_t*, char*);
    using FindNextFunction = VisaStatus (*)(VisaFindList, char*);
    using ParseRsrcFunction = void (*)(); // resolved, never called
    using OpenFunction = VisaStatus (*)(VisaSession, const char*, std::uint32_t, std::uint32_t, VisaSession*);
    using CloseFunction = VisaStatus (*)(std::uint32_t);
    using ReadFunction = VisaStatus (*)(VisaSession, unsigned char*, std::uint32_t, std::uint32_t*);
    using WriteFunction = VisaStatus (*)(VisaSession, const unsigned char*, std::uint32_t, std::uint32_t*);
    using SetAttributeFunction = VisaStatus (*)(std::uint32_t, VisaAttribute, VisaAttributeValue);
    using GetAttributeFunction = VisaStatus (*)(std::uint32_t, VisaAttribute, void*);
    using ClearFunction = VisaStatus (*)(VisaSession);

    VisaLibrary();
    ~VisaLibrary();

    bool LoadLibrary();
    bool ResolveEntryPoints();
    void OpenDefaultResourceManager();
    void CloseFindList();
    // Reads into the buffer and caps the count the library reports at the
    // count asked for.
    VisaStatus ReadInto(VisaSession session, unsigned char* buffer, std::uint32_t size, std::uint32_t& read);

    static std::atomic<VisaLibrary*> s_instance;
    static std::mutex s_instanceMutex;

    wxDynamicLibrary* m_library = nullptr;
    bool m_initialized = false;
    VisaSession m_defaultSession = 0;
    VisaFindList m_findList = 0;

    OpenDefaultRMFunction m_viOpenDefaultRM = nullptr;
    FindRsrcFunction m_viFindRsrc = nullptr;
    FindNextFunction m_viFindNext = nullptr;
    ParseRsrcFunction m_viParseRsrc = nullptr;
    ParseRsrcFunction m_viParseRsrcEx = nullptr;
    OpenFunction m_viOpen = nullptr;
    CloseFunction m_viClose = nullptr;
    ReadFunction m_viRead = nullptr;
    WriteFunction m_viWrite = nullptr;
    SetAttributeFunction m_viSetAttribute = nullptr;
    GetAttributeFunction m_viGetAttribute = nullptr;
    ClearFunction m_viClear = nullptr;
};

// 8-bit conversions of the layer: every character below 256 is one byte;
// others become "?" (VISA texts are ASCII).
std::string ToVisaText(const wxString& text);
wxString FromVisaText(const char* bytes, std::size_t length);
