/*
 * Keeps a measurement window's layout from shrinking below a least size; each dimension is raised
 * separately, so a larger one stays.
 */
#include "MeasWindowLeastLayout.h"

#include "LeastLayout.h"

#include <algorithm>

wxSize MeasWindowLayoutSize(const wxSize& client)
{
    return wxSize(std::max(client.x, MEAS_WINDOW_LEAST_LAYOUT_WIDTH),
                  std::max(client.y, MEAS_WINDOW_LEAST_LAYOUT_HEIGHT));
}

bool LayOutMeasWindowSizer(wxWindow& frame)
{
    return LayOutSizerAtLeast(frame, wxSize(MEAS_WINDOW_LEAST_LAYOUT_WIDTH, MEAS_WINDOW_LEAST_LAYOUT_HEIGHT));
}
