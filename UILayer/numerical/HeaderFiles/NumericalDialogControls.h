// Building blocks of the measurement and math configuration dialogs:
// controls placed on the scaled pixel grid (NumericalConfigRules.h) and the
// selection of a list entry by its text.
#pragma once

#include "NumericalConfigRules.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <initializer_list>

namespace NumericalDialogControls
{
// A read-only list with the entries, width grid pixels wide, 20 high.
inline wxChoice* NewGridChoice(wxWindow* parent, int id, int x, int y, int width,
                               std::initializer_list<const wxChar*> items)
{
    wxArrayString texts;
    for (const wxChar* item : items)
        texts.Add(item);
    return new wxChoice(parent, id, NumericalConfigRules::GridPoint(x, y),
                        NumericalConfigRules::GridSize(width, 20), texts);
}

// A check box without a label (the column titles name it).
inline wxCheckBox* NewGridBox(wxWindow* parent, int id, int x, int y)
{
    return new wxCheckBox(parent, id, wxString(), NumericalConfigRules::GridPoint(x, y),
                          NumericalConfigRules::GridSize(15, 17));
}

// A row label from x up to just before `right`.
inline void NewGridLabel(wxWindow* parent, int id, const wxString& text, int x, int y, int right)
{
    new wxStaticText(parent, id, text, NumericalConfigRules::GridPoint(x, y + 2),
                     NumericalConfigRules::GridSize(right - x - 2, 17));
}

// The list holds exactly these entries (none selected).
inline void SetChoiceEntries(wxChoice* choice, std::initializer_list<const wxChar*> items)
{
    choice->Clear();
    for (const wxChar* item : items)
        choice->Append(item);
}

// Selects the entry with that text; a list without it keeps its selection.
inline void SelectChoiceText(wxChoice* choice, const wxString& text)
{
    const int at = choice->FindString(text, true);
    if (at != wxNOT_FOUND)
        choice->SetSelection(at);
}

// The aux list `changed` (0..2) of a column took a new selection: its name
// follows the list, unless that value is already chosen in another list of
// the column (a value other than "None" is shown once); the list then goes
// back to the name it had. True when the name was taken.
inline bool TakeAuxChoice(wxChoice* const lists[3], int changed, wxString* const names[3])
{
    // Where a list has no "None", the aux lists' own "None" position.
    constexpr int AuxNoneIndex = 7;
    const int selections[3] = {lists[0]->GetSelection(), lists[1]->GetSelection(), lists[2]->GetSelection()};
    int none = lists[changed]->FindString(wxS("None"), true);
    if (none == wxNOT_FOUND)
        none = AuxNoneIndex;
    if (NumericalConfigRules::AuxChoiceConflicts(selections, changed, none))
    {
        lists[changed]->SetSelection(lists[changed]->FindString(*names[changed], true));
        return false;
    }
    *names[changed] = lists[changed]->GetStringSelection();
    return true;
}
} // namespace NumericalDialogControls
