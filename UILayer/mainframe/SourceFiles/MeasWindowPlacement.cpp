#include "MeasWindowPlacement.h"

wxPoint NextCascadePosition(int& cascadeIndex, const wxSize& clientSize)
{
    int offset = CASCADE_STEP * cascadeIndex;
    if (clientSize.x - CASCADE_STEP < offset || clientSize.y - 2 * CASCADE_STEP < offset)
    {
        cascadeIndex = 0;
        offset = 0;
    }
    ++cascadeIndex;
    return wxPoint(offset, offset);
}

wxSize ComputeTileCellSize(const wxSize& clientSize, int windowCount)
{
    if (windowCount == 2)
        return wxSize(clientSize.x / 2 - 2, clientSize.y - 4);
    if (windowCount > 2)
        return wxSize(clientSize.x / 2 - 2, clientSize.y / 2 - 3);
    return clientSize;
}

wxPoint TileCellOrigin(int cellIndex, const wxSize& cellSize)
{
    return wxPoint((cellIndex % 2) * cellSize.x, (cellIndex / 2) * cellSize.y);
}

wxPoint NextNewWindowPosition(int& cascadeIndex, const wxSize& clientSize)
{
    const wxPoint cascade = NextCascadePosition(cascadeIndex, clientSize);
    return wxPoint(cascade.x, cascade.y + 3);
}
