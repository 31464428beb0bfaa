// The text-entry box is a dialog of the program's base, opened over the
// window that asks, with the proposal in its field.
#include "TextEntryBox.h"

#include "GuiEvents.h"
#include "ProgramDialog.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

using namespace HvTest;

namespace
{
// Looks at the box as it opens and ends it at once with the given id.
class CEntryBoxInspector : public wxModalDialogHook
{
public:
    explicit CEntryBoxInspector(int answer) : m_answer(answer) { Register(); }
    ~CEntryBoxInspector() override { Unregister(); }

    bool ProgramDialog = false;
    wxWindow* Owner = nullptr;
    wxString Title;
    wxString Field;

protected:
    int Enter(wxDialog* dialog) override
    {
        ProgramDialog = dynamic_cast<CProgramDialog*>(dialog) != nullptr;
        Owner = dialog->GetParent();
        Title = dialog->GetTitle();
        for (wxWindow* child : dialog->GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                Field = field->GetValue();
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};
} // namespace

TEST(TextEntryBoxTest, TheBoxIsAProgramDialogOverItsOwnerAndOkGivesTheFieldsText)
{
    ASSERT_TRUE(HasDisplay());
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxS("VISA"));
    owner->Show();
    for (const int answer : {wxID_OK, wxID_CANCEL})
    {
        CEntryBoxInspector inspector(answer);
        const wxString text = AskTextFromUser(owner, wxS("Change VISA Resource of the Sensor:"), wxS("Edit"),
                                              wxS("TCPIP0::127.0.0.2::INSTR"));
        EXPECT_TRUE(inspector.ProgramDialog);
        EXPECT_EQ(inspector.Owner, owner);
        EXPECT_EQ(inspector.Title, wxS("Edit"));
        EXPECT_EQ(inspector.Field, wxS("TCPIP0::127.0.0.2::INSTR"));
        EXPECT_EQ(text, answer == wxID_OK ? wxS("TCPIP0::127.0.0.2::INSTR") : wxS(""));
    }
    owner->Destroy();
    DispatchPendingEvents();
}
