/*
 * Runs, serializes and lays out a block of statements. Run makes the block the context's current
 * scope for its duration, skips definitions, and after a runtime error resumes at the next error
 * declaration in the list; a block without definitions takes the shorter straight path.
 * ReserveSlot builds the frame layout by appending aligned slots and growing the frame size as it
 * goes. SerializeStatement writes each statement, adding the end token unless the statement ends
 * itself.
 */
#include "Script/Expressions/Scope.h"

#include "Script/Expressions/Types/Type.h"
#include "Script/Foundation/Serializer.h"

namespace script {

namespace {

// Statements that end with a block or a body of their own, or that write
// nothing (the built-in functions), take no ";".
bool EndsItself(int32_t typeId) {
  switch (typeId) {
    case TYPE_SCOPE:
    case TYPE_FOR:
    case TYPE_WHILE:
    case TYPE_IF:
    case TYPE_SWITCH:
    case TYPE_FUNCTION:
    case TYPE_ERROR:
      return true;
    default:
      return typeId >= TYPE_SIZEOF && typeId <= TYPE_CAST;
  }
}

}  // namespace

// The statement writes itself first, so the end token follows its text; a null statement writes
// only the end token.
void SerializeStatement(Serializer* serializer, Node* statement) {
  if (statement != nullptr) statement->Serialize(serializer);
  if (statement == nullptr || !EndsItself(statement->TypeId())) serializer->WriteEndToken(TYPE_SCOPE_END_EXPRESSION);
}

Scope::~Scope() {
  // The scope owns its statements and deletes them last-added first.
  for (auto statement = statements_.rbegin(); statement != statements_.rend(); ++statement) delete *statement;
}

uint32_t Scope::Run(ExecContext* context) {
  if (straight_) return RunStraight(context);
  // The outer scope is saved here and restored after the loop, so the caller's remaining
  // statements run with their own scope again, whatever result this block returns.
  Scope* outer = context->scope;
  context->scope = this;
  uint32_t result = RUN_OK;
  for (std::size_t index = 0; index < statements_.size() && result == RUN_OK; ++index) {
    if (IsDefinition(statements_[index]->TypeId())) continue;
    result = RunStatement(statements_[index], context);
    // A failing statement sends control to the next error declaration, which runs even though
    // definitions are skipped otherwise. If that one fails too, the search goes on past it. With
    // none left the loop breaks with RUN_ERROR, which also ends the outer loop. Example: with [a,
    // err, b], a fails, err runs at index 1, and if it succeeds, b runs next.
    while (result == RUN_ERROR) {
      index = NextErrorDeclaration(index);
      if (index == statements_.size()) break;
      result = RunStatement(statements_[index], context);
    }
  }
  context->scope = outer;
  return result;
}


void Scope::SerializeBody(Serializer* serializer) {
  for (Node* statement : statements_) SerializeStatement(serializer, statement);
}

bool Scope::SubstituteChild(Node* child, Node* replacement) {
  return SubstituteInList(statements_, child, replacement) || AggregateDefCollection::SubstituteChild(child, replacement);
}

std::size_t Scope::NextErrorDeclaration(std::size_t index) const {
  // Starts after `index`; returns statements_.size() when no error declaration follows.
  for (++index; index < statements_.size(); ++index) {
    if (statements_[index]->TypeId() == TYPE_ERROR) break;
  }
  return index;
}

uint32_t Scope::ReserveSlot(Type* type, const SourcePosition& declaration, uint32_t size, uint32_t alignment) {
  // Rounds the frame size up to the alignment, which must not be 0. Example: frame size 5 and
  // alignment 4 give (5 + 3) / 4 * 4 = 8, so the slot starts at 8 and the frame grows to 8 + size.
  uint32_t offset = (frameSize_ + alignment - 1) / alignment * alignment;
  frameSize_ = offset + size;
  frameLayout_.push_back(FrameSlot{type, declaration, type->IsPlainData(), offset});
  return offset;
}

void Scope::ReserveBindingSlot(Type* type) {
  ReserveSlot(type, SourcePosition{}, type->GetSlotSize(), type->GetAlignment());
  // The binding slot has no declaration position; back() is the slot ReserveSlot just appended.
  frameLayout_.back().binding = true;
}

}  // namespace script
