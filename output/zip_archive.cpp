// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zip_archive.h"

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

std::uint32_t Checked32(std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("The archive is larger than a zip without zip64 can hold.");
    return static_cast<std::uint32_t>(value);
}

constexpr std::uint32_t kDeflated = 8;
// The local header's size before its name, with no extra field.
constexpr std::uint64_t kLocalHeader = 30;
// The directory is held, and written, in pieces of this size.
constexpr std::size_t kHeldPiece = 65536;

// A number in seven-bit groups, lowest first, the last without its high bit.
void PutNumber(std::string& out, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
    out += static_cast<char>(value);
}

std::uint64_t TakeNumber(std::string_view& in) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        value |= std::uint64_t{byte & 0x7fu} << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

std::uint32_t TakeNumber32(std::string_view& in) {
    std::uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte)
        value |= std::uint32_t{static_cast<unsigned char>(in[static_cast<std::size_t>(byte)])}
                 << (8 * byte);
    in.remove_prefix(4);
    return value;
}

}  // namespace

ZipArchive::ZipArchive(std::function<void(const std::string&)> sink)
    : sink_(std::move(sink)), deflater_([](std::string_view) {}) {}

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
    deflater_.Restart(count);
    content([&](std::string_view piece) { deflater_.Put(piece); });
    deflater_.Finish();
    const std::uint32_t crc = deflater_.Crc();
    const std::uint32_t size = Checked32(deflater_.Size());
    const std::uint32_t compressedSize = Checked32(compressed);
    Checked32(written_);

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
    deflater_.Restart(write);
    content([&](std::string_view piece) { deflater_.Put(piece); });
    deflater_.Finish();
    if (deflater_.Crc() != crc || deflater_.Size() != size || deflatedBytes != compressedSize)
        throw std::logic_error("A zip entry's content changed between its two passes.");
    written_ += header.size() + compressedSize;

    // Held short until Finish: the offset follows from the entries before,
    // and the name from the one before it, whose start it mostly shares.
    std::size_t shared = 0;
    while (shared < name.size() && shared < lastName_.size() && name[shared] == lastName_[shared])
        ++shared;
    std::string held;
    Put32(held, crc);
    PutNumber(held, size);
    PutNumber(held, compressedSize);
    PutNumber(held, shared);
    PutNumber(held, name.size() - shared);
    held.append(name, shared);
    if (held_.empty() || held_.back().size() + held.size() > kHeldPiece) {
        held_.emplace_back();
        held_.back().reserve(kHeldPiece);
    }
    held_.back() += held;
    lastName_ = name;
    directorySize_ += 46 + name.size();
    ++entries_;
}

void ZipArchive::Finish() {
    const std::uint32_t directoryStart = Checked32(written_);
    const std::uint32_t directorySize = Checked32(directorySize_);
    Checked32(written_ + directorySize_);
    std::string out;
    std::string name;
    std::uint64_t offset = 0;
    for (const std::string& piece : held_) {
        std::string_view rest = piece;
        while (!rest.empty()) {
            const std::uint32_t crc = TakeNumber32(rest);
            const std::uint64_t size = TakeNumber(rest);
            const std::uint64_t compressedSize = TakeNumber(rest);
            name.resize(static_cast<std::size_t>(TakeNumber(rest)));
            const auto added = static_cast<std::size_t>(TakeNumber(rest));
            name.append(rest.substr(0, added));
            rest.remove_prefix(added);
            Put32(out, 0x02014b50);  // central directory header
            Put16(out, kVersion);    // made by
            Put16(out, kVersion);    // needed to extract
            Put16(out, kUtf8Names);
            Put16(out, kDeflated);
            Put16(out, kDosTime);
            Put16(out, kDosDate);
            Put32(out, crc);
            Put32(out, static_cast<std::uint32_t>(compressedSize));
            Put32(out, static_cast<std::uint32_t>(size));
            Put16(out, static_cast<std::uint32_t>(name.size()));
            Put16(out, 0);  // extra field
            Put16(out, 0);  // comment
            Put16(out, 0);  // disk number
            Put16(out, 0);  // internal attributes
            Put32(out, 0);  // external attributes
            Put32(out, static_cast<std::uint32_t>(offset));
            out += name;
            offset += kLocalHeader + name.size() + compressedSize;
            if (out.size() >= kHeldPiece) {
                sink_(out);
                out.clear();
            }
        }
    }
    Put32(out, 0x06054b50);  // end of central directory
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries_));
    Put16(out, static_cast<std::uint32_t>(entries_));
    Put32(out, directorySize);
    Put32(out, directoryStart);
    Put16(out, 0);  // no comment
    sink_(out);
}

}  // namespace tolvane
