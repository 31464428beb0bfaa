// Finds out which decimal character the runtime's number formatting (the
// printf family, atof) uses at the moment: it formats 1.23 with "%4.2f" and
// reads the second character of the result.
//
// The probe can be replaced (tests do so to walk the paths of a runtime
// that writes ","; only the C locales may be installed on a machine).
#pragma once

// Returns the decimal character the runtime would write.
using DecimalCharacterProbe = char (*)();

// The probe that formats 1.23 with the runtime's snprintf.
char ProbeRuntimeFormatting();

// Runs the installed probe.
char ProbeDecimalCharacter();

// Installs a probe for the whole process and returns the one it replaces;
// nullptr installs ProbeRuntimeFormatting again.
DecimalCharacterProbe SetDecimalCharacterProbe(DecimalCharacterProbe probe);

// Sets the two decimal characters from a probe: after "." the other
// character is ","; after anything else the runtime character is taken to
// be "," and the other one ".".
void ProbeDecimalCharacters(char& otherDecimalChar, char& runtimeDecimalChar);
