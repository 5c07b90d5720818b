// SPDX-License-Identifier: GPL-3.0-or-later
// The deflater: the LZ77 matcher over its window and the writing of its
// blocks in the form that comes out smallest.
#include "output/deflate.h"

#include <algorithm>
#include <array>
#include <utility>

#include "output/deflate_codes.h"

namespace tolvane {
using namespace deflate_codes;

namespace {

constexpr std::uint64_t kWindow = 32768;
constexpr std::uint64_t kWindowMask = kWindow - 1;
// A match is only looked for with this much input ahead (or at the end),
// so that where the pieces were cut never changes a match.
constexpr std::uint64_t kLookahead = kMaxMatch + 2;
constexpr int kHashBits = 15;
// How far down a hash chain a match is looked for, the length that is good
// enough to stop looking, and the length below which the next position is
// tried for a longer one. An exam package comes within 1 % of zlib's
// default level with a third of its chain.
constexpr int kMaxChain = 48;
constexpr std::size_t kNiceLength = 128;
constexpr std::size_t kLazyBelow = 32;
// A block ends after this many symbols or bytes, so that its codes follow
// the text and the bytes a stored block needs stay few.
constexpr std::size_t kBlockTokens = 16384;
constexpr std::uint64_t kBlockBytes = 1u << 18;
constexpr std::size_t kStoredMax = 0xffff;
constexpr std::size_t kFlushBytes = 16384;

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

std::uint32_t Hash(const char* bytes) {
    const std::uint32_t three =
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2])) << 16;
    return (three * 0x9E3779B1u) >> (32 - kHashBits);
}

}  // namespace

RawDeflater::RawDeflater(Output out)
    : head_(std::size_t{1} << kHashBits, 0), previous_(kWindow, 0) {
    tokens_.reserve(kBlockTokens);
    Restart(std::move(out));
}

void RawDeflater::Restart(Output out) {
    out_ = std::move(out);
    // Every position of an earlier stream lies before the new start, and
    // the first stream's start lies above the tables' zeros.
    streamStart_ = end_ + 2 * kWindow;
    next_ = end_ = blockStart_ = inserted_ = bufferStart_ = streamStart_;
    buffer_.clear();
    tokens_.clear();
    bits_.clear();
    bitBuffer_ = 0;
    bitCount_ = 0;
    size_ = 0;
    crc_ = 0;
}

void RawDeflater::Put(std::string_view piece) {
    crc_ = Crc32(crc_, piece);
    size_ += piece.size();
    buffer_.append(piece);
    end_ += piece.size();
    Deflate(false);
}

void RawDeflater::Finish() {
    Deflate(true);
    EndBlock(true);
    AlignToByte();
    FlushBytes(true);
}

const char* RawDeflater::At(std::uint64_t position) const {
    return buffer_.data() + (position - bufferStart_);
}

void RawDeflater::InsertUpTo(std::uint64_t position) {
    for (; inserted_ < position; ++inserted_) {
        if (inserted_ + kMinMatch > end_) continue;
        std::uint64_t& head = head_[Hash(At(inserted_))];
        previous_[inserted_ & kWindowMask] = head;
        head = inserted_;
    }
}

std::size_t RawDeflater::LongestMatch(std::uint64_t position, std::size_t limit,
                                      std::uint16_t* distance) const {
    if (limit < kMinMatch) return 0;
    const char* here = At(position);
    std::size_t best = kMinMatch - 1;
    std::uint64_t candidate = head_[Hash(here)];
    for (int chain = 0; chain < kMaxChain; ++chain) {
        if (candidate < streamStart_ || candidate >= position || position - candidate > kWindow)
            break;
        const char* there = At(candidate);
        if (there[best] == here[best]) {
            std::size_t length = 0;
            while (length < limit && there[length] == here[length]) ++length;
            if (length > best) {
                best = length;
                *distance = static_cast<std::uint16_t>(position - candidate);
                if (length >= limit || length >= kNiceLength) break;
            }
        }
        const std::uint64_t before = previous_[candidate & kWindowMask];
        if (before >= candidate) break;
        candidate = before;
    }
    return best >= kMinMatch ? best : 0;
}

void RawDeflater::Deflate(bool finishing) {
    while (next_ < end_ && (finishing || end_ - next_ >= kLookahead)) {
        const auto limitAt = [&](std::uint64_t position) {
            return static_cast<std::size_t>(std::min<std::uint64_t>(end_ - position, kMaxMatch));
        };
        InsertUpTo(next_);
        std::uint16_t distance = 0;
        const std::size_t length = LongestMatch(next_, limitAt(next_), &distance);
        bool literal = length == 0;
        if (!literal && length < kLazyBelow && next_ + 1 < end_) {
            // A longer match at the next byte is worth this byte as a literal.
            InsertUpTo(next_ + 1);
            std::uint16_t later = 0;
            literal = LongestMatch(next_ + 1, limitAt(next_ + 1), &later) > length;
        }
        if (literal) {
            tokens_.push_back(
                {static_cast<std::uint16_t>(static_cast<unsigned char>(*At(next_))), 0});
            ++next_;
        } else {
            tokens_.push_back({static_cast<std::uint16_t>(length), distance});
            next_ += length;
        }
        if (tokens_.size() >= kBlockTokens || next_ - blockStart_ >= kBlockBytes) EndBlock(false);
    }
}

void RawDeflater::EndBlock(bool last) {
    const auto& lengthCodes = LengthCodes();
    std::vector<std::uint32_t> literalCounts(kLiteralCodes, 0);
    std::vector<std::uint32_t> distanceCounts(kDistanceCodes, 0);
    for (const Token& token : tokens_) {
        if (token.distance == 0) {
            ++literalCounts[token.lengthOrLiteral];
        } else {
            ++literalCounts[static_cast<std::size_t>(257 + lengthCodes[token.lengthOrLiteral])];
            ++distanceCounts[static_cast<std::size_t>(DistanceCode(token.distance))];
        }
    }
    literalCounts[kEndOfBlock] = 1;

    // Each code of the dynamic block has two symbols at least, so that it is
    // complete for every inflater.
    std::vector<std::uint32_t> literalWeights = literalCounts;
    std::vector<std::uint32_t> distanceWeights = distanceCounts;
    if (std::count_if(literalWeights.begin(), literalWeights.end(), [](auto n) { return n; }) < 2)
        literalWeights[0] = std::max<std::uint32_t>(literalWeights[0], 1);
    for (std::size_t d = 0; std::count_if(distanceWeights.begin(), distanceWeights.end(),
                                          [](auto n) { return n; }) < 2;
         ++d)
        distanceWeights[d] = std::max<std::uint32_t>(distanceWeights[d], 1);
    const Code literals = MakeCode(CodeLengths(literalWeights, kMaxBits));
    const Code distances = MakeCode(CodeLengths(distanceWeights, kMaxBits));

    int literalsUsed = kLiteralCodes;
    while (literalsUsed > 257 && literals.lengths[static_cast<std::size_t>(literalsUsed - 1)] == 0)
        --literalsUsed;
    int distancesUsed = kDistanceCodes;
    while (distancesUsed > 1 && distances.lengths[static_cast<std::size_t>(distancesUsed - 1)] == 0)
        --distancesUsed;
    std::vector<std::uint8_t> allLengths(literals.lengths.begin(),
                                         literals.lengths.begin() + literalsUsed);
    allLengths.insert(allLengths.end(), distances.lengths.begin(),
                      distances.lengths.begin() + distancesUsed);
    const std::vector<LengthSymbol> runs = RunLengths(allLengths);
    std::vector<std::uint32_t> runCounts(19, 0);
    for (const LengthSymbol& run : runs) ++runCounts[run.symbol];
    const Code lengthCode = MakeCode(CodeLengths(runCounts, kMaxLengthBits));
    int lengthsSent = 19;
    while (lengthsSent > 4 &&
           lengthCode.lengths[kLengthOrder[static_cast<std::size_t>(lengthsSent - 1)]] == 0)
        --lengthsSent;

    // The size of the block in each form, in bits.
    const auto symbolBits = [&](const Code& lits, const Code& dists) {
        std::uint64_t bits = lits.lengths[kEndOfBlock];
        for (int s = 0; s < kLiteralCodes; ++s) {
            const std::uint64_t n =
                s == kEndOfBlock ? 0 : literalCounts[static_cast<std::size_t>(s)];
            bits += n * (lits.lengths[static_cast<std::size_t>(s)] +
                         (s > kEndOfBlock ? kLengthExtra[static_cast<std::size_t>(s - 257)] : 0));
        }
        for (int d = 0; d < kDistanceCodes; ++d)
            bits += std::uint64_t{distanceCounts[static_cast<std::size_t>(d)]} *
                    (dists.lengths[static_cast<std::size_t>(d)] +
                     kDistanceExtra[static_cast<std::size_t>(d)]);
        return bits;
    };
    std::uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(lengthsSent) +
                                symbolBits(literals, distances);
    for (const LengthSymbol& run : runs)
        dynamicBits +=
            lengthCode.lengths[run.symbol] + (run.symbol >= 16 ? RepeatBits(run.symbol) : 0);
    const std::uint64_t fixedBits = 3 + symbolBits(FixedLiterals(), FixedDistances());
    const std::uint64_t blockBytes = next_ - blockStart_;
    const std::uint64_t pieces =
        std::max<std::uint64_t>(1, (blockBytes + kStoredMax - 1) / kStoredMax);
    const std::uint64_t storedBits = 3 + static_cast<std::uint64_t>((8 - (bitCount_ + 3) % 8) % 8) +
                                     32 + (pieces - 1) * 40 + 8 * blockBytes;

    if (storedBits <= fixedBits && storedBits <= dynamicBits) {
        for (std::uint64_t piece = 0; piece < pieces; ++piece) {
            const std::uint64_t from = blockStart_ + piece * kStoredMax;
            const std::uint64_t size = std::min<std::uint64_t>(kStoredMax, next_ - from);
            PutBits(last && piece + 1 == pieces ? 1 : 0, 1);
            PutBits(0, 2);
            AlignToByte();
            PutBits(static_cast<std::uint32_t>(size), 16);
            PutBits(static_cast<std::uint32_t>(~size & 0xffff), 16);
            bits_.append(At(from), static_cast<std::size_t>(size));
            FlushBytes(false);
        }
    } else {
        const bool fixed = fixedBits <= dynamicBits;
        const Code& lits = fixed ? FixedLiterals() : literals;
        const Code& dists = fixed ? FixedDistances() : distances;
        PutBits(last ? 1 : 0, 1);
        PutBits(fixed ? 1 : 2, 2);
        if (!fixed) {
            PutBits(static_cast<std::uint32_t>(literalsUsed - 257), 5);
            PutBits(static_cast<std::uint32_t>(distancesUsed - 1), 5);
            PutBits(static_cast<std::uint32_t>(lengthsSent - 4), 4);
            for (int i = 0; i < lengthsSent; ++i)
                PutBits(lengthCode.lengths[kLengthOrder[static_cast<std::size_t>(i)]], 3);
            for (const LengthSymbol& run : runs) {
                PutBits(lengthCode.codes[run.symbol], lengthCode.lengths[run.symbol]);
                if (run.symbol >= 16) PutBits(run.extra, RepeatBits(run.symbol));
            }
        }
        for (const Token& token : tokens_) {
            if (token.distance == 0) {
                PutBits(lits.codes[token.lengthOrLiteral], lits.lengths[token.lengthOrLiteral]);
            } else {
                const int lc = lengthCodes[token.lengthOrLiteral];
                const auto symbol = static_cast<std::size_t>(257 + lc);
                PutBits(lits.codes[symbol], lits.lengths[symbol]);
                PutBits(token.lengthOrLiteral - kLengthBase[static_cast<std::size_t>(lc)],
                        kLengthExtra[static_cast<std::size_t>(lc)]);
                const auto dc = static_cast<std::size_t>(DistanceCode(token.distance));
                PutBits(dists.codes[dc], dists.lengths[dc]);
                PutBits(token.distance - kDistanceBase[dc], kDistanceExtra[dc]);
            }
            FlushBytes(false);
        }
        PutBits(lits.codes[kEndOfBlock], lits.lengths[kEndOfBlock]);
    }
    tokens_.clear();
    blockStart_ = next_;
    // Keep the window behind the next byte; drop what lies before it once
    // that is worth a copy.
    const std::uint64_t keep = std::max(bufferStart_, next_ > kWindow ? next_ - kWindow : 0);
    if (keep - bufferStart_ >= 2 * kWindow) {
        buffer_.erase(0, static_cast<std::size_t>(keep - bufferStart_));
        bufferStart_ = keep;
    }
}

void RawDeflater::PutBits(std::uint32_t bits, int count) {
    bitBuffer_ |= std::uint64_t{bits} << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
        bits_ += static_cast<char>(bitBuffer_ & 0xff);
        bitBuffer_ >>= 8;
        bitCount_ -= 8;
    }
}

void RawDeflater::AlignToByte() {
    if (bitCount_ > 0) PutBits(0, 8 - bitCount_);
}

void RawDeflater::FlushBytes(bool all) {
    if (bits_.empty() || (!all && bits_.size() < kFlushBytes)) return;
    out_(bits_);
    bits_.clear();
}

}  // namespace tolvane
