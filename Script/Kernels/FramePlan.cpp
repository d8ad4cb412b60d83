/*
 * Decides, before a program runs, which frame slots are framed. A first pass walks every full
 * expression and collects escapes: the (frame layout, slot index) pairs of variables that are
 * named bare as the left side of a reference assignment, as a built-in's argument, or as an
 * argument the callee may reach through. A second pass marks each slot in the root's layout and in
 * the bodies of the root's function statements. A slot is framed when it is non-binding, bool or
 * numeric, plain data and of reference mode 0, and did not escape. FrameOf and IsFramed read the
 * result back for one variable.
 */
#include "Script/Kernels/FramePlan.h"

#include <set>
#include <utility>

#include "Script/Expressions/ControlFlow/PrePostExpressions.h"
#include "Script/Expressions/Functions/Function.h"
#include "Script/Expressions/Functions/FunctionCall.h"
#include "Script/Expressions/Scope.h"
#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/Expressions/Variables/SubscriptNode.h"
#include "Script/Expressions/Variables/Variable.h"
#include "Script/Stack/StackMemory.h"

namespace script::kernel {
namespace {

// Slots whose variable must keep a block of its own, by frame layout.
using Escapes = std::set<std::pair<const Scope*, uint32_t>>;

// The variable an operand names with no access chain, if any.
Variable* NamedVariable(Node* node) {
  // Parentheses (through their right side) and pre/post wrappers are looked through, so (x) and a
  // wrapped x both name x itself.
  while (node != nullptr) {
    if (node->TypeId() == TYPE_PARENTHESIS) {
      node = node->Right();
    } else if (node->TypeId() == TYPE_PRE_POST_EXPRESSIONS) {
      node = static_cast<PrePostExpressions*>(node)->Wrapped();
    } else {
      break;
    }
  }
  // A token with a right side carries an access chain, so only a bare variable is returned. A
  // variable without storage (kNoStorage) names nothing to frame either.
  if (node == nullptr || node->TypeId() != TYPE_TOKEN || node->Right() != nullptr) return nullptr;
  auto* variable = static_cast<Variable*>(node);
  return variable->StorageOffset() != Variable::kNoStorage ? variable : nullptr;
}

void MarkEscape(Node* operand, const Scope& root, Escapes& escapes) {
  const Variable* variable = NamedVariable(operand);
  const Scope* frame = variable != nullptr ? FrameOf(*variable, root) : nullptr;
  // The key drops the slot's flag bits so it matches the plain index that FrameLayout looks up.
  if (frame != nullptr) escapes.emplace(frame, variable->SlotIndex() & StackMemory::kSlotMask);
}

// A call's arguments that native code, a built-in or a "@@" parameter may
// reach through their address.
void MarkCallEscapes(const FunctionCall& call, const Scope& root, Escapes& escapes) {
  const FunctionRefType* callee = call.GetCalleeType();
  const Node* owner = callee != nullptr ? callee->Parent() : nullptr;
  const bool scriptFunction = call.DirectCallee() != nullptr && owner != nullptr && owner->TypeId() == TYPE_FUNCTION;
  // The built-ins reach their argument's storage: cast reads it as another
  // type, lock pins its block.
  const bool builtIn = owner != nullptr && owner->TypeId() >= TYPE_SIZEOF && owner->TypeId() <= TYPE_CAST;
  for (std::size_t i = 0; i < call.ArgumentCount(); ++i) {
    // Entry 0 of the callee's type is skipped, so argument i is checked against entry i+1; for
    // f(a, b), b is checked against the third entry. With no callee type, or too few entries, the
    // mode is 0 and only a built-in marks the argument.
    const Type* parameter = callee != nullptr && i + 1 < callee->Entries().size() ? callee->Entries()[i + 1].type : nullptr;
    const uint32_t mode = parameter != nullptr ? parameter->ReferenceMode() : 0;
    // Mode 2 always marks the argument; mode 1 marks it unless the call goes directly to a script
    // function.
    if (builtIn || mode == 2 || (mode == 1 && !scriptFunction)) MarkEscape(call.GetArgument(i), root, escapes);
  }
}

void Visit(Node* node, const Scope& root, Escapes& escapes) {
  if (node == nullptr) return;
  switch (node->TypeId()) {
    case TYPE_REF_ASSIGN:
      MarkEscape(node->Left(), root, escapes);
      break;
    case TYPE_FUNCTION_CALL: {
      const auto* call = static_cast<const FunctionCall*>(node);
      MarkCallEscapes(*call, root, escapes);
      // Arguments, subscript indices and wrapped expressions are visited explicitly, besides the
      // left and right sides, so a call nested anywhere inside them is still seen.
      for (std::size_t i = 0; i < call->ArgumentCount(); ++i) Visit(call->GetArgument(i), root, escapes);
      break;
    }
    case TYPE_SUBSCRIPT:
      for (Node* index : static_cast<const SubscriptNode*>(node)->Indices()) Visit(index, root, escapes);
      break;
    case TYPE_PRE_POST_EXPRESSIONS:
      Visit(static_cast<PrePostExpressions*>(node)->Wrapped(), root, escapes);
      break;
    default:
      break;
  }
  Visit(node->Left(), root, escapes);
  Visit(node->Right(), root, escapes);
}

void FrameLayout(Scope& scope, const Escapes& escapes) {
  const std::vector<FrameSlot>& layout = scope.FrameLayout();
  for (uint32_t i = 0; i < layout.size(); ++i) {
    const Type* type = layout[i].type;
    const uint32_t kind = type != nullptr ? type->GetKind() : KIND_NONE;
    const bool scalar = kind == KIND_BOOL || IsNumericKind(kind);
    // The scalar test comes before type->ReferenceMode(): a null type has kind KIND_NONE, fails
    // that test and so is never dereferenced. Every slot is set, so running the plan again
    // overwrites the earlier result.
    scope.SetFramed(i, !layout[i].binding && scalar && layout[i].plainData && type->ReferenceMode() == 0 &&
                           !escapes.contains({&scope, i}));
  }
}

}  // namespace

const Scope* FrameOf(const Variable& variable, const Scope& root) {
  // A global's slot is in the root's layout. Any other variable belongs to the body of its nearest
  // enclosing function, or to no frame when there is none.
  if ((variable.SlotIndex() & StackMemory::kGlobalBit) != 0) return &root;
  for (const Node* up = variable.Parent(); up != nullptr; up = up->Parent()) {
    if (up->TypeId() == TYPE_FUNCTION) return static_cast<const Function*>(up)->Body();
  }
  return nullptr;
}

bool IsFramed(const Variable& variable, const Scope& root) {
  // A rebinding slot is never framed, and an index past the layout's end reads as not framed
  // rather than being looked up out of bounds.
  if ((variable.SlotIndex() & StackMemory::kRebindingBit) != 0) return false;
  const Scope* frame = FrameOf(variable, root);
  const uint32_t index = variable.SlotIndex() & StackMemory::kSlotMask;
  return frame != nullptr && index < frame->FrameLayout().size() && frame->FrameLayout()[index].framed;
}

void PlanFrames(Scope& root, const std::vector<Node*>& fullExpressions) {
  Escapes escapes;
  // All escapes are gathered before any layout is decided, because a call inside one function body
  // can make a global escape.
  for (Node* expression : fullExpressions) Visit(expression, root, escapes);
  FrameLayout(root, escapes);
  for (Node* statement : root.Statements()) {
    if (statement->TypeId() != TYPE_FUNCTION) continue;
    if (Scope* body = static_cast<Function*>(statement)->Body()) FrameLayout(*body, escapes);
  }
}

}  // namespace script::kernel
