/*
 * Computes zlib CRC-32 checksums of a memory block or of a file read in 4096-byte blocks, chaining
 * each part onto the checksum so far so that the splitting does not change the result.
 */
#include "FileCRC32.h"

#include <zlib.h>

#include <cstdio>
#include <limits>
#include <memory>

std::uint32_t ComputeCRC32(const void* data, std::size_t length)
{
    const Bytef* bytes = static_cast<const Bytef*>(data);
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as uInt: feed larger buffers in slices.
    constexpr std::size_t slice = std::numeric_limits<uInt>::max();
    while (length > 0)
    {
        const std::size_t part = length < slice ? length : slice;
        crc = crc32(crc, bytes, static_cast<uInt>(part));
        bytes += part;
        length -= part;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t ComputeFileCRC32(const wxString& path)
{
    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.utf8_str(), "rb"));
    if (!file)
        return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    unsigned char block[4096];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof(block), file.get())) > 0)
        crc = crc32(crc, block, static_cast<uInt>(count));
    // fread also gives 0 on a read error, so without this test a partial checksum would be
    // returned. The result 0 stands for failure and is also the checksum of an empty file.
    if (std::ferror(file.get()))
        return 0;
    return static_cast<std::uint32_t>(crc);
}
