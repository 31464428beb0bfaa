/*
 * Reads, checks and rewrites time-slot lists such as "1-3;5". NormalizeTimeSlotList() is the
 * strict way: the text must pass ValidateTimeSlotList() before FormatSlotList() rewrites it.
 * FormatTimeSlotList() skips that check, so parts that ParseSlotList() cannot read are dropped.
 * The formatter marks slots in a table of flags, which puts them in order and removes duplicates.
 */
#include "TimeSlotList.h"

#include "GlobalConfig.h"
#include "UIMainFrame.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <array>

namespace
{
constexpr long LOWEST_LISTED_SLOT = 0;
constexpr long HIGHEST_LISTED_SLOT = 255;
constexpr int SLOT_TABLE_SIZE = 256;

constexpr long HIGHEST_RANGE_END = 128;
constexpr int MAX_EXAMINED_NUMBERS = 256;
// A slot number has at most three digits after its leading zeros.
constexpr size_t MAX_SIGNIFICANT_DIGITS = 3;

// Every piece of the text between separators, empty ones included.
wxArrayString SplitKeepingEmpty(const wxString& text, const wxString& separator)
{
    return wxStringTokenize(text, separator, wxTOKEN_RET_EMPTY_ALL);
}

void AddSlotsInRange(long first, long last, wxArrayInt& slots)
{
    // Clamping before the loop bounds the work: "0-999999" adds 256 slots, and "300-400" becomes
    // 300 to 255 and adds none.
    first = std::max(first, LOWEST_LISTED_SLOT);
    last = std::min(last, HIGHEST_LISTED_SLOT);
    for (long slot = first; slot <= last; ++slot)
        slots.Add(static_cast<int>(slot));
}

// A slot number of a list that passed the character check (digits only).
// False when it is empty or has more significant digits than a slot can.
bool ReadSlotNumber(const wxString& digits, long& number)
{
    const size_t firstSignificant = digits.find_first_not_of(wxS('0'));
    if (digits.empty())
        return false;
    // Leading zeros do not count: "0007" is read as 7, "1000" is refused. With at most 999 the sum
    // below cannot overflow. A text of zeros has no significant digit and gives 0.
    if (firstSignificant != wxString::npos && digits.length() - firstSignificant > MAX_SIGNIFICANT_DIGITS)
        return false;
    number = 0;
    for (wxUniChar digit : digits)
        number = number * 10 + (static_cast<long>(digit.GetValue()) - '0');
    return true;
}

bool HasOnlyListCharacters(const wxString& text)
{
    for (wxUniChar character : text)
    {
        const wxUint32 value = character.GetValue();
        if (!((value >= '0' && value <= '9') || value == '-' || value == ';'))
            return false;
    }
    return true;
}
} // namespace

void ParseSlotList(const wxString& text, wxArrayInt& slots)
{
    slots.Clear();
    for (const wxString& part : SplitKeepingEmpty(text, wxS(";")))
    {
        // Only the first two pieces are used, so "1-2-3" is read as 1 to 2, while "-5" and "5-"
        // are skipped because one side is empty.
        const wxArrayString pieces = SplitKeepingEmpty(part, wxS("-"));
        long first = 0;
        if (pieces.empty() || !pieces[0].ToLong(&first, 10))
            continue;
        if (pieces.size() == 1)
        {
            AddSlotsInRange(first, first, slots);
            continue;
        }
        long second = 0;
        if (!pieces[1].ToLong(&second, 10))
            continue;
        // A reversed range is accepted here: "7-5" adds 5, 6 and 7.
        AddSlotsInRange(std::min(first, second), std::max(first, second), slots);
    }
    slots.Sort([](int* a, int* b) { return *a < *b ? -1 : (*a > *b ? 1 : 0); });
}

bool SlotListsEqual(const wxArrayInt& first, const wxArrayInt& second)
{
    // Compares position by position and expects sorted lists. Duplicates count, so the lists
    // parsed from "1;1" and "1" differ.
    if (first.size() != second.size())
        return false;
    for (size_t index = 0; index < first.size(); ++index)
        if (first[index] != second[index])
            return false;
    return true;
}

wxString FormatSlotList(const wxString& text, unsigned long maxSlot, int* count)
{
    wxArrayInt slots;
    ParseSlotList(text, slots);
    std::array<bool, SLOT_TABLE_SIZE> listed{};
    for (int slot : slots)
        listed[static_cast<size_t>(slot)] = true;

    // The table ends at 255, whatever the caller's highest slot.
    const unsigned long last = std::min<unsigned long>(maxSlot, HIGHEST_LISTED_SLOT);
    // Counts distinct slots from 0 to last inclusive, hence the + 1 for the end iterator.
    if (count)
        *count = static_cast<int>(std::count(listed.begin(), listed.begin() + last + 1, true));

    wxString result;
    unsigned long slot = 0;
    while (slot <= last)
    {
        if (!listed[slot])
        {
            ++slot;
            continue;
        }
        if (!result.empty())
            result += wxS(";");
        result += wxString::Format(wxS("%lu"), slot);
        unsigned long runEnd = slot;
        while (runEnd < last && listed[runEnd + 1])
            ++runEnd;
        if (runEnd > slot)
        {
            result += wxString::Format(wxS("-%lu"), runEnd);
            // The slot after the run is known to be unlisted or past the end, so it is skipped.
            // "5;1-2;3" gives "1-3", resumes at 5 and ends as "1-3;5".
            slot = runEnd + 2;
        }
        else
            ++slot;
    }
    return result;
}

int GetGlobalTimeSlotCount()
{
    if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
        return frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots;
    // Without a main window the count of default-constructed parameters applies.
    return CTimeslotParams().NumOfTimeslots;
}

bool ValidateTimeSlotList(const wxString& text, int slotCount)
{
    // True means the text is refused, here and in each return below; an empty text is refused too.
    if (text.empty() || !HasOnlyListCharacters(text))
        return true;

    int examined = 0;
    // Counts every number, those inside ranges included, so repeated ranges cannot grow without
    // bound: "1-128;1-128" uses up all 256.
    auto examine = [&](long slot)
    { return ++examined <= MAX_EXAMINED_NUMBERS && slot >= 1 && slot <= slotCount; };

    for (const wxString& element : SplitKeepingEmpty(text, wxS(";")))
    {
        // Stray separators are tolerated, so ";" alone passes this check.
        if (element.empty())
            continue;
        const wxArrayString sides = SplitKeepingEmpty(element, wxS("-"));
        if (sides.size() == 1)
        {
            long slot = 0;
            if (!ReadSlotNumber(element, slot) || !examine(slot))
                return true;
            continue;
        }
        // One "-" with a number on each side; "-5", "5-" and "1-2-3" are
        // no ranges.
        long first = 0;
        long last = 0;
        if (sides.size() != 2 || !ReadSlotNumber(sides[0], first) || !ReadSlotNumber(sides[1], last))
            return true;
        // Stricter than ParseSlotList(): "5-5" and "7-5" are refused. This check also bounds the
        // loop below.
        if (first < 1 || first > HIGHEST_RANGE_END || last < 1 || last > HIGHEST_RANGE_END || last <= first)
            return true;
        for (long slot = first; slot <= last; ++slot)
        {
            if (!examine(slot))
                return true;
        }
    }
    return false;
}

bool ValidateTimeSlotList(const wxString& text)
{
    return ValidateTimeSlotList(text, GetGlobalTimeSlotCount());
}

bool NormalizeTimeSlotList(const wxString& text, int slotCount, wxString& result, int* count)
{
    result.clear();
    if (count)
        *count = 0;
    // The count must be at least 1 before its cast to unsigned in the call below.
    if (slotCount < 1 || text.length() > MAX_TIME_SLOT_LIST_TEXT || ValidateTimeSlotList(text, slotCount))
        return false;
    result = FormatSlotList(text, static_cast<unsigned long>(slotCount), count);
    // Catches a text of separators only, which passes validation but lists no slot.
    return !result.empty();
}

bool FormatTimeSlotList(const wxString& text, int* count, wxString& result)
{
    // A negative count would turn into a huge unsigned value, so it is raised to 0.
    const int slotCount = std::max(GetGlobalTimeSlotCount(), 0);
    result = FormatSlotList(text, static_cast<unsigned long>(slotCount), count);
    return false;
}
