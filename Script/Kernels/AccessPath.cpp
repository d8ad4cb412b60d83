#include "Script/Kernels/AccessPath.h"

#include <algorithm>

#include "Script/Expressions/Types/ArrayType.h"
#include "Script/Expressions/Variables/SubscriptNode.h"
#include "Script/Memory/MemoryBlockRef.h"

namespace script::kernel {

namespace {

// Reach for a path of one index into a one-dimensional fixed array: the
// element offset and bounds rules of SubscriptNode for that case.
uint8_t* ReachByOneIndex(const AccessPath& path, ExecContext& context, MemoryBlock& block, uint32_t start,
                         uint32_t& failed) {
  const Kernel& index = *path.indices.front();
  Scalar value;
  if (const uint32_t result = index.run(index, context, value); result != RUN_OK) {
    failed = result;
    return nullptr;
  }
  if (value.i < 0 || value.i > int64_t{UINT32_MAX} || start > block.Size()) return nullptr;
  const uint64_t offset = static_cast<uint64_t>(value.i) * path.elementSize;
  const uint64_t room = std::min<uint64_t>(path.span, block.Size() - start);
  if (offset + path.elementSize > room || offset >= path.span) return nullptr;
  return block.Data() + start + offset + path.memberOffset;
}

}  // namespace

void AccessPath::DescribeShape() {
  oneIndex = false;
  if (steps.empty() || steps.front().array == nullptr || steps.front().indexCount != 1) return;
  const ArrayType& array = *steps.front().array;
  if (array.Dimensions().size() != 1 || array.DimensionExpression() != nullptr) return;
  uint32_t members = 0;
  for (std::size_t k = 1; k < steps.size(); ++k) {
    if (steps[k].array != nullptr) return;
    members += steps[k].memberOffset;
  }
  oneIndex = true;
  span = array.GetSize();
  elementSize = steps.front().elementSize;
  memberOffset = members;
}

uint8_t* Reach(const AccessPath& path, ExecContext& context, uint32_t& failed) {
  failed = RUN_OK;
  const MemoryBlockRef* base = context.thread->PlainSlot(path.baseSlot);
  MemoryBlock* block = base->Block();
  if (block == nullptr || block->IsForeign()) return nullptr;
  if (path.oneIndex) return ReachByOneIndex(path, context, *block, base->Offset(), failed);
  uint64_t position = base->Offset();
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
      if (const uint32_t result = index.run(index, context, value); result != RUN_OK) {
        failed = result;
        return nullptr;
      }
      indices[k] = value.i;
    }
    const uint64_t offset = SubscriptNode::ElementOffsetOf(*step.array, indices, step.indexCount);
    if (!SubscriptNode::ElementFits(*step.array, *block, static_cast<uint32_t>(position), offset, step.elementSize)) {
      return nullptr;
    }
    position += offset;
  }
  return block->Data() + position;
}

}  // namespace script::kernel
