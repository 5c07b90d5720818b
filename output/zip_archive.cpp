// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zip_archive.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>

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

// The zip format's CRC-32 (the reflected polynomial 0xEDB88320), the one
// zlib's crc32 computes, carried on over the pieces of an entry;
// table-driven, so that the archive needs no library.
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    crc ^= 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Checked32(std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("The archive is larger than a zip without zip64 can hold.");
    return static_cast<std::uint32_t>(value);
}

constexpr std::uint32_t kDeflated = 8;

}  // namespace

// A raw deflate stream, the form a zip entry holds, fed a piece at a time:
// stored blocks of at most 65535 bytes.
class ZipArchive::Deflater {
public:
    explicit Deflater(const std::function<void(std::string_view)>& out) : out_(out) {}

    void Put(std::string_view piece) {
        crc_ = Crc32(crc_, piece);
        size_ += piece.size();
        while (!piece.empty()) {
            const std::size_t take = std::min(piece.size(), kBlock - block_.size());
            block_.append(piece.substr(0, take));
            piece.remove_prefix(take);
            if (block_.size() == kBlock) Flush(false);
        }
    }
    void Finish() { Flush(true); }

    std::uint32_t Crc() const { return crc_; }
    std::uint64_t Size() const { return size_; }

private:
    static constexpr std::size_t kBlock = 0xffff;

    void Flush(bool last) {
        std::string header(1, last ? '\x01' : '\x00');
        Put16(header, static_cast<std::uint32_t>(block_.size()));
        Put16(header, static_cast<std::uint32_t>(~block_.size() & 0xffff));
        out_(header);
        out_(block_);
        block_.clear();
    }

    const std::function<void(std::string_view)>& out_;
    std::string block_;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

ZipArchive::ZipArchive(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}

ZipArchive::~ZipArchive() = default;

void ZipArchive::Add(const std::string& name, const std::string& content) {
    Add(name, [&](const std::function<void(std::string_view)>& put) { put(content); });
}

void ZipArchive::Add(const std::string& name, const Content& content) {
    if (entries_ >= kMaxZipEntries) throw std::length_error("Too many files for one zip archive.");
    // The first pass gives the checksum and both sizes that the header
    // carries before the bytes.
    std::uint64_t compressed = 0;
    const std::function<void(std::string_view)> count = [&](std::string_view bytes) {
        compressed += bytes.size();
    };
    Deflater measure(count);
    content([&](std::string_view piece) { measure.Put(piece); });
    measure.Finish();
    const std::uint32_t crc = measure.Crc();
    const std::uint32_t size = Checked32(measure.Size());
    const std::uint32_t compressedSize = Checked32(compressed);
    const std::uint32_t offset = Checked32(written_);

    std::string header;
    Put32(header, 0x04034b50);  // local file header
    Put16(header, kVersion);
    Put16(header, kUtf8Names);
    Put16(header, kDeflated);
    Put16(header, kDosTime);
    Put16(header, kDosDate);
    Put32(header, crc);
    Put32(header, compressedSize);
    Put32(header, size);
    Put16(header, static_cast<std::uint32_t>(name.size()));
    Put16(header, 0);  // no extra field
    header += name;
    Checked32(written_ + header.size() + compressedSize);
    sink_(header);
    std::string chunk;
    std::uint64_t deflatedBytes = 0;
    const std::function<void(std::string_view)> write = [&](std::string_view bytes) {
        deflatedBytes += bytes.size();
        chunk.assign(bytes);
        sink_(chunk);
    };
    Deflater deflater(write);
    content([&](std::string_view piece) { deflater.Put(piece); });
    deflater.Finish();
    if (deflater.Crc() != crc || deflater.Size() != size || deflatedBytes != compressedSize)
        throw std::logic_error("A zip entry's content changed between its two passes.");
    written_ += header.size() + compressedSize;

    std::string record;
    Put32(record, 0x02014b50);  // central directory header
    Put16(record, kVersion);    // made by
    Put16(record, kVersion);    // needed to extract
    Put16(record, kUtf8Names);
    Put16(record, kDeflated);
    Put16(record, kDosTime);
    Put16(record, kDosDate);
    Put32(record, crc);
    Put32(record, compressedSize);
    Put32(record, size);
    Put16(record, static_cast<std::uint32_t>(name.size()));
    Put16(record, 0);  // extra field
    Put16(record, 0);  // comment
    Put16(record, 0);  // disk number
    Put16(record, 0);  // internal attributes
    Put32(record, 0);  // external attributes
    Put32(record, offset);
    record += name;
    directory_ += record;
    ++entries_;
}

void ZipArchive::Finish() {
    const std::uint32_t directoryStart = Checked32(written_);
    const std::uint32_t directorySize = Checked32(directory_.size());
    Checked32(written_ + directory_.size());
    std::string end;
    Put32(end, 0x06054b50);  // end of central directory
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(entries_));
    Put16(end, static_cast<std::uint32_t>(entries_));
    Put32(end, directorySize);
    Put32(end, directoryStart);
    Put16(end, 0);  // no comment
    sink_(directory_);
    sink_(end);
}

}  // namespace tolvane
