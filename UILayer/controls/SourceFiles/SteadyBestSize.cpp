#include "SteadyBestSize.h"

#include "GtkEntryPoints.h"

#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <map>

namespace
{
// The text width the toolkit sizes a text field for when it has no other
// wish (its best size).
const int BEST_SIZE_TEXT_WIDTH = 80;

// The GtkEntry that shows a one-line field's text, or null for any other
// control (and where GTK is not at hand).
void* FieldEntry(wxWindow* control)
{
    const SGtkEntryPoints& gtk = GtkEntryPoints();
    if (!gtk.EntryGetLayoutOffsets || !gtk.WidgetGetStyleContext || !gtk.StyleContextGetState ||
        !gtk.StyleContextGetPadding || !gtk.StyleContextGetBorder || !gtk.EntryGetType ||
        !gtk.TypeCheckInstanceIsA)
        return nullptr;
    void* widget = nullptr;
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
    {
        // A field without a frame is sized by its font alone.
        if (text->IsMultiLine() || text->HasFlag(wxBORDER_NONE))
            return nullptr;
        widget = text->GetHandle();
    }
    else if (dynamic_cast<wxComboBox*>(control) && gtk.BinGetChild)
        widget = gtk.BinGetChild(control->GetHandle());
    if (!widget || !gtk.TypeCheckInstanceIsA(widget, gtk.EntryGetType()))
        return nullptr;
    return widget;
}

// The toolkit's size of a field adds where the entry's text sits now (its
// layout offsets) and the entry's padding to GTK's own size. The offsets
// follow the field's current size: before the first layout the text sits
// at the frame's edge and above the top; laid out, it starts after the
// frame's left border and padding and sits centred in whatever height the
// field was given. The steady size takes the laid-out left offset and
// leaves out the height's share, so the height is GTK's own.
wxSize Steady(const wxSize& measured, void* entry, bool heightOfEntry)
{
    const SGtkEntryPoints& gtk = GtkEntryPoints();
    int offsetX = 0;
    int offsetY = 0;
    gtk.EntryGetLayoutOffsets(entry, &offsetX, &offsetY);
    void* style = gtk.WidgetGetStyleContext(entry);
    const int state = gtk.StyleContextGetState(style);
    SGtkBorder padding;
    SGtkBorder border;
    gtk.StyleContextGetPadding(style, state, &padding);
    gtk.StyleContextGetBorder(style, state, &border);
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

wxSize MeasureField(wxWindow* control, void* entry)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        return Steady(text->GetSizeFromTextSize(BEST_SIZE_TEXT_WIDTH), entry, true);
    return Steady(CFreshBestSize::Of(control), entry, false);
}

// A text field's steady best size, measured once per font and scale.
wxSize SteadyTextFieldSize(wxTextCtrl* field, void* entry)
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
    void* entry = FieldEntry(control);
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
    void* entry = FieldEntry(control);
    return entry ? MeasureField(control, entry) : control->GetBestSize();
}

wxSize SteadySizeFromTextSize(wxTextCtrl* field, int textWidth)
{
    if (!field)
        return wxDefaultSize;
    void* entry = FieldEntry(field);
    if (!entry)
        return field->GetSizeFromTextSize(textWidth);
    // The frame's share is the same for any text width.
    const wxSize best = SteadyTextFieldSize(field, entry);
    return wxSize(best.x - BEST_SIZE_TEXT_WIDTH + textWidth, best.y);
}
