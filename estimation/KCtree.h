#pragma once

// The kc-tree of a data set, built by the sliding-midpoint rule. Nodes are
// kept in arenas owned by the tree.
#include <deque>
#include <memory>
#include <vector>

#include "KCleaf.h"
#include "KCsplit.h"
#include "statfit_global.h"

class STATFIT_EXPORT KCtree {
public:
    // pts: n points of dim doubles, row-major; must outlive the tree.
    KCtree(const double* pts, int n, int dim);
    KCtree(const KCtree&) = delete;
    KCtree& operator=(const KCtree&) = delete;

    const KCnode* root() const { return root_; }
    int nodeCount() const { return static_cast<int>(splits_.size() + leaves_.size()); }
    int depth() const { return depth_; }
    // Permutation of the point indices in leaf order.
    const std::vector<int>& pointOrder() const { return pidx_; }
    const double* points() const { return pts_; }

    // For one-dimensional data, the same nodes as plain records in
    // depth-first order (a node, its low subtree, its high subtree), so the
    // filter runs without a virtual call or an allocation per node.
    struct Node1D {
        double lo = 0.0, hi = 0.0;  // the cell
        double sum = 0.0, sumSq = 0.0;
        int count = 0;
        int child[2] = {-1, -1};  // -1: a leaf
        int first = 0;            // a leaf's points: pointOrder()[first .. first + nIdx)
        int nIdx = 0;
    };
    const std::vector<Node1D>& nodes1D() const { return flat_; }

private:
    KCnode* build(int first, int n, std::vector<double>& lo, std::vector<double>& hi, int level);
    double* newVector();
    void computeSums(KCnode* node, bool isLeaf);

    const double* pts_;
    int n_;
    int dim_;
    std::vector<int> pidx_;
    std::vector<double> perm_;  // the points in pidx_ order (sequential access while building)
    std::deque<KCsplit> splits_;
    std::deque<KCleaf> leaves_;
    // Sums and cells, dim doubles each, carved from fixed blocks so that
    // pointers stay valid.
    std::vector<std::unique_ptr<double[]>> blocks_;
    size_t blockUsed_ = 0;
    size_t blockSize_ = 0;
    KCnode* root_ = nullptr;
    int depth_ = 0;
    std::vector<Node1D> flat_;
};
