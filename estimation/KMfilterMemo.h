#pragma once

// What the filter found for centre sets already seen over one kc-tree: the
// per-centre sums, sums of squares and point counts, keyed by the centres'
// exact bit patterns. A local search returns to the same centres often (a
// swap lands where an earlier run went, and Lloyd's steps from there repeat
// the same path), and the filter's result depends on nothing but the tree
// and those bits, so a stored result is the result, to the last bit.
// For one-dimensional data and at most kMaxCentres centres; the table stops
// taking new entries when full. Not for use from several threads at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "statfit_global.h"

class STATFIT_EXPORT KMfilterMemo {
public:
    static constexpr int kMaxCentres = 4;

    explicit KMfilterMemo(int capacity = 512);
    KMfilterMemo(const KMfilterMemo&) = delete;
    KMfilterMemo& operator=(const KMfilterMemo&) = delete;

    // Copies the stored sums of these k centres; false when not stored.
    bool find(const double* centres, int k, double* sums, double* sumSqs, int* weights) const;
    // Stores them; ignored when the table is full or k is out of range. A
    // table holds one k at a time: another k starts it afresh.
    void insert(const double* centres, int k, const double* sums, const double* sumSqs, const int* weights);
    void clear();
    int size() const { return count_; }
    int capacity() const { return capacity_; }

private:
    // One slot: k keys, k sums, k sums of squares, k counts (as doubles,
    // exact below 2^53).
    double* slot(std::size_t i) const { return table_.get() + i * stride_; }
    std::size_t home(const double* centres) const;
    bool sameKey(const double* a, const double* b) const;

    int capacity_;
    int k_ = 0;
    int count_ = 0;
    std::size_t slots_ = 0;  // a power of two, at least twice the capacity
    std::size_t stride_ = 0;
    std::unique_ptr<double[]> table_;  // left uninitialised: used_ says what holds data
    std::vector<std::uint8_t> used_;
};
