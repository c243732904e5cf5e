/*
 * Finds the threshold that best splits a histogram in two, using whole numbers throughout. One
 * pass moves the split upwards, keeping running counts and sums for the lower class and taking the
 * upper class from the totals. Each split gets a fraction as its score, and two fractions are
 * compared by cross-multiplying in 256-bit arithmetic.
 */
#include "images/OtsuThreshold.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// An unsigned number of 256 bits, 32 a limb from the lowest: a score's
// numerator times the other's denominator is under 2^256 for 2^40 pixels.
struct Wide {
    static constexpr std::size_t kLimbs = 8;
    std::array<std::uint32_t, kLimbs> limbs{};
};

Wide wideOf(std::uint64_t value) {
    Wide wide;
    wide.limbs[0] = static_cast<std::uint32_t>(value);
    wide.limbs[1] = static_cast<std::uint32_t>(value >> 32);
    return wide;
}

// Long multiplication, limb by limb, with anything past 256 bits dropped. The sum cannot overflow:
// its largest value is exactly 2^64 - 1.
Wide product(const Wide &a, const Wide &b) {
    Wide result;
    for (std::size_t i = 0; i < Wide::kLimbs; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; i + j < Wide::kLimbs; ++j) {
            const std::uint64_t sum =
                std::uint64_t{result.limbs[i + j]} + std::uint64_t{a.limbs[i]} * b.limbs[j] + carry;
            result.limbs[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
    }
    return result;
}

bool less(const Wide &a, const Wide &b) {
    for (std::size_t i = Wide::kLimbs; i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) {
            return a.limbs[i] < b.limbs[i];
        }
    }
    return false;
}

// a - b for a >= b.
Wide difference(const Wide &a, const Wide &b) {
    Wide result;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < Wide::kLimbs; ++i) {
        const std::uint64_t taken = std::uint64_t{b.limbs[i]} + borrow;
        // For 2^32 - 1, the lowest limb 0 borrows and becomes 2^32 - 1, and the next, 1, pays it
        // back and becomes 0.
        borrow = a.limbs[i] < taken ? 1 : 0;
        result.limbs[i] =
            static_cast<std::uint32_t>((std::uint64_t{a.limbs[i]} + (borrow << 32)) - taken);
    }
    return result;
}

// w0 w1 (m0 - m1)^2 = (s0 w1 - s1 w0)^2 / (w0 w1), s the sums of Y: kept as
// that numerator and denominator, 0 / 1 when a class is empty.
struct Score {
    Wide numerator = wideOf(0);
    Wide denominator = wideOf(1);
};

// Two pixels summing to 20 against one of 100 give |20 x 1 - 100 x 2| = 180, so the score is 32400
// / 2 = 16200. The smaller product is taken from the larger because Wide has no sign.
Score scoreOf(std::uint64_t w0, std::uint64_t s0, std::uint64_t w1, std::uint64_t s1) {
    if (w0 == 0 || w1 == 0) {
        return {};
    }
    const Wide a = product(wideOf(s0), wideOf(w1));
    const Wide b = product(wideOf(s1), wideOf(w0));
    const Wide spread = less(a, b) ? difference(b, a) : difference(a, b);
    return {product(spread, spread), product(wideOf(w0), wideOf(w1))};
}

// Cross-multiplying keeps the order because neither denominator is 0. Equal scores give false.
bool greater(const Score &a, const Score &b) {
    return less(product(b.numerator, a.denominator), product(a.numerator, b.denominator));
}

} // namespace

int otsuThreshold(const Histogram &histogram) {
    std::uint64_t pixels = 0;
    std::uint64_t sum = 0;
    for (std::size_t y = 0; y < histogram.size(); ++y) {
        pixels += histogram[y];
        sum += histogram[y] * y;
    }
    int best = 1;
    Score bestScore;
    std::uint64_t w0 = 0;
    std::uint64_t s0 = 0;
    for (int t = 1; t <= 255; ++t) {
        const std::size_t below = static_cast<std::size_t>(t - 1);
        w0 += histogram[below];
        s0 += histogram[below] * below;
        const Score score = scoreOf(w0, s0, pixels - w0, sum - s0);
        // Only a strictly greater score replaces the best, so the smallest t wins a tie. With two
        // pixels at 10 and one at 100, t = 11 to 100 score alike and 11 is kept.
        if (greater(score, bestScore)) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}
