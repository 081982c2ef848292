#pragma once
// The most that can flow from one node to another over edges of integer
// capacity (Dinic's method), from a flow already set on some edges.

#include <algorithm>
#include <limits>
#include <vector>

namespace zu {

class MaxFlow {
 public:
  static constexpr int kUnlimited = std::numeric_limits<int>::max() / 4;

  int AddNode() {
    if (nodes_ < adj_.size())
      adj_[nodes_].clear();
    else
      adj_.emplace_back();
    return int(nodes_++);
  }
  int Nodes() const { return int(nodes_); }
  // Back to no nodes and no edges, keeping the memory for the next network.
  void Clear() {
    nodes_ = 0;
    edges_.clear();
  }
  // The edge's index; its reverse follows it.
  int AddEdge(int from, int to, int capacity) {
    const int e = int(edges_.size());
    edges_.push_back({to, capacity});
    edges_.push_back({from, 0});
    adj_[size_t(from)].push_back(e);
    adj_[size_t(to)].push_back(e + 1);
    return e;
  }
  // What more the edge can carry.
  int Left(int edge) const { return edges_[size_t(edge)].capacity; }
  // Sends `amount` more over the edge (no more than it has left).
  void Send(int edge, int amount) {
    edges_[size_t(edge)].capacity -= amount;
    edges_[size_t(edge) ^ 1].capacity += amount;
  }
  void Run(int source, int sink) {
    while (levels(source, sink)) {
      next_.assign(nodes_, 0);
      while (push(source, sink, kUnlimited) > 0) {
      }
    }
  }
  int Flow(int edge) const { return edges_[size_t(edge) ^ 1].capacity; }
  // The nodes that more flow could reach from `from`, not passing `avoid`.
  std::vector<char> Reach(int from, int avoid) const {
    std::vector<char> seen(nodes_, 0);
    std::vector<int> todo{from};
    seen[size_t(from)] = 1;
    while (!todo.empty()) {
      const int v = todo.back();
      todo.pop_back();
      for (int e : adj_[size_t(v)]) {
        const Edge& edge = edges_[size_t(e)];
        if (edge.capacity <= 0 || edge.to == avoid || seen[size_t(edge.to)]) continue;
        seen[size_t(edge.to)] = 1;
        todo.push_back(edge.to);
      }
    }
    return seen;
  }
  // Calls f(to, edge) for every edge over which more flow could leave `v`.
  template <class F>
  void ForEachStep(int v, F f) const {
    for (int e : adj_[size_t(v)])
      if (edges_[size_t(e)].capacity > 0) f(edges_[size_t(e)].to, e);
  }

 private:
  struct Edge {
    int to, capacity;
  };
  bool levels(int source, int sink) {
    level_.assign(nodes_, -1);
    std::vector<int> queue{source};
    level_[size_t(source)] = 0;
    for (size_t i = 0; i < queue.size(); ++i)
      for (int e : adj_[size_t(queue[i])]) {
        const Edge& edge = edges_[size_t(e)];
        if (edge.capacity <= 0 || level_[size_t(edge.to)] >= 0) continue;
        level_[size_t(edge.to)] = level_[size_t(queue[i])] + 1;
        queue.push_back(edge.to);
      }
    return level_[size_t(sink)] >= 0;
  }
  int push(int v, int sink, int most) {
    if (v == sink) return most;
    for (int& i = next_[size_t(v)]; i < int(adj_[size_t(v)].size()); ++i) {
      const int e = adj_[size_t(v)][size_t(i)];
      Edge& edge = edges_[size_t(e)];
      if (edge.capacity <= 0 || level_[size_t(edge.to)] != level_[size_t(v)] + 1) continue;
      if (const int got = push(edge.to, sink, std::min(most, edge.capacity)); got > 0) {
        edge.capacity -= got;
        edges_[size_t(e) ^ 1].capacity += got;
        return got;
      }
    }
    return 0;
  }
  std::vector<Edge> edges_;
  // The first nodes_ lists are in use.
  std::vector<std::vector<int>> adj_;
  size_t nodes_ = 0;
  std::vector<int> level_, next_;
};

}  // namespace zu
