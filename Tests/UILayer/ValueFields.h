// The value fields of a dialog a user can type into and commit with Return.
#pragma once

#include <wx/textctrl.h>
#include <wx/window.h>

#include <vector>

namespace HvTest
{
// The fields on the page the dialog shows: a hidden page's fields and
// disabled or read-only fields are left out.
inline void CollectShownValueFields(wxWindow* window, std::vector<wxTextCtrl*>& fields)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        auto* field = dynamic_cast<wxTextCtrl*>(child);
        if (field && field->IsEnabled() && field->IsEditable() && !field->IsMultiLine() &&
            field->HasFlag(wxTE_PROCESS_ENTER))
            fields.push_back(field);
        CollectShownValueFields(child, fields);
    }
}
} // namespace HvTest
