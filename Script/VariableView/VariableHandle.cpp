/*
 * Wraps a shared, read-only ViewedVariable so the debugger's variable list can ask for its name,
 * type name, value text, address and children. Every accessor accepts an empty handle. It then
 * answers with an empty name or text, "<null>" as the value, no children, or another empty handle.
 * Child builds each child on demand through ChildAt into a new shared variable, and copies of a
 * handle share one variable.
 */
#include "kelvra/VariableHandle.h"

#include <cinttypes>
#include <cstdio>

#include "Script/Expressions/Library/FunctionLibPtr.h"
#include "Script/Expressions/Library/LibType.h"
#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/Expressions/Types/Type.h"
#include "Script/VariableView/VariableChildren.h"
#include "Script/VariableView/VariableText.h"
#include "Script/VariableView/ViewedVariable.h"

namespace script {

namespace {

// Name returns a reference, so an empty handle needs a string that outlives every caller; this
// namespace-scope one does.
const std::string kNoName;

}  // namespace

VariableHandle::VariableHandle() = default;
VariableHandle::VariableHandle(std::shared_ptr<const ViewedVariable> variable) : variable_(std::move(variable)) {}
VariableHandle::~VariableHandle() = default;
VariableHandle::VariableHandle(const VariableHandle&) = default;
VariableHandle& VariableHandle::operator=(const VariableHandle&) = default;

const std::string& VariableHandle::Name() const { return variable_ != nullptr ? variable_->name : kNoName; }

std::string VariableHandle::TypeName() const {
  // Without symbols no type name can be built, so the answer is empty.
  if (variable_ == nullptr || variable_->type == nullptr || variable_->symbols == nullptr) return {};
  const Type* type = variable_->type;
  // A library's function is shown as a function reference to it.
  const Node* parent = type->Parent();
  if (type->TypeId() == TYPE_FUNCTION_REF_TYPE && parent != nullptr && parent->TypeId() == TYPE_LIB) {
    const auto* function = static_cast<const LibType*>(parent)->FunctionOf(static_cast<const FunctionRefType*>(type));
    // When FunctionOf finds nothing, the plain type name below is used instead.
    if (function != nullptr) return "function<" + function->Signature(*variable_->symbols) + ">";
  }
  return type->GetName(*variable_->symbols);
}

std::string VariableHandle::ValueText(ViewAs view) const {
  return variable_ != nullptr ? script::ValueText(*variable_, view) : "<null>";
}

std::string VariableHandle::AddressText() const {
  if (!IsResolved()) return {};
  // 24 bytes hold "0x", sixteen hex digits and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIxPTR,
                reinterpret_cast<uintptr_t>(variable_->block->Data() + variable_->offset));
  return text;
}

bool VariableHandle::IsResolved() const { return variable_ != nullptr && variable_->block != nullptr; }

bool VariableHandle::IsExpandable() const { return variable_ != nullptr && script::IsExpandable(variable_->type); }

std::size_t VariableHandle::ChildCount() const { return variable_ != nullptr ? script::ChildCount(*variable_) : 0; }

bool VariableHandle::ChildExpands(std::size_t index) const {
  // Testing the index first means script::ChildExpands only ever sees a non-null variable and an
  // index below the count.
  return index < ChildCount() && script::ChildExpands(*variable_, index);
}

VariableHandle VariableHandle::Child(std::size_t index) const {
  // An index at or past the count gives an empty handle rather than failing.
  if (index >= ChildCount()) return VariableHandle();
  return VariableHandle(std::make_shared<const ViewedVariable>(ChildAt(*variable_, index)));
}

}  // namespace script
