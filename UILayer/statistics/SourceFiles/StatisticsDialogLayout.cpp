/*
 * Sizes dialogs whose controls sit at fixed positions. ContentSize measures the space that shown
 * children take, and FitNotebookPages uses it to give the pages one common size. FitOnceShown
 * delays such a fit until the window is on screen.
 */
#include "StatisticsDialogLayout.h"

#include "FixedLayoutFit.h"

#include <wx/bookctrl.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

namespace HvZOR
{
wxSize ContentSize(const wxWindow* window)
{
    wxSize extent(0, 0);
    for (const wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        const wxRect rect = child->GetRect();
        // GetRight and GetBottom name the last pixel inside the rectangle, hence the added one.
        extent.x = std::max(extent.x, rect.GetRight() + 1);
        extent.y = std::max(extent.y, rect.GetBottom() + 1);
    }
    return extent;
}

void FitNotebookPages(wxBookCtrlBase* notebook)
{
    wxSize pages(0, 0);
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        wxWindow* panel = notebook->GetPage(page);
        FitFixedLayout(panel);
        const wxSize content = ContentSize(panel) + wxSize(4, 4);
        pages.x = std::max(pages.x, content.x);
        pages.y = std::max(pages.y, content.y);
    }
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        notebook->GetPage(page)->SetMinSize(pages);
    // The cached best size predates the new page minimum and must go before the notebook is
    // measured. The notebook only grows here, it does not shrink.
    notebook->InvalidateBestSize();
    const wxSize needed = notebook->CalcSizeFromPage(pages);
    notebook->SetSize(std::max(needed.x, notebook->GetSize().x), std::max(needed.y, notebook->GetSize().y));
}

void FitOnceShown(wxWindow* window, std::function<void()> fit)
{
    // The handler stays bound after the fit, so this shared flag is what limits it to one run. It
    // is set before the call so that an idle event during the fit cannot start a second one.
    auto done = std::make_shared<bool>(false);
    window->Bind(wxEVT_IDLE, [window, fit = std::move(fit), done](wxIdleEvent& event) {
        event.Skip();
        if (*done || !window->IsShownOnScreen())
            return;
        *done = true;
        fit();
    });
}

void ForgetBestSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        child->InvalidateBestSize();
        ForgetBestSizes(child);
    }
}
} // namespace HvZOR
