// SPDX-License-Identifier: GPL-3.0-or-later
// The Huffman codes of a deflate block and the tables of its symbols.
#include "output/deflate_codes.h"

#include <algorithm>
#include <utility>

namespace tolvane::deflate_codes {
namespace {

int LengthCode(std::size_t length) {
    int code = 0;
    while (code + 1 < static_cast<int>(kLengthBase.size()) && kLengthBase[code + 1] <= length)
        ++code;
    return code;
}

// The canonical codes of the lengths, bit-reversed as deflate writes them.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::array<int, kMaxBits + 1> count{};
    for (const std::uint8_t length : lengths) ++count[length];
    count[0] = 0;
    std::array<int, kMaxBits + 2> next{};
    int code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
        code = (code + count[static_cast<std::size_t>(bits - 1)]) << 1;
        next[static_cast<std::size_t>(bits)] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int length = lengths[s];
        if (length == 0) continue;
        int value = next[static_cast<std::size_t>(length)]++;
        int reversed = 0;
        for (int bit = 0; bit < length; ++bit, value >>= 1)
            reversed = (reversed << 1) | (value & 1);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
    return codes;
}

}  // namespace

int DistanceCode(std::size_t distance) {
    const auto above = std::upper_bound(kDistanceBase.begin(), kDistanceBase.end(), distance);
    return static_cast<int>(above - kDistanceBase.begin()) - 1;
}

const std::array<std::uint8_t, kMaxMatch + 1>& LengthCodes() {
    static const std::array<std::uint8_t, kMaxMatch + 1> codes = [] {
        std::array<std::uint8_t, kMaxMatch + 1> table{};
        for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length)
            table[length] = static_cast<std::uint8_t>(LengthCode(length));
        return table;
    }();
    return codes;
}

std::vector<std::uint8_t> CodeLengths(const std::vector<std::uint32_t>& frequencies, int maxBits) {
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    std::vector<std::uint64_t> weights(frequencies.begin(), frequencies.end());
    while (true) {
        struct Node {
            std::uint64_t weight;
            int parent;
        };
        std::vector<Node> nodes;
        std::vector<int> symbols;
        for (std::size_t s = 0; s < weights.size(); ++s) {
            if (weights[s] == 0) continue;
            symbols.push_back(static_cast<int>(s));
            nodes.push_back({weights[s], -1});
        }
        if (symbols.empty()) return lengths;
        if (symbols.size() == 1) {
            lengths[static_cast<std::size_t>(symbols[0])] = 1;
            return lengths;
        }
        // A min-heap of (weight, node); a node made later sorts after an
        // earlier one of the same weight.
        using Entry = std::pair<std::uint64_t, int>;
        std::vector<Entry> heap;
        for (int n = 0; n < static_cast<int>(nodes.size()); ++n)
            heap.emplace_back(nodes[static_cast<std::size_t>(n)].weight, n);
        const auto later = [](const Entry& a, const Entry& b) { return a > b; };
        std::make_heap(heap.begin(), heap.end(), later);
        while (heap.size() > 1) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const Entry a = heap.back();
            heap.pop_back();
            std::pop_heap(heap.begin(), heap.end(), later);
            const Entry b = heap.back();
            heap.pop_back();
            const int made = static_cast<int>(nodes.size());
            nodes.push_back({a.first + b.first, -1});
            nodes[static_cast<std::size_t>(a.second)].parent = made;
            nodes[static_cast<std::size_t>(b.second)].parent = made;
            heap.emplace_back(a.first + b.first, made);
            std::push_heap(heap.begin(), heap.end(), later);
        }
        // Parents come after their children, so depths fill from the root down.
        std::vector<int> depth(nodes.size(), 0);
        for (int n = static_cast<int>(nodes.size()) - 2; n >= 0; --n)
            depth[static_cast<std::size_t>(n)] =
                depth[static_cast<std::size_t>(nodes[static_cast<std::size_t>(n)].parent)] + 1;
        int deepest = 0;
        for (std::size_t i = 0; i < symbols.size(); ++i) deepest = std::max(deepest, depth[i]);
        if (deepest <= maxBits) {
            for (std::size_t i = 0; i < symbols.size(); ++i)
                lengths[static_cast<std::size_t>(symbols[i])] = static_cast<std::uint8_t>(depth[i]);
            return lengths;
        }
        for (std::uint64_t& weight : weights)
            if (weight != 0) weight = (weight >> 1) | 1;
    }
}

Code MakeCode(std::vector<std::uint8_t> lengths) {
    Code code{std::move(lengths), {}};
    code.codes = CanonicalCodes(code.lengths);
    return code;
}

const Code& FixedLiterals() {
    static const Code code = [] {
        std::vector<std::uint8_t> lengths(288, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        return MakeCode(std::move(lengths));
    }();
    return code;
}

const Code& FixedDistances() {
    static const Code code = MakeCode(std::vector<std::uint8_t>(kDistanceCodes, 5));
    return code;
}

std::vector<LengthSymbol> RunLengths(const std::vector<std::uint8_t>& lengths) {
    std::vector<LengthSymbol> out;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length) ++run;
        i += run;
        if (length == 0) {
            while (run >= 11) {
                const std::size_t take = std::min<std::size_t>(run, 138);
                out.push_back({18, static_cast<std::uint8_t>(take - 11)});
                run -= take;
            }
            if (run >= 3) {
                out.push_back({17, static_cast<std::uint8_t>(run - 3)});
                run = 0;
            }
        } else {
            out.push_back({length, 0});
            --run;
            while (run >= 3) {
                const std::size_t take = std::min<std::size_t>(run, 6);
                out.push_back({16, static_cast<std::uint8_t>(take - 3)});
                run -= take;
            }
        }
        for (; run > 0; --run) out.push_back({length, 0});
    }
    return out;
}

int RepeatBits(std::uint8_t symbol) { return symbol == 16 ? 2 : symbol == 17 ? 3 : 7; }

}  // namespace tolvane::deflate_codes
