// SPDX-License-Identifier: GPL-3.0-or-later
// A raw deflate stream (RFC 1951), the form a zip entry holds, made a piece
// at a time without any library: LZ77 over a 32 KiB window with hash chains
// and one-step lazy matching, each block in dynamic or fixed Huffman codes,
// or stored, whichever is smallest. The same bytes give the same stream
// however they are cut into pieces, on every build, the web page's among
// them, so the same files give the same archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class RawDeflater {
public:
    // The stream's bytes go to out as they are made.
    using Output = std::function<void(std::string_view)>;

    explicit RawDeflater(Output out);

    // Starts a new stream to out, as a new deflater would: the same input
    // gives the same bytes. Its tables are kept, so that a zip of tens of
    // thousands of small entries does not clear them for each.
    void Restart(Output out);

    void Put(std::string_view piece);
    // Ends the stream; nothing may be put after until Restart.
    void Finish();

    // The bytes put into the stream and their CRC-32 as the zip format
    // computes it.
    std::uint64_t Size() const { return size_; }
    std::uint32_t Crc() const { return crc_; }

private:
    struct Token {
        std::uint16_t lengthOrLiteral;  // a literal byte when distance is 0
        std::uint16_t distance;
    };

    void Deflate(bool finishing);
    // Enters every position before `position` in the hash chains.
    void InsertUpTo(std::uint64_t position);
    // The longest match at position, at most `limit` bytes; its distance in *distance.
    std::size_t LongestMatch(std::uint64_t position, std::size_t limit,
                             std::uint16_t* distance) const;
    void EndBlock(bool last);
    void PutBits(std::uint32_t bits, int count);
    void AlignToByte();
    void FlushBytes(bool all);
    const char* At(std::uint64_t position) const;

    Output out_;
    // The input from bufferStart_ on: the window behind the next position,
    // the bytes not yet deflated, and the current block's bytes for a
    // stored block.
    std::string buffer_;
    std::uint64_t bufferStart_ = 0;
    // Absolute positions: the stream's first byte, the next byte to deflate,
    // the end of the input, and the first byte of the current block.
    std::uint64_t streamStart_ = 0;
    std::uint64_t next_ = 0;
    std::uint64_t end_ = 0;
    std::uint64_t blockStart_ = 0;
    std::uint64_t inserted_ = 0;
    // Hash chains: the last position of each three-byte hash, and for each
    // position of the window the one before it with the same hash. Positions
    // before streamStart_ are those of an earlier stream and count as none.
    std::vector<std::uint64_t> head_;
    std::vector<std::uint64_t> previous_;
    std::vector<Token> tokens_;
    std::string bits_;
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::uint64_t size_ = 0;
    std::uint32_t crc_ = 0;
};

}  // namespace tolvane
