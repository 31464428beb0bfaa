// One channel of a channel description bar: its name items, status icons
// (with the messages behind each) and label/value information lines. The
// bar keeps copies; the owner may change a stored entry in place.
#pragma once

#include "ChannelStatusMessage.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <utility>
#include <vector>

namespace HvZOR
{
// A name item: main text, with a smaller subscript and a superscript (text,
// or a status icon in its place) after it.
struct CChannelLabelItem
{
    static constexpr int NO_ICON = 16;

    wxString m_mainText;
    wxString m_subscriptText;
    wxString m_superscriptText;
    // Status icon 0..15 drawn instead of the superscript text; NO_ICON draws
    // the text.
    int m_superscriptIcon = NO_ICON;
};

class CChannelDescriptionEntry
{
public:
    CChannelDescriptionEntry(int channelIndex, const wxString& mainText, const wxString& subscriptText,
                             const wxString& superscriptText);
    CChannelDescriptionEntry(int channelIndex, const wxString& primaryMain, const wxString& primarySubscript,
                             const wxString& primarySuperscript, const wxString& secondaryMain,
                             const wxString& secondarySubscript, const wxString& secondarySuperscript,
                             const wxString& connectorText, const wxString& trailingText);

    void AddInfoLine(const wxString& label, const wxString& value);
    void ClearInfoLines() { m_infoLines.clear(); }

    // A code already present keeps its first record.
    void AddStatusCode(int code);
    void AddStatusMessage(int code, const CChannelStatusMessage& message);
    bool HasStatusCode(int code) const;
    // The rectangle of the code's icon at the last paint; empty when the
    // code is absent or was not drawn yet.
    wxRect GetStatusIconRect(int code) const;
    // Empties the codes, their messages and the announce queue; the icon
    // rectangles stay until the next paint.
    void ClearStatusCodes();

    // The queue of codes whose popup is still to be announced (no
    // duplicates); Pop gives -1 when it is empty.
    void AddSecondaryCode(int code);
    int PopSecondaryCode();
    bool HasQueuedCodes() const { return !m_announceQueue.empty(); }

    CChannelLabelItem m_primaryLabel;
    // Drawn only with a connector text.
    CChannelLabelItem m_secondaryLabel;
    wxString m_trailingText;
    wxString m_connectorText;
    std::vector<int> m_statusCodes;
    std::vector<int> m_announceQueue;
    std::vector<wxRect> m_iconRects;
    std::vector<CChannelStatusMessage> m_statusMessages;
    std::vector<std::pair<wxString, wxString>> m_infoLines;
    // Text colour of the whole entry; unset draws in the bar's foreground.
    wxColour m_colour;
    int m_channelIndex;
    wxRect m_entryRect;
};
} // namespace HvZOR
