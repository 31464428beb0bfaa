/*
 * Holds what the bar shows for one channel: labels, information lines, and status codes with their
 * messages. Codes and messages are parallel lists that grow and are cleared together, and the icon
 * rectangles, filled in when the bar is painted, follow the same order. Codes to be announced wait
 * in a queue of their own, first in, first out.
 */
#include "ChannelDescriptionEntry.h"

#include <algorithm>

namespace HvZOR
{
namespace
{
ptrdiff_t IndexOf(const std::vector<int>& codes, int code)
{
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? -1 : found - codes.begin();
}
} // namespace

CChannelDescriptionEntry::CChannelDescriptionEntry(int channelIndex, const wxString& mainText,
                                                   const wxString& subscriptText,
                                                   const wxString& superscriptText)
    : m_channelIndex(channelIndex)
{
    m_primaryLabel.m_mainText = mainText;
    m_primaryLabel.m_subscriptText = subscriptText;
    m_primaryLabel.m_superscriptText = superscriptText;
}

CChannelDescriptionEntry::CChannelDescriptionEntry(
    int channelIndex, const wxString& primaryMain, const wxString& primarySubscript,
    const wxString& primarySuperscript, const wxString& secondaryMain, const wxString& secondarySubscript,
    const wxString& secondarySuperscript, const wxString& connectorText, const wxString& trailingText)
    : CChannelDescriptionEntry(channelIndex, primaryMain, primarySubscript, primarySuperscript)
{
    m_secondaryLabel.m_mainText = secondaryMain;
    m_secondaryLabel.m_subscriptText = secondarySubscript;
    m_secondaryLabel.m_superscriptText = secondarySuperscript;
    m_connectorText = connectorText;
    m_trailingText = trailingText;
}

void CChannelDescriptionEntry::AddInfoLine(const wxString& label, const wxString& value)
{
    m_infoLines.emplace_back(label, value);
}

void CChannelDescriptionEntry::AddStatusCode(int code)
{
    // The blank message keeps the message list at the same length as the code list.
    AddStatusMessage(code, CChannelStatusMessage());
}

void CChannelDescriptionEntry::AddStatusMessage(int code, const CChannelStatusMessage& message)
{
    // A code is held once, and the first message wins: adding code 8 again with another text
    // changes nothing.
    if (HasStatusCode(code))
        return;
    m_statusCodes.push_back(code);
    m_statusMessages.push_back(message);
}

bool CChannelDescriptionEntry::HasStatusCode(int code) const
{
    return IndexOf(m_statusCodes, code) >= 0;
}

// Gives an empty rectangle for a code the entry does not have, or one that has no rectangle yet
// because the bar was not painted since.
wxRect CChannelDescriptionEntry::GetStatusIconRect(int code) const
{
    const ptrdiff_t index = IndexOf(m_statusCodes, code);
    if (index < 0 || static_cast<size_t>(index) >= m_iconRects.size())
        return wxRect();
    return m_iconRects[static_cast<size_t>(index)];
}

// The icon rectangles stay, but they are looked up through the codes, and the next paint
// overwrites them from the front.
void CChannelDescriptionEntry::ClearStatusCodes()
{
    m_statusCodes.clear();
    m_statusMessages.clear();
    m_announceQueue.clear();
}

void CChannelDescriptionEntry::AddSecondaryCode(int code)
{
    // Only waiting codes count as duplicates: adding 8, 9, 8 queues 8 and 9, but once 8 has been
    // popped it can be queued again.
    if (IndexOf(m_announceQueue, code) < 0)
        m_announceQueue.push_back(code);
}

int CChannelDescriptionEntry::PopSecondaryCode()
{
    // -1 means that nothing is waiting, so callers check HasQueuedCodes first.
    if (m_announceQueue.empty())
        return -1;
    const int code = m_announceQueue.front();
    m_announceQueue.erase(m_announceQueue.begin());
    return code;
}
} // namespace HvZOR
