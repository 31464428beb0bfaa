#include "FitBeforeMap.h"

#include "ToolkitInternals.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace
{
// Each widget's style is built again when it is next read, with the styles
// the toolkit gave it since (its internal parts too: a field's entry, a
// group box's caption).
void RebuildStyles(GtkWidget* widget, gpointer)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_invalidate(gtk_widget_get_style_context(widget));
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), &RebuildStyles, nullptr);
}

// The toolkit keeps each control's best size once measured.
void DropMeasuredSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        child->InvalidateBestSize();
        DropMeasuredSizes(child);
    }
}
} // namespace

void SettleStylesBeforeShow(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget)
        return;
    RebuildStyles(widget, nullptr);
    DropMeasuredSizes(&window);
    window.InvalidateBestSize();
}

void FitToSizerBeforeMap(wxTopLevelWindow& window)
{
    if (window.IsShown())
        return;
    // The toolkit's own step after the map: the fit asked for last while the
    // window was hidden, done once and then forgotten.
    window.GTKUpdateClientSizeIfNecessary();
}
