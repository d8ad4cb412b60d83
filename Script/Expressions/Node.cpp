/*
 * Owns a node's two child slots, frees subtrees and moves children between slots. Deleting a node
 * frees its whole subtree in a loop with an explicit path instead of recursion. ReplaceChild,
 * PutWrapperInPlace and SubstituteChild put a PrePostExpressions wrapper in the slot of the node
 * it wraps, and the wrapped node becomes the wrapper's child. SetLeft and SetRight take ownership
 * of a child, and ReleaseLeft and ReleaseRight hand it back.
 */
#include "Script/Expressions/Node.h"

#include <new>
#include <vector>

#include "Script/Foundation/Serializer.h"
#include "Script/Foundation/SmallStack.h"
#include "Script/Expressions/ControlFlow/PrePostExpressions.h"

namespace script {

Node::~Node() {
  if (left_ != nullptr || right_ != nullptr) DeleteChildren();
}

void Node::DeleteChildren() noexcept {
  // Children first, each while its parent still lives, walking down with an
  // explicit path: an operator chain thousands of nodes deep is freed without
  // a native frame per level.
  SmallStack<Node*, 16> path;
  Node* node = this;
  for (;;) {
    // Left before right. A node with neither child is a leaf: it is detached from its parent and
    // deleted, and the walk resumes at the parent. For a left chain this→a→b the path grows to
    // [this, a]. Then b is deleted, a becomes a leaf and is deleted, and the walk ends at this,
    // which has no child left.
    Node* child = node->left_ != nullptr ? node->left_ : node->right_;
    if (child == nullptr) {
      if (node == this) return;
      Node* parent = path.Pop();
      (parent->left_ == node ? parent->left_ : parent->right_) = nullptr;
      delete node;
      node = parent;
      continue;
    }
    try {
      path.Push(node);
      node = child;
    } catch (const std::bad_alloc&) {
      // No memory for a longer path: free this child the recursive way.
      (node->left_ == child ? node->left_ : node->right_) = nullptr;
      // The slot is nulled first, so the loop goes on with this node's other child or climbs back
      // up.
      delete child;
    }
  }
}

void Node::SerializeBody(Serializer* serializer) {
  if (left_ != nullptr) left_->Serialize(serializer);
  serializer->WriteSymbol(Position());
  if (right_ != nullptr) right_->Serialize(serializer);
}

bool Node::ReplaceChild(Node* wrapper) {
  delete wrapper;
  return false;
}

bool Node::PutWrapperInPlace(Node* wrapper) {
  Node* wrapped = wrapper->TypeId() == TYPE_PRE_POST_EXPRESSIONS ? static_cast<PrePostExpressions*>(wrapper)->Wrapped()
                                                                  : nullptr;
  if (wrapped != nullptr && SubstituteChild(wrapped, wrapper)) {
    // SubstituteChild made this node the wrapper's parent; the wrapped node now sits below the
    // wrapper.
    wrapped->SetParent(wrapper);
    return true;
  }
  delete wrapper;
  return false;
}

bool Node::SubstituteChild(Node* child, Node* replacement) {
  if (child == nullptr) return false;
  if (left_ == child) {
    left_ = replacement;
  } else if (right_ == child) {
    right_ = replacement;
  } else {
    return false;
  }
  // The displaced child is neither deleted nor reparented here.
  if (replacement != nullptr) replacement->SetParent(this);
  return true;
}

bool Node::SubstituteInList(std::vector<Node*>& children, Node* child, Node* replacement) {
  if (child == nullptr) return false;
  // With duplicates, only the last occurrence is replaced.
  for (auto slot = children.rbegin(); slot != children.rend(); ++slot) {
    if (*slot != child) continue;
    *slot = replacement;
    if (replacement != nullptr) replacement->SetParent(this);
    return true;
  }
  return false;
}

void Node::SetLeft(Node* child) {
  // Without this check, setting the child already held would delete the node just stored.
  if (child == left_) return;
  delete left_;
  left_ = child;
}

void Node::SetRight(Node* child) {
  if (child == right_) return;
  delete right_;
  right_ = child;
}

// The caller receives the child without deletion; this node no longer frees it.
Node* Node::ReleaseLeft() {
  Node* child = left_;
  left_ = nullptr;
  return child;
}

Node* Node::ReleaseRight() {
  Node* child = right_;
  right_ = nullptr;
  return child;
}

}  // namespace script
