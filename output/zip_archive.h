// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive of stored (uncompressed) entries, built in memory: what a
// content package needs, readable by every unzip. Entries carry a fixed
// date, so the same files give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane {

class ZipArchive {
public:
    // name: a relative path with forward slashes. At most 65535 entries and
    // 4 GiB in all (no zip64).
    void Add(const std::string& name, const std::string& content);
    // The archive's bytes: the entries, the central directory, its end.
    std::string Finish() const;

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    std::vector<Entry> entries_;
    std::string data_;
};

}  // namespace tolvane
