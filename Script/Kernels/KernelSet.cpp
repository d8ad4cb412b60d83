/*
 * Picks typed kernels for the expression nodes of a checked script tree and keeps them in deques,
 * which do not move existing elements on emplace_back, so the pointers that nodes and kernels hold
 * into them stay valid as more are added. Annotate records the program scope and hands the root to
 * Choose, which dispatches on the node type to a Choose* method. Each method chooses its operands
 * first, then fills a Kernel with the left operand (a framed slot offset or a computed kernel),
 * the right operand's shape and the run function a Select* call returns. Attach stores a copy and
 * sets it on the node. A Choice whose kernel is null leaves the node to its generic run, but its
 * type still lets a parent wrap the node in a generic operand kernel; for-loop steps and if
 * statements get fused kernels built from copies of their condition's kernel.
 */
#include "Script/Kernels/KernelSet.h"

#include <utility>

#include "Script/Expressions/ControlFlow/ConditionalNode.h"
#include "Script/Expressions/ControlFlow/ForNode.h"
#include "Script/Expressions/ControlFlow/PrePostExpressions.h"
#include "Script/Expressions/Functions/Function.h"
#include "Script/Expressions/Functions/FunctionCall.h"
#include "Script/Expressions/Functions/Return.h"
#include "Script/Expressions/Operators/PrePostOperators.h"
#include "Script/Expressions/Types/ArrayType.h"
#include "Script/Expressions/Types/BuiltInTypes.h"
#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/Expressions/Variables/ConstVariable.h"
#include "Script/Expressions/Variables/SubscriptNode.h"
#include "Script/Kernels/FramePlan.h"
#include "Script/Kernels/StatementKernels.h"
#include "Script/Values/Value.h"

namespace script::kernel {
namespace {

// A type whose values the kernels compute with: bool and the numbers.
bool IsComputable(const Type* type) {
  // A null type counts as not computable, so untyped nodes are rejected wherever this is asked.
  if (type == nullptr) return false;
  const uint32_t kind = type->GetKind();
  // Only bool and numeric kinds qualify; a node of any other kind keeps its generic run.
  return kind == KIND_BOOL || IsNumericKind(kind);
}

Type* Computable(Type* type) { return IsComputable(type) ? type : nullptr; }

// A value's type, if the value is one the kernels compute with and a
// function delivers it by value.
Type* ValueType(Type* type) { return type != nullptr && type->ReferenceMode() == 0 ? Computable(type) : nullptr; }

// A parenthesis keeps its inner expression in Right(), so `((x))` is treated as `x`. A null node
// gives null.
Node* Unparenthesized(Node* node) {
  while (node != nullptr && node->TypeId() == TYPE_PARENTHESIS) node = node->Right();
  return node;
}

// A framed variable's offset, as kernels reach it: its place in its frame,
// with the global frame's bit of its slot index.
uint32_t OffsetOf(const Variable& variable) {
  // Only kGlobalBit of the slot index is kept by the mask; no other slot-index bits reach the
  // result.
  return static_cast<uint32_t>(variable.StorageOffset()) | (variable.SlotIndex() & StackMemory::kGlobalBit);
}

// A literal the kernels take as a constant.
ConstVariable* Literal(Node* node) {
  // Parentheses are looked through, so `(3)` is taken as the literal 3.
  node = Unparenthesized(node);
  if (node == nullptr || node->TypeId() != TYPE_CONST) return nullptr;
  auto* literal = static_cast<ConstVariable*>(node);
  // A literal whose value is not held inline yields null, even when its type is computable.
  return IsComputable(literal->GetType()) && literal->Literal().IsInline() ? literal : nullptr;
}

// A literal read as `kind`, as the operation meeting it reads it.
Scalar LiteralAs(const ConstVariable& literal, uint32_t kind) {
  // The buffer is zeroed and 8-byte aligned; ReadScalar writes the literal in `kind`'s form, and
  // LoadAny reads those bytes back as a Scalar, so the constant already has the kind of the
  // operation that uses it.
  alignas(8) uint8_t bytes[8] = {};
  literal.Literal().ReadScalar(kind, bytes);
  return LoadAny(kind, bytes);
}

// Arithmetic and bitwise operators only. Comparisons are tested separately, and && and || go to
// ChooseLogical.
bool IsTwoOperandOperation(int32_t id) {
  switch (id) {
    case TYPE_ADD:
    case TYPE_SUB:
    case TYPE_MUL:
    case TYPE_DIV:
    case TYPE_MOD:
    case TYPE_BIT_AND:
    case TYPE_BIT_OR:
    case TYPE_XOR:
    case TYPE_SHIFT_LEFT:
    case TYPE_SHIFT_RIGHT:
      return true;
    default:
      return false;
  }
}

// Comparisons yield bool in ChooseBinary, and only comparisons are fused by StepAndTest and
// ChooseIf.
bool IsComparison(int32_t id) {
  switch (id) {
    case TYPE_LESS:
    case TYPE_LESS_EQ:
    case TYPE_GREATER:
    case TYPE_GREATER_EQ:
    case TYPE_EQ:
    case TYPE_NOT_EQ:
      return true;
    default:
      return false;
  }
}

// The type an access chain delivers: a call's result, an element, a member.
Type* ChainType(const Variable& variable) {
  // Walks to the last link of the chain. A bare variable with no chain ends at itself and yields
  // null from the TYPE_TOKEN case.
  const Node* last = &variable;
  while (last->Right() != nullptr) last = last->Right();
  switch (last->TypeId()) {
    case TYPE_FUNCTION_CALL:
      return static_cast<const FunctionCall*>(last)->GetResultType();
    case TYPE_SUBSCRIPT: {
      const ArrayType* array = static_cast<const SubscriptNode*>(last)->BaseArrayType();
      return array != nullptr ? array->ElementType() : nullptr;
    }
    case TYPE_TOKEN:
      return last != &variable ? static_cast<const Variable*>(last)->GetType() : nullptr;
    default:
      return nullptr;
  }
}

// An expression whose run changes nothing: no call, assignment, increment
// or decrement in it. The generic run may compute it again.
bool IsPure(const Node* node) {
  // A missing child counts as pure, which ends the recursion.
  if (node == nullptr) return true;
  switch (node->TypeId()) {
    case TYPE_FUNCTION_CALL:
    case TYPE_PRE_POST_EXPRESSIONS:
    case TYPE_ASSIGN:
    case TYPE_REF_ASSIGN:
    case TYPE_PRE_INC_OP:
    case TYPE_POST_INC_OP:
    case TYPE_PRE_DEC_OP:
    case TYPE_POST_DEC_OP:
      return false;
    case TYPE_SUBSCRIPT:
      // Indices are not Left or Right children, so they are checked here, before the children are
      // checked below.
      for (const Node* index : static_cast<const SubscriptNode*>(node)->Indices()) {
        if (!IsPure(index)) return false;
      }
      break;
    default:
      // Compound assignments such as `+=` write to their target, so they count as impure too.
      if (CompoundOperation(node->TypeId()) != TYPE_NONE) return false;
      break;
  }
  return IsPure(node->Left()) && IsPure(node->Right());
}

// Whether a variable's chain is subscripts of arrays of values and member
// accesses of value members, with pure indices, ending in a computable
// scalar: the shape an access path follows.
bool IsAccessChain(const Variable& variable) {
  // The base must be a plain token with storage whose slot does not carry kRebindingBit.
  if (variable.TypeId() != TYPE_TOKEN || variable.StorageOffset() == Variable::kNoStorage ||
      (variable.SlotIndex() & StackMemory::kRebindingBit) != 0) {
    return false;
  }
  const Type* current = variable.GetType();
  for (const Node* link = variable.Right(); link != nullptr;) {
    // A link with a Left child is not a shape a path can follow.
    if (link->Left() != nullptr) return false;
    if (link->TypeId() == TYPE_SUBSCRIPT) {
      const auto* subscript = static_cast<const SubscriptNode*>(link);
      const ArrayType* array = subscript->BaseArrayType();
      // `array != current` makes sure the subscript applies to the type reached so far.
      // Reference-slot elements, more than kMaxIndices indices, or an impure index each reject the
      // chain.
      if (array == nullptr || array != current || array->ElementType() == nullptr ||
          array->ElementType()->IsReferenceSlot() || subscript->Indices().size() > AccessPath::kMaxIndices ||
          !IsPure(subscript)) {
        return false;
      }
      current = array->ElementType();
      link = subscript->Right();
    } else if (link->TypeId() == TYPE_DOT) {
      const Node* member = link->Right();
      if (member == nullptr || member->TypeId() != TYPE_TOKEN) return false;
      current = static_cast<const Variable*>(member)->GetType();
      // The member's type becomes the current type. A reference-slot member, or one with a Left
      // child, ends the test.
      if (current == nullptr || current->IsReferenceSlot() || member->Left() != nullptr) return false;
      link = member->Right();
    } else {
      return false;
    }
  }
  // At least one link is needed, and the chain must end in a computable type delivered by value
  // (ReferenceMode 0).
  return variable.Right() != nullptr && IsComputable(current) && current->ReferenceMode() == 0;
}

bool IsCondition(const Node* root) {
  // A node is a condition only when it is the Condition() of its parent if, while, switch or for.
  // A for loop's step clause therefore returns false.
  const Node* parent = root->Parent();
  if (parent == nullptr) return false;
  switch (parent->TypeId()) {
    case TYPE_IF:
    case TYPE_WHILE:
    case TYPE_SWITCH:
    case TYPE_FOR:
      return static_cast<const ConditionalNode*>(parent)->Condition() == root;
    default:
      return false;
  }
}

}  // namespace

// Reads program_, so it is only meaningful once Annotate has set it.
Variable* KernelSet::FramedVariable(Node* node) const {
  node = Unparenthesized(node);
  if (node == nullptr || node->TypeId() != TYPE_TOKEN) return nullptr;
  auto* variable = static_cast<Variable*>(node);
  // A chain, no storage, a type the kernels do not compute with, or a variable IsFramed rejects
  // each give null.
  if (variable->Right() != nullptr || variable->StorageOffset() == Variable::kNoStorage ||
      !IsComputable(variable->GetType()) || !IsFramed(*variable, *program_)) {
    return nullptr;
  }
  return variable;
}

void KernelSet::Annotate(Node* root, const Scope& program) {
  // Set first, because every FramedVariable call below reads it.
  program_ = &program;
  // A wrapper runs as a statement unless it stands for a condition's value.
  if (root->TypeId() != TYPE_PRE_POST_EXPRESSIONS || IsCondition(root)) {
    Choose(root);
    // Runs after Choose, because ChooseIf reads the kernel Choose attached to the condition and
    // copies it into one kernel for the whole if statement.
    if (Node* statement = root->Parent(); statement != nullptr && statement->TypeId() == TYPE_IF && IsCondition(root)) {
      ChooseIf(statement, root);
    }
    return;
  }
  auto* wrapper = static_cast<PrePostExpressions*>(root);
  // The wrapped expression is chosen before the steps are built, so its kernel, if any, can become
  // the wrapper kernel's left.
  const Choice wrapped = Choose(wrapper->Wrapped());
  // The steps, pre ones first; a fast step of the variable the statement
  // only reads (`i++;`) is the whole statement.
  std::vector<const Kernel*> steps;
  // A step is fast only when its operand is a framed computable variable and SelectStep has a run
  // for that kind with +1 or -1. Otherwise the step gets the generic step run.
  auto addStep = [this, &steps](Node* op) {
    Variable* variable = FramedVariable(static_cast<OperatorPrePost*>(op)->Operand());
    RunFunction step = nullptr;
    if (variable != nullptr) {
      const bool increment = op->TypeId() == TYPE_PRE_INC_OP || op->TypeId() == TYPE_POST_INC_OP;
      step = SelectStep(variable->GetType()->GetKind(), increment ? 1 : -1);
    }
    Kernel& kernel = Add(step != nullptr ? step : SelectGenericStep(), op, nullptr);
    // Only fast steps carry the variable's offset; generic steps keep the default.
    if (step != nullptr) kernel.offset = OffsetOf(*variable);
    steps.push_back(&kernel);
  };
  for (Node* op : wrapper->PreOperators()) addStep(op);
  // firstPost is the number of pre steps: `++i` gives 1 and `i++` gives 0. Entries below it come
  // from pre operators.
  const auto firstPost = static_cast<uint32_t>(steps.size());
  for (Node* op : wrapper->PostOperators()) addStep(op);
  const Variable* read = FramedVariable(wrapper->Wrapped());
  // Fusion needs exactly one post step and no pre step, on a fast step of the same framed variable
  // the statement reads, as in `i++;`. The step kernel alone, or its fused step-and-test, then
  // replaces the wrapper, and the wrapped read's value is never used.
  if (firstPost == 0 && steps.size() == 1 && read != nullptr && steps.front()->run != SelectGenericStep() &&
      steps.front()->offset == OffsetOf(*read)) {
    const Kernel* fused = StepAndTest(*wrapper, *read, *steps.front());
    wrapper->SetKernel(fused != nullptr ? fused : steps.front());
    return;
  }
  Kernel kernel;
  kernel.run = SelectWrapper();
  kernel.node = wrapper;
  // A wrapped expression with no kernel gets a generic statement kernel, so the wrapper kernel
  // always has a left.
  kernel.left = wrapped.kernel != nullptr ? wrapped.kernel : &Add(SelectGenericStatement(), wrapper->Wrapped(), nullptr);
  kernel.argumentCount = static_cast<uint32_t>(steps.size());
  kernel.firstPost = firstPost;
  kernel.arguments = AddList(std::move(steps));
  // Attach stores a copy; the local kernel goes out of scope.
  Attach(wrapper, kernel);
}

void KernelSet::Clear() {
  // Nodes hold pointers into kernels_, and kernels hold pointers into lists_ and paths_, so all
  // three are cleared together and only after the nodes are gone.
  kernels_.clear();
  lists_.clear();
  paths_.clear();
}

const Kernel* KernelSet::StepAndTest(const Node& step, const Variable& variable, const Kernel& stepKernel) {
  // The step of a for loop whose condition compares the stepped variable
  // with a literal or a variable of its kind.
  const Node* loop = step.Parent();
  // The step must be the for loop's Right() child.
  if (loop == nullptr || loop->TypeId() != TYPE_FOR || loop->Right() != &step) return nullptr;
  const Node* condition = static_cast<const ForNode*>(loop)->Condition();
  // The condition must already carry its kernel, so the condition has to be annotated before the
  // step; otherwise the result is null.
  const Kernel* test = condition != nullptr ? condition->GetKernel() : nullptr;
  // `left == nullptr` means ChooseBinary read the left operand straight from a slot, and equal
  // offsets make it the stepped variable. Example: in `for (...; i < n; i++)` with n of i's kind,
  // the test has i's offset and the Slot shape, so it fuses.
  if (test == nullptr || !IsComparison(test->node->TypeId()) || test->left != nullptr ||
      test->offset != stepKernel.offset ||
      (test->rightShape != Shape::Literal && test->rightShape != Shape::Slot)) {
    return nullptr;
  }
  const bool increment = stepKernel.node->TypeId() == TYPE_PRE_INC_OP || stepKernel.node->TypeId() == TYPE_POST_INC_OP;
  // The copy keeps the test's node, offsets, constant and shape; only the run changes.
  Kernel kernel = *test;
  kernel.run = SelectStepAndTest(test->node->TypeId(), variable.GetType()->GetKind(), test->rightShape,
                                 increment ? 1 : -1);
  if (kernel.run == nullptr) return nullptr;
  kernel.testsCondition = true;
  // Stored but not attached here; Annotate sets it on the wrapper.
  kernels_.push_back(kernel);
  return &kernels_.back();
}

void KernelSet::ChooseIf(Node* statement, const Node* condition) {
  const Kernel* test = condition->GetKernel();
  // Only a comparison whose left operand is a framed slot, and whose right is a literal or a
  // same-kind slot, is fused.
  if (test == nullptr || !IsComparison(test->node->TypeId()) || test->left != nullptr ||
      (test->rightShape != Shape::Literal && test->rightShape != Shape::Slot)) {
    return;
  }
  const Variable* compared = FramedVariable(test->node->Left());
  if (compared == nullptr) return;
  Kernel kernel = *test;
  kernel.run = SelectIfCompare(test->node->TypeId(), compared->GetType()->GetKind(), test->rightShape);
  if (kernel.run == nullptr) return;
  // The kernel moves to the if statement, which yields no value, so type and kind are cleared. The
  // condition keeps its own kernel.
  kernel.node = statement;
  kernel.type = nullptr;
  kernel.kind = KIND_NONE;
  Attach(statement, kernel);
}

KernelSet::Choice KernelSet::Choose(Node* node) {
  // A missing node gives an empty Choice: no kernel and no type.
  if (node == nullptr) return {};
  const int32_t id = node->TypeId();
  switch (id) {
    case TYPE_PARENTHESIS: {
      const Choice inner = Choose(node->Right());
      // The parenthesis shares the inner kernel's pointer rather than a copy.
      if (inner.kernel != nullptr) node->SetKernel(inner.kernel);
      return inner;
    }
    case TYPE_TOKEN:
      return ChooseVariable(static_cast<Variable*>(node));
    case TYPE_CONST:
      return ChooseLiteral(node);
    case TYPE_ASSIGN:
      return ChooseAssign(node);
    case TYPE_AND:
    case TYPE_OR:
      return ChooseLogical(node);
    case TYPE_NOT:
    case TYPE_BIT_NOT:
      return ChooseUnary(node);
    case TYPE_PRE_POST_EXPRESSIONS: {
      // A wrapper read as a value (an argument, a returned value) runs
      // generically: its post steps run before the value is read.
      const Choice wrapped = Choose(static_cast<PrePostExpressions*>(node)->Wrapped());
      // No kernel, but the type lets a parent still wrap this wrapper in a generic operand kernel.
      return {nullptr, wrapped.type};
    }
    case TYPE_RETURN:
      return ChooseReturn(node);
    default:
      break;
  }
  // Ids the switch returned for never reach this point.
  if (CompoundOperation(id) != TYPE_NONE) return ChooseCompoundAssign(node);
  if (IsTwoOperandOperation(id) || IsComparison(id)) return ChooseBinary(node);
  // Any other node keeps its generic run and gives no type, so a parent that needs its value gives
  // up as well.
  ChooseBelow(node);
  return {};
}

void KernelSet::ChooseBelow(Node* node) {
  // Call arguments and subscript indices are not Left or Right children, so they are visited
  // explicitly before the children.
  if (node->TypeId() == TYPE_FUNCTION_CALL) {
    const auto* call = static_cast<const FunctionCall*>(node);
    for (std::size_t i = 0; i < call->ArgumentCount(); ++i) Choose(call->GetArgument(i));
  } else if (node->TypeId() == TYPE_SUBSCRIPT) {
    for (Node* index : static_cast<const SubscriptNode*>(node)->Indices()) Choose(index);
  }
  if (node->Left() != nullptr) Choose(node->Left());
  if (node->Right() != nullptr) Choose(node->Right());
}

const Kernel* KernelSet::OperandKernel(Node* node, const Choice& choice) {
  // Each call without a kernel of its own adds a new generic kernel, even for a node that already
  // got one; its kind comes from choice.type.
  if (choice.kernel != nullptr) return choice.kernel;
  if (choice.type == nullptr) return nullptr;
  return &Add(SelectGenericOperand(), node, choice.type);
}

const Kernel* KernelSet::ConvertedKernel(Node* node, const Choice& choice, uint32_t kind) {
  const Kernel* operand = OperandKernel(node, choice);
  if (operand == nullptr || operand->kind == kind) return operand;
  // The operand becomes the conversion kernel's right, and SelectConvert gets the target kind and
  // the source of the operand's kind. ChoosePath uses this to turn each index into KIND_I64.
  Kernel& converted = Add(SelectConvert(kind, SourceOf(operand->kind)), node, nullptr);
  converted.kind = kind;
  converted.right = operand;
  return &converted;
}

bool KernelSet::DescribeRight(Node* node, const Choice& choice, uint32_t kind, Kernel& kernel,
                              RightOperand& right) {
  // The order of preference is literal, then framed variable, then computed operand.
  if (const ConstVariable* literal = Literal(node)) {
    right.shape = Shape::Literal;
    kernel.constant = LiteralAs(*literal, kind);
  } else if (const Variable* variable = FramedVariable(node)) {
    const uint32_t own = variable->GetType()->GetKind();
    // The same kind gives Slot, an I32 variable in an operation of another kind gives WidenedI32,
    // and any other mismatch gives Widened.
    right.shape = own == kind ? Shape::Slot : own == KIND_I32 ? Shape::WidenedI32 : Shape::Widened;
    right.from = SourceOf(own);
    kernel.otherOffset = OffsetOf(*variable);
    kernel.otherKind = own;
  } else {
    kernel.right = OperandKernel(node, choice);
    // False when the operand has no computable value; every caller then returns an empty Choice.
    if (kernel.right == nullptr) return false;
    right.shape = Shape::Computed;
    right.from = SourceOf(kernel.right->kind);
  }
  kernel.rightShape = right.shape;
  return true;
}

KernelSet::Choice KernelSet::ChooseVariable(Variable* variable) {
  if (variable->Right() != nullptr) {
    const Node* link = variable->Right();
    // A chain that is one call and nothing after it is a call expression.
    if (link->TypeId() == TYPE_FUNCTION_CALL && link->Right() == nullptr) return ChooseCall(variable);
    bool chosen = false;
    // Computed before ChoosePath. Whenever a path comes back, IsAccessChain has checked this same
    // end type, so `type` is non-null below.
    Type* type = ValueType(ChainType(*variable));
    if (const AccessPath* path = ChoosePath(variable, chosen)) {
      Kernel kernel;
      kernel.run = SelectPathRead(type->GetKind());
      kernel.node = variable;
      kernel.type = type;
      kernel.kind = type->GetKind();
      kernel.path = path;
      return {Attach(variable, kernel), type};
    }
    // When ChoosePath rejected the chain before visiting any index, the indices still need
    // kernels; when it visited them, choosing them again would add duplicate kernels.
    if (!chosen) ChooseBelow(variable);
    return {nullptr, type};
  }
  // A plain variable gets a slot read only when it is framed and computable.
  if (FramedVariable(variable) == nullptr) return {};
  Type* type = variable->GetType();
  Kernel kernel;
  kernel.run = SelectSlotRead(type->GetKind());
  kernel.node = variable;
  kernel.type = type;
  kernel.kind = type->GetKind();
  kernel.offset = OffsetOf(*variable);
  return {Attach(variable, kernel), type};
}

KernelSet::Choice KernelSet::ChooseLiteral(Node* node) {
  ConstVariable* literal = Literal(node);
  if (literal == nullptr) return {};
  Type* type = literal->GetType();
  Kernel kernel;
  kernel.run = SelectLiteral();
  kernel.node = node;
  kernel.type = type;
  kernel.kind = type->GetKind();
  kernel.constant = LiteralAs(*literal, kernel.kind);
  return {Attach(node, kernel), type};
}

KernelSet::Choice KernelSet::ChooseBinary(Node* node) {
  Node* leftNode = node->Left();
  Node* rightNode = node->Right();
  const Choice left = Choose(leftNode);
  const Choice right = Choose(rightNode);
  // Both operands need a computable type. The operation computes in the left operand's kind; for
  // example, in `x + 2` with x of I64, the literal becomes an I64 constant.
  if (left.type == nullptr || right.type == nullptr) return {};
  const uint32_t kind = left.type->GetKind();
  Kernel kernel;
  Shape leftShape = Shape::Slot;
  // A framed left variable is read by offset, and its own read kernel, attached by Choose, is not
  // used here.
  if (const Variable* variable = FramedVariable(leftNode)) {
    kernel.offset = OffsetOf(*variable);
  } else {
    kernel.left = OperandKernel(leftNode, left);
    if (kernel.left == nullptr) return {};
    leftShape = Shape::Computed;
  }
  RightOperand rightOperand{};
  if (!DescribeRight(rightNode, right, kind, kernel, rightOperand)) return {};
  kernel.run = SelectBinary(node->TypeId(), kind, leftShape, rightOperand);
  // A null run means no kernel covers this operator, kind and shape, so the node keeps its generic
  // run.
  if (kernel.run == nullptr) return {};
  kernel.node = node;
  kernel.type = IsComparison(node->TypeId()) ? BuiltInType(TYPE_BOOL) : left.type;
  kernel.kind = kernel.type->GetKind();
  return {Attach(node, kernel), kernel.type};
}

KernelSet::Choice KernelSet::ChooseLogical(Node* node) {
  const Choice left = Choose(node->Left());
  const Choice right = Choose(node->Right());
  Kernel kernel;
  // Both operands need kernels; logical operators have no slot or literal shapes.
  kernel.left = OperandKernel(node->Left(), left);
  kernel.right = OperandKernel(node->Right(), right);
  if (kernel.left == nullptr || kernel.right == nullptr) return {};
  kernel.run = SelectLogical(node->TypeId());
  kernel.node = node;
  kernel.type = BuiltInType(TYPE_BOOL);
  kernel.kind = KIND_BOOL;
  return {Attach(node, kernel), kernel.type};
}

KernelSet::Choice KernelSet::ChooseUnary(Node* node) {
  const Choice operand = Choose(node->Right());
  Kernel kernel;
  kernel.right = OperandKernel(node->Right(), operand);
  if (kernel.right == nullptr) return {};
  kernel.node = node;
  // `!` always yields bool, while `~` keeps its operand's type through SelectComplement.
  if (node->TypeId() == TYPE_NOT) {
    kernel.run = SelectNot();
    kernel.type = BuiltInType(TYPE_BOOL);
  } else {
    kernel.run = SelectComplement(operand.type->GetKind());
    kernel.type = operand.type;
  }
  if (kernel.run == nullptr) return {};
  kernel.kind = kernel.type->GetKind();
  return {Attach(node, kernel), kernel.type};
}

KernelSet::Choice KernelSet::ChooseAssign(Node* node) {
  const Choice right = Choose(node->Right());
  Variable* target = FramedVariable(node->Left());
  // A target that is not a plain framed token is tried as an access path.
  if (target == nullptr || node->Left()->TypeId() != TYPE_TOKEN) return ChooseAssignThroughPath(node, right);
  if (right.type == nullptr) return {};
  Type* type = target->GetType();
  const uint32_t kind = type->GetKind();
  Kernel kernel;
  kernel.node = node;
  kernel.type = type;
  kernel.kind = kind;
  kernel.offset = OffsetOf(*target);
  // x = x op y: one read of x, the operation, one store.
  const Node* operation = Unparenthesized(node->Right());
  const Kernel* computed = operation != nullptr ? operation->GetKernel() : nullptr;
  const Variable* first = operation != nullptr ? FramedVariable(operation->Left()) : nullptr;
  if (computed != nullptr && IsTwoOperandOperation(operation->TypeId()) && first != nullptr &&
      first->SlotIndex() == target->SlotIndex() && computed->kind == kind) {
    const RightOperand operand{computed->rightShape,
                               computed->right != nullptr ? SourceOf(computed->right->kind) : SourceOf(computed->otherKind)};
    kernel.run = SelectUpdate(operation->TypeId(), kind, operand);
    kernel.left = computed;
    // When no update run exists, this falls through to a plain assignment.
    if (kernel.run != nullptr) return {Attach(node, kernel), type};
  }
  RightOperand operand{};
  if (!DescribeRight(node->Right(), right, kind, kernel, operand)) return {};
  kernel.run = SelectAssign(kind, operand);
  if (kernel.run == nullptr) return {};
  return {Attach(node, kernel), type};
}

KernelSet::Choice KernelSet::ChooseAssignThroughPath(Node* node, const Choice& right) {
  Node* left = node->Left();
  bool chosen = false;
  const AccessPath* path =
      left->TypeId() == TYPE_TOKEN ? ChoosePath(static_cast<Variable*>(left), chosen) : nullptr;
  if (path == nullptr) {
    // The indices are visited only when ChoosePath did not already visit them.
    if (!chosen) ChooseBelow(left);
    return {};
  }
  // This is non-null whenever a path was returned, because IsAccessChain checked the same end
  // type.
  Type* type = ValueType(ChainType(*static_cast<Variable*>(left)));
  if (right.type == nullptr) return {};
  Kernel kernel;
  kernel.node = node;
  kernel.type = type;
  kernel.kind = type->GetKind();
  kernel.path = path;
  RightOperand operand{};
  if (!DescribeRight(node->Right(), right, kernel.kind, kernel, operand)) return {};
  kernel.run = SelectPathAssign(kernel.kind, operand);
  if (kernel.run == nullptr) return {};
  return {Attach(node, kernel), type};
}

const AccessPath* KernelSet::ChoosePath(Variable* variable, bool& chosen) {
  chosen = false;
  if (!IsAccessChain(*variable)) return nullptr;
  // Set before the indices are chosen, so a later failing index still reports that they were
  // visited.
  chosen = true;
  AccessPath path;
  path.baseSlot = variable->SlotIndex();
  for (Node* link = variable->Right(); link != nullptr;) {
    AccessStep step;
    if (link->TypeId() == TYPE_DOT) {
      const auto* member = static_cast<const Variable*>(link->Right());
      step.memberOffset = member->MemberOffset();
      link = member->Right();
    } else {
      auto* subscript = static_cast<SubscriptNode*>(link);
      step.array = subscript->BaseArrayType();
      // The step records its array, its element slot size and its range [firstIndex,
      // firstIndex+indexCount) in path.indices. Example: a subscript with two indices, then one
      // with one, gives ranges 0–2 and 2–3.
      step.elementSize = step.array->ElementType()->GetSlotSize();
      step.firstIndex = static_cast<uint32_t>(path.indices.size());
      step.indexCount = static_cast<uint32_t>(subscript->Indices().size());
      for (Node* index : subscript->Indices()) {
        // Each index is converted to I64. A null result abandons the path, and indices chosen so
        // far keep their kernels.
        const Kernel* computed = ConvertedKernel(index, Choose(index), KIND_I64);
        if (computed == nullptr) return nullptr;
        path.indices.push_back(computed);
        const Variable* named = FramedVariable(index);
        // If several indices qualify, the last framed integer index is the one recorded.
        if (named != nullptr && IsIntegerKind(named->GetType()->GetKind())) {
          path.indexFramed = true;
          path.indexOffset = OffsetOf(*named);
          path.indexKind = named->GetType()->GetKind();
        }
      }
      link = subscript->Right();
    }
    path.steps.push_back(step);
  }
  path.DescribeShape();
  // The framed index is kept only when DescribeShape sets oneIndex.
  path.indexFramed = path.indexFramed && path.oneIndex;
  // A deque element, so the returned pointer stays valid as more paths are added.
  return &paths_.emplace_back(std::move(path));
}

KernelSet::Choice KernelSet::ChooseCompoundAssign(Node* node) {
  const Choice right = Choose(node->Right());
  Variable* target = FramedVariable(node->Left());
  // The right side is chosen already; the left gets only its operand kernels when the target is
  // not a plain framed variable.
  if (target == nullptr || node->Left()->TypeId() != TYPE_TOKEN || right.type == nullptr) {
    ChooseBelow(node->Left());
    return {};
  }
  Type* type = target->GetType();
  Kernel kernel;
  kernel.node = node;
  kernel.type = type;
  kernel.kind = type->GetKind();
  kernel.offset = OffsetOf(*target);
  RightOperand operand{};
  if (!DescribeRight(node->Right(), right, kernel.kind, kernel, operand)) return {};
  // CompoundOperation gives the operation the compound operator performs.
  kernel.run = SelectCompoundAssign(CompoundOperation(node->TypeId()), kernel.kind, operand);
  if (kernel.run == nullptr) return {};
  return {Attach(node, kernel), type};
}

KernelSet::Choice KernelSet::ChooseReturn(Node* node) {
  auto* statement = static_cast<Return*>(node);
  Node* value = statement->Right();
  if (value == nullptr) return {};
  // The value is chosen even when the return type is not a value type, so its operands still get
  // kernels.
  const Choice choice = Choose(value);
  Type* type = ValueType(statement->ReturnType());
  if (type == nullptr) return {};
  Kernel kernel;
  kernel.right = OperandKernel(value, choice);
  if (kernel.right == nullptr) return {};
  // The run takes both the return kind and the value's source kind.
  kernel.run = SelectReturn(type->GetKind(), SourceOf(kernel.right->kind));
  kernel.node = node;
  kernel.type = type;
  kernel.kind = type->GetKind();
  Attach(node, kernel);
  // A return statement has no value for a parent, so the Choice is empty even though a kernel was
  // attached.
  return {};
}

KernelSet::Choice KernelSet::ChooseCall(Variable* name) {
  auto* call = static_cast<FunctionCall*>(name->Right());
  const std::size_t count = call->ArgumentCount();
  std::vector<Choice> arguments;
  arguments.reserve(count);
  // Arguments are chosen first, so they get kernels even when the call stays generic.
  for (std::size_t i = 0; i < count; ++i) arguments.push_back(Choose(call->GetArgument(i)));
  Type* result = ValueType(call->GetResultType());
  Function* callee = call->DirectCallee();
  // Falling back with the result type lets a parent wrap the call in a generic operand kernel.
  if (callee == nullptr || callee->TypeId() != TYPE_FUNCTION || count > MaxCallArguments()) return {nullptr, result};
  const std::vector<FunctionRefEntry>& entries = callee->GetPrototype()->Entries();
  Type* returned = entries.empty() ? nullptr : ValueType(entries.front().type);
  // Entry 0 is the return type and entries 1..count are the parameters; for example, f(int, int)
  // needs three entries.
  if (returned == nullptr || entries.size() != count + 1) return {nullptr, result};
  std::vector<const Kernel*> kernels;
  for (std::size_t i = 0; i < count; ++i) {
    const Type* parameter = ValueType(entries[i + 1].type);
    // Each argument is converted to its parameter's kind; any parameter that is not a value type
    // keeps the call generic.
    const Kernel* argument =
        parameter != nullptr ? ConvertedKernel(call->GetArgument(i), arguments[i], parameter->GetKind()) : nullptr;
    if (argument == nullptr) return {nullptr, result};
    kernels.push_back(argument);
  }
  Kernel kernel;
  kernel.run = SelectCall();
  // The kernel goes on the name node, which heads the chain, not on the call link.
  kernel.node = name;
  kernel.type = returned;
  kernel.kind = returned->GetKind();
  kernel.callee = callee;
  kernel.argumentCount = static_cast<uint32_t>(count);
  kernel.arguments = AddList(std::move(kernels));
  return {Attach(name, kernel), returned};
}

Kernel& KernelSet::Add(RunFunction run, Node* node, Type* type) {
  // Added but not set on any node; the kind is KIND_NONE when there is no type.
  Kernel& kernel = kernels_.emplace_back();
  kernel.run = run;
  kernel.node = node;
  kernel.type = type;
  kernel.kind = type != nullptr ? type->GetKind() : KIND_NONE;
  return kernel;
}

const Kernel* const* KernelSet::AddList(std::vector<const Kernel*> kernels) {
  // The deque keeps the stored vector in place, so its data() stays valid.
  return lists_.emplace_back(std::move(kernels)).data();
}

const Kernel* KernelSet::Attach(Node* node, const Kernel& kernel) {
  // Stores a copy, and the node points into kernels_.
  const Kernel* attached = &kernels_.emplace_back(kernel);
  node->SetKernel(attached);
  return attached;
}

}  // namespace script::kernel
