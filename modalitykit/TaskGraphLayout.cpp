#include "TaskGraphLayout.h"

#include "MInteractionModel.h"

#include <algorithm>
#include <numeric>

namespace {

// Depth-first from task 0 (then from every task not yet reached, in order):
// a transition to a task still on the search stack closes a loop.
std::vector<bool> findLoopEdges(int n, const std::vector<std::pair<int, int>>& edges, const std::vector<std::vector<int>>& out)
{
    std::vector<bool> loop(edges.size(), false);
    std::vector<int> state(static_cast<size_t>(n), 0);  // 0 unseen, 1 on stack, 2 done
    for (int root = 0; root < n; ++root) {
        if (state[static_cast<size_t>(root)]) continue;
        // (task, next outgoing edge to look at)
        std::vector<std::pair<int, size_t>> stack{{root, 0}};
        state[static_cast<size_t>(root)] = 1;
        while (!stack.empty()) {
            auto& top = stack.back();
            const std::vector<int>& list = out[static_cast<size_t>(top.first)];
            if (top.second == list.size()) {
                state[static_cast<size_t>(top.first)] = 2;
                stack.pop_back();
                continue;
            }
            const int e = list[top.second++];
            const int to = edges[static_cast<size_t>(e)].second;
            if (state[static_cast<size_t>(to)] == 1)
                loop[static_cast<size_t>(e)] = true;
            else if (state[static_cast<size_t>(to)] == 0) {
                state[static_cast<size_t>(to)] = 1;
                stack.emplace_back(to, 0);
            }
        }
    }
    return loop;
}

}  // namespace

TaskGraphLayout::Result TaskGraphLayout::Compute(const MInteractionModel& model)
{
    return Compute(model.GetNumTasks(), model.GetTransitions(), Settings());
}

TaskGraphLayout::Result TaskGraphLayout::Compute(int numTasks, const std::vector<std::pair<int, int>>& transitions)
{
    return Compute(numTasks, transitions, Settings());
}

TaskGraphLayout::Result TaskGraphLayout::Compute(int numTasks, const std::vector<std::pair<int, int>>& transitions,
                                                 const Settings& settings)
{
    Result r;
    const int n = std::max(0, numTasks);
    const size_t un = static_cast<size_t>(n);
    std::vector<std::pair<int, int>> edges;
    for (const auto& t : transitions)
        if (t.first >= 0 && t.first < n && t.second >= 0 && t.second < n) edges.push_back(t);
    std::vector<std::vector<int>> out(un);
    for (size_t e = 0; e < edges.size(); ++e) out[static_cast<size_t>(edges[e].first)].push_back(static_cast<int>(e));
    const std::vector<bool> loop = findLoopEdges(n, edges, out);

    // Longest path over the loop-free transitions, in topological order.
    std::vector<int> indegree(un, 0), layer(un, 0);
    for (size_t e = 0; e < edges.size(); ++e)
        if (!loop[e]) ++indegree[static_cast<size_t>(edges[e].second)];
    std::vector<int> ready;
    for (int i = n - 1; i >= 0; --i)
        if (indegree[static_cast<size_t>(i)] == 0) ready.push_back(i);
    while (!ready.empty()) {
        const int t = ready.back();
        ready.pop_back();
        for (int e : out[static_cast<size_t>(t)]) {
            if (loop[static_cast<size_t>(e)]) continue;
            const int to = edges[static_cast<size_t>(e)].second;
            layer[static_cast<size_t>(to)] = std::max(layer[static_cast<size_t>(to)], layer[static_cast<size_t>(t)] + 1);
            if (--indegree[static_cast<size_t>(to)] == 0) ready.push_back(to);
        }
    }
    r.numLayers = n ? *std::max_element(layer.begin(), layer.end()) + 1 : 0;

    // Order within each layer: model order first, then by the mean column of
    // the predecessors in the layers above.
    std::vector<std::vector<int>> layers(static_cast<size_t>(r.numLayers));
    for (int i = 0; i < n; ++i) layers[static_cast<size_t>(layer[static_cast<size_t>(i)])].push_back(i);
    std::vector<double> column(un, 0.0);
    std::vector<std::vector<int>> in(un);
    for (size_t e = 0; e < edges.size(); ++e)
        if (!loop[e]) in[static_cast<size_t>(edges[e].second)].push_back(edges[e].first);
    for (auto& l : layers) {
        std::vector<double> key(l.size());
        for (size_t k = 0; k < l.size(); ++k) {
            const std::vector<int>& pred = in[static_cast<size_t>(l[k])];
            key[k] = pred.empty() ? static_cast<double>(k)
                                  : std::accumulate(pred.begin(), pred.end(), 0.0,
                                                    [&column](double s, int p) { return s + column[static_cast<size_t>(p)]; }) /
                                        static_cast<double>(pred.size());
        }
        std::vector<size_t> order(l.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key[a] < key[b]; });
        std::vector<int> sorted;
        for (size_t k : order) sorted.push_back(l[k]);
        l = sorted;
        // Columns centred on 0 so a lone task sits under the middle of the layer above.
        for (size_t k = 0; k < l.size(); ++k)
            column[static_cast<size_t>(l[k])] = static_cast<double>(k) - (static_cast<double>(l.size()) - 1.0) / 2.0;
    }

    size_t widest = 0;
    for (const auto& l : layers) widest = std::max(widest, l.size());
    const double stepX = settings.boxWidth + settings.horizontalGap;
    const double stepY = settings.boxHeight + settings.verticalGap;
    r.width = 2 * settings.margin + (widest ? static_cast<double>(widest) * stepX - settings.horizontalGap : 0.0);
    r.height = 2 * settings.margin + (r.numLayers ? r.numLayers * stepY - settings.verticalGap : 0.0);
    r.boxes.resize(un);
    for (size_t li = 0; li < layers.size(); ++li) {
        for (size_t k = 0; k < layers[li].size(); ++k) {
            Box& b = r.boxes[static_cast<size_t>(layers[li][k])];
            b.layer = static_cast<int>(li);
            b.column = static_cast<int>(k);
            b.w = settings.boxWidth;
            b.h = settings.boxHeight;
            b.x = r.width / 2.0 + column[static_cast<size_t>(layers[li][k])] * stepX - settings.boxWidth / 2.0;
            b.y = settings.margin + static_cast<double>(li) * stepY;
        }
    }
    for (size_t e = 0; e < edges.size(); ++e) {
        Edge edge;
        edge.from = edges[e].first;
        edge.to = edges[e].second;
        edge.loop = loop[e];
        r.edges.push_back(edge);
    }
    return r;
}
