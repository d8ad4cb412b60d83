#pragma once
// The two-operand operations on canonical scalars, one struct per
// operation: Supports<K> tells whether the value operations compute it on a
// left operand of kind K (the kernels leave every other case to the generic
// run, which reports it), Apply<K> computes it, reporting a division by
// zero at `at` as the generic run does.
#include <cstdint>
#include <functional>

#include "Script/Kernels/Kernel.h"
#include "Script/Kernels/KindDispatch.h"

namespace script::kernel {

// Reports "Division by zero" at the node and returns RUN_ERROR.
uint32_t DivisionByZero(ExecContext& context, const Node* at);

// Operations whose value has the left operand's kind; comparisons give a bool.
struct ValueOperation {
  static constexpr bool kGivesBool = false;
};

struct AddOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = !kIsBool<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    if constexpr (kIsReal<K>) {
      out.d = CanonReal<K>(a.d + b.d);
    } else {
      out.i = Canon<K>(a.u + b.u);
    }
    return RUN_OK;
  }
};

struct SubOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = !kIsBool<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    if constexpr (kIsReal<K>) {
      out.d = CanonReal<K>(a.d - b.d);
    } else {
      out.i = Canon<K>(a.u - b.u);
    }
    return RUN_OK;
  }
};

struct MulOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = !kIsBool<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    if constexpr (kIsReal<K>) {
      out.d = CanonReal<K>(a.d * b.d);
    } else {
      out.i = Canon<K>(a.u * b.u);
    }
    return RUN_OK;
  }
};

// Truncating; the smallest signed value divided by -1 wraps to itself.
struct DivOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = !kIsBool<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext& context, const Node* at, Scalar a, Scalar b, Scalar& out) {
    if constexpr (kIsReal<K>) {
      if (b.d == 0) [[unlikely]] return DivisionByZero(context, at);
      out.d = CanonReal<K>(a.d / b.d);
    } else {
      if (b.i == 0) [[unlikely]] return DivisionByZero(context, at);
      if constexpr (kIsSigned<K>) {
        out.i = b.i == -1 ? Canon<K>(0 - a.u) : Canon<K>(static_cast<uint64_t>(a.i / b.i));
      } else {
        out.u = a.u / b.u;
      }
    }
    return RUN_OK;
  }
};

// The remainder has the left operand's sign; x % -1 is 0.
struct ModOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = kIsInteger<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext& context, const Node* at, Scalar a, Scalar b, Scalar& out) {
    if (b.i == 0) [[unlikely]] return DivisionByZero(context, at);
    if constexpr (kIsSigned<K>) {
      out.i = b.i == -1 ? 0 : a.i % b.i;
    } else {
      out.u = a.u % b.u;
    }
    return RUN_OK;
  }
};

template <class Bits>
struct BitwiseOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = !kIsReal<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    out.i = Canon<K>(Bits{}(a.u, b.u));
    return RUN_OK;
  }
};

// Kinds of 8 to 32 bits shift by the count's low 5 bits, 64-bit kinds by its
// low 8 bits (64 and more shift everything out).
struct ShiftLeftOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = kIsInteger<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    if constexpr (sizeof(StorageOf<K>) == 8) {
      const uint64_t by = b.u & 0xFF;
      out.u = by >= 64 ? 0 : a.u << by;
    } else {
      out.i = Canon<K>(static_cast<uint32_t>(a.u) << (static_cast<uint32_t>(b.u) & 31));
    }
    return RUN_OK;
  }
};

// Signed kinds fill with the sign.
struct ShiftRightOp : ValueOperation {
  template <uint32_t K> static constexpr bool kSupports = kIsInteger<K>;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    if constexpr (sizeof(StorageOf<K>) == 8) {
      const uint64_t by = b.u & 0xFF;
      if constexpr (kIsSigned<K>) {
        out.i = by < 64 ? a.i >> by : (a.i < 0 ? -1 : 0);
      } else {
        out.u = by < 64 ? a.u >> by : 0;
      }
    } else {
      const uint32_t by = static_cast<uint32_t>(b.u) & 31;
      if constexpr (kIsSigned<K>) {
        out.i = Canon<K>(static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(a.i) >> by)));
      } else {
        out.i = Canon<K>(static_cast<uint32_t>(a.u) >> by);
      }
    }
    return RUN_OK;
  }
};

// Comparisons give a bool, compared as the left operand's kind.
template <class Compare>
struct CompareOp {
  static constexpr bool kGivesBool = true;
  template <uint32_t K> static constexpr bool kSupports = true;
  template <uint32_t K>
  static uint32_t Apply(ExecContext&, const Node*, Scalar a, Scalar b, Scalar& out) {
    if constexpr (kIsReal<K>) {
      out.i = Compare{}(a.d, b.d) ? 1 : 0;
    } else if constexpr (kIsSigned<K> || kIsBool<K>) {
      out.i = Compare{}(a.i, b.i) ? 1 : 0;
    } else {
      out.i = Compare{}(a.u, b.u) ? 1 : 0;
    }
    return RUN_OK;
  }
};

// Calls ForScalarKind<F<Op>::Kind>(kind, args...) with the operation class
// of a two-operand operator's node type id; null for other ids.
template <template <class> class F, typename... Args>
RunFunction ForOperation(int32_t operation, uint32_t kind, Args... args) {
  switch (operation) {
    case TYPE_ADD: return ForScalarKind<F<AddOp>::template Kind>(kind, args...);
    case TYPE_SUB: return ForScalarKind<F<SubOp>::template Kind>(kind, args...);
    case TYPE_MUL: return ForScalarKind<F<MulOp>::template Kind>(kind, args...);
    case TYPE_DIV: return ForScalarKind<F<DivOp>::template Kind>(kind, args...);
    case TYPE_MOD: return ForScalarKind<F<ModOp>::template Kind>(kind, args...);
    case TYPE_BIT_AND: return ForScalarKind<F<BitwiseOp<std::bit_and<>>>::template Kind>(kind, args...);
    case TYPE_BIT_OR: return ForScalarKind<F<BitwiseOp<std::bit_or<>>>::template Kind>(kind, args...);
    case TYPE_XOR: return ForScalarKind<F<BitwiseOp<std::bit_xor<>>>::template Kind>(kind, args...);
    case TYPE_SHIFT_LEFT: return ForScalarKind<F<ShiftLeftOp>::template Kind>(kind, args...);
    case TYPE_SHIFT_RIGHT: return ForScalarKind<F<ShiftRightOp>::template Kind>(kind, args...);
    case TYPE_LESS: return ForScalarKind<F<CompareOp<std::less<>>>::template Kind>(kind, args...);
    case TYPE_LESS_EQ: return ForScalarKind<F<CompareOp<std::less_equal<>>>::template Kind>(kind, args...);
    case TYPE_GREATER: return ForScalarKind<F<CompareOp<std::greater<>>>::template Kind>(kind, args...);
    case TYPE_GREATER_EQ: return ForScalarKind<F<CompareOp<std::greater_equal<>>>::template Kind>(kind, args...);
    case TYPE_EQ: return ForScalarKind<F<CompareOp<std::equal_to<>>>::template Kind>(kind, args...);
    case TYPE_NOT_EQ: return ForScalarKind<F<CompareOp<std::not_equal_to<>>>::template Kind>(kind, args...);
    default: return nullptr;
  }
}

}  // namespace script::kernel
