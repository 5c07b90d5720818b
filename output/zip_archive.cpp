// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zip_archive.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace tolvane {
namespace {

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// 1980-01-01 00:00 in MS-DOS form, the earliest date a zip entry can carry.
constexpr std::uint32_t kDosTime = 0;
constexpr std::uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;
// Version 2.0 of the format, and bit 11 of the flags: names in UTF-8.
constexpr std::uint32_t kVersion = 20;
constexpr std::uint32_t kUtf8Names = 1u << 11;

std::uint32_t Checked32(std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("The archive is larger than a zip without zip64 can hold.");
    return static_cast<std::uint32_t>(value);
}

constexpr std::uint32_t kDeflated = 8;

// The content as a raw deflate stream, the form a zip entry holds.
std::string Deflated(const std::string& content) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start a deflate stream.");
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib could not deflate an entry.");
    return out;
}

}  // namespace

void ZipArchive::Add(const std::string& name, const std::string& content) {
    if (entries_.size() >= kMaxZipEntries)
        throw std::length_error("Too many files for one zip archive.");
    Entry entry;
    entry.name = name;
    entry.size = Checked32(content.size());
    entry.offset = Checked32(written_);
    entry.crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                                 reinterpret_cast<const Bytef*>(content.data()),
                                                 static_cast<uInt>(content.size())));
    const std::string deflated = Deflated(content);
    entry.compressedSize = Checked32(deflated.size());

    std::string header;
    Put32(header, 0x04034b50);  // local file header
    Put16(header, kVersion);
    Put16(header, kUtf8Names);
    Put16(header, kDeflated);
    Put16(header, kDosTime);
    Put16(header, kDosDate);
    Put32(header, entry.crc);
    Put32(header, entry.compressedSize);
    Put32(header, entry.size);
    Put16(header, static_cast<std::uint32_t>(name.size()));
    Put16(header, 0);  // no extra field
    header += name;
    Checked32(written_ + header.size() + deflated.size());
    sink_(header);
    sink_(deflated);
    written_ += header.size() + deflated.size();
    entries_.push_back(std::move(entry));
}

void ZipArchive::Finish() {
    std::string out;
    const std::uint32_t directoryStart = Checked32(written_);
    for (const Entry& entry : entries_) {
        Put32(out, 0x02014b50);  // central directory header
        Put16(out, kVersion);    // made by
        Put16(out, kVersion);    // needed to extract
        Put16(out, kUtf8Names);
        Put16(out, kDeflated);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, entry.crc);
        Put32(out, entry.compressedSize);
        Put32(out, entry.size);
        Put16(out, static_cast<std::uint32_t>(entry.name.size()));
        Put16(out, 0);  // extra field
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk number
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, entry.offset);
        out += entry.name;
    }
    const std::uint32_t directorySize = Checked32(out.size());
    Checked32(written_ + out.size());
    Put32(out, 0x06054b50);  // end of central directory
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries_.size()));
    Put16(out, static_cast<std::uint32_t>(entries_.size()));
    Put32(out, directorySize);
    Put32(out, directoryStart);
    Put16(out, 0);  // no comment
    sink_(out);
}

}  // namespace tolvane
