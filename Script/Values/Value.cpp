/*
 * Implements Value, which holds either inline scalar bytes or a counted reference into a heap
 * block, and keeps reference counts balanced through construction, copying, moving and rebinding.
 * AdoptRef is the single point where storage changes hands; SetRef, Reset and the setters all pass
 * through it. ReadScalar is the conversion hub: ToText, Assign and the typed readers go through
 * it. Assign chooses by the target's kind: scalars convert, strings take text, arrays take text or
 * an aggregate copy, and aggregates copy through their type.
 */
#include "Script/Values/Value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Script/Expressions/Types/BuiltInTypes.h"
#include "Script/Expressions/Types/MemberSlot.h"
#include "Script/Expressions/Types/Type.h"
#include "Script/Memory/Memory.h"

namespace script {
namespace {

uint32_t KindOf(const Type* type) { return type != nullptr ? type->GetKind() : KIND_NONE; }

const std::string kEmptyText;

}  // namespace

// Unlike AdoptRef, the caller keeps its own count.
Value::Value(MemoryBlockRef* ref, Type* type) : type_(type), ref_(ref), kind_(KindOf(type)) {
  if (ref_ != nullptr) ref_->AddRef();
}

// The scalar bytes are copied whether or not the value is inline.
Value::Value(const Value& other)
    : type_(other.type_), ref_(other.ref_), kind_(other.kind_), inline_(other.inline_) {
  if (ref_ != nullptr) ref_->AddRef();
  std::memcpy(scalar_, other.scalar_, sizeof scalar_);
}

// The reference moves without a count change; Reset then clears the source's type and inline flag.
Value::Value(Value&& other) noexcept
    : type_(other.type_), ref_(std::exchange(other.ref_, nullptr)), kind_(other.kind_), inline_(other.inline_) {
  std::memcpy(scalar_, other.scalar_, sizeof scalar_);
  other.Reset();
}

Value& Value::operator=(const Value& other) {
  if (this == &other) return *this;
  // The count is added before the old one is released, so two values sharing one reference never
  // drop it to zero in between.
  if (other.ref_ != nullptr) other.ref_->AddRef();
  if (ref_ != nullptr) ref_->Release();
  type_ = other.type_;
  ref_ = other.ref_;
  kind_ = other.kind_;
  inline_ = other.inline_;
  std::memcpy(scalar_, other.scalar_, sizeof scalar_);
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this == &other) return *this;
  if (ref_ != nullptr) ref_->Release();
  type_ = other.type_;
  ref_ = std::exchange(other.ref_, nullptr);
  kind_ = other.kind_;
  inline_ = other.inline_;
  std::memcpy(scalar_, other.scalar_, sizeof scalar_);
  other.Reset();
  return *this;
}


void Value::SetRef(MemoryBlockRef* ref, Type* type) {
  // Adding first keeps a reference alive when it is the one already held.
  if (ref != nullptr) ref->AddRef();
  AdoptRef(ref, type);
}

void Value::AdoptRef(MemoryBlockRef* ref, Type* type) {
  // The old reference is released only after the new one is in place.
  MemoryBlockRef* old = std::exchange(ref_, ref);
  type_ = type;
  kind_ = KindOf(type);
  inline_ = false;
  if (old != nullptr) old->Release();
}

void Value::EnsureStorage(Type* type, Memory* heap) {
  // Existing storage is kept as it is, even when its type differs. Without a heap, a non-scalar
  // type is taken but no storage is given.
  if (HasStorage() || type == nullptr) return;
  if (IsScalarKind(type->GetKind())) {
    BecomeInline(type);
    return;
  }
  AdoptRef(heap != nullptr ? heap->NewOwnedRef(type, type->GetSize()) : nullptr, type);
}

MemoryBlockRef* Value::Materialize(Memory& heap) {
  if (ref_ != nullptr || type_ == nullptr) return ref_;
  const uint32_t size = type_->GetSize();
  MemoryBlockRef* ref = heap.NewOwnedRef(type_, size);
  if (ref == nullptr) return nullptr;
  // Only the narrower of the type size and the kind's width is copied. If allocation fails, the
  // value stays inline and null is returned.
  if (inline_ && ref->Block() != nullptr) std::memcpy(ref->Data(), scalar_, std::min(size, ScalarWidth(kind_)));
  AdoptRef(ref, type_);
  return ref_;
}

uint8_t* Value::StoragePointer() const {
  if (inline_) return scalar_;
  return ref_ != nullptr ? ref_->Data() : nullptr;
}

uint8_t* Value::DataPointer() const {
  if (kind_ != KIND_STRING) return StoragePointer();
  std::string* text = StringObject();
  return text != nullptr ? reinterpret_cast<uint8_t*>(text->data()) : nullptr;
}

std::string* Value::StringObject() const {
  if (kind_ != KIND_STRING || ref_ == nullptr) return nullptr;
  MemoryBlock* block = ref_->Block();
  // A string object exists only in a non-foreign block with room for a std::string at the offset.
  if (block == nullptr || block->IsForeign() || !SlotFits(block, ref_->Offset(), sizeof(std::string))) return nullptr;
  return reinterpret_cast<std::string*>(ref_->Data());
}

Memory* Value::StorageHeap() const {
  return ref_ != nullptr && ref_->Block() != nullptr ? ref_->Block()->Heap() : nullptr;
}

uint8_t* Value::ScalarStorage(uint32_t width) const {
  // Inline storage always has the eight bytes any scalar needs.
  if (inline_) return scalar_;
  if (ref_ == nullptr || !SlotFits(ref_->Block(), ref_->Offset(), width)) return nullptr;
  return ref_->Data();
}

// ---- setters

void Value::ReleaseStorage() { std::exchange(ref_, nullptr)->Release(); }

void Value::BecomeInline(Type* type) {
  AdoptRef(nullptr, type);
  inline_ = true;
  // Zeroing keeps the bytes above a narrow scalar's width at zero, as InlineBits reads all eight.
  std::memset(scalar_, 0, sizeof scalar_);
}

void Value::SetScalar(Type* type, const void* bytes) {
  BecomeInline(type);
  std::memcpy(scalar_, bytes, ScalarWidth(kind_));
}

void Value::SetBuiltIn(int32_t typeId, const void* bytes) { SetScalar(BuiltInType(typeId), bytes); }

void Value::SetBool(bool value) {
  // A bool is stored as one byte, 0 or 1.
  const uint8_t byte = value ? 1 : 0;
  SetBuiltIn(TYPE_BOOL, &byte);
}
void Value::SetI8(int8_t value) { SetBuiltIn(TYPE_I8, &value); }
void Value::SetUI8(uint8_t value) { SetBuiltIn(TYPE_UI8, &value); }
void Value::SetI16(int16_t value) { SetBuiltIn(TYPE_I16, &value); }
void Value::SetUI16(uint16_t value) { SetBuiltIn(TYPE_UI16, &value); }
void Value::SetI32(int32_t value) { SetBuiltIn(TYPE_I32, &value); }
void Value::SetUI32(uint32_t value) { SetBuiltIn(TYPE_UI32, &value); }
void Value::SetI64(int64_t value) { SetBuiltIn(TYPE_I64, &value); }
void Value::SetUI64(uint64_t value) { SetBuiltIn(TYPE_UI64, &value); }
void Value::SetFloat(float value) { SetBuiltIn(TYPE_FLOAT, &value); }
void Value::SetDouble(double value) { SetBuiltIn(TYPE_DOUBLE, &value); }

void Value::SetString(Memory& heap, const char* characters, std::size_t length) {
  if (characters == nullptr) return;
  // Exactly `length` characters are taken, embedded NULs included.
  SetString(heap, std::string(characters, length));
}

void Value::SetString(Memory& heap, std::string&& text) {
  Type* type = BuiltInType(TYPE_STRING);
  // If allocation fails, the value has the string type but no storage, and the text is dropped.
  AdoptRef(heap.NewOwnedRef(type, type->GetSize()), type);
  if (std::string* storage = StringObject()) *storage = std::move(text);
}

// ---- reading

ConversionStatus Value::ReadScalar(uint32_t targetKind, void* target) const {
  const uint32_t width = ScalarWidth(targetKind);
  // A bool target is read through ToBool from any kind, before any other case.
  if (targetKind == KIND_BOOL) {
    const uint8_t truth = ToBool() ? 1 : 0;
    std::memcpy(target, &truth, 1);
    return CONVERSION_OK;
  }
  if (kind_ == targetKind && inline_) {
    std::memcpy(target, scalar_, width);  // the common case: a temporary of the same kind
    return CONVERSION_OK;
  }
  if (kind_ == KIND_STRING) {
    const std::string* text = StringObject();
    // A string value without a string object parses as the empty text.
    return ParseNumber(text != nullptr ? *text : kEmptyText, targetKind, target);
  }
  // Zeroed first, so a non-scalar kind or storage too small for the kind reads as 0.
  std::memset(target, 0, width);
  if (IsScalarKind(kind_)) {
    if (const uint8_t* storage = ScalarStorage(ScalarWidth(kind_))) ConvertScalar(kind_, storage, targetKind, target);
  } else if (kind_ == KIND_NONE && ref_ != nullptr && ref_->Block() != nullptr) {
    // Untyped storage: its leading bytes, as many as it holds.
    const MemoryBlock* block = ref_->Block();
    uint64_t bits = 0;
    // A block of size 12 with the reference at offset 8 gives 4 available bytes; they go into the
    // low-address bytes of `bits`, and the rest stay zero.
    const uint32_t available = ref_->Offset() < block->Size() ? block->Size() - ref_->Offset() : 0;
    std::memcpy(&bits, ref_->Data(), std::min<uint32_t>(available, sizeof bits));
    ConvertScalar(KIND_UI64, &bits, targetKind, target);
  }
  return CONVERSION_OK;
}

bool Value::ToBool() const {
  if (kind_ == KIND_STRING) {
    const std::string* text = StringObject();
    return text != nullptr && StringToBool(*text);
  }
  // Non-scalar kinds other than strings are false.
  if (!IsScalarKind(kind_)) return false;
  const uint8_t* storage = ScalarStorage(ScalarWidth(kind_));
  return storage != nullptr && ScalarToBool(kind_, storage);
}

// ---- assignment

ConversionStatus Value::Assign(const Value& source) {
  if (kind_ == KIND_NONE) {
    // An empty source assigned to an empty value changes nothing.
    if (source.type_ == nullptr) return CONVERSION_OK;
    type_ = source.type_;
    kind_ = source.kind_;
  }
  // An inline source has no heap, so an empty non-scalar target gets no storage and nothing is
  // copied into it.
  EnsureStorage(type_, source.StorageHeap());
  if (IsScalarKind(kind_)) {
    const uint32_t width = ScalarWidth(kind_);
    uint8_t converted[8];
    // Converting into a scratch buffer first means a failed parse leaves the old contents
    // untouched; eight bytes hold the widest scalar.
    const ConversionStatus status = source.ReadScalar(kind_, converted);
    if (status != CONVERSION_OK) return status;
    // Storage too small for the width is skipped, yet success is still reported.
    if (uint8_t* storage = ScalarStorage(width)) std::memcpy(storage, converted, width);
    return CONVERSION_OK;
  }
  switch (kind_) {
    case KIND_STRING:
      if (std::string* text = StringObject()) *text = SourceText(source);
      break;
    case KIND_ARRAY:
      // Only string and array sources fill an array; other sources leave it as it was.
      if (source.kind_ == KIND_STRING) {
        AssignToArray(source);
      } else if (source.kind_ == KIND_ARRAY) {
        CopyAggregate(source);
      }
      break;
    case KIND_AGGREGATE:
      if (source.kind_ == KIND_AGGREGATE) CopyAggregate(source);
      break;
    default:
      break;
  }
  return CONVERSION_OK;
}

bool Value::TakeString(Value& source) {
  // The source's string is left in a moved-from state.
  if (kind_ != KIND_STRING || source.kind_ != KIND_STRING || !source.IsSoleTemporary()) return false;
  std::string* text = StringObject();
  std::string* taken = source.StringObject();
  if (text == nullptr || taken == nullptr) return false;
  *text = std::move(*taken);
  return true;
}

std::string Value::SourceText(const Value& source) const {
  if (source.kind_ == KIND_STRING) {
    const std::string* text = source.StringObject();
    return text != nullptr ? *text : std::string();
  }
  if (source.kind_ != KIND_ARRAY) return source.ToText();
  // The array's bytes up to the first NUL.
  const auto* bytes = reinterpret_cast<const char*>(source.StoragePointer());
  if (bytes == nullptr) return std::string();
  // strnlen stops at the array span, so an array without a NUL yields all of its span.
  return std::string(bytes, strnlen(bytes, source.ArraySpan()));
}

void Value::AssignToArray(const Value& source) {
  uint8_t* target = StoragePointer();
  if (target == nullptr) return;
  const std::string* text = source.StringObject();
  const std::size_t length = text != nullptr ? text->size() : 0;
  const uint32_t span = ArraySpan();
  // "abc" into a span of 8 copies 4 bytes including the NUL; into a span of 2 it copies "ab" with
  // no terminator.
  const std::size_t copied = std::min<std::size_t>(length + 1, span);
  std::memcpy(target, text != nullptr ? text->c_str() : "", copied);
  const uint32_t slotSize = type_->GetSlotSize();
  if (slotSize != 0 && length + 1 < slotSize && copied < span) target[copied] = 0;
}

void Value::CopyAggregate(const Value& source) {
  Memory* heap = StorageHeap();
  // A copy is given storage so an inline source gets a block in this value's heap while the source
  // itself stays unchanged.
  Value from(source);
  from.EnsureStorage(source.type_, heap);
  if (heap == nullptr || from.ref_ == nullptr) return;
  type_->CopyValue(*heap, ref_->Block(), ref_->Offset(), from.ref_->Block(), from.ref_->Offset());
}

uint32_t Value::ArraySpan() const {
  if (ref_ == nullptr || ref_->Block() == nullptr) return 0;
  const MemoryBlock* block = ref_->Block();
  const uint32_t available = ref_->Offset() < block->Size() ? block->Size() - ref_->Offset() : 0;
  const uint32_t slotSize = type_ != nullptr ? type_->GetSlotSize() : 0;
  // Block size 32, offset 8: a slot size of 16 gives 16, a slot size of 0 gives 24, and an offset
  // at or past the end gives 0.
  return slotSize != 0 ? std::min(slotSize, available) : available;
}

// ---- text forms

std::string Value::ToText() const {
  switch (kind_) {
    case KIND_BOOL:
      return ToBool() ? "true" : "false";
    case KIND_STRING: {
      const std::string* text = StringObject();
      return text != nullptr ? *text : std::string();
    }
    case KIND_FLOAT:
    case KIND_DOUBLE: {
      double number = 0;
      ReadScalar(KIND_DOUBLE, &number);
      char text[32];
      // Both float kinds go through double and print in %g form.
      std::snprintf(text, sizeof text, "%g", number);
      return text;
    }
    default:
      break;
  }
  // Non-integer kinds not handled above print as "0".
  if (!IsIntegerKind(kind_)) return "0";
  if (IsSignedKind(kind_)) {
    int64_t number = 0;
    ReadScalar(KIND_I64, &number);
    return std::to_string(number);
  }
  uint64_t number = 0;
  ReadScalar(KIND_UI64, &number);
  return std::to_string(number);
}

bool Value::FormatDigits(std::string& text, bool hex) const {
  if (type_ == nullptr) {
    text = "<null>";
    return true;
  }
  if (kind_ != KIND_BOOL && kind_ != KIND_FUNCTION_REF && !IsIntegerKind(kind_)) return false;
  const uint32_t width = ScalarWidth(kind_);
  uint64_t bits = 0;
  // Storage missing or too small prints as all zero digits.
  if (const uint8_t* storage = ScalarStorage(width)) std::memcpy(&bits, storage, width);
  if (kind_ == KIND_FUNCTION_REF && bits == 0) {
    text = "<null>";
    return true;
  }
  const uint32_t bitsPerDigit = hex ? 4 : 1;
  text = hex ? "0x" : "";
  // Digits run from the top bits down: an I16 holding 0x1234 in hex takes shifts 12, 8, 4 and 0,
  // giving "0x1234"; in binary a UI8 takes shifts 7 through 0, giving eight digits.
  for (int shift = static_cast<int>(width * 8 - bitsPerDigit); shift >= 0; shift -= static_cast<int>(bitsPerDigit)) {
    text += "0123456789abcdef"[(bits >> shift) & ((1u << bitsPerDigit) - 1)];
  }
  return true;
}

bool Value::ToHexText(std::string& text) const { return FormatDigits(text, true); }

bool Value::ToBinaryText(std::string& text) const { return FormatDigits(text, false); }

}  // namespace script
