#include "UICanvas.h"

CUICanvas::CUICanvas(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN, wxS("panel"))
{
}
