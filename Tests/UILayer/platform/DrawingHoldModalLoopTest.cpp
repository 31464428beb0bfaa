// A modal loop that begins while a window's drawing is held ends the hold
// first: the held window draws while the dialog over it is open, not only
// once the dialog has closed.
#include "DrawingHold.h"
#include "GuiEvents.h"
#include "ProgramDialog.h"
#include "TestDisplay.h"
#include "WindowDraws.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>

namespace
{
// Watches a modal dialog from within its loop: once it runs, asks the held
// window to draw, and ends the dialog when the window has drawn (or after
// 5 s), noting how many times it drew meanwhile.
class CDrawsWhileModal : public wxTimer
{
public:
    CDrawsWhileModal(wxDialog& dialog, wxWindow& held, const HvTest::CWindowDraws& draws)
        : m_dialog(dialog), m_held(held), m_draws(draws)
    {
        Start(10);
    }

    bool SawTheDialogRun() const { return m_atOpen >= 0; }
    int DrawsWhileOpen() const { return m_drawsWhileOpen; }

private:
    void Notify() override
    {
        if (!m_dialog.IsModal())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (m_atOpen < 0)
        {
            m_atOpen = m_draws.Count();
            m_opened = now;
            m_held.Refresh();
            return;
        }
        m_drawsWhileOpen = m_draws.Count() - m_atOpen;
        if (m_drawsWhileOpen > 0 || now - m_opened > std::chrono::seconds(5))
        {
            Stop();
            m_dialog.EndModal(wxID_OK);
        }
    }

    wxDialog& m_dialog;
    wxWindow& m_held;
    const HvTest::CWindowDraws& m_draws;
    int m_atOpen = -1;
    int m_drawsWhileOpen = 0;
    std::chrono::steady_clock::time_point m_opened;
};
} // namespace

TEST(DrawingHoldModalLoopTest, AHeldWindowDrawsWhileADialogOverItIsOpen)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Held"), wxPoint(40, 30), wxSize(500, 400));
    frame->Show();
    {
        HvTest::CWindowDraws draws(frame, nullptr);
        ASSERT_TRUE(draws.IsWatching());
        ASSERT_TRUE(HvTest::WaitUntil([&draws] { return draws.Count() > 0; }));

        CDrawingHold hold(frame);
        CProgramDialog dialog(frame, wxID_ANY, wxS("Over the held window"));
        CDrawsWhileModal watch(dialog, *frame, draws);
        dialog.ShowModal();
        ASSERT_TRUE(watch.SawTheDialogRun());
        EXPECT_GT(watch.DrawsWhileOpen(), 0) << "the held window did not draw while the dialog over it was open";
    }
    frame->Destroy();
    HvTest::DispatchPendingEvents();
}
