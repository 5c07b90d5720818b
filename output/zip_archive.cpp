// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zip_archive.h"

#include <zlib.h>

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

}  // namespace

// A raw deflate stream, the form a zip entry holds, fed a piece at a time.
class ZipArchive::Deflater {
public:
    explicit Deflater(const std::function<void(std::string_view)>& out) : out_(out) {
        if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib cannot start a deflate stream.");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Put(std::string_view piece) {
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(piece.data()),
                     static_cast<uInt>(piece.size()));
        size_ += piece.size();
        Run(piece, Z_NO_FLUSH);
    }
    void Finish() { Run({}, Z_FINISH); }

    std::uint32_t Crc() const { return static_cast<std::uint32_t>(crc_); }
    std::uint64_t Size() const { return size_; }

private:
    void Run(std::string_view piece, int flush) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream_.avail_in = static_cast<uInt>(piece.size());
        char buffer[16384];
        int result = Z_OK;
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(buffer);
            stream_.avail_out = sizeof buffer;
            result = deflate(&stream_, flush);
            if (result == Z_STREAM_ERROR) throw std::runtime_error("zlib could not deflate.");
            const std::size_t made = sizeof buffer - stream_.avail_out;
            if (made > 0) out_({buffer, made});
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    const std::function<void(std::string_view)>& out_;
    z_stream stream_{};
    uLong crc_ = crc32(0L, Z_NULL, 0);
    std::uint64_t size_ = 0;
};

namespace {

// Hands the raw deflate stream's bytes, inflated, to sink a piece at a time.
void Inflate(const std::string& deflated, const std::function<void(const std::string&)>& sink) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("zlib cannot start an inflate stream.");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    std::string piece;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        char buffer[16384];
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error("zlib could not inflate the zip's directory.");
        }
        piece.assign(buffer, sizeof buffer - stream.avail_out);
        if (!piece.empty()) sink(piece);
    }
    inflateEnd(&stream);
}

}  // namespace

ZipArchive::ZipArchive(std::function<void(const std::string&)> sink)
    : sink_(std::move(sink)),
      keepDirectory_([this](std::string_view bytes) { directoryDeflated_.append(bytes); }),
      directory_(std::make_unique<Deflater>(keepDirectory_)) {}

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
    directory_->Put(record);
    directorySize_ += record.size();
    ++entries_;
}

void ZipArchive::Finish() {
    const std::uint32_t directoryStart = Checked32(written_);
    const std::uint32_t directorySize = Checked32(directorySize_);
    Checked32(written_ + directorySize_);
    std::string end;
    Put32(end, 0x06054b50);  // end of central directory
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(entries_));
    Put16(end, static_cast<std::uint32_t>(entries_));
    Put32(end, directorySize);
    Put32(end, directoryStart);
    Put16(end, 0);  // no comment
    directory_->Finish();
    Inflate(directoryDeflated_, sink_);
    sink_(end);
}

}  // namespace tolvane
