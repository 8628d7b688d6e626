/*
 * Stores filter results in an open-addressing hash table with linear probing. home hashes the k
 * centre bit patterns to a starting slot, and find and insert walk forward from there until they
 * reach an empty slot or an exact key match. There are at least twice as many slots as the
 * capacity and insert stops at capacity, so at least half the slots stay empty and every probe
 * ends. The slot array and its used flags are allocated on the first insert and again whenever k
 * changes.
 */
#include "KMfilterMemo.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint64_t bitsOf(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// One multiply-rotate round per centre and a final fold: the table is
// small, so the low bits only need to differ between neighbouring values.
std::uint64_t step(std::uint64_t h, std::uint64_t bits)
{
    h = (h ^ bits) * 0x9e3779b97f4a7c15ULL;
    return (h << 29) | (h >> 35);
}

}  // namespace

KMfilterMemo::KMfilterMemo(int capacity) : capacity_(capacity < 1 ? 1 : capacity)
{
    // The slot count is the smallest power of two not below twice the capacity: 512 gives 1024,
    // and 3 gives 8. Being a power of two lets the probe wrap with a mask.
    slots_ = 1;
    while (slots_ < 2 * static_cast<std::size_t>(capacity_)) slots_ <<= 1;
}

void KMfilterMemo::clear()
{
    count_ = 0;
    std::fill(used_.begin(), used_.end(), std::uint8_t{0});
}

std::size_t KMfilterMemo::home(const double* centres) const
{
    std::uint64_t h = 0;
    for (int j = 0; j < k_; ++j) h = step(h, bitsOf(centres[j]));
    h ^= h >> 32;
    h *= 0xbf58476d1ce4e5b9ULL;
    // Only the upper bits of the mixed hash are kept, masked down to the slot count.
    return static_cast<std::size_t>(h >> 40) & (slots_ - 1);
}

bool KMfilterMemo::sameKey(const double* a, const double* b) const
{
    // Keys are compared bit for bit rather than with ==, so 0.0 and -0.0 are different keys.
    for (int j = 0; j < k_; ++j)
        if (bitsOf(a[j]) != bitsOf(b[j])) return false;
    return true;
}

bool KMfilterMemo::find(const double* centres, int k, double* sums, double* sumSqs, int* weights) const
{
    // A table that has never been filled, or that holds another k, is never probed, so slot() is
    // not read before table_ exists.
    if (k != k_ || count_ == 0) return false;
    for (std::size_t i = home(centres);; i = (i + 1) & (slots_ - 1)) {
        if (!used_[i]) return false;
        const double* s = slot(i);
        if (!sameKey(s, centres)) continue;
        for (int j = 0; j < k; ++j) {
            sums[j] = s[k + j];
            sumSqs[j] = s[2 * k + j];
            // Counts were stored as doubles and convert back exactly.
            weights[j] = static_cast<int>(s[3 * k + j]);
        }
        return true;
    }
}

void KMfilterMemo::insert(const double* centres, int k, const double* sums, const double* sumSqs, const int* weights)
{
    if (k < 1 || k > kMaxCentres) return;
    // A new k changes the stride, so every stored entry is dropped and the table starts afresh.
    if (k != k_ || !table_) {
        k_ = k;
        stride_ = 4 * static_cast<std::size_t>(k);
        table_.reset(new double[slots_ * stride_]);
        used_.assign(slots_, 0);
        count_ = 0;
    }
    if (count_ >= capacity_) return;
    std::size_t i = home(centres);
    for (; used_[i]; i = (i + 1) & (slots_ - 1))
        if (sameKey(slot(i), centres)) return;  // already there
    double* s = slot(i);
    for (int j = 0; j < k; ++j) {
        s[j] = centres[j];
        s[k + j] = sums[j];
        s[2 * k + j] = sumSqs[j];
        s[3 * k + j] = static_cast<double>(weights[j]);
    }
    used_[i] = 1;
    ++count_;
}
