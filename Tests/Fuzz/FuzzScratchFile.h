// A file of the fuzzing process that a target writes each input into, for
// readers that take a path rather than bytes.
#pragma once

#include <wx/string.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// Created once per process, in memory (/dev/shm) where that can be written.
inline wxString CreateFuzzScratchFile(const std::string& stem)
{
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + stem + "-fuzz-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        std::abort();
    close(descriptor);
    return wxString::FromUTF8(pattern);
}
