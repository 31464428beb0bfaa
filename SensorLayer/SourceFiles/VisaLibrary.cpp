/*
 * Loads a VISA shared library at run time, binds its entry points and carries commands, replies
 * and resource searches through them. The constructor loads, resolves and opens the default
 * resource manager in that order; a break in the chain leaves m_defaultSession 0, and calls that
 * need it return VISA_ERROR_SYSTEM_ERROR. Text crosses the border through ToVisaText and
 * FromVisaText, one byte per character. The instance is shared between threads, yet nothing here
 * serialises the traffic on a session: a caller sharing one holds its session lock around a write
 * and the read that belongs to it.
 */
#include "VisaLibrary.h"

#include "SensorEventHandler.h"
#include "SensorEventHandlerSlot.h"
#include "VisaReplyReader.h"

#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

const char* const VISA_LIBRARY_ENVIRONMENT_VARIABLE = "HVMEVA_VISA_LIB";

std::atomic<VisaLibrary*> VisaLibrary::s_instance{nullptr};
std::mutex VisaLibrary::s_instanceMutex;

namespace
{
const char* const SYSTEM_VISA_LIBRARIES[] = {"libvisa.so", "libvisa.so.0", "libiovisa.so"};
const char* const OWN_VISA_LIBRARY = "libHvVisa32.so";

const wxChar* const RESOURCE_MANAGER_FAILURE_TEXT = wxT("Cannot initialize VISA Resource Manager");

// The handler the layer's failures go to, and a failure no handler heard yet.
struct SFailureListener
{
    // Guards untold and the choice between telling and storing, so that a failure cannot slip
    // between a handler being attached and the stored text being looked at.
    std::mutex lock;
    CSensorEventHandlerSlot slot;
    // Holds one text: a later unheard failure replaces the earlier one.
    wxString untold;
};

SFailureListener& FailureListener()
{
    // Built on first use, so it exists whichever thread or static initialiser asks first, and it
    // outlives any single VisaLibrary instance.
    static SFailureListener listener;
    return listener;
}

// The layer may be made on the device-merger thread: the handler only queues
// the text to the GUI thread, so the merger does not wait for the user.
void TellFailure(const wxString& text)
{
    SFailureListener& listener = FailureListener();
    std::lock_guard<std::mutex> lock(listener.lock);
    // Call runs the function if a handler is there; the flag tells afterwards whether that
    // happened, and otherwise the text is kept for AttachEventHandler.
    bool told = false;
    listener.slot.Call(
        [&](ISensorEventHandler& handler)
        {
            handler.OnVisaLayerFailed(text);
            told = true;
        });
    if (!told)
        listener.untold = text;
}

// A missing symbol leaves the pointer null, which ResolveEntryPoints tests once all of them are
// fetched.
template <typename Function> void Resolve(wxDynamicLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.GetSymbol(name));
}
} // namespace

// Maps each character to the byte of the same value, so U+00B5 becomes 0xB5, while U+20AC, being
// above 255, becomes '?'. The result has as many bytes as the text has characters.
std::string ToVisaText(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar character = *it;
        const unsigned long value = character.GetValue();
        bytes.push_back(value < 256 ? static_cast<char>(static_cast<unsigned char>(value)) : '?');
    }
    return bytes;
}

// The reverse of ToVisaText for values up to 255. The cast through unsigned char keeps byte 0xB5
// at 181 instead of a negative number where char is signed. The length is explicit, so a zero byte
// does not end the conversion.
wxString FromVisaText(const char* bytes, std::size_t length)
{
    wxString text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        text.append(1, wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(bytes[i]))));
    return text;
}

// Lists the libraries to try, in order of preference. An absolute path in the environment variable
// is the sole candidate, with no fallback to the others; an empty or relative value is ignored.
std::vector<wxString> GetVisaLibraryCandidates()
{
    const char* overridePath = std::getenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    if (overridePath && *overridePath)
    {
        const wxString path = wxString::FromUTF8(overridePath);
        if (wxFileName(path).IsAbsolute())
            return {path};
    }
    std::vector<wxString> candidates;
    for (const char* name : SYSTEM_VISA_LIBRARIES)
        candidates.push_back(wxString::FromAscii(name));
    // The program's own library comes last and is named by its full path beside the executable, so
    // it is found whatever the loader's search path is.
    wxFileName own(wxStandardPaths::Get().GetExecutablePath());
    own.SetFullName(wxString::FromAscii(OWN_VISA_LIBRARY));
    candidates.push_back(own.GetFullPath());
    return candidates;
}

// Double-checked creation: the acquire load pairs with the release store, so a thread that sees
// the pointer also sees the finished object. An instance whose library failed to load is kept and
// returned too, so callers test IsInitialized, and loading is not tried again until
// DestroyInstance has run.
VisaLibrary* VisaLibrary::GetInstance()
{
    VisaLibrary* instance = s_instance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    // Another thread may have created the instance while this one waited for the mutex. Relaxed
    // order is enough here because the mutex already orders the two.
    instance = s_instance.load(std::memory_order_relaxed);
    if (!instance)
    {
        instance = new VisaLibrary();
        s_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

// Returns null when there is no instance, for callers that must not cause the library to be
// loaded.
VisaLibrary* VisaLibrary::GetExistingInstance()
{
    return s_instance.load(std::memory_order_acquire);
}

// Hands a failure that came before any handler to the new one, once. The handler runs with the
// listener's lock held, so it must not attach a handler or create the layer from within the call.
// Attaching null keeps the stored text for a later handler.
void VisaLibrary::AttachEventHandler(ISensorEventHandler* handler)
{
    SFailureListener& listener = FailureListener();
    std::lock_guard<std::mutex> lock(listener.lock);
    listener.slot.Attach(handler);
    if (!handler || listener.untold.empty())
        return;
    handler->OnVisaLayerFailed(listener.untold);
    listener.untold.clear();
}

void VisaLibrary::DetachEventHandler()
{
    FailureListener().slot.Detach();
}

// Pointers obtained earlier are invalid afterwards. The mutex is held through the delete, so a
// GetInstance call that finds no instance waits until the old library is unloaded before it loads
// a new one.
void VisaLibrary::DestroyInstance()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    VisaLibrary* instance = s_instance.load(std::memory_order_relaxed);
    if (!instance)
        return;
    s_instance.store(nullptr, std::memory_order_release);
    delete instance;
}

// Each step needs the one before it. m_defaultSession becomes non-zero only after every entry
// point was resolved, which is why the other methods can test the session alone before calling
// through a pointer.
VisaLibrary::VisaLibrary()
{
    if (!LoadLibrary() || !ResolveEntryPoints())
        return;
    OpenDefaultResourceManager();
    m_initialized = m_defaultSession != 0;
}

VisaLibrary::~VisaLibrary()
{
    CloseFindList();
    // The library is unloaded next: whatever it holds for the default
    // resource manager (and any session still open from it) is released
    // first, while its code is still there to do it.
    if (m_defaultSession)
        m_viClose(m_defaultSession);
    m_defaultSession = 0;
    // Also reached when the library loaded but lacked an entry point, so it is unloaded in that
    // case as well.
    if (m_library)
    {
        m_library->Unload();
        delete m_library;
    }
}

// The first candidate that loads is taken, even if ResolveEntryPoints rejects it later; the
// remaining ones are not tried then.
bool VisaLibrary::LoadLibrary()
{
    wxLogNull noLoadErrorMessages;
    for (const wxString& candidate : GetVisaLibraryCandidates())
    {
        auto library = std::make_unique<wxDynamicLibrary>();
        // wxDL_NOW binds all symbols at load time, so an incomplete library fails here and not in
        // a later call. wxDL_VERBATIM keeps wxWidgets from adding an extension to names such as
        // libvisa.so.0.
        if (library->Load(candidate, wxDL_NOW | wxDL_VERBATIM | wxDL_QUIET))
        {
            m_library = library.release();
            return true;
        }
    }
    return false;
}

bool VisaLibrary::ResolveEntryPoints()
{
    wxLogNull noMissingSymbolMessages;
    for (const char* required :
         {"viOpenDefaultRM", "viFindRsrc", "viFindNext", "viOpen", "viRead", "viWrite"})
    {
        if (!m_library->HasSymbol(wxString::FromAscii(required)))
            return false;
    }
    Resolve(*m_library, "viOpenDefaultRM", m_viOpenDefaultRM);
    Resolve(*m_library, "viFindRsrc", m_viFindRsrc);
    Resolve(*m_library, "viFindNext", m_viFindNext);
    Resolve(*m_library, "viParseRsrc", m_viParseRsrc);
    Resolve(*m_library, "viParseRsrcEx", m_viParseRsrcEx);
    Resolve(*m_library, "viOpen", m_viOpen);
    Resolve(*m_library, "viClose", m_viClose);
    Resolve(*m_library, "viRead", m_viRead);
    Resolve(*m_library, "viWrite", m_viWrite);
    Resolve(*m_library, "viSetAttribute", m_viSetAttribute);
    Resolve(*m_library, "viGetAttribute", m_viGetAttribute);
    Resolve(*m_library, "viClear", m_viClear);
    // The list above rejects a foreign library early; this test is the complete one, and a single
    // null pointer makes the layer unusable.
    return m_viOpenDefaultRM && m_viFindRsrc && m_viFindNext && m_viParseRsrc && m_viParseRsrcEx &&
           m_viOpen && m_viClose && m_viRead && m_viWrite && m_viSetAttribute && m_viGetAttribute &&
           m_viClear;
}

void VisaLibrary::OpenDefaultResourceManager()
{
    VisaSession session = 0;
    const VisaStatus status = m_viOpenDefaultRM(&session);
    if (status != VISA_SUCCESS || session == 0)
        TellFailure(RESOURCE_MANAGER_FAILURE_TEXT);
    // A session handed out with a failing status is not trusted.
    m_defaultSession = IsVisaSuccess(status) ? session : 0;
}

// The exclusive lock makes the open fail with VISA_ERROR_RSRC_LOCKED while another session holds
// the resource, which VisaSensorList uses to tell locked sensors apart.
VisaStatus VisaLibrary::Open(const wxString& resource, std::uint32_t openTimeoutMs, VisaSession* session)
{
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    const std::string narrow = ToVisaText(resource);
    return m_viOpen(m_defaultSession, narrow.c_str(), VISA_EXCLUSIVE_LOCK, openTimeoutMs, session);
}

VisaStatus VisaLibrary::Close(VisaSession& session)
{
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    const VisaStatus status = m_viClose(session);
    // Zeroed even if the close failed, so the caller cannot go on using the handle.
    session = 0;
    return status;
}

VisaStatus VisaLibrary::Clear(VisaSession session)
{
    if (!m_defaultSession || !m_viClear)
        return VISA_ERROR_SYSTEM_ERROR;
    return m_viClear(session);
}

// Adds the line end the sensor waits for when it is missing: "*RST" is sent as the 5 bytes
// "*RST\n", and "*RST\n" goes out unchanged. The written count includes an added line end.
VisaStatus VisaLibrary::Write(VisaSession session, const wxString& text, std::uint32_t* written)
{
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    std::string narrow = ToVisaText(text);
    if (narrow.empty() || narrow.back() != '\n')
        narrow.push_back('\n');
    std::uint32_t count = 0;
    const VisaStatus status = m_viWrite(session, reinterpret_cast<const unsigned char*>(narrow.data()),
                                        static_cast<std::uint32_t>(narrow.size()), &count);
    if (written)
        *written = count;
    return status;
}

// The shared read step of Read and ReadBinary: the returned count stays within the buffer, so a
// report of 120 for a size of 100 becomes 100.
VisaStatus VisaLibrary::ReadInto(VisaSession session, unsigned char* buffer, std::uint32_t size,
                                 std::uint32_t& read)
{
    read = 0;
    const VisaStatus status = m_viRead(session, buffer, size, &read);
    // A library that reports more than it was given room for is not believed.
    if (read > size)
        read = size;
    return status;
}

// The reply is filled whatever the status, so after a failure it may hold the part that arrived;
// callers check the status first.
VisaStatus VisaLibrary::Read(VisaSession session, wxString& reply, std::uint32_t* read)
{
    reply.clear();
    if (read)
        *read = 0;
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    // One byte more than is read keeps the text terminated however full the
    // reply is.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[VISA_READ_BUFFER_SIZE + 1]());
    if (!buffer)
        return VISA_ERROR_ALLOC;
    std::uint32_t count = 0;
    const VisaStatus status =
        ReadInto(session, buffer.get(), static_cast<std::uint32_t>(VISA_READ_BUFFER_SIZE), count);
    const char* text = reinterpret_cast<const char*>(buffer.get());
    // The text ends at the first zero byte, while the count still covers all bytes read, so the
    // two can differ.
    reply = FromVisaText(text, std::strlen(text));
    if (read)
        *read = count;
    return status;
}

// For replies that may contain zero bytes. The buffer is cleared before the session test, so the
// caller finds zeros and not old data when there is no library.
VisaStatus VisaLibrary::ReadBinary(VisaSession session, unsigned char* buffer, std::uint32_t size,
                                   std::uint32_t* read)
{
    if (read)
        *read = 0;
    if (!buffer || size == 0)
        return VISA_ERROR_USER_BUF;
    std::memset(buffer, 0, size);
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    std::uint32_t count = 0;
    const VisaStatus status = ReadInto(session, buffer, size, count);
    if (read)
        *read = count;
    return status;
}

// The text is the command on entry and the reply on return. If the write fails, it still holds the
// command and the read count is untouched.
VisaStatus VisaLibrary::Query(VisaSession session, wxString& text, std::uint32_t* read)
{
    const VisaStatus status = Write(session, text);
    if (!IsVisaSuccess(status))
        return status;
    return Read(session, text, read);
}

// A failed write, a failed read and an empty reply all give defaultValue, so the caller cannot
// tell them apart from a sensor that answers with that number.
long VisaLibrary::QueryInt(VisaSession session, const wxString& text, long defaultValue)
{
    if (!IsVisaSuccess(Write(session, text)))
        return defaultValue;
    wxString reply;
    if (!IsVisaSuccess(Read(session, reply)))
        return defaultValue;
    return ReadVisaIntegerReply(reply, defaultValue);
}

VisaStatus VisaLibrary::GetTimeout(VisaSession session, std::uint32_t* timeoutMs)
{
    if (!m_viGetAttribute)
        return VISA_ERROR_SYSTEM_ERROR;
    if (!timeoutMs)
        return VISA_ERROR_INV_PARAMETER;
    *timeoutMs = 0;
    // The time-out attribute is 32 bits wide; a zeroed value of the widest
    // attribute size keeps a library that writes more from overrunning.
    VisaAttributeValue value = 0;
    const VisaStatus status = m_viGetAttribute(session, VISA_ATTR_TMO_VALUE, &value);
    *timeoutMs = static_cast<std::uint32_t>(value);
    return status;
}

VisaStatus VisaLibrary::SetTimeout(VisaSession session, std::uint32_t timeoutMs)
{
    if (!m_viSetAttribute)
        return VISA_ERROR_SYSTEM_ERROR;
    return m_viSetAttribute(session, VISA_ATTR_TMO_VALUE, timeoutMs);
}

// Runs from the destructor too, where m_viClose may be null because no library was loaded.
void VisaLibrary::CloseFindList()
{
    if (m_findList && m_viClose)
        m_viClose(m_findList);
    m_findList = 0;
}

// Starts a search and keeps its list for FindNext. There is one list per instance, so a new search
// ends the one before it. On failure the resource is left unchanged.
VisaStatus VisaLibrary::FindFirst(const wxString& expression, wxString& resource)
{
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    CloseFindList();
    char found[VISA_RESOURCE_BUFFER_SIZE + 1] = {};
    std::uint32_t count = 0;
    VisaFindList findList = 0;
    const std::string narrow = ToVisaText(expression);
    const VisaStatus status = m_viFindRsrc(m_defaultSession, narrow.c_str(), &findList, &count, found);
    if (IsVisaSuccess(status))
    {
        m_findList = findList;
        resource = FromVisaText(found, std::strlen(found));
    }
    return status;
}

// Any failure, the normal end of the list included, closes it; further calls then return
// VISA_ERROR_RSRC_NFOUND until FindFirst succeeds again.
VisaStatus VisaLibrary::FindNext(wxString& resource)
{
    if (!m_defaultSession)
        return VISA_ERROR_SYSTEM_ERROR;
    if (!m_findList)
        return VISA_ERROR_RSRC_NFOUND;
    char found[VISA_RESOURCE_BUFFER_SIZE + 1] = {};
    const VisaStatus status = m_viFindNext(m_findList, found);
    if (IsVisaSuccess(status))
        resource = FromVisaText(found, std::strlen(found));
    else
        CloseFindList();
    return status;
}
