/*
 * Runs an if statement by taking the left branch when the condition holds and the right (else)
 * branch otherwise. While compiling, it places each parsed branch on the side chosen by
 * buildsElse_.
 */
#include "Script/Expressions/ControlFlow/IfNode.h"

#include "Script/Expressions/ControlFlow/StatementGate.h"
#include "Script/Expressions/Scope.h"
#include "Script/Foundation/Serializer.h"
#include "Script/Kernels/Kernel.h"

namespace script {

uint32_t IfNode::Run(ExecContext* context) {
  bool holds = false;
  if (const uint32_t result = EvaluateTruth(context, holds); result != RUN_OK) return result;
  Node* branch = holds ? left_ : right_;
  // A false condition without else, or an empty branch, does nothing and gives RUN_OK.
  if (branch == nullptr) return RUN_OK;
  return RunBody(branch, context);
}

void IfNode::SerializeBody(Serializer* serializer) {
  serializer->WriteToken(TYPE_EMPTY);
  SerializeStatement(serializer, left_);
  if (right_ == nullptr) return;
  serializer->WriteToken(TYPE_ELSE);
  serializer->WriteToken(TYPE_EMPTY);
  SerializeStatement(serializer, right_);
  serializer->WriteEndToken(TYPE_ELSE);
}

void IfNode::SetBranch(Node* statement) {
  statement->SetParent(this);
  if (buildsElse_)
    SetRight(statement);
  else
    SetLeft(statement);
}

}  // namespace script
