/*
 * Gives each type node the value layout (size, alignment, value kind) that its type id implies,
 * and supplies the base behaviour of types. That behaviour covers copying a value between memory
 * blocks, comparing types, resolving a member path, serializing the type's children and items, and
 * reporting a type that cannot cross an external boundary. The constructor takes the layout from a
 * table for the basic types and from a switch for the rest. The type owns its items, and Run runs
 * each one into a value of its own.
 */
#include "Script/Expressions/Types/Type.h"

#include "Script/Kernels/Kernel.h"

#include <algorithm>
#include <cstring>

#include "Script/Foundation/Serializer.h"
#include "Script/Foundation/SymbolStore.h"
#include "Script/Diagnostics/Error.h"
#include "Script/Expressions/Types/MemberSlot.h"
#include "Script/Expressions/Variables/Variable.h"
#include "Script/Memory/Memory.h"
#include "Script/Values/Value.h"
#include "Script/Values/ValueKind.h"

namespace script {

namespace {

// The size and alignment in bytes of a value of a type, and its value kind.
struct ValueLayout {
  uint32_t size;
  uint32_t alignment;
  uint32_t kind;
};

// The basic types in id order, TYPE_BOOL to TYPE_STRING.
constexpr ValueLayout kBasicLayouts[] = {
    {1, 1, KIND_BOOL},   {1, 1, KIND_I8},     {1, 1, KIND_UI8},    {2, 2, KIND_I16},
    {2, 2, KIND_UI16},   {4, 4, KIND_I32},    {4, 4, KIND_UI32},   {8, 8, KIND_I64},
    {8, 8, KIND_UI64},   {4, 4, KIND_FLOAT},  {8, 8, KIND_DOUBLE},
    {sizeof(std::string), alignof(std::string), KIND_STRING},
};
// Keeps the table in step with the contiguous id range from TYPE_BOOL to TYPE_STRING.
static_assert(std::size(kBasicLayouts) == TYPE_STRING - TYPE_BOOL + 1);

constexpr ValueLayout LayoutOf(int32_t typeId) {
  // A basic id indexes the table by its distance from TYPE_BOOL. For example, TYPE_BOOL + 5 gives
  // {4, 4, KIND_I32}.
  if (typeId >= TYPE_BOOL && typeId <= TYPE_STRING) return kBasicLayouts[typeId - TYPE_BOOL];
  switch (typeId) {
    case TYPE_FUNCTION_REF_TYPE:
      return {Type::kAddressSize, Type::kAddressSize, KIND_FUNCTION_REF};
    case TYPE_LIB:
      return {Type::kAddressSize, Type::kAddressSize, KIND_LIB};
    case TYPE_ARRAY:
      // Arrays and aggregates start with size 0 and alignment 1. Other ids get KIND_NONE.
      return {0, 1, KIND_ARRAY};
    case TYPE_AGGREGATE_TYPE:
    case TYPE_ERROR_TYPE:
      return {0, 1, KIND_AGGREGATE};
    default:
      return {0, 1, KIND_NONE};
  }
}

}  // namespace

Type::Type(int32_t typeId, const SourcePosition& position, Node* parent)
    : AggregateDefCollection(typeId, position, parent) {
  const ValueLayout layout = LayoutOf(typeId);
  size_ = layout.size;
  alignment_ = layout.alignment;
  kind_ = layout.kind;
}

Type::~Type() {
  // Items are owned and deleted last-added first.
  for (auto item = items_.rbegin(); item != items_.rend(); ++item) delete *item;
}

uint32_t Type::Run(ExecContext* context) {
  // Each item runs in a child context with a fresh Value, which is then discarded. The first
  // result other than RUN_OK stops the loop and is returned.
  for (Node* item : items_) {
    Value value;
    ExecContext child = context->ForChild(&value);
    if (uint32_t result = kernel::RunInContext(item, &child); result != RUN_OK) return result;
  }
  return RUN_OK;
}

bool Type::IsExpression(Type**, PrePostExpressions**, Error* error) {
  // A type is never a complete expression, so the check always fails with an internal error.
  return ReportCheckError(error, static_cast<int32_t>(ErrorCode::INTERNAL_ERROR), "script::Type::IsExpression",
                          __LINE__);
}

// Writes the left and right children, then, only when items exist, a TYPE_EMPTY token and the
// items separated by commas. For example, items a and b give EMPTY a , b.
void Type::SerializeBody(Serializer* serializer) {
  if (left_ != nullptr) left_->Serialize(serializer);
  if (right_ != nullptr) right_->Serialize(serializer);
  if (items_.empty()) return;
  serializer->WriteToken(TYPE_EMPTY);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i != 0) serializer->WriteToken(TYPE_COMMA);
    items_[i]->Serialize(serializer);
  }
}

void Type::SerializeEnd(Serializer* serializer) {
  // The end token is left out when an enclosing declaration ends the type. It is also left out
  // when the parent is a variable whose function-reference type sits under a cast.
  if (parent_ != nullptr) {
    switch (parent_->TypeId()) {
      case TYPE_SCOPE:
      case TYPE_FUNCTION:
      case TYPE_FUNCTION_REF_TYPE:
      case TYPE_ARRAY:
        return;  // part of an enclosing declaration, which ends it
      default:
        break;
    }
    // The target type of a cast.
    if (parent_->IsKindOf(TYPE_TOKEN)) {
      const Type* variableType = static_cast<const Variable*>(parent_)->GetType();
      if (variableType != nullptr && variableType->TypeId() == TYPE_FUNCTION_REF_TYPE &&
          variableType->Parent() != nullptr && variableType->Parent()->TypeId() == TYPE_CAST) {
        return;
      }
    }
  }
  serializer->WriteEndToken(TYPE_SCOPE_END_EXPRESSION);
}

uint32_t Type::GetSize() const { return size_; }

uint32_t Type::ValueAlignment() const { return alignment_; }

bool Type::IsCompatible(const Type* other) const {
  auto basic = [](int32_t id) { return id >= TYPE_BOOL && id <= TYPE_STRING; };
  // Any two basic types count as compatible, string included, and no other type does.
  return other != nullptr && basic(TypeId()) && basic(other->TypeId());
}

bool Type::IsSameType(const Type* other) const {
  if (other == nullptr) return false;
  // The integer types pair up by width: i8/ui8, i16/ui16, i32/ui32, i64/ui64.
  auto integer = [](int32_t id) { return id >= TYPE_I8 && id <= TYPE_UI64; };
  // This relies on the id order of the table (i8, ui8, i16, ui16, and so on). For example,
  // TYPE_I32 - TYPE_I8 = 4 and TYPE_UI32 - TYPE_I8 = 5 both halve to 2, so the two types match.
  if (integer(TypeId()) && integer(other->TypeId())) return (TypeId() - TYPE_I8) / 2 == (other->TypeId() - TYPE_I8) / 2;
  return TypeId() == other->TypeId();
}

void Type::CopyValue(Memory&, MemoryBlock* target, uint32_t targetOffset, MemoryBlock* source,
                     uint32_t sourceOffset) const {
  const uint32_t size = GetSize();
  // Copies nothing when either slot lies outside its block.
  if (!SlotFits(target, targetOffset, size) || !SlotFits(source, sourceOffset, size)) return;
  uint8_t* to = target->Data() + targetOffset;
  const uint8_t* from = source->Data() + sourceOffset;
  // A string goes through std::string assignment because it holds its text outside the slot. Other
  // basic values are raw bytes, and memmove also allows overlapping slots.
  if (TypeId() == TYPE_STRING) {
    *reinterpret_cast<std::string*>(to) = *reinterpret_cast<const std::string*>(from);
  } else {
    std::memmove(to, from, size);
  }
}

MemoryBlock* Type::ResolvePath(Memory&, std::string_view path, MemoryBlock* block, uint32_t offset,
                               uint32_t& outOffset) const {
  // A basic type has no members, so only the empty path resolves, to the same block and offset.
  // The returned block carries one added reference.
  if (!path.empty() || block == nullptr) return nullptr;
  block->AddRef();
  outOffset = offset;
  return block;
}

std::string Type::GetName(const SymbolStore& symbols) const {
  // For example, symbol text "i32" with reference mode 1 gives "i32@".
  std::string name = SymbolText(symbols);
  name += ReferenceSuffix();
  return name;
}

void Type::VisitMembers(InstanceHandler&, MemoryBlock*, uint32_t) const {}

bool Type::IsSafeType(Error* error, std::vector<SourcePosition>& trace) const {
  // String is the only basic type that fails this check, and its position is appended to the
  // trace.
  if (TypeId() != TYPE_STRING) return true;
  trace.push_back(Position());
  return ReportCheckError(error, static_cast<int32_t>(ErrorCode::STRING_IS_NOT_SAFE_EXTERNAL_TYPE),
                          "script::Type::IsSafeType", __LINE__);
}

// Only a string owns memory outside its slot.
bool Type::IsPlainData() const { return TypeId() != TYPE_STRING; }

bool Type::SubstituteChild(Node* child, Node* replacement) {
  return SubstituteInList(items_, child, replacement) || AggregateDefCollection::SubstituteChild(child, replacement);
}

void Type::AddItem(Node* item) {
  // The type becomes the item's parent and owns it.
  item->SetParent(this);
  items_.push_back(item);
}

std::string_view Type::ReferenceSuffix() const {
  switch (ReferenceMode()) {
    case 1:
      return "@";
    case 2:
      return "@@";
    default:
      return {};
  }
}

const std::string& Type::SymbolText(const SymbolStore& symbols) const { return symbols.Symbol(Position().symbol); }

bool Type::TraceUnsafe(std::vector<SourcePosition>& trace) const {
  trace.push_back(Position());
  return false;
}

}  // namespace script
