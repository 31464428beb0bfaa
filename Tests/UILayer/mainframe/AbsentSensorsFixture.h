// The real main window with the simulated sensors "A" (100001) and "B"
// (100002), for the tests of task files whose sensors are not connected:
// a task is saved while the sensors are there, then sensors are unplugged
// and the file is opened again.
#pragma once

#include "../TaskFileWindowsFixture.h"

#include "KylSimControl.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace HvTest
{
class CAbsentSensorsTest : public CTaskFileWindowsTest
{
protected:
    // Opens the windows (Measure menu commands, bound as the program binds
    // new windows) after those already open, lets `prepare` set what they
    // are to save, saves, and unplugs the sensors (serial numbers): the
    // path of the file.
    template <typename Prepare>
    wxString SaveAndUnplug(const std::vector<int>& windows, const std::vector<const char*>& unplugged,
                           Prepare prepare)
    {
        for (int command : windows)
            Command(command);
        prepare();
        const wxString path = m_files.SaveAs(*m_frame, "present.tsk");
        Unplug(unplugged);
        return path;
    }
    wxString SaveAndUnplug(const std::vector<int>& windows, const std::vector<const char*>& unplugged)
    {
        return SaveAndUnplug(windows, unplugged, [] {});
    }

    void Unplug(const std::vector<const char*>& serials)
    {
        for (const char* serial : serials)
            EXPECT_EQ(KylSimUnplug(serial), KYL_SUCCESS) << serial;
        const int left = static_cast<int>(m_frame->GetChannelManager()->GetChannelCount() - serials.size());
        EXPECT_TRUE(WaitUntil([&] { return Settled(left); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    // Plugs the sensors of the bench back in.
    void PlugAll()
    {
        for (const char* serial : {"100001", "100002"})
            KylSimPlug("KYL-18P", serial);
        EXPECT_TRUE(WaitUntil([&] { return Settled(2); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }

    // The program ends (its set-up kept at the close) and starts again on
    // the sensors left, with the kept set-up; `meanwhile` runs while no
    // program runs.
    void CloseAndStartAgain(int connected, const std::function<void()>& meanwhile = {})
    {
        m_frame->Close(true);
        ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        if (meanwhile)
            meanwhile();
        BuildFrame(wxSize(1000, 700));
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        m_frame->Show();
        ASSERT_TRUE(WaitUntil([&] { return Settled(connected) && m_frame->GetMeasWindowCount() > 0; },
                              std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    // Presses the window's button as a click does.
    static void Press(wxWindow* window, int id)
    {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }

    // Opens the file and saves it again: the same bytes.
    void ExpectSavedAsRead(const wxString& read, const std::string& original)
    {
        m_files.Load(*m_frame, read);
        const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
        EXPECT_EQ(original, again) << CTaskFileWindows::FirstDifferingLine(original, again);
    }

    // The boxes shown from the given one on.
    std::vector<SRecordedBox> BoxesSince(size_t first) const
    {
        const std::vector<SRecordedBox> boxes = m_boxes.Boxes();
        return std::vector<SRecordedBox>(
            boxes.begin() + static_cast<std::ptrdiff_t>(std::min(first, boxes.size())), boxes.end());
    }
};
} // namespace HvTest
