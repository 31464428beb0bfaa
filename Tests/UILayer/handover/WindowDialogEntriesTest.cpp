// The dialogs of every kind of measurement window's strip edit copies of the
// window's settings: a text that is no number, committed with Return, puts
// back what the field showed, in every value field the dialog shows when it
// opens (a name field takes any text and is left out).
#include "../ValueFields.h"
#include "OneWindowAtATime.h"

#include "ProgramDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
std::set<wxWindow*> ShownProgramDialogs()
{
    std::set<wxWindow*> dialogs;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CProgramDialog*>(window) && window->IsShown())
            dialogs.insert(window);
    return dialogs;
}

class WindowDialogEntriesTest : public COneWindowAtATimeTest
{
protected:
};
} // namespace

TEST_F(WindowDialogEntriesTest, AnUnreadableEntryPutsBackWhatTheFieldShowed)
{
    int checked = 0;
    for (unsigned kind : EveryMeasWindowKind)
    {
        ASSERT_TRUE(OpenAlone(kind)) << kind;
        std::vector<wxButton*> buttons;
        std::vector<wxWindow*> pending{m_alone->GetFrame()};
        while (!pending.empty())
        {
            wxWindow* window = pending.back();
            pending.pop_back();
            pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
            auto* button = dynamic_cast<wxButton*>(window);
            if (button && button->IsShownOnScreen() && button->IsEnabled() &&
                button->GetLabel().EndsWith(wxS("...")))
                buttons.push_back(button);
        }
        for (wxButton* button : buttons)
        {
            const std::string where =
                "window kind " + std::to_string(kind) + ", " + button->GetLabel().ToStdString();
            const std::set<wxWindow*> before = ShownProgramDialogs();
            bool done = false;
            std::function<void()> whenShown;
            whenShown = [&]
            {
                wxWindow* dialog = nullptr;
                for (wxWindow* shown : ShownProgramDialogs())
                    if (!before.count(shown))
                        dialog = shown;
                if (!dialog)
                {
                    wxTheApp->CallAfter(whenShown);
                    return;
                }
                std::vector<wxTextCtrl*> fields;
                CollectShownValueFields(dialog, fields);
                for (wxTextCtrl* field : fields)
                {
                    const wxString shown = field->GetValue();
                    // A value field shows a number (a name field, the
                    // window's title, takes any text).
                    if (shown.empty() || !wxString(wxS("+-.0123456789")).Contains(shown.Left(1)))
                        continue;
                    for (const wxChar* typed : {wxS("."), wxS("")})
                    {
                        field->SetFocus();
                        field->ChangeValue(typed);
                        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
                        enter.SetEventObject(field);
                        field->GetEventHandler()->ProcessEvent(enter);
                        EXPECT_EQ(field->GetValue(), shown)
                            << where << ", field " << field->GetId() << " after '" << typed << "' and Return";
                    }
                    ++checked;
                }
                dialog->Close();
                done = true;
            };
            wxTheApp->CallAfter(whenShown);
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            EXPECT_TRUE(WaitUntil([&] { return done; }, std::chrono::seconds(10))) << where;
            WaitUntil([&] { return ShownProgramDialogs() == before; }, std::chrono::seconds(5));
            DispatchPendingEvents();
        }
    }
    EXPECT_GE(checked, 10);
}
