#include "SteadyBestSize.h"

#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <map>

#include <gtk/gtk.h>

namespace
{
// The text width the toolkit sizes a text field for when it has no other
// wish (its best size).
const int BEST_SIZE_TEXT_WIDTH = 80;

// The GtkEntry that shows a one-line field's text, or null for any other
// control: that one keeps the toolkit's best size.
GtkEntry* FieldEntry(wxWindow* control)
{
    GtkWidget* widget = nullptr;
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
    {
        // A field without a frame is sized by its font alone.
        if (text->IsMultiLine() || text->HasFlag(wxBORDER_NONE))
            return nullptr;
        widget = text->GetHandle();
    }
    else if (dynamic_cast<wxComboBox*>(control) && control->GetHandle() && GTK_IS_BIN(control->GetHandle()))
        widget = gtk_bin_get_child(GTK_BIN(control->GetHandle()));
    if (!widget || !GTK_IS_ENTRY(widget))
        return nullptr;
    return GTK_ENTRY(widget);
}

// The toolkit's size of a field adds where the entry's text sits now (its
// layout offsets) and the entry's padding to GTK's own size. The offsets
// follow the field's current size: before the first layout the text sits
// at the frame's edge and above the top; laid out, it starts after the
// frame's left border and padding and sits centred in whatever height the
// field was given. The steady size takes the laid-out left offset and
// leaves out the height's share, so the height is GTK's own.
wxSize Steady(const wxSize& measured, GtkEntry* entry, bool heightOfEntry)
{
    int offsetX = 0;
    int offsetY = 0;
    gtk_entry_get_layout_offsets(entry, &offsetX, &offsetY);
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(entry));
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{};
    GtkBorder border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    wxSize steady = measured;
    steady.x += border.left + padding.left - offsetX;
    if (heightOfEntry)
        steady.y -= offsetY + padding.top + padding.bottom;
    return steady;
}

// A control's best size as the toolkit computes it now, past its cache.
class CFreshBestSize : public wxWindow
{
public:
    static wxSize Of(const wxWindow* control) { return (control->*(&CFreshBestSize::DoGetBestSize))(); }
};

wxSize MeasureField(wxWindow* control, GtkEntry* entry)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        return Steady(text->GetSizeFromTextSize(BEST_SIZE_TEXT_WIDTH), entry, true);
    return Steady(CFreshBestSize::Of(control), entry, false);
}

// A text field's steady best size, measured once per font and scale.
wxSize SteadyTextFieldSize(wxTextCtrl* field, GtkEntry* entry)
{
    static std::map<wxString, wxSize> sizeByFont;
    const wxString font = field->GetFont().GetNativeFontInfoDesc() +
                          wxString::Format(wxS(" @%g"), field->GetContentScaleFactor());
    if (const auto known = sizeByFont.find(font); known != sizeByFont.end())
        return known->second;
    return sizeByFont.emplace(font, MeasureField(field, entry)).first->second;
}
} // namespace

wxSize SteadyBestSize(wxWindow* control)
{
    if (!control)
        return wxDefaultSize;
    GtkEntry* entry = FieldEntry(control);
    if (!entry)
        return control->GetBestSize();
    auto* text = dynamic_cast<wxTextCtrl*>(control);
    const wxSize steady = text ? SteadyTextFieldSize(text, entry) : MeasureField(control, entry);
    // Sizers and later layouts ask the toolkit's cache.
    control->CacheBestSize(steady);
    return steady;
}

wxSize MeasureSteadyBestSize(wxWindow* control)
{
    if (!control)
        return wxDefaultSize;
    GtkEntry* entry = FieldEntry(control);
    return entry ? MeasureField(control, entry) : control->GetBestSize();
}

wxSize SteadySizeFromTextSize(wxTextCtrl* field, int textWidth)
{
    if (!field)
        return wxDefaultSize;
    GtkEntry* entry = FieldEntry(field);
    if (!entry)
        return field->GetSizeFromTextSize(textWidth);
    // The frame's share is the same for any text width.
    const wxSize best = SteadyTextFieldSize(field, entry);
    return wxSize(best.x - BEST_SIZE_TEXT_WIDTH + textWidth, best.y);
}
