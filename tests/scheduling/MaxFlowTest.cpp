#include "scheduling/MaxFlow.h"

#include <gtest/gtest.h>

namespace zu {
namespace {

// source 0, sink 1; two paths of 3 and 2 joined by an edge of 1.
int bigNet(MaxFlow& net) {
  for (int i = 0; i < 6; ++i) net.AddNode();
  net.AddEdge(0, 2, 3);
  net.AddEdge(2, 3, 3);
  net.AddEdge(3, 1, 2);
  net.AddEdge(0, 4, 2);
  net.AddEdge(4, 5, 2);
  net.AddEdge(5, 1, 4);
  net.AddEdge(3, 5, 1);
  net.Run(0, 1);
  return net.Flow(0) + net.Flow(6);
}

// source 0, sink 1, one middle node 2: supply 5 against room for 1.
int smallNet(MaxFlow& net, int& supply) {
  for (int i = 0; i < 3; ++i) net.AddNode();
  supply = net.AddEdge(0, 2, 5);
  net.AddEdge(2, 1, 1);
  net.Run(0, 1);
  return net.Flow(supply);
}

TEST(MaxFlowTest, ClearedNetworkCountsAsAFreshOne) {
  MaxFlow fresh, reused;
  EXPECT_EQ(bigNet(fresh), 5);
  EXPECT_EQ(bigNet(reused), 5);
  reused.Clear();
  EXPECT_EQ(reused.Nodes(), 0);
  int supply = -1;
  EXPECT_EQ(smallNet(reused, supply), 1);
  EXPECT_EQ(supply, 0);
  EXPECT_EQ(reused.Nodes(), 3);
  // Nothing of the first network is left to reach over.
  const std::vector<char> reach = reused.Reach(2, 0);
  EXPECT_EQ(reach, (std::vector<char>{0, 0, 1}));
  reused.Clear();
  EXPECT_EQ(bigNet(reused), 5);
}

}  // namespace
}  // namespace zu
