#!/usr/bin/env bash
# The include check (cmake/IncludeRules.cmake) fed a small tree of the
# program's folders that keeps the rules, then that tree with files that
# break them: the tree passes, and each broken file is refused by name.
# Refused: a box of MessageHandling in Common or SensorLayer; the toolkit's
# GTK side (GTK, GDK, GLib, X11, the drawing libraries below GTK, the
# toolkit's port and private headers) included outside UILayer/platform/gtk;
# the toolkit's GTK members named outside it (but for an override a neutral
# header of the platform room declares); program headers of the program's
# entry (App) that break the rules.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/tree"
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
put() {
  mkdir -p "$(dirname "$tree/$1")"
  printf '%s\n' "$2" >"$tree/$1"
}
check() {
  cmake -DSOURCE_DIR="$tree" -P "$source_dir/cmake/IncludeRules.cmake" 2>&1
}

# A tree that keeps the rules, in every place the cases below use.
put Utilities/HeaderFiles/Clock.h '#pragma once'
put MessageHandling/HeaderFiles/MessageBoxes.h '#pragma once'
put MessageHandling/SourceFiles/MessageBoxes.cpp '#include "MessageBoxes.h"'
put MessageHandling/HeaderFiles/MessageStore.h '#pragma once'
put Common/SourceFiles/Store.cpp '#include "MessageStore.h"'
put UILayer/mainframe/SourceFiles/Boxes.cpp '#include "MessageBoxes.h"'
put UILayer/platform/HeaderFiles/TabPageFrame.h '#pragma once
#include <wx/aui/tabmdi.h>
class CTabPageFrame : public wxAuiMDIChildFrame
{
public:
    // Our GTKHandleRealized leaves out the top-level steps.
    void GTKHandleRealized() override;
};'
put UILayer/platform/gtk/TabPageFrame.cpp '#include "TabPageFrame.h"
#include <gtk/gtk.h>
#include <wx/gtk/private/wrapgtk.h>
void CTabPageFrame::GTKHandleRealized() { wxWindow::GTKHandleRealized(); gtk_widget_show(m_widget); }'
put UILayer/mainframe/HeaderFiles/ProgramApp.h '#pragma once
#include "Clock.h"
#include "TabPageFrame.h"'
put UILayer/trace/HeaderFiles/TraceWindow.h '#pragma once
#include "TabPageFrame.h"
/* The toolkit would call GTKHandleRealized here; m_widget is its widget. */
class CTraceWindow : public CTabPageFrame {};'
put UILayer/controls/SourceFiles/Canvas.cpp '#include <wx/window.h>
#include <wx/generic/msgdlgg.h>
// A widget (m_widget, GetHandle()) is the platform room'"'"'s to touch.
int CanvasWidth() { return 1; }'
put App/Main.cpp '#include "ProgramApp.h"
#include "Clock.h"
#include <wx/app.h>'

output=$(check) || fail "the tree that keeps the rules was refused:"$'\n'"$output"

# The tree again with the files that break the rules, each its own, checked
# at once: each is refused by name.
expected=()
refused() {
  put "$1" "$2"
  expected+=("$3")
}
only_gtk="which only UILayer/platform/gtk may"
case_number=0
for header in wx/gtk/private/wrapgtk.h wx/gtk/window.h wx/private/fdiomanager.h wx/unix/private/timer.h \
  cairo.h cairo-xlib.h cairo/cairo.h pango/pangocairo.h harfbuzz/hb.h hb.h ft2build.h atk/atk.h \
  gdk-pixbuf/gdk-pixbuf.h gtk/gtk.h gdk/gdkx.h glib.h glib-object.h gio/gio.h X11/Xlib.h xcb/xcb.h; do
  case_number=$((case_number + 1))
  file="UILayer/windows/SourceFiles/Window$case_number.cpp"
  refused "$file" "#include <$header>" "$file: includes $header, $only_gtk"
done
refused UILayer/platform/HeaderFiles/Neutral.h '#include <cairo.h>' \
  "UILayer/platform/HeaderFiles/Neutral.h: includes cairo.h, $only_gtk"
refused App/Drawing.cpp '#include <pango/pango.h>' "App/Drawing.cpp: includes pango/pango.h, $only_gtk"

# A lower layer shows no box of its own.
for layer in Common SensorLayer; do
  refused "$layer/SourceFiles/Asks.cpp" '#include "MessageBoxes.h"' \
    "$layer/SourceFiles/Asks.cpp: includes MessageBoxes.h, which $layer may not use: it tells the GUI through a host"
done

# The program's entry: no window kind, no program header by a path.
refused App/Kind.cpp '#include "TraceWindow.h"' \
  "App/Kind.cpp: includes TraceWindow.h of UILayer/trace, which App may not use"
refused App/Relative.cpp '#include "../UILayer/mainframe/HeaderFiles/ProgramApp.h"' \
  "App/Relative.cpp: includes ../UILayer/mainframe/HeaderFiles/ProgramApp.h by a path"
refused App/Rooted.cpp '#include <UILayer/mainframe/HeaderFiles/ProgramApp.h>' \
  "App/Rooted.cpp: includes UILayer/mainframe/HeaderFiles/ProgramApp.h by a path"
refused App/Entry.h '#include <App/Main.cpp>' "App/Entry.h: includes App/Main.cpp by a path"

# The toolkit's GTK members, in code outside the toolkit part.
gtk_member="names a member of the toolkit's GTK side, $only_gtk"
refused UILayer/trace/HeaderFiles/OwnRealise.h '#pragma once
#include "TabPageFrame.h"
class COwnRealise : public wxAuiMDIChildFrame
{
public:
    void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }
};' "UILayer/trace/HeaderFiles/OwnRealise.h:6: void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }: $gtk_member"
members=('GtkWidget* widget = window.GetHandle();' 'auto* drawable = window.GTKGetDrawingWindow();'
  'void* native = window.m_widget;' 'dialog.m_deferShow = false;' 'int decor = dialog.m_gdkDecor;'
  'dialog.GTKUpdateDecorSize(size);' 'window.GTKApplyWidgetStyle(true);' 'gtk_widget_queue_draw(widget);'
  'GdkWindow* surface = nullptr;' 'g_signal_connect(widget, "draw", nullptr, nullptr);'
  'int rows[2] = {0, 1}; /* closed */ widget = window.m_wxwindow;')
lines=""
for number in "${!members[@]}"; do
  lines+="/* a comment of
   two lines */ ${members[$number]}"$'\n'
  expected+=("UILayer/controls/SourceFiles/Members.cpp:$((2 * number + 2)): ${members[$number]/\/\* closed \*\/ /  }: $gtk_member")
done
put UILayer/controls/SourceFiles/Members.cpp "$lines"
refused Common/SourceFiles/Model.cpp 'void Tell(wxWindow& w) { w.GTKHandleRealized(); } // once' \
  "Common/SourceFiles/Model.cpp:1: void Tell(wxWindow& w) { w.GTKHandleRealized(); }: $gtk_member"
refused App/Handle.cpp 'int Shown() { return wxTheApp->GetTopWindow()->GetHandle() != nullptr; }' \
  "App/Handle.cpp:1: int Shown() { return wxTheApp->GetTopWindow()->GetHandle() != nullptr; }: $gtk_member"
# A neutral header of the platform room declares an override, nothing more.
refused UILayer/platform/HeaderFiles/InlineRealise.h '#pragma once
class CInlineRealise : public wxAuiMDIChildFrame
{
public:
    void GTKHandleRealized() override { gtk_widget_realize(m_widget); }
};' "UILayer/platform/HeaderFiles/InlineRealise.h:5: void GTKHandleRealized() override { gtk_widget_realize(m_widget); }: $gtk_member"

if output=$(check); then
  fail "the files that break the rules were not refused"
fi
for said in "${expected[@]}"; do
  grep -qF -- "$said" <<<"$output" || fail "expected \"$said\" in:"$'\n'"$output"
done
refusals=$(grep -c ": includes \|: names a member" <<<"$output" || true)
[ "$refusals" -eq "${#expected[@]}" ] ||
  fail "$refusals refusals for ${#expected[@]} broken places (a file that keeps the rules refused?):"$'\n'"$output"

[ "$failures" -eq 0 ] && echo "include rules: every broken file refused"
exit "$failures"
