#pragma once
// Typed kernels: the run of an expression or statement node specialised,
// once its program has compiled, by operation, operand kinds and operand
// shapes (a framed variable, a literal, a value computed by another kernel).
// A kernel computes scalars in their canonical form (KernelScalar.h) and
// reads and writes the storage of framed variables (FramePlan.h) directly
// in their frame's block, with no Value objects and no reference counts.
// It annotates its node and gives exactly what the node's own run gives:
// the same values, the same runtime errors reported at the same nodes with
// the same texts. Where it meets what it does not handle (an element in
// native memory, an index that names no element, an operand without a
// kernel) it has the node's generic run take over.
#include <cstdint>

#include "Script/Expressions/Node.h"
#include "Script/Foundation/ExecContext.h"
#include "Script/Kernels/KernelScalar.h"
#include "Script/Stack/StackMemory.h"

namespace script {

class Function;
class Type;

namespace kernel {

struct AccessPath;
struct Kernel;

// Where an operand comes from: a framed variable of the kind computed in, a
// literal, a value computed by a kernel of its own, or a framed variable of
// another kind (converted as it is read); an i32 variable, the common case
// of the last, has a shape of its own that reads it without a dispatch on
// its kind.
enum class Shape : uint8_t { Slot, Literal, Computed, Widened, WidenedI32 };

// Computes the kernel's value into `out`. RUN_OK, kNoValue, or the result
// the node's generic run ends with (its runtime error reported).
using RunFunction = uint32_t (*)(const Kernel& kernel, ExecContext& context, Scalar& out);

// An operand that ran but yielded no value (a call of a function that
// returned none): the node using it reports its own message, as the
// generic run does.
inline constexpr uint32_t kNoValue = 0x100;

struct Kernel {
  RunFunction run = nullptr;
  Node* node = nullptr;          // the node annotated
  Type* type = nullptr;          // the type of the value computed; null for a statement without one
  uint32_t kind = KIND_NONE;     // that type's kind
  uint32_t offset = 0;           // a framed variable operand's offset (bit 31 the global frame)
  uint32_t otherOffset = 0;      // the right operand's, when it is a framed variable
  uint32_t otherKind = KIND_NONE;  // a widened right operand's own kind
  Scalar constant{};             // a literal operand, converted to the kind it meets
  Shape rightShape = Shape::Computed;  // the right operand's shape
  const Kernel* left = nullptr;  // operands computed by kernels of their own
  const Kernel* right = nullptr;
  // A call's argument kernels, each yielding its parameter's kind; a
  // statement wrapper's steps, the post steps from firstPost on.
  const Kernel* const* arguments = nullptr;
  uint32_t argumentCount = 0;
  uint32_t firstPost = 0;
  Function* callee = nullptr;
  // An operand or target reached through subscripts and member accesses.
  const AccessPath* path = nullptr;
  // A for loop's step that tests the loop's condition right after it: its
  // value is the condition's.
  bool testsCondition = false;
};

// The storage of a framed variable.
inline uint8_t* VariableData(const ExecContext& context, uint32_t offset) {
  return context.thread->FramedData(offset);
}

// Runs a kernel whose value is not wanted: a statement, a for clause.
inline uint32_t Execute(const Kernel& kernel, ExecContext& context) {
  Scalar unused;
  const uint32_t result = kernel.run(kernel, context, unused);
  return result == kNoValue ? RUN_OK : result;
}

// Runs a node as a statement whose value nobody reads, in a context whose
// result is scratch (a for clause, a declarator): through its kernel when
// it has one, else its own run.
inline uint32_t RunInContext(Node* statement, ExecContext* context) {
  if (const Kernel* kernel = statement->GetKernel()) return Execute(*kernel, *context);
  return statement->Run(context);
}

// Blocks and the if, while and for statements write no value of their own:
// they hand their context to their statements.
inline bool PassesResultThrough(int32_t typeId) {
  return typeId == TYPE_SCOPE || typeId == TYPE_IF || typeId == TYPE_WHILE || typeId == TYPE_FOR;
}

// Runs any other statement with a fresh result value, handed on to the
// context's result when the statement returns.
uint32_t RunWithOwnResult(Node* statement, ExecContext* context);

// Runs a statement of a block or a branch or body of a statement, in the
// context whose result receives a returned value. A kernel writes that
// result only to return a value.
inline uint32_t RunStatement(Node* statement, ExecContext* context) {
  if (const Kernel* kernel = statement->GetKernel()) return Execute(*kernel, *context);
  if (PassesResultThrough(statement->TypeId())) return statement->Run(context);
  return RunWithOwnResult(statement, context);
}

}  // namespace kernel
}  // namespace script
