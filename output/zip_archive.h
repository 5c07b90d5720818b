// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive of deflated entries, written as it grows: what a content
// package needs, readable by every unzip. Entries carry a fixed date, and
// the same bytes are always deflated the same way, so the same files give
// the same archive on every build, the web page's among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/deflate.h"

namespace tolvane {

// The entries a zip without zip64 holds.
inline constexpr std::size_t kMaxZipEntries = 0xffff;

class ZipArchive {
public:
    // Each entry's bytes go to sink as soon as it is added.
    explicit ZipArchive(std::function<void(const std::string&)> sink);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Hands each piece of an entry's content to put, in order.
    using Content = std::function<void(const std::function<void(std::string_view)>& put)>;

    // name: a relative path with forward slashes. At most kMaxZipEntries entries and
    // 4 GiB in all (no zip64).
    void Add(const std::string& name, const std::string& content);
    // The same for content made a piece at a time, which is never held
    // whole: it is made twice, once for the header's checksum and sizes,
    // once for the bytes, and must give the same pieces both times.
    void Add(const std::string& name, const Content& content);
    // Writes the central directory and its end; nothing may be added after.
    void Finish();

private:
    std::function<void(const std::string&)> sink_;
    // One deflater for every entry and both its passes: its tables are
    // kept from one to the next.
    RawDeflater deflater_;
    // The central directory's fields, held until Finish in some 15 bytes
    // an entry where its record takes some 70, in pieces that never move
    // once written, so that its memory grows as little as it can with the
    // entries.
    std::vector<std::string> held_;
    std::string lastName_;
    std::uint64_t directorySize_ = 0;
    std::size_t entries_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace tolvane
