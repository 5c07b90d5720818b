// SPDX-License-Identifier: GPL-3.0-or-later
// Deflates standard input to standard output as a raw deflate stream, put
// into the deflater in pieces of the size given (the whole at once for 0),
// so that a test can inflate it with another program's inflater. With
// "zip", standard input holds entries, each a 4-byte little-endian length
// and the name, then the same for the content, and standard output is the
// zip archive of them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/deflate.h"
#include "output/zip_archive.h"

namespace {

void Write(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

std::string_view Take(std::string_view& in) {
    std::size_t size = 0;
    for (int byte = 0; byte < 4; ++byte)
        size |= std::size_t{static_cast<unsigned char>(in[static_cast<std::size_t>(byte)])}
                << (8 * byte);
    const std::string_view taken = in.substr(4, size);
    in.remove_prefix(4 + size);
    return taken;
}

int Zip(std::string_view in) {
    tolvane::ZipArchive zip([](const std::string& bytes) { Write(bytes); });
    while (!in.empty()) {
        const std::string name(Take(in));
        zip.Add(name, std::string(Take(in)));
    }
    zip.Finish();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        input.append(buffer, got);
    if (argc > 1 && std::string_view(argv[1]) == "zip") return Zip(input);
    const std::size_t piece = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 0;
    tolvane::RawDeflater deflater(Write);
    const std::string_view all(input);
    const std::size_t step = piece == 0 ? (all.empty() ? 1 : all.size()) : piece;
    for (std::size_t at = 0; at < all.size(); at += step) deflater.Put(all.substr(at, step));
    deflater.Finish();
    // The size and the zip's checksum of what was put, for the test to hold
    // against its own.
    std::fprintf(stderr, "%llu %08x\n", static_cast<unsigned long long>(deflater.Size()),
                 deflater.Crc());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
