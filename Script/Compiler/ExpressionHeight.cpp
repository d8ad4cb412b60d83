/*
 * Computes the height of an expression tree without recursion, using an explicit stack of (node,
 * depth) pairs, so a very deep tree cannot overflow the native stack while it is measured. Besides
 * Left() and Right(), the walk follows call arguments, subscript indices and the expression a
 * PrePostExpressions node wraps, all one level deeper than their holder.
 */
#include "Script/Compiler/ExpressionHeight.h"

#include <algorithm>
#include <utility>

#include "Script/Expressions/ControlFlow/PrePostExpressions.h"
#include "Script/Expressions/Functions/FunctionCall.h"
#include "Script/Expressions/Variables/SubscriptNode.h"
#include "Script/Foundation/SmallStack.h"

namespace script {

std::size_t ExpressionHeight(const Node* root, std::size_t limit) {
  std::size_t height = 0;
  SmallStack<std::pair<const Node*, std::size_t>, 32> pending;
  pending.Push({root, 0});
  const auto visit = [&](const Node* child, std::size_t depth) {
    if (child != nullptr) pending.Push({child, depth});
  };
  while (!pending.Empty()) {
    const auto [node, depth] = pending.Pop();
    height = std::max(height, depth);
    // Once a node lies deeper than limit, the walk stops early and returns a height above limit,
    // which is enough for the caller to refuse the tree; e.g. with limit 3, a chain ten nodes deep
    // returns 4, and a lone root returns 0.
    if (depth > limit) return height;
    visit(node->Left(), depth + 1);
    visit(node->Right(), depth + 1);
    switch (node->TypeId()) {
      case TYPE_FUNCTION_CALL: {
        const auto* call = static_cast<const FunctionCall*>(node);
        for (std::size_t i = 0; i < call->ArgumentCount(); ++i) visit(call->GetArgument(i), depth + 1);
        break;
      }
      case TYPE_SUBSCRIPT:
        for (const Node* index : static_cast<const SubscriptNode*>(node)->Indices()) visit(index, depth + 1);
        break;
      case TYPE_PRE_POST_EXPRESSIONS:
        visit(static_cast<const PrePostExpressions*>(node)->Wrapped(), depth + 1);
        break;
      default:
        break;
    }
  }
  return height;
}

}  // namespace script
