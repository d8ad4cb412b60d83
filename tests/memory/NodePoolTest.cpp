// The live-node registry of a heap: nodes made while the heap registers them
// are counted and listed in address order until deleted, across many pool
// chunks, on any thread, and after their heap is gone; other nodes are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Script/Expressions/Types/Type.h"
#include "Script/Memory/Memory.h"
#include "tests/types/TypeBuilders.h"

namespace script {
namespace {

using test::StubNode;

// Nodes of two sizes, enough to fill several chunks.
std::vector<Node*> MakeNodes(std::size_t count) {
  std::vector<Node*> nodes;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 3 == 0) {
      nodes.push_back(new Type(TYPE_I32, SourcePosition{static_cast<uint32_t>(i)}, nullptr));
    } else {
      nodes.push_back(new StubNode(TYPE_REF, nullptr, SourcePosition{static_cast<uint32_t>(i)}));
    }
  }
  return nodes;
}

std::vector<const Runable*> Sorted(const std::vector<Node*>& nodes) {
  std::vector<const Runable*> sorted(nodes.begin(), nodes.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

TEST(NodePoolTest, ListsTheRegisteredNodesInAddressOrderUntilTheyAreDeleted) {
  Memory heap;
  std::vector<Node*> nodes;
  {
    Memory::NodeRegistration registration(heap);
    nodes = MakeNodes(5000);
  }
  std::unique_ptr<Node> unregistered(new StubNode(TYPE_REF));
  EXPECT_EQ(heap.LiveNodeCount(), nodes.size());
  EXPECT_EQ(heap.LiveNodes(), Sorted(nodes));

  // Every other node deleted, then new ones made into the freed room.
  std::vector<Node*> kept;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i % 2 == 0) {
      delete nodes[i];
    } else {
      kept.push_back(nodes[i]);
    }
  }
  EXPECT_EQ(heap.LiveNodes(), Sorted(kept));
  {
    Memory::NodeRegistration registration(heap);
    for (Node* node : MakeNodes(3000)) kept.push_back(node);
  }
  EXPECT_EQ(heap.LiveNodeCount(), kept.size());
  EXPECT_EQ(heap.LiveNodes(), Sorted(kept));
  // No node overlaps another: each still carries what it was made with.
  for (const Node* node : kept) EXPECT_EQ(node->TypeId(), node->Position().symbol % 3 == 0 ? TYPE_I32 : TYPE_REF);

  // Once none is left, the next nodes start a fresh count.
  for (Node* node : kept) delete node;
  EXPECT_EQ(heap.LiveNodeCount(), 0u);
  EXPECT_TRUE(heap.LiveNodes().empty());
  Memory::NodeRegistration registration(heap);
  std::unique_ptr<Node> again(new (std::nothrow) StubNode(TYPE_REF));
  EXPECT_EQ(heap.LiveNodes(), (std::vector<const Runable*>{again.get()}));
}

// A node whose construction fails after its base is built.
class FailingNode final : public Node {
 public:
  FailingNode() : Node(TYPE_REF, SourcePosition{}, nullptr) { throw std::runtime_error("refused"); }
  uint32_t Run(ExecContext*) override { return RUN_OK; }
};

TEST(NodePoolTest, AConstructionThatFailsLeavesNoLiveNode) {
  Memory heap;
  Memory::NodeRegistration registration(heap);
  std::unique_ptr<Node> kept(new StubNode(TYPE_REF));
  EXPECT_THROW(new FailingNode, std::runtime_error);
  EXPECT_THROW(new (std::nothrow) FailingNode, std::runtime_error);
  EXPECT_EQ(heap.LiveNodes(), (std::vector<const Runable*>{kept.get()}));
}

TEST(NodePoolTest, NodesOutliveTheirHeapAndAreFreedOnAnyThread) {
  auto heap = std::make_unique<Memory>();
  std::vector<Node*> nodes;
  {
    Memory::NodeRegistration registration(*heap);
    nodes = MakeNodes(4000);
  }
  // One thread deletes the first half while this one makes and deletes more.
  std::thread deleter([&nodes] {
    for (std::size_t i = 0; i < nodes.size() / 2; ++i) delete nodes[i];
  });
  {
    Memory::NodeRegistration registration(*heap);
    for (Node* node : MakeNodes(2000)) delete node;
  }
  deleter.join();
  EXPECT_EQ(heap->LiveNodeCount(), nodes.size() - nodes.size() / 2);
  heap.reset();
  for (std::size_t i = nodes.size() / 2; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]->Position().symbol, i);
    delete nodes[i];
  }
}

}  // namespace
}  // namespace script
