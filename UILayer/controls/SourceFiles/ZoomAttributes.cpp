/*
 * Removes a run of entries from the array, leaving it unchanged when the run passes its end.
 */
#include "ZoomAttributes.h"

#include <wx/log.h>

namespace HvZOR
{
void ZoomAttributesArray::RemoveAt(size_t index, size_t count)
{
    // Subtracting avoids index + count, which could wrap around.
    if (index > m_entries.size() || count > m_entries.size() - index)
    {
        wxLogDebug("bad index in ZoomAttributesArray::RemoveAt()");
        return;
    }
    const auto first = m_entries.begin() + static_cast<std::ptrdiff_t>(index);
    m_entries.erase(first, first + static_cast<std::ptrdiff_t>(count));
}
} // namespace HvZOR
