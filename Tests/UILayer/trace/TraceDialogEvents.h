// Events sent to the controls of a trace window's dialogs as the toolkit
// sends them: a check box ticked, a combo box's entry chosen.
#pragma once

#include "GuiEvents.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>

namespace HvTest
{
template <class T> T* Control(wxWindow* dialog, int id)
{
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

inline void Check(wxWindow* dialog, int id, bool value)
{
    auto* box = Control<wxCheckBox>(dialog, id);
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetInt(value ? 1 : 0);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
    DispatchPendingEvents();
}

inline void SelectText(wxWindow* dialog, int id, const wxString& text)
{
    auto* combo = Control<wxComboBox>(dialog, id);
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->FindString(text, true);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, id);
    event.SetInt(index);
    event.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(event);
    DispatchPendingEvents();
}
} // namespace HvTest
