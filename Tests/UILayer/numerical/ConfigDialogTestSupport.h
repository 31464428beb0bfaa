// The measurement and math configuration dialogs of a numerical window in
// the real main window: opening them through the window's buttons and
// working their controls as a user would, by the controls' events.
#pragma once

#include "NumericalWindowFixture.h"

#include "UIContinuousNumericalMathDlg.h"
#include "UIContinuousNumericalMeasurementConfigDlg.h"
#include "WindowFocus.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace HvTest
{
class CConfigDialogTest : public CNumericalWindowTest
{
protected:
    static void PressWindowButton(CUIContinuousNumericalFrame* window, int id)
    {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
        DispatchPendingEvents();
    }
    CUIContinuousNumericalMeasurementConfigDlg* OpenMeasDialog(CUIContinuousNumericalFrame* window)
    {
        PressWindowButton(window, CUIContinuousNumericalFrame::ID_MEAS_BUTTON);
        return window->GetMeasConfigDialog();
    }
    CUIContinuousNumericalMathDlg* OpenMathDialog(CUIContinuousNumericalFrame* window)
    {
        PressWindowButton(window, CUIContinuousNumericalFrame::ID_MATH_BUTTON);
        return window->GetMathConfigDialog();
    }

    template <class T> static T* Control(wxWindow* dialog, int id)
    {
        T* control = dynamic_cast<T*>(dialog->FindWindow(id));
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }
    static void Send(wxWindow* control, wxEventType type, int intValue = 0)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        event.SetInt(intValue);
        control->ProcessWindowEvent(event);
        DispatchPendingEvents();
    }
    static void Check(wxWindow* dialog, int id, bool on)
    {
        auto* box = Control<wxCheckBox>(dialog, id);
        box->SetValue(on);
        Send(box, wxEVT_CHECKBOX, on ? 1 : 0);
    }
    static void Choose(wxWindow* dialog, int id, const wxString& text)
    {
        auto* list = Control<wxChoice>(dialog, id);
        ASSERT_TRUE(list->SetStringSelection(text)) << text;
        Send(list, wxEVT_CHOICE, list->GetSelection());
    }
    static wxString Chosen(wxWindow* dialog, int id)
    {
        return Control<wxChoice>(dialog, id)->GetStringSelection();
    }
    static wxArrayString Entries(wxItemContainerImmutable* list)
    {
        wxArrayString texts;
        for (unsigned k = 0; k < list->GetCount(); ++k)
            texts.Add(list->GetString(k));
        return texts;
    }
    // Types the text and presses Enter.
    static void Enter(wxWindow* dialog, int id, const wxString& text)
    {
        auto* field = Control<wxTextCtrl>(dialog, id);
        field->ChangeValue(text);
        Send(field, wxEVT_TEXT_ENTER);
    }
    static wxString Text(wxWindow* dialog, int id) { return Control<wxTextCtrl>(dialog, id)->GetValue(); }
    static void TypeFeed(wxWindow* dialog, int id, const wxString& text)
    {
        auto* box = Control<wxComboBox>(dialog, id);
        box->ChangeValue(text);
        Send(box, wxEVT_TEXT);
    }
    static void Press(wxWindow* dialog, int id) { Send(Control<wxButton>(dialog, id), wxEVT_BUTTON); }
    static void Spin(wxSpinButton* spin, int direction)
    {
        wxSpinEvent event(direction > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
        event.SetEventObject(spin);
        spin->ProcessWindowEvent(event);
        DispatchPendingEvents();
    }
    // The control that has the focus within the dialog, whether or not the
    // dialog is the active window of the (shared) display.
    static bool HasFocusWithin(wxWindow* dialog, int id)
    {
        return HvTest::HasFocusWithin(dialog, dialog->FindWindow(id));
    }
    static bool IsEnabled(wxWindow* dialog, int id) { return dialog->FindWindow(id)->IsEnabled(); }
    int CountMessages(const wxString& text) const
    {
        int count = 0;
        for (const SRecordedBox& box : m_boxes.Boxes())
            count += box.text == text ? 1 : 0;
        return count;
    }

    // No two shown controls of the container overlap (frames excepted).
    static void ExpectNoOverlap(wxWindow* container)
    {
        std::vector<wxWindow*> controls;
        for (wxWindow* child : container->GetChildren())
            if (!dynamic_cast<wxStaticBox*>(child))
                controls.push_back(child);
        for (size_t a = 0; a < controls.size(); ++a)
            for (size_t b = a + 1; b < controls.size(); ++b)
                EXPECT_FALSE(controls[a]->GetRect().Intersects(controls[b]->GetRect()))
                    << "controls " << controls[a]->GetId() << " and " << controls[b]->GetId()
                    << " overlap in " << container->GetId();
    }
    static void ExpectNoOverlapOnAnyPage(wxWindow* dialog, int panelId, wxNotebook* notebook)
    {
        ExpectNoOverlap(dialog->FindWindow(panelId));
        for (size_t p = 0; p < notebook->GetPageCount(); ++p)
            ExpectNoOverlap(notebook->GetPage(p));
    }
};
} // namespace HvTest
