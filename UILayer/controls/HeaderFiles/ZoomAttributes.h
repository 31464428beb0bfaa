// The zoom stack of a plot canvas: per zoom step the reference positions
// and values per division that a step back restores.
#pragma once

#include <cstddef>
#include <vector>

namespace HvZOR
{
struct CZoomAttributes
{
    int m_xReferencePosition = 0;
    int m_yReferencePosition = 0;
    double m_xValuePerDivision = 1.0;
    double m_yValuePerDivision = 1.0;
};

class ZoomAttributesArray
{
public:
    void Add(const CZoomAttributes& entry) { m_entries.push_back(entry); }
    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    const CZoomAttributes& Item(size_t index) const { return m_entries[index]; }
    // Removes count entries from the index on; a range that does not lie
    // inside the array removes nothing and gives a debug report.
    void RemoveAt(size_t index, size_t count = 1);
    void Clear() { m_entries.clear(); }

private:
    std::vector<CZoomAttributes> m_entries;
};
} // namespace HvZOR
