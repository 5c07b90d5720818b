// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive of deflated entries, written as it grows: what a content
// package needs, readable by every unzip. Entries carry a fixed date, and
// zlib deflates the same bytes the same way, so the same files give the
// same archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

// The entries a zip without zip64 holds.
inline constexpr std::size_t kMaxZipEntries = 0xffff;

class ZipArchive {
public:
    // Each entry's bytes go to sink as soon as it is added.
    explicit ZipArchive(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}

    // name: a relative path with forward slashes. At most kMaxZipEntries entries and
    // 4 GiB in all (no zip64).
    void Add(const std::string& name, const std::string& content);
    // Writes the central directory and its end; nothing may be added after.
    void Finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    std::function<void(const std::string&)> sink_;
    std::vector<Entry> entries_;
    std::uint64_t written_ = 0;
};

}  // namespace tolvane
