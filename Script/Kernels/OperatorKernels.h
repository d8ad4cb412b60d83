#pragma once
// Choosing the kernel run of an operator node by its operation, the kind it
// computes in and the shapes of its operands. Each Select returns null where
// the kernels do not cover the case; the node then keeps its generic run.
#include <cstdint>

#include "Script/Kernels/Operands.h"

namespace script::kernel {

// A two-operand operator (arithmetic, bitwise, shift or comparison, by its
// node type id) on a left operand of `kind`. The left operand is a framed
// variable or computed; a variable right operand has the left's kind, a literal one was
// converted to it.
RunFunction SelectBinary(int32_t operation, uint32_t kind, Shape left, RightOperand right);
// "&&" and "||": each operand computed, taken by its truth.
RunFunction SelectLogical(int32_t operation);
// "!" of a computed operand, and "~" of a computed integer operand of `kind`.
RunFunction SelectNot();
RunFunction SelectComplement(uint32_t kind);
// A framed variable of `kind`, a scalar of `kind` reached
// through kernel.path, and a literal.
RunFunction SelectSlotRead(uint32_t kind);
RunFunction SelectPathRead(uint32_t kind);
RunFunction SelectLiteral();
// Any other operand node of a scalar type, run generically.
RunFunction SelectGenericOperand();

// The operation a compound assignment applies (TYPE_ADD for "+="), or
// TYPE_NONE.
int32_t CompoundOperation(int32_t assignment);

}  // namespace script::kernel
