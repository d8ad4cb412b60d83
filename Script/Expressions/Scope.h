#pragma once
// A block of statements: the program root, a function body or a nested block.
#include <cstdint>
#include <vector>

#include "Script/Debugger/BreakpointSet.h"
#include "Script/Expressions/Types/AggregateDefCollection.h"
#include "Script/Foundation/FrameSlot.h"
#include "Script/Kernels/Kernel.h"
#include "Script/Stack/StackMemory.h"

namespace script {

// Serializes a statement of a block or a body, ended by ";" unless it ends
// itself (blocks, control statements, definitions); an empty body (null)
// is a lone ";".
void SerializeStatement(Serializer* serializer, Node* statement);

class Scope : public AggregateDefCollection {
 public:
  Scope(const SourcePosition& position, Node* parent) : AggregateDefCollection(TYPE_SCOPE, position, parent) {}
  ~Scope() override;

  // Runs the statements in order, each through the thread's debugger gate;
  // a runtime error continues at the next error declaration of the scope.
  uint32_t Run(ExecContext* context) override;

  // The statements in order. The begin and end write "{" and "}" for a
  // block with braces; the root and a label's body have no symbol.
  void SerializeBody(Serializer* serializer) override;

  bool ReplaceChild(Node* wrapper) override { return PutWrapperInPlace(wrapper); }
  // Also finds `child` among the statements.
  bool SubstituteChild(Node* child, Node* replacement) override;

  // Appends a statement; the scope owns it.
  void AddStatement(Node* statement) {
    if (IsDefinition(statement->TypeId())) straight_ = false;
    statements_.push_back(statement);
  }
  const std::vector<Node*>& Statements() const { return statements_; }

  // Run, for a block whose holder knows it is a block: without the virtual
  // call, and inline for a block without definitions.
  uint32_t RunBlock(ExecContext* context) { return straight_ ? RunStraight(context) : Scope::Run(context); }

  // Breakpoints on the statements directly in this scope.
  BreakpointSet& Breakpoints() { return breakpoints_; }
  const BreakpointSet& Breakpoints() const { return breakpoints_; }

  // Where each thread keeps the spare frames of this body: a number from 1
  // that the program gives its function bodies before running; 0 for none.
  uint32_t SpareIndex() const { return spareIndex_; }
  void SetSpareIndex(uint32_t index) { spareIndex_ = index; }

  // The frame layout of the frame this scope is the body of.
  const std::vector<FrameSlot>& FrameLayout() const { return frameLayout_; }
  // Whether the slot's variable lives in the frame's block (FrameSlot::framed).
  void SetFramed(std::size_t index, bool framed) { frameLayout_[index].framed = framed; }
  uint32_t FrameSize() const { return frameSize_; }
  // Appends a slot of the given size at the next offset aligned to
  // `alignment`; returns that offset. The slot's index is the layout size - 1.
  uint32_t ReserveSlot(Type* type, const SourcePosition& declaration, uint32_t size, uint32_t alignment);
  // Appends a slot an access chain binds objects of the type to.
  void ReserveBindingSlot(Type* type);

 private:
  // Definitions (functions, built-ins, error declarations) stand in the
  // statement list but do not run there.
  static bool IsDefinition(int32_t typeId) {
    return typeId == TYPE_FUNCTION || typeId == TYPE_ERROR || (typeId >= TYPE_SIZEOF && typeId <= TYPE_CAST);
  }
  // Runs one statement, passing the gate first (a while loop passes its
  // own, a block has none).
  uint32_t RunStatement(Node* statement, ExecContext* context) {
    const int32_t id = statement->TypeId();
    if (id != TYPE_WHILE && id != TYPE_SCOPE && context->thread != nullptr &&
        context->thread->PassGate(statement, context->scope) == RUN_STOP) {
      return RUN_STOP;
    }
    return kernel::RunStatement(statement, context);
  }
  // Run for a block without definitions: every statement runs in turn, and
  // a runtime error, finding no error declaration, ends the block.
  uint32_t RunStraight(ExecContext* context) {
    Scope* outer = context->scope;
    context->scope = this;
    uint32_t result = RUN_OK;
    for (Node* statement : statements_) {
      result = RunStatement(statement, context);
      if (result != RUN_OK) break;
    }
    context->scope = outer;
    return result;
  }
  // The index of the next error declaration after `index`, or the count.
  std::size_t NextErrorDeclaration(std::size_t index) const;

  BreakpointSet breakpoints_;
  std::vector<Node*> statements_;  // owned, in source order
  std::vector<FrameSlot> frameLayout_;
  uint32_t frameSize_ = 0;
  uint32_t spareIndex_ = 0;
  bool straight_ = true;  // no definitions among the statements
};

// Runs a statement a control statement holds (a branch, a loop's body): a
// block runs its own statements, any other statement passes the gate first.
inline uint32_t RunBody(Node* statement, ExecContext* context) {
  if (statement->TypeId() == TYPE_SCOPE) return static_cast<Scope*>(statement)->RunBlock(context);
  if (context->thread != nullptr && context->thread->PassGate(statement, context->scope) == RUN_STOP) return RUN_STOP;
  return kernel::RunStatement(statement, context);
}

}  // namespace script
