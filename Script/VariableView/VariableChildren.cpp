/*
 * Makes the children of a viewed variable one at a time: the elements of an array at slot-sized
 * steps from its offset, or the members of a structure, error type or library at their member
 * offsets. ChildCount, ChildExpands and ChildAt each test for an array first and only then for an
 * aggregate or library type. For a given index this picks the same kind of child in all three.
 * SlotChild builds each child. A value slot shares the parent's block at the child's offset, while
 * a reference slot is looked up through the block's heap to reach the object it points at. A child
 * keeps the parent's symbols for naming.
 */
#include "Script/VariableView/VariableChildren.h"

#include "Script/Expressions/Types/AggregateType.h"
#include "Script/Expressions/Types/ArrayType.h"
#include "Script/Expressions/Types/MemberSlot.h"
#include "Script/Expressions/Variables/Variable.h"
#include "Script/Foundation/SymbolStore.h"
#include "Script/Memory/Memory.h"
#include "Script/Values/ValueKind.h"

namespace script {

namespace {

// The child held by the slot at block data + offset: the slot itself, or
// for a reference slot the object its address points at.
ViewedVariable SlotChild(std::string name, Type* type, const ViewedVariable& parent, uint32_t offset) {
  MemoryBlock* block = parent.block.get();
  // The child starts unresolved, with no block and offset 0. It stays that way for a reference
  // slot whose address does not fit in the block, or whose block has no heap.
  ViewedVariable child{std::move(name), type, nullptr, 0, parent.symbols};
  if (!type->IsReferenceSlot()) {
    // A value slot lies inside the parent's own block, so the child holds that same block at the
    // slot's offset.
    child.block = HoldBlock(block);
    child.offset = offset;
  } else if (SlotFits(block, offset, Type::kAddressSize) && block->Heap() != nullptr) {
    // The heap's lookup hands over one count.
    child.block.reset(block->Heap()->ResolvePointer(type, block, offset, child.offset));
  }
  return child;
}

// "[i,j,...]" for the element at a flat index, the first index varying fastest.
std::string ElementName(std::size_t index, const std::vector<uint32_t>& dimensions) {
  std::string name = "[";
  // With no dimensions the flat index is shown as it is, e.g. "[7]".
  if (dimensions.empty()) name += std::to_string(index);
  for (std::size_t d = 0; d < dimensions.size(); ++d) {
    if (d != 0) name += ',';
    // Example: with dimensions {3,4} and index 7, the first index is 7 % 3 = 1. The index then
    // becomes 7 / 3 = 2, and the second is 2 % 4 = 2, giving "[1,2]".
    name += std::to_string(index % dimensions[d]);
    index /= dimensions[d];
  }
  name += ']';
  return name;
}

const ArrayType* AsArray(const ViewedVariable& variable) {
  // Only the type id marks an array here; the static cast relies on that check.
  return variable.type->TypeId() == TYPE_ARRAY ? static_cast<const ArrayType*>(variable.type) : nullptr;
}

// Structures, error types and libraries, whose members are its functions.
const AggregateType* AsStructure(const ViewedVariable& variable) {
  const uint32_t kind = variable.type->GetKind();
  if (kind != KIND_AGGREGATE && kind != KIND_LIB) return nullptr;
  // A type of aggregate or library kind that is not an AggregateType gives null from the dynamic
  // cast.
  return dynamic_cast<const AggregateType*>(variable.type);
}

}  // namespace

bool IsExpandable(const Type* type) {
  if (type == nullptr) return false;
  const uint32_t kind = type->GetKind();
  return kind == KIND_AGGREGATE || kind == KIND_ARRAY || kind == KIND_LIB;
}

std::size_t ChildCount(const ViewedVariable& variable) {
  // A variable with no block has no children even when its type expands, so an unresolved
  // reference opens onto nothing.
  if (variable.type == nullptr || variable.block == nullptr) return 0;
  if (const ArrayType* array = AsArray(variable)) {
    // The element count is read from the block at the variable's offset, not from the type alone.
    return array->ElementType() != nullptr ? array->ElementsIn(variable.block.get(), variable.offset) : 0;
  }
  if (const AggregateType* structure = AsStructure(variable)) return structure->MemberVariables().size();
  return 0;
}

bool ChildExpands(const ViewedVariable& variable, std::size_t index) {
  if (const ArrayType* array = AsArray(variable)) return IsExpandable(array->ElementType());
  // Past the array test the type must be an aggregate or library, and the index is not checked
  // here. Callers keep it below ChildCount.
  return IsExpandable(AsStructure(variable)->MemberVariables()[index]->GetType());
}

ViewedVariable ChildAt(const ViewedVariable& variable, std::size_t index) {
  if (const ArrayType* array = AsArray(variable)) {
    Type* element = array->ElementType();
    // Example: base offset 16, slot size 8, index 3 gives 16 + 3 * 8 = 40.
    const uint32_t at = variable.offset + static_cast<uint32_t>(index) * element->GetSlotSize();
    return SlotChild(ElementName(index, array->Dimensions()), element, variable, at);
  }
  const Variable* member = AsStructure(variable)->MemberVariables()[index];
  // Without symbols a member's name is empty.
  std::string name = variable.symbols != nullptr ? variable.symbols->Symbol(member->Position().symbol) : "";
  return SlotChild(std::move(name), member->GetType(), variable, variable.offset + member->MemberOffset());
}

}  // namespace script
