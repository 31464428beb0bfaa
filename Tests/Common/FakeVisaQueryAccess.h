// A VISA session double for the channel node's queries: answers each command
// through a responder the test sets, and records what was asked.
#pragma once

#include "VisaQueryAccess.h"

#include <functional>
#include <vector>

namespace HvTest
{
// A VISA error status (negative as a signed 32-bit value).
constexpr int32_t VisaErrorStatus = static_cast<int32_t>(0xBFFF0015u);

class CFakeVisaQueryAccess : public IVisaQueryAccess
{
public:
    // Returns false for a failing query; otherwise sets the reply.
    using Responder = std::function<bool(const wxString& command, wxString& reply)>;

    CFakeVisaQueryAccess() { SetVisaQueryAccess(this); }
    ~CFakeVisaQueryAccess() override { SetVisaQueryAccess(nullptr); }

    bool IsInitialized() override { return m_initialized; }
    int32_t Query(uint32_t session, wxString& text) override
    {
        m_asked.push_back(text);
        m_sessions.push_back(session);
        wxString reply;
        if (!m_responder || !m_responder(text, reply))
            return VisaErrorStatus;
        text = reply;
        return 0;
    }

    void SetInitialized(bool initialized) { m_initialized = initialized; }
    void SetResponder(Responder responder) { m_responder = std::move(responder); }
    const std::vector<wxString>& Asked() const { return m_asked; }
    const std::vector<uint32_t>& Sessions() const { return m_sessions; }

private:
    bool m_initialized = true;
    Responder m_responder;
    std::vector<wxString> m_asked;
    std::vector<uint32_t> m_sessions;
};
} // namespace HvTest
