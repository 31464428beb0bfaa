// A scripted VISA library for the tests of the VISA access layer. It exports
// the vi... functions the layer resolves, with VISA's types and status codes,
// and a control API (FakeVisa_...) through which a test declares devices,
// their replies and failures, and reads back a log of every call. Built once
// as a whole library and once without viClear (FAKE_VISA_WITHOUT_CLEAR).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#define FAKE_VISA_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
constexpr int32_t VI_SUCCESS = 0;
constexpr int32_t VI_SUCCESS_MAX_CNT = 0x3FFF0006;
constexpr int32_t VI_ERROR_INV_OBJECT = static_cast<int32_t>(0xBFFF000Eu);
constexpr int32_t VI_ERROR_RSRC_NFOUND = static_cast<int32_t>(0xBFFF0011u);
constexpr int32_t VI_ERROR_TMO = static_cast<int32_t>(0xBFFF0015u);
constexpr int32_t VI_ERROR_NSUP_ATTR = static_cast<int32_t>(0xBFFF001Du);
constexpr uint32_t VI_ATTR_TMO_VALUE = 0x3FFF001Au;

struct SReply
{
    std::string text;
    int32_t status = VI_SUCCESS;
};

struct SDevice
{
    std::string resource;
    int32_t openStatus = VI_SUCCESS;
    int32_t writeStatus = VI_SUCCESS;
    int32_t clearStatus = VI_SUCCESS;
    std::map<std::string, SReply> replies;
};

struct SSession
{
    std::string resource;
    uint32_t timeoutMs = 2000;
    std::string pending;
    int32_t pendingStatus = VI_SUCCESS;
    bool hasPending = false;
};

struct SFindList
{
    std::vector<std::string> matches;
    size_t next = 1;
};

struct SState
{
    int32_t defaultRMStatus = VI_SUCCESS;
    uint32_t defaultRMSession = 0x100;
    uint32_t overstatedReadCount = 0;
    // Like a VISA whose instrument keeps its output queue: a new write does
    // not drop what is left of an older reply, the next read gets it first.
    bool keepUnreadReplies = false;
    uint32_t nextSession = 0x1001;
    uint32_t nextFindList = 0x5001;
    std::vector<SDevice> devices;
    std::map<uint32_t, SSession> sessions;
    std::map<uint32_t, SFindList> findLists;
    std::vector<std::string> log;
};

std::mutex g_mutex;
SState g_state;

SDevice* FindDevice(const std::string& resource)
{
    for (SDevice& device : g_state.devices)
    {
        if (device.resource == resource)
            return &device;
    }
    return nullptr;
}

SDevice& DeviceOrNew(const char* resource)
{
    if (SDevice* device = FindDevice(resource))
        return *device;
    SDevice device;
    device.resource = resource;
    g_state.devices.push_back(device);
    return g_state.devices.back();
}

std::string Escaped(const std::string& bytes)
{
    std::string text;
    for (char c : bytes)
    {
        if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

std::string NameOf(uint32_t object)
{
    if (object == g_state.defaultRMSession)
        return "RM";
    auto session = g_state.sessions.find(object);
    if (session != g_state.sessions.end())
        return session->second.resource;
    if (g_state.findLists.count(object))
        return "FIND";
    return "?" + std::to_string(object);
}

void Log(const std::string& entry)
{
    g_state.log.push_back(entry);
}

// VISA find expressions: "?" one character, "*" any run (no sets needed here).
bool Matches(const char* pattern, const char* text)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*')
        return Matches(pattern + 1, text) || (*text && Matches(pattern, text + 1));
    if (*text && (*pattern == '?' || *pattern == *text))
        return Matches(pattern + 1, text + 1);
    return false;
}

void CopyResource(const std::string& resource, char* description)
{
    // VISA's find buffer holds 256 bytes.
    std::snprintf(description, 256, "%s", resource.c_str());
}
} // namespace

// ---- control API -------------------------------------------------------------

FAKE_VISA_EXPORT void FakeVisa_Reset(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = SState();
}

FAKE_VISA_EXPORT void FakeVisa_SetDefaultRM(int32_t status, uint32_t session)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.defaultRMStatus = status;
    g_state.defaultRMSession = session;
}

FAKE_VISA_EXPORT void FakeVisa_AddDevice(const char* resource)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource);
}

FAKE_VISA_EXPORT void FakeVisa_SetOpenStatus(const char* resource, int32_t status)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource).openStatus = status;
}

FAKE_VISA_EXPORT void FakeVisa_SetWriteStatus(const char* resource, int32_t status)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource).writeStatus = status;
}

FAKE_VISA_EXPORT void FakeVisa_SetClearStatus(const char* resource, int32_t status)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource).clearStatus = status;
}

FAKE_VISA_EXPORT void FakeVisa_SetReply(const char* resource, const char* command, const char* reply,
                                        int32_t readStatus)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource).replies[command] = SReply{reply, readStatus};
}

FAKE_VISA_EXPORT void FakeVisa_SetBinaryReply(const char* resource, const char* command, const char* bytes,
                                              uint32_t length)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource).replies[command] = SReply{std::string(bytes, length), VI_SUCCESS};
}

FAKE_VISA_EXPORT void FakeVisa_SetKeepUnreadReplies(int keep)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.keepUnreadReplies = keep != 0;
}

FAKE_VISA_EXPORT size_t FakeVisa_UnreadBytes(const char* resource)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    size_t unread = 0;
    for (const auto& session : g_state.sessions)
    {
        if (session.second.resource == resource && session.second.hasPending)
            unread += session.second.pending.size();
    }
    return unread;
}

FAKE_VISA_EXPORT void FakeVisa_SetLongReply(const char* resource, const char* command, uint32_t length,
                                            char fill)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    DeviceOrNew(resource).replies[command] = SReply{std::string(length, fill), VI_SUCCESS};
}

FAKE_VISA_EXPORT void FakeVisa_SetOverstatedReadCount(uint32_t extra)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.overstatedReadCount = extra;
}

FAKE_VISA_EXPORT size_t FakeVisa_GetLog(char* buffer, size_t size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string all;
    for (const std::string& entry : g_state.log)
        all += entry + "\n";
    if (buffer && size > 0)
        std::snprintf(buffer, size, "%s", all.c_str());
    return all.size() + 1;
}

FAKE_VISA_EXPORT int FakeVisa_OpenObjectCount(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_state.sessions.size() + g_state.findLists.size());
}

// ---- VISA --------------------------------------------------------------------

FAKE_VISA_EXPORT int32_t viOpenDefaultRM(uint32_t* session)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viOpenDefaultRM");
    *session = g_state.defaultRMSession;
    return g_state.defaultRMStatus;
}

FAKE_VISA_EXPORT int32_t viFindRsrc(uint32_t rm, const char* expression, uint32_t* findList, uint32_t* count,
                                    char* description)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log(std::string("viFindRsrc ") + expression);
    if (rm != g_state.defaultRMSession)
        return VI_ERROR_INV_OBJECT;
    SFindList list;
    for (const SDevice& device : g_state.devices)
    {
        if (Matches(expression, device.resource.c_str()))
            list.matches.push_back(device.resource);
    }
    *count = static_cast<uint32_t>(list.matches.size());
    if (list.matches.empty())
        return VI_ERROR_RSRC_NFOUND;
    CopyResource(list.matches.front(), description);
    *findList = g_state.nextFindList++;
    g_state.findLists[*findList] = list;
    return VI_SUCCESS;
}

FAKE_VISA_EXPORT int32_t viFindNext(uint32_t findList, char* description)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viFindNext");
    auto found = g_state.findLists.find(findList);
    if (found == g_state.findLists.end())
        return VI_ERROR_INV_OBJECT;
    SFindList& list = found->second;
    if (list.next >= list.matches.size())
        return VI_ERROR_RSRC_NFOUND;
    CopyResource(list.matches[list.next++], description);
    return VI_SUCCESS;
}

FAKE_VISA_EXPORT int32_t viParseRsrc(uint32_t, const char*, uint16_t*, uint16_t*)
{
    return VI_ERROR_RSRC_NFOUND;
}

FAKE_VISA_EXPORT int32_t viParseRsrcEx(uint32_t, const char*, uint16_t*, uint16_t*, char*, char*, char*)
{
    return VI_ERROR_RSRC_NFOUND;
}

FAKE_VISA_EXPORT int32_t viOpen(uint32_t rm, const char* resource, uint32_t mode, uint32_t timeout,
                                uint32_t* session)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log(std::string("viOpen ") + resource + " mode=" + std::to_string(mode) +
        " timeout=" + std::to_string(timeout));
    *session = 0;
    if (rm != g_state.defaultRMSession)
        return VI_ERROR_INV_OBJECT;
    SDevice* device = FindDevice(resource);
    if (!device)
        return VI_ERROR_RSRC_NFOUND;
    if (device->openStatus < 0)
        return device->openStatus;
    *session = g_state.nextSession++;
    g_state.sessions[*session].resource = resource;
    return device->openStatus;
}

FAKE_VISA_EXPORT int32_t viClose(uint32_t object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viClose " + NameOf(object));
    if (g_state.sessions.erase(object) || g_state.findLists.erase(object) ||
        object == g_state.defaultRMSession)
        return VI_SUCCESS;
    return VI_ERROR_INV_OBJECT;
}

FAKE_VISA_EXPORT int32_t viWrite(uint32_t session, const unsigned char* buffer, uint32_t count,
                                 uint32_t* written)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string bytes(reinterpret_cast<const char*>(buffer), count);
    Log("viWrite " + NameOf(session) + " " + Escaped(bytes));
    *written = 0;
    auto found = g_state.sessions.find(session);
    if (found == g_state.sessions.end())
        return VI_ERROR_INV_OBJECT;
    SSession& open = found->second;
    SDevice* device = FindDevice(open.resource);
    if (device->writeStatus < 0)
        return device->writeStatus;
    *written = count;
    // A new message drops what is left of an older reply, unless the
    // instrument keeps it.
    if (!g_state.keepUnreadReplies)
    {
        open.hasPending = false;
        open.pending.clear();
    }
    std::string command = bytes;
    while (!command.empty() && command.back() == '\n')
        command.pop_back();
    auto reply = device->replies.find(command);
    if (reply != device->replies.end())
    {
        open.pending = (open.hasPending ? open.pending : std::string()) + reply->second.text;
        open.hasPending = true;
        open.pendingStatus = reply->second.status;
    }
    return VI_SUCCESS;
}

FAKE_VISA_EXPORT int32_t viRead(uint32_t session, unsigned char* buffer, uint32_t count, uint32_t* read)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viRead " + NameOf(session) + " " + std::to_string(count));
    *read = 0;
    auto found = g_state.sessions.find(session);
    if (found == g_state.sessions.end())
        return VI_ERROR_INV_OBJECT;
    SSession& open = found->second;
    if (!open.hasPending)
        return VI_ERROR_TMO;
    if (open.pendingStatus < 0)
    {
        open.hasPending = false;
        return open.pendingStatus;
    }
    const size_t taken = std::min<size_t>(count, open.pending.size());
    std::memcpy(buffer, open.pending.data(), taken);
    open.pending.erase(0, taken);
    *read = static_cast<uint32_t>(taken) + g_state.overstatedReadCount;
    if (!open.pending.empty())
        return VI_SUCCESS_MAX_CNT;
    open.hasPending = false;
    return open.pendingStatus;
}

FAKE_VISA_EXPORT int32_t viSetAttribute(uint32_t object, uint32_t attribute, uint64_t value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viSetAttribute " + NameOf(object) + " " + std::to_string(attribute) + " " + std::to_string(value));
    auto found = g_state.sessions.find(object);
    if (found == g_state.sessions.end())
        return VI_ERROR_INV_OBJECT;
    if (attribute != VI_ATTR_TMO_VALUE)
        return VI_ERROR_NSUP_ATTR;
    found->second.timeoutMs = static_cast<uint32_t>(value);
    return VI_SUCCESS;
}

// Writes the 32-bit time-out as a real VISA does for a 32-bit attribute.
FAKE_VISA_EXPORT int32_t viGetAttribute(uint32_t object, uint32_t attribute, void* value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viGetAttribute " + NameOf(object) + " " + std::to_string(attribute));
    auto found = g_state.sessions.find(object);
    if (found == g_state.sessions.end())
        return VI_ERROR_INV_OBJECT;
    if (attribute != VI_ATTR_TMO_VALUE)
        return VI_ERROR_NSUP_ATTR;
    const uint32_t timeout = found->second.timeoutMs;
    std::memcpy(value, &timeout, sizeof timeout);
    return VI_SUCCESS;
}

#ifndef FAKE_VISA_WITHOUT_CLEAR
FAKE_VISA_EXPORT int32_t viClear(uint32_t session)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Log("viClear " + NameOf(session));
    auto found = g_state.sessions.find(session);
    if (found == g_state.sessions.end())
        return VI_ERROR_INV_OBJECT;
    const SDevice* device = FindDevice(found->second.resource);
    if (device && device->clearStatus < 0)
        return device->clearStatus;
    found->second.hasPending = false;
    found->second.pending.clear();
    return VI_SUCCESS;
}
#endif
