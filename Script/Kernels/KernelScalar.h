#pragma once
// The values typed kernels compute with, and the conversions between kinds.
//
// A kernel carries a scalar in a canonical 64-bit form: every integer kind
// and bool as a 64-bit integer extended by the kind's own signedness (bool
// is 0 or 1), float and double as a double (a float's value is exact in
// it). Operations on the canonical form followed by Canon<K> give the same
// bits as the value operations on the kind itself (see ValueOperations.h):
// addition, subtraction, multiplication and the bitwise operations wrap
// around the same way at 64 bits as at the kind's width, and float
// arithmetic done in double and rounded to float is float arithmetic.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Script/Values/ValueKind.h"

namespace script::kernel {

union Scalar {
  int64_t i;
  uint64_t u;
  double d;
};

// The C++ type a kind is stored as.
template <uint32_t Kind> struct Storage;
template <> struct Storage<KIND_BOOL> { using type = uint8_t; };
template <> struct Storage<KIND_I8> { using type = int8_t; };
template <> struct Storage<KIND_UI8> { using type = uint8_t; };
template <> struct Storage<KIND_I16> { using type = int16_t; };
template <> struct Storage<KIND_UI16> { using type = uint16_t; };
template <> struct Storage<KIND_I32> { using type = int32_t; };
template <> struct Storage<KIND_UI32> { using type = uint32_t; };
template <> struct Storage<KIND_I64> { using type = int64_t; };
template <> struct Storage<KIND_UI64> { using type = uint64_t; };
template <> struct Storage<KIND_FLOAT> { using type = float; };
template <> struct Storage<KIND_DOUBLE> { using type = double; };

template <uint32_t Kind>
using StorageOf = typename Storage<Kind>::type;

template <uint32_t Kind>
constexpr bool kIsReal = Kind == KIND_FLOAT || Kind == KIND_DOUBLE;
template <uint32_t Kind>
constexpr bool kIsBool = Kind == KIND_BOOL;
template <uint32_t Kind>
constexpr bool kIsInteger = !kIsReal<Kind> && !kIsBool<Kind>;
template <uint32_t Kind>
constexpr bool kIsSigned = kIsInteger<Kind> && std::is_signed_v<StorageOf<Kind>>;

// How an operand of another kind converts: what matters is whether its
// canonical form is a signed integer (bool included), an unsigned integer
// or a real.
enum class Source : uint8_t { Signed, Unsigned, Real };

constexpr Source SourceOf(uint32_t kind) {
  if (IsFloatingKind(kind)) return Source::Real;
  return kind == KIND_BOOL || IsSignedKind(kind) ? Source::Signed : Source::Unsigned;
}

// An integer's canonical form: cut to the kind's width, extended by its sign.
template <uint32_t Kind>
inline int64_t Canon(uint64_t bits) {
  if constexpr (kIsBool<Kind>) {
    return bits != 0 ? 1 : 0;
  } else {
    return static_cast<int64_t>(static_cast<StorageOf<Kind>>(bits));
  }
}

// A real's canonical form: a float is rounded to float.
template <uint32_t Kind>
inline double CanonReal(double value) {
  if constexpr (Kind == KIND_FLOAT) {
    return static_cast<float>(value);
  } else {
    return value;
  }
}

template <uint32_t Kind>
inline Scalar Load(const uint8_t* bytes) {
  StorageOf<Kind> value;
  std::memcpy(&value, bytes, sizeof value);
  Scalar scalar;
  if constexpr (kIsReal<Kind>) {
    scalar.d = value;
  } else if constexpr (kIsBool<Kind>) {
    scalar.i = value != 0 ? 1 : 0;
  } else {
    scalar.i = static_cast<int64_t>(value);
  }
  return scalar;
}

template <uint32_t Kind>
inline void Store(uint8_t* bytes, Scalar scalar) {
  StorageOf<Kind> value;
  if constexpr (kIsReal<Kind>) {
    value = static_cast<StorageOf<Kind>>(scalar.d);
  } else {
    value = static_cast<StorageOf<Kind>>(scalar.i);
  }
  std::memcpy(bytes, &value, sizeof value);
}

// Toward zero, saturating at the ends of the range; NaN gives 0 (the
// conversion of reals to integers everywhere in the engine).
inline int64_t TruncateToSigned(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 0x1p63) return std::numeric_limits<int64_t>::max();
  if (value < -0x1p63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

inline uint64_t TruncateToUnsigned(double value) {
  if (value < 0x1p63) return static_cast<uint64_t>(TruncateToSigned(value));
  return value >= 0x1p64 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(value);
}

// A canonical scalar of a kind whose class is From, read as Kind.
template <uint32_t Kind, Source From>
inline Scalar Convert(Scalar scalar) {
  Scalar result;
  if constexpr (kIsReal<Kind>) {
    using Real = StorageOf<Kind>;
    if constexpr (From == Source::Real) {
      result.d = static_cast<Real>(scalar.d);
    } else if constexpr (From == Source::Unsigned) {
      result.d = static_cast<Real>(scalar.u);
    } else {
      result.d = static_cast<Real>(scalar.i);
    }
  } else if constexpr (From == Source::Real) {
    if constexpr (kIsBool<Kind>) {
      result.i = TruncateToSigned(scalar.d) != 0 ? 1 : 0;
    } else if constexpr (Kind == KIND_UI64) {
      result.u = TruncateToUnsigned(scalar.d);
    } else {
      result.i = Canon<Kind>(static_cast<uint64_t>(TruncateToSigned(scalar.d)));
    }
  } else {
    result.i = Canon<Kind>(scalar.u);
  }
  return result;
}

// The truth of a canonical scalar of the kind: not zero, reals toward zero
// first.
inline bool Truth(uint32_t kind, Scalar scalar) {
  return IsFloatingKind(kind) ? TruncateToSigned(scalar.d) != 0 : scalar.i != 0;
}

// The canonical form of a scalar stored as the kind (any scalar kind but a
// function reference).
[[gnu::always_inline]] inline Scalar LoadAny(uint32_t kind, const uint8_t* bytes) {
  switch (kind) {
    case KIND_BOOL: return Load<KIND_BOOL>(bytes);
    case KIND_I8: return Load<KIND_I8>(bytes);
    case KIND_UI8: return Load<KIND_UI8>(bytes);
    case KIND_I16: return Load<KIND_I16>(bytes);
    case KIND_UI16: return Load<KIND_UI16>(bytes);
    case KIND_I32: return Load<KIND_I32>(bytes);
    case KIND_UI32: return Load<KIND_UI32>(bytes);
    case KIND_I64: return Load<KIND_I64>(bytes);
    case KIND_FLOAT: return Load<KIND_FLOAT>(bytes);
    case KIND_DOUBLE: return Load<KIND_DOUBLE>(bytes);
    default: return Load<KIND_UI64>(bytes);
  }
}
[[gnu::always_inline]] inline void StoreAny(uint32_t kind, uint8_t* bytes, Scalar scalar) {
  switch (kind) {
    case KIND_BOOL: return Store<KIND_BOOL>(bytes, scalar);
    case KIND_I8: return Store<KIND_I8>(bytes, scalar);
    case KIND_UI8: return Store<KIND_UI8>(bytes, scalar);
    case KIND_I16: return Store<KIND_I16>(bytes, scalar);
    case KIND_UI16: return Store<KIND_UI16>(bytes, scalar);
    case KIND_I32: return Store<KIND_I32>(bytes, scalar);
    case KIND_UI32: return Store<KIND_UI32>(bytes, scalar);
    case KIND_I64: return Store<KIND_I64>(bytes, scalar);
    case KIND_FLOAT: return Store<KIND_FLOAT>(bytes, scalar);
    case KIND_DOUBLE: return Store<KIND_DOUBLE>(bytes, scalar);
    default: return Store<KIND_UI64>(bytes, scalar);
  }
}

}  // namespace script::kernel
