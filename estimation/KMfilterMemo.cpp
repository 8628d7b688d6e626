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

// splitmix64's finaliser: neighbouring centre values spread over the table.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

KMfilterMemo::KMfilterMemo(int capacity) : capacity_(capacity < 1 ? 1 : capacity)
{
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
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (int j = 0; j < k_; ++j) h = mix(h ^ bitsOf(centres[j]));
    return static_cast<std::size_t>(h) & (slots_ - 1);
}

bool KMfilterMemo::sameKey(const double* a, const double* b) const
{
    return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(k_)) == 0;
}

bool KMfilterMemo::find(const double* centres, int k, double* sums, double* sumSqs, int* weights) const
{
    if (k != k_ || count_ == 0) return false;
    for (std::size_t i = home(centres);; i = (i + 1) & (slots_ - 1)) {
        if (!used_[i]) return false;
        const double* s = slot(i);
        if (!sameKey(s, centres)) continue;
        std::memcpy(sums, s + k, sizeof(double) * static_cast<std::size_t>(k));
        std::memcpy(sumSqs, s + 2 * k, sizeof(double) * static_cast<std::size_t>(k));
        for (int j = 0; j < k; ++j) weights[j] = static_cast<int>(s[3 * k + j]);
        return true;
    }
}

void KMfilterMemo::insert(const double* centres, int k, const double* sums, const double* sumSqs, const int* weights)
{
    if (k < 1 || k > kMaxCentres) return;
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
    std::memcpy(s, centres, sizeof(double) * static_cast<std::size_t>(k));
    std::memcpy(s + k, sums, sizeof(double) * static_cast<std::size_t>(k));
    std::memcpy(s + 2 * k, sumSqs, sizeof(double) * static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) s[3 * k + j] = static_cast<double>(weights[j]);
    used_[i] = 1;
    ++count_;
}
