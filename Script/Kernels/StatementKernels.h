#pragma once
// Choosing the kernel run of assignments, increments and decrements,
// statement wrappers, returns and calls. Each Select returns null where the
// kernels do not cover the case.
#include <cstdint>

#include "Script/Kernels/OperatorKernels.h"

namespace script::kernel {

// "=" into a framed variable of `kind` (kernel.offset), or into a scalar of `kind`
// reached through kernel.path, the right operand of the shape given,
// converted.
RunFunction SelectAssign(uint32_t kind, RightOperand right);
RunFunction SelectPathAssign(uint32_t kind, RightOperand right);
// A compound assignment "x op= y" (kernel.node the compound operator) or
// "x = x op y" (kernel.node the "=", kernel.left the operator's kernel),
// both on the framed variable kernel.offset of `kind`.
RunFunction SelectCompoundAssign(int32_t operation, uint32_t kind, RightOperand right);
RunFunction SelectUpdate(int32_t operation, uint32_t kind, RightOperand right);
// An increment (+1) or decrement (-1) of the framed integer variable kernel.offset,
// run as its statement wrapper runs it; and any other such operator, run
// generically.
RunFunction SelectStep(uint32_t kind, int32_t delta);
RunFunction SelectGenericStep();
// A for loop's step of the framed integer variable kernel.offset fused with
// the loop's condition that compares the same variable (`comparison`, a
// node type id) with a literal or a variable of its kind.
RunFunction SelectStepAndTest(int32_t comparison, uint32_t kind, Shape right, int32_t delta);
// An if statement whose condition compares a framed variable of `kind`
// (kernel.offset) with a literal or a framed variable of its kind
// (`comparison`, a node type id), the branch chosen in the same step.
RunFunction SelectIfCompare(int32_t comparison, uint32_t kind, Shape right);
// A statement wrapper: its pre steps (kernel.arguments up to
// kernel.firstPost), the wrapped statement (kernel.left), its post steps.
RunFunction SelectWrapper();
// A statement or wrapped expression the kernels do not cover, run generically.
RunFunction SelectGenericStatement();
// A return of a value (kernel.right) of class `from`, converted to the
// function's return kind.
RunFunction SelectReturn(uint32_t kind, Source from);
// A converted operand: kernel.right's value read as `kind`.
RunFunction SelectConvert(uint32_t kind, Source from);
// A call of a script function (kernel.callee) whose arguments are scalars
// taken by value (kernel.arguments, each yielding its parameter's kind).
RunFunction SelectCall();
// The most arguments a call kernel takes.
uint32_t MaxCallArguments();

}  // namespace script::kernel
