/*
 * Holds back the drawing of a window until each awaited source has delivered a first result.
 * NoteResult() sets the source's bit and queues OnDelivered() through the owner's CallAfter(),
 * which ends the hold once the awaited bits are set. Hold() also arms a one-shot timer with the
 * longest wait, and Restart() forgets earlier deliveries.
 */
#include "FirstResultsHold.h"

#include "DrawingHold.h"

#include <wx/window.h>

namespace
{
std::chrono::milliseconds& LongestWait()
{
    static std::chrono::milliseconds wait = CFirstResultsHold::MaxWait;
    return wait;
}
} // namespace

std::chrono::milliseconds CFirstResultsHold::SetMaxWait(std::chrono::milliseconds wait)
{
    const std::chrono::milliseconds before = LongestWait();
    LongestWait() = wait;
    return before;
}

CFirstResultsHold::CFirstResultsHold(wxWindow& owner) : m_owner(owner)
{
}

CFirstResultsHold::~CFirstResultsHold()
{
    End();
}

void CFirstResultsHold::Restart()
{
    End();
    m_delivered.store(0);
}

void CFirstResultsHold::NoteResult(int source)
{
    if (source < 0 || source >= 32)
        return;
    const unsigned bit = 1u << source;
    // The plain load spares later results an atomic write; fetch_or lets just one of two racing
    // callers queue the call.
    if ((m_delivered.load(std::memory_order_relaxed) & bit) != 0 || (m_delivered.fetch_or(bit) & bit) != 0)
        return;
    m_owner.CallAfter([this] { OnDelivered(); });
}

void CFirstResultsHold::OnDelivered()
{
    if (IsHolding() && HaveDelivered(m_awaited))
        End();
}

void CFirstResultsHold::Hold(unsigned sources)
{
    End();
    if (sources == 0 || HaveDelivered(sources))
        return;
    m_awaited = sources;
    m_drawingHold = std::make_unique<CDrawingHold>(&m_owner);
    StartOnce(static_cast<int>(LongestWait().count()));
}

void CFirstResultsHold::End()
{
    Stop();
    m_drawingHold.reset();
}
