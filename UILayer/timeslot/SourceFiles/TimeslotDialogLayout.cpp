#include "TimeslotDialogLayout.h"

#include "FixedLayoutFit.h"
#include "OwnerCentring.h"

#include <wx/notebook.h>

namespace
{
// Around each tab's label the toolkit draws padding and a frame; the row
// has a frame of its own.
const int TAB_PADDING = 32;
const int TAB_ROW_PADDING = 12;
// Room right and below the panel's content.
const int PANEL_MARGIN = 7;
} // namespace

void FitTimeslotDialog(wxWindow* dialog, wxWindow* panel, wxNotebook* book)
{
    if (!dialog || !panel || !book)
        return;
    int tabRow = TAB_ROW_PADDING;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        FitFixedLayout(book->GetPage(page));
        tabRow += book->GetTextExtent(book->GetPageText(page)).x + TAB_PADDING;
    }
    book->InvalidateBestSize();
    if (book->GetSize().x < tabRow)
        book->SetSize(tabRow, -1);
    FitFixedLayout(panel);
    panel->SetSize(panel->GetBestSize() + wxSize(PANEL_MARGIN, PANEL_MARGIN));
    dialog->SetClientSize(panel->GetSize());
    CentreOverOwner(dialog);
}
