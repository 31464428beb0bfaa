// The main window's list of open measurement windows: one record per window,
// in opening order; a record's index is the window's position (0..3), under
// which the channels keep the window's stored configuration.
//
// The list belongs to the main window and is changed on the GUI thread only,
// under the main window's lock of category 11; the notification senders walk
// it from any thread under the same lock. A record never owns its window:
// the toolkit destroys the window, the main window deletes the record.
#pragma once

#include "MeasWindow.h"

#include <memory>
#include <vector>

class IMeasConfigChannel;
class wxAuiMDIChildFrame;

class CMeasWindowData
{
public:
    // kind: the window's kind 1..6, kept so that the record answers without
    // asking the window (also while it is being destroyed).
    CMeasWindowData(int group, IMeasWindow* window, int kind) : m_group(group), m_window(window), m_kind(kind) {}
    virtual ~CMeasWindowData() = default;

    CMeasWindowData(const CMeasWindowData&) = delete;
    CMeasWindowData& operator=(const CMeasWindowData&) = delete;

    // MEAS_WINDOW_GROUP_TRACE or MEAS_WINDOW_GROUP_OTHER.
    int GetGroup() const { return m_group; }
    // The window, or null once it was forgotten.
    IMeasWindow* GetWindow() const { return m_window; }
    // Its toolkit window, or null.
    wxAuiMDIChildFrame* GetFrame() const;
    // 1..6; 0 without a window.
    int GetWindowKind() const { return m_window ? m_kind : 0; }
    void ForgetWindow() { m_window = nullptr; }

    // Hands the node to the window at the position: for i = 0..3 the node's
    // stored configuration i offers a free feed (a trace window then also
    // takes the stored math channels of configuration i); at the first that
    // does, the node's configuration at the position is marked valid and the
    // answer is true.
    bool AssignChannelSlot(IMeasConfigChannel& node, int position);

private:
    int m_group;
    IMeasWindow* m_window;
    int m_kind;
};

// The kind of a window (0 for null).
int GetMeasWindowKind(const IMeasWindow* window);

using CMeasWindowList = std::vector<std::unique_ptr<CMeasWindowData>>;
