/*
 * Decides whether an access path has the one-index shape that Reach follows inline. Any other path
 * is followed step by step from the variable's offset in its block.
 */
#include "Script/Kernels/AccessPath.h"

#include "Script/Expressions/Types/ArrayType.h"
#include "Script/Expressions/Variables/SubscriptNode.h"

namespace script::kernel {

void AccessPath::DescribeShape() {
  // Cleared first, so a path that fails any test below stays on the general loop.
  oneIndex = false;
  if (steps.empty() || steps.front().array == nullptr || steps.front().indexCount != 1) return;
  const ArrayType& array = *steps.front().array;
  if (array.Dimensions().size() != 1 || array.DimensionExpression() != nullptr) return;
  uint32_t members = 0;
  for (std::size_t k = 1; k < steps.size(); ++k) {
    if (steps[k].array != nullptr) return;
    // Members after the subscript only add up: for p[i].v.x with v at 8 and x at 4 in their
    // structures, memberOffset is 12.
    members += steps[k].memberOffset;
  }
  oneIndex = true;
  span = array.GetSize();
  elementSize = steps.front().elementSize;
  memberOffset = members;
}

uint8_t* ReachThroughSteps(const AccessPath& path, ExecContext& context, MemoryBlock& block, uint32_t start,
                           uint32_t& failed) {
  uint64_t position = start;
  int64_t indices[AccessPath::kMaxIndices];
  // Each subscript's indices are computed when the access reaches it, as
  // the generic run computes them.
  for (const AccessStep& step : path.steps) {
    if (step.array == nullptr) {
      position += step.memberOffset;
      continue;
    }
    for (uint32_t k = 0; k < step.indexCount; ++k) {
      const Kernel& index = *path.indices[step.firstIndex + k];
      Scalar value;
      // Indices run in step order and left to right. A failing index kernel's result is handed
      // back in failed, its error already reported, and the walk stops there.
      if (const uint32_t result = index.run(index, context, value); result != RUN_OK) {
        failed = result;
        return nullptr;
      }
      indices[k] = value.i;
    }
    const uint64_t offset = SubscriptNode::ElementOffsetOf(*step.array, indices, step.indexCount);
    // An element that does not fit the block gives null with failed left as the caller set it, so
    // the generic run takes the whole access over and reports it.
    if (!SubscriptNode::ElementFits(*step.array, block, static_cast<uint32_t>(position), offset, step.elementSize)) {
      return nullptr;
    }
    position += offset;
  }
  return block.Data() + position;
}

}  // namespace script::kernel
