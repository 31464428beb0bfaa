// Test side of the scripted VISA library: points the VISA access layer at it
// (HVMEVA_VISA_LIB), so the layer loads it through its real loading path, and
// steers it through its control API. On destruction the layer and the sensor
// list are destroyed and the library is unloaded, so the next test starts
// from a fresh library.
#pragma once

#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace HvTest
{
class CFakeVisa
{
    template <typename Function> Function Resolve(const char* name)
    {
        Function function = m_handle ? reinterpret_cast<Function>(dlsym(m_handle, name)) : nullptr;
        EXPECT_NE(function, nullptr) << name;
        return function;
    }
    template <typename Function, typename... Args> auto Call(const char* name, Args... args)
    {
        Function function = Resolve<Function>(name);
        using Result = decltype(function(args...));
        if (!function)
            return Result();
        return function(args...);
    }

    std::string m_path;
    void* m_handle = nullptr;

public:
    enum EVariant
    {
        COMPLETE,
        WITHOUT_CLEAR
    };

    explicit CFakeVisa(EVariant variant = COMPLETE)
    {
        // A layer that an earlier test brought up (the driver wrapper's VISA
        // check loads whatever VISA library it finds) would keep talking to
        // that library.
        VisaSensorList::DestroyInstance();
        VisaLibrary::DestroyInstance();
        m_path = variant == COMPLETE ? HVMEVA_FAKE_VISA_LIBRARY : HVMEVA_FAKE_VISA_NO_CLEAR_LIBRARY;
        // A library loaded before (the main window loads one on first use)
        // must not stand in for the fake.
        VisaSensorList::DestroyInstance();
        VisaLibrary::DestroyInstance();
        setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, m_path.c_str(), 1);
        m_handle = dlopen(m_path.c_str(), RTLD_NOW);
        EXPECT_NE(m_handle, nullptr) << dlerror();
        Call<void (*)()>("FakeVisa_Reset");
    }

    ~CFakeVisa()
    {
        VisaSensorList::DestroyInstance();
        VisaLibrary::DestroyInstance();
        unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
        if (m_handle)
            dlclose(m_handle);
    }

    CFakeVisa(const CFakeVisa&) = delete;
    CFakeVisa& operator=(const CFakeVisa&) = delete;

    const std::string& Path() const { return m_path; }

    void SetDefaultRM(std::int32_t status, std::uint32_t session)
    {
        Call<void (*)(std::int32_t, std::uint32_t)>("FakeVisa_SetDefaultRM", status, session);
    }
    void AddDevice(const std::string& resource)
    {
        Call<void (*)(const char*)>("FakeVisa_AddDevice", resource.c_str());
    }
    void SetOpenStatus(const std::string& resource, std::int32_t status)
    {
        Call<void (*)(const char*, std::int32_t)>("FakeVisa_SetOpenStatus", resource.c_str(), status);
    }
    void SetWriteStatus(const std::string& resource, std::int32_t status)
    {
        Call<void (*)(const char*, std::int32_t)>("FakeVisa_SetWriteStatus", resource.c_str(), status);
    }
    // What viClear answers on a session of the device.
    void SetClearStatus(const std::string& resource, std::int32_t status)
    {
        Call<void (*)(const char*, std::int32_t)>("FakeVisa_SetClearStatus", resource.c_str(), status);
    }
    // The reply a device gives to a command (given without its "\n").
    void SetReply(const std::string& resource, const std::string& command, const std::string& reply,
                  std::int32_t readStatus = 0)
    {
        Call<void (*)(const char*, const char*, const char*, std::int32_t)>(
            "FakeVisa_SetReply", resource.c_str(), command.c_str(), reply.c_str(), readStatus);
    }
    // A reply of any bytes, zeros included.
    void SetBinaryReply(const std::string& resource, const std::string& command, const std::string& bytes)
    {
        Call<void (*)(const char*, const char*, const char*, std::uint32_t)>(
            "FakeVisa_SetBinaryReply", resource.c_str(), command.c_str(), bytes.data(),
            static_cast<std::uint32_t>(bytes.size()));
    }
    // Like a system VISA whose instrument keeps its output queue: a write
    // does not drop what is left of an older reply.
    void SetKeepUnreadReplies(bool keep)
    {
        Call<void (*)(int)>("FakeVisa_SetKeepUnreadReplies", keep ? 1 : 0);
    }
    // Bytes of replies not yet read on the resource's sessions.
    std::size_t UnreadBytes(const std::string& resource)
    {
        return Call<std::size_t (*)(const char*)>("FakeVisa_UnreadBytes", resource.c_str());
    }
    void SetLongReply(const std::string& resource, const std::string& command, std::uint32_t length,
                      char fill)
    {
        Call<void (*)(const char*, const char*, std::uint32_t, char)>(
            "FakeVisa_SetLongReply", resource.c_str(), command.c_str(), length, fill);
    }
    // Makes every read report this many bytes more than it delivered.
    void SetOverstatedReadCount(std::uint32_t extra)
    {
        Call<void (*)(std::uint32_t)>("FakeVisa_SetOverstatedReadCount", extra);
    }
    // A sensor that answers "SYST:INFO?".
    void AddSensor(const std::string& resource, const std::string& systemInfo)
    {
        AddDevice(resource);
        SetReply(resource, "SYST:INFO?", systemInfo);
    }

    std::vector<std::string> Log()
    {
        auto getLog = Resolve<std::size_t (*)(char*, std::size_t)>("FakeVisa_GetLog");
        if (!getLog)
            return {};
        std::string text(getLog(nullptr, 0), '\0');
        getLog(&text[0], text.size());
        std::vector<std::string> lines;
        std::istringstream stream(text.c_str());
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }
    int OpenObjectCount() { return Call<int (*)()>("FakeVisa_OpenObjectCount"); }
};
} // namespace HvTest
