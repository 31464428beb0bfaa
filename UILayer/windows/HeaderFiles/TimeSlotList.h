// Texts that list time slots, such as "1-3;5": elements separated by ";",
// each a slot number or a range of slots with both ends included. The
// trace, time-slot and numerical windows check, read and rewrite such lists
// with these functions.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

// The slot numbers of the list in ascending order, repetitions kept. A part
// between two ";" adds its number, or every number of a range "a-b" (either
// order); a part that cannot be read adds nothing, and numbers outside
// 0..255 are left out (a range adds only its numbers inside 0..255).
void ParseSlotList(const wxString& text, wxArrayInt& slots);

// Same count and the same number at every position.
bool SlotListsEqual(const wxArrayInt& first, const wxArrayInt& second);

// The normal form of a list: the slots from 0 to maxSlot (at most 255) in
// ascending order without repetition, ";"-separated, each run of
// consecutive slots as "first-last". count, when given, receives the number
// of slots listed.
wxString FormatSlotList(const wxString& text, unsigned long maxSlot, int* count);

// The number of time slots that lists are checked against: the main
// window's global time-slot count, or the default of a new set-up while
// there is no main window.
int GetGlobalTimeSlotCount();

// True when the text is rejected as a time-slot list, false when accepted.
// Accepted texts hold only digits, "-" and ";"; every slot lies in
// 1..slotCount, every range "a-b" has both ends in 1..128 with b > a, and
// the list names at most 256 numbers. The one-argument form checks against
// the global time-slot count.
bool ValidateTimeSlotList(const wxString& text, int slotCount);
bool ValidateTimeSlotList(const wxString& text);

// Sets result to the normal form of the text for the global time-slot
// count (see FormatSlotList) and count, when given, to the number of slots
// listed. Always false; validate first.
bool FormatTimeSlotList(const wxString& text, int* count, wxString& result);

// The longest slot-list text a user may give.
inline constexpr size_t MAX_TIME_SLOT_LIST_TEXT = 255;

// A slot list from the user, a task file or another window, checked and
// brought into normal form as the time-slot dialog does: a text of at most
// MAX_TIME_SLOT_LIST_TEXT characters that ValidateTimeSlotList accepts for
// slotCount gives its normal form (each slot once, ascending) and true;
// any other text gives an empty result and false, and the caller keeps the
// list it had. count, when given, receives the number of slots listed.
bool NormalizeTimeSlotList(const wxString& text, int slotCount, wxString& result, int* count = nullptr);
