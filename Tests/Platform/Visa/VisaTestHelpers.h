// Small helpers of the VISA tests: configured resources, sessions that close
// themselves, queries as the program makes them.
#pragma once

#include "HvVisa.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace VisaTest
{
// Sets the resource list of the library for one test and clears it after.
class CResourceList
{
public:
    explicit CResourceList(const std::string& entries)
    {
        ::setenv("HVVISA_RESOURCES", entries.c_str(), 1);
        ::setenv("HVVISA_CONFIG", "", 1);
    }
    ~CResourceList()
    {
        ::unsetenv("HVVISA_RESOURCES");
        ::unsetenv("HVVISA_CONFIG");
    }
};

class CSession
{
public:
    CSession() { viOpenDefaultRM(&m_manager); }
    ~CSession() { viClose(m_manager); } // closes the sessions it opened as well
    ViSession Manager() const { return m_manager; }

    // The open's time-out is generous: a sensor process just started on a
    // loaded machine may take seconds to answer the handshake. A case that
    // times the open gives its own.
    ViStatus Open(const std::string& resource, ViUInt32 timeoutMs = 10000, ViAccessMode mode = VI_NO_LOCK)
    {
        return viOpen(m_manager, resource.c_str(), mode, timeoutMs, &m_session);
    }
    // Closes the session alone (the destructor closes the manager and with it
    // whatever it opened).
    ViStatus Close()
    {
        const ViStatus status = viClose(m_session);
        m_session = 0;
        return status;
    }
    ViSession Session() const { return m_session; }

    ViStatus Write(const std::string& text)
    {
        ViUInt32 written = 0;
        return viWrite(m_session, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<ViUInt32>(text.size()), &written);
    }
    ViStatus Read(std::string& reply, ViUInt32 count = 50000)
    {
        reply.assign(count, '\0');
        ViUInt32 read = 0;
        const ViStatus status = viRead(m_session, reinterpret_cast<unsigned char*>(&reply[0]), count, &read);
        reply.resize(read);
        return status;
    }
    // Write and read; the reply of a failed write stays empty.
    ViStatus Query(const std::string& text, std::string& reply)
    {
        reply.clear();
        const ViStatus status = Write(text);
        return status < VI_SUCCESS ? status : Read(reply);
    }
    std::string Ask(const std::string& text)
    {
        std::string reply;
        Query(text, reply);
        return reply;
    }

private:
    ViSession m_manager = 0;
    ViSession m_session = 0;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace VisaTest
