/*
 * Provides allocation, serialization and check-error reporting for every node. Nodes are allocated
 * from the thread's node registry when one is set and from the global heap otherwise. Deletion
 * first offers the block to NodePool and falls back to the global delete. Serialize calls
 * SerializeBegin, SerializeBody and SerializeEnd in that order, skipping all three for a null
 * serializer.
 */
#include "Script/Expressions/Runable.h"

#include "Script/Foundation/Serializer.h"
#include "Script/Diagnostics/Error.h"
#include "Script/Memory/Memory.h"
#include "Script/Memory/NodePool.h"

namespace script {

void* Runable::operator new(std::size_t bytes) {
  if (Memory* heap = Memory::NodeRegistryOfThread()) return heap->AllocateNode(bytes);
  return ::operator new(bytes);
}

void* Runable::operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    // Reuses the throwing form and turns its bad_alloc into null.
    return operator new(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Runable::operator delete(void* node, std::size_t bytes) noexcept {
  // When NodePool::Free returns false the block is not the pool's, so it goes back to the global
  // heap with its size.
  if (!NodePool::Free(node, bytes)) ::operator delete(node, bytes);
}

void Runable::operator delete(void* node, const std::nothrow_t&) noexcept {
  // The size is not known on this path, so 0 is passed to the pool.
  if (!NodePool::Free(node, 0)) ::operator delete(node);
}

bool Runable::IsExpression(Type**, PrePostExpressions**, Error* error) {
  return ReportCheckError(error, static_cast<int32_t>(ErrorCode::INTERNAL_ERROR), "script::Runable::IsExpression",
                          __LINE__);
}

void Runable::Serialize(Serializer* serializer) {
  if (serializer == nullptr) return;
  SerializeBegin(serializer);
  SerializeBody(serializer);
  SerializeEnd(serializer);
}

void Runable::SerializeBegin(Serializer* serializer) { serializer->WriteToken(SerializationCode()); }

void Runable::SerializeBody(Serializer* serializer) { serializer->WriteSymbol(position_); }

void Runable::SerializeEnd(Serializer* serializer) { serializer->WriteEndToken(SerializationCode()); }

// A position without a symbol serializes as a blank scope instead of the node's own type id.
int32_t Runable::SerializationCode() const { return position_.symbol == 0 ? TYPE_BLANK_SCOPE : typeId_; }

bool Runable::ReportCheckError(Error* error, int32_t code, const char* function, int32_t moduleLine) const {
  // Expects a non-null error record; fills it in with this node's position and always returns
  // false, so checks can return its result directly.
  error->SetError(code, ErrorName(static_cast<ErrorCode>(code)), module::kExpressions, function, moduleLine);
  error->SetNodePosition(position_);
  return false;
}

}  // namespace script
