// Texts that are no number in any value field's terms, for the tests of the
// fields that must keep their value on them.
#pragma once

#include <wx/string.h>

namespace HvTest
{
inline const wxChar* const NO_NUMBER_TEXTS[] = {wxS("--5"), wxS("-"),     wxS("."),   wxS(""),    wxS("abc"),
                                                wxS("5-"),  wxS("1.2.3"), wxS("+-1"), wxS("- 5"), wxS("1,2.5")};
} // namespace HvTest
