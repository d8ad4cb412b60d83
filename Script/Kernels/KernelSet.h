#pragma once
// The typed kernels of a program: chosen once its tree is complete, before
// its first run, for each full expression the compiler checked (statements,
// conditions, for clauses, declarators, returns), and owned until the tree
// goes. Choosing walks each expression bottom-up, reading the node's type
// where the check left it (declared types, literal types, callee
// prototypes) and the shapes of its operands; a node no kernel covers keeps
// its generic run, and its operands get kernels of their own where they can.
#include <cstdint>
#include <deque>
#include <vector>

#include "Script/Kernels/AccessPath.h"
#include "Script/Kernels/OperatorKernels.h"

namespace script {

class Function;
class PrePostExpressions;
class Scope;
class Variable;

namespace kernel {

class KernelSet {
 public:
  // Chooses the kernels of a checked full expression of the program whose
  // root scope is given (its frames planned) and of its operands.
  void Annotate(Node* root, const Scope& program);
  // Forgets every kernel; the nodes they annotated must be gone.
  void Clear();
  std::size_t Count() const { return kernels_.size(); }

 private:
  // What choosing gave for an expression node: its kernel (null when it
  // keeps its generic run) and the type of its value when that is a scalar
  // the kernels compute with (null otherwise).
  struct Choice {
    const Kernel* kernel = nullptr;
    Type* type = nullptr;
  };

  // The framed variable of a computable type an operand names with no
  // access chain, or null.
  Variable* FramedVariable(Node* node) const;
  Choice Choose(Node* node);
  // A kernel for an operand whose value is needed: its own, or the generic
  // run of a scalar node without one; null when the value is no such scalar.
  const Kernel* OperandKernel(Node* node, const Choice& choice);
  // As OperandKernel, converted to `kind` when its own kind differs.
  const Kernel* ConvertedKernel(Node* node, const Choice& choice, uint32_t kind);
  // The right operand of an operation computing in `kind`: its shape, and
  // the kernel fields it fills (otherOffset, constant or right).
  bool DescribeRight(Node* node, const Choice& choice, uint32_t kind, Kernel& kernel, RightOperand& right);

  Choice ChooseVariable(Variable* variable);
  Choice ChooseLiteral(Node* node);
  Choice ChooseBinary(Node* node);
  Choice ChooseLogical(Node* node);
  Choice ChooseUnary(Node* node);
  Choice ChooseAssign(Node* node);
  // "=" into a scalar reached through subscripts and member accesses.
  Choice ChooseAssignThroughPath(Node* node, const Choice& right);
  Choice ChooseCompoundAssign(Node* node);
  Choice ChooseWrapper(PrePostExpressions* wrapper);
  Choice ChooseReturn(Node* node);
  Choice ChooseCall(Variable* name);
  // The step of a for loop fused with its condition (Kernel::testsCondition),
  // or null when the two do not fit.
  const Kernel* StepAndTest(const Node& step, const Variable& variable, const Kernel& stepKernel);
  // An if statement whose condition compares a framed variable with a
  // literal or a framed variable of its kind: one kernel for the comparison
  // and the choice of the branch. Nothing when the condition is another.
  void ChooseIf(Node* statement, const Node* condition);
  // The path of a variable's chain of subscripts and member accesses to a
  // scalar, its index kernels chosen; null when the chain is not one, with
  // `chosen` telling whether the indices were visited all the same.
  const AccessPath* ChoosePath(Variable* variable, bool& chosen);
  // Kernels for the operand nodes below a node no kernel covers.
  void ChooseBelow(Node* node);

  Kernel& Add(RunFunction run, Node* node, Type* type);
  const Kernel* const* AddList(std::vector<const Kernel*> kernels);
  const Kernel* Attach(Node* node, const Kernel& kernel);

  std::deque<Kernel> kernels_;
  std::deque<std::vector<const Kernel*>> lists_;
  std::deque<AccessPath> paths_;
  const Scope* program_ = nullptr;  // the root of the program being annotated
};

}  // namespace kernel
}  // namespace script
