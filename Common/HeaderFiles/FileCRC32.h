// CRC-32 as in IEEE 802.3 and zlib (reflected polynomial 0xEDB88320, initial
// value and final complement 0xFFFFFFFF): the check value of task files.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// CRC-32 of the bytes; the CRC of no bytes is 0.
std::uint32_t ComputeCRC32(const void* data, std::size_t length);

// CRC-32 of a file's bytes, read in blocks of 4096 bytes; a file that cannot
// be opened or read to its end gives 0, the value of no bytes.
std::uint32_t ComputeFileCRC32(const wxString& path);
