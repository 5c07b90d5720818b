// SPDX-License-Identifier: GPL-3.0-or-later
// The Huffman side of a raw deflate stream: the tables of the length and
// distance codes, code lengths of a limited depth, canonical codes, the
// fixed codes, and the run-length coding of a dynamic block's lengths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvane::deflate_codes {

inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 258;

inline constexpr int kLiteralCodes = 286;
inline constexpr int kDistanceCodes = 30;
inline constexpr int kEndOfBlock = 256;
inline constexpr int kMaxBits = 15;
inline constexpr int kMaxLengthBits = 7;

inline constexpr std::array<std::uint16_t, 29> kLengthBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, 29> kLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<std::uint8_t, 30> kDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code-length code.
inline constexpr std::array<std::uint8_t, 19> kLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

int DistanceCode(std::size_t distance);

// The length code of every match length, 3 to 258.
const std::array<std::uint8_t, kMaxMatch + 1>& LengthCodes();

// Huffman code lengths of at most maxBits for the frequencies; 0 for an
// unused symbol. Ties are broken by the order of the nodes, so the same
// frequencies give the same lengths. Where the tree is too deep, the
// frequencies are halved towards one another until it fits.
std::vector<std::uint8_t> CodeLengths(const std::vector<std::uint32_t>& frequencies, int maxBits);

struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> codes;
};

// The code of the lengths, with its canonical codes.
Code MakeCode(std::vector<std::uint8_t> lengths);

// The fixed codes of a fixed Huffman block.
const Code& FixedLiterals();
const Code& FixedDistances();

// One symbol of the code-length code, with its repeat count's extra bits.
struct LengthSymbol {
    std::uint8_t symbol;
    std::uint8_t extra;
};

// The lengths of both codes, run-length coded as a dynamic block gives them.
std::vector<LengthSymbol> RunLengths(const std::vector<std::uint8_t>& lengths);

// The extra bits of a repeat symbol's count.
int RepeatBits(std::uint8_t symbol);

}  // namespace tolvane::deflate_codes
