// The command builder of sensors reached over VISA (USB or network): the
// texts of CLLUsbSensorConfigure, written to the sensor's VISA session with
// one trailing newline. Queries read their reply at once. A zeroing command
// starts a CVisaSensorZeroCalExecutor that watches the zeroing; no other
// completion event is delivered on this path.
#pragma once

#include "LLUsbSensorConfigure.h"

class ISensorConfigureHost;

class CLLVisaSensorConfigure : public CLLUsbSensorConfigure
{
public:
    explicit CLLVisaSensorConfigure(ISensorConfigureHost* host = nullptr);

    void SetHost(ISensorConfigureHost* host) { m_host = host; }

    // Clears the session (before "*RST").
    void ClearSession(uint32_t session) override;
    // Writes the text; the write status is not examined.
    void SendCommand(uint32_t session, const std::string& command, const wxEvent* completionEvent) override;
    // SendCommand, then the reply is read into reply when one is wanted (a
    // failed read leaves it empty).
    void SendQuery(uint32_t session, const std::string& command, const wxEvent* completionEvent,
                   wxString* reply) override;
    // "TRIG:LEV?" read back; level is written only when the whole reply
    // converts as a real.
    virtual void QueryTriggerLevel(uint32_t session, float* level);
    using CLLUsbSensorConfigure::QueryTriggerLevel;

private:
    ISensorConfigureHost* m_host;
};
