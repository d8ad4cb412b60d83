#pragma once
// How a kernel obtains an operand, by the operand's shape: a framed
// variable (read straight from its frame's block), a literal (converted
// when the kernel was chosen), a value computed by the operand's own kernel
// or a framed variable of another kind (both converted at run time). Each
// policy reads the operand as the kind the operation computes in.
#include <cstdint>

#include "Script/Kernels/Kernel.h"

namespace script {

class Value;

namespace kernel {

enum class Side : uint8_t { Left, Right };

// Runs an operand node the way the generic operators read operands and
// reads its value as `kind`: RUN_OK, kNoValue, or the node's failed result.
uint32_t ReadGenerically(Node* operand, ExecContext& context, uint32_t kind, Scalar& out);

// The value of a canonical scalar of the type, as a generic run delivers it.
void ToValue(Type* type, uint32_t kind, Scalar scalar, Value& value);
// A scalar value read as `kind`, canonical.
Scalar FromValue(const Value& value, uint32_t kind);

// Runs a kernel into a value of its type for a generic parent: RUN_OK (the
// value stays empty when the kernel yields none) or a failed result.
uint32_t RunIntoValue(const Kernel& kernel, ExecContext& context, Value& value);

template <uint32_t Kind, Side S>
struct SlotOperand {
  static uint32_t Get(const Kernel& kernel, ExecContext& context, Scalar& out) {
    out = Load<Kind>(VariableData(context, S == Side::Left ? kernel.offset : kernel.otherOffset));
    return RUN_OK;
  }
};

template <uint32_t Kind, Side S>
struct LiteralOperand {
  static uint32_t Get(const Kernel& kernel, ExecContext&, Scalar& out) {
    out = kernel.constant;
    return RUN_OK;
  }
};

// An operand computed by its own kernel, whose kind is of class From.
template <uint32_t Kind, Side S, Source From>
struct ComputedOperand {
  static uint32_t Get(const Kernel& kernel, ExecContext& context, Scalar& out) {
    const Kernel& operand = *(S == Side::Left ? kernel.left : kernel.right);
    Scalar value;
    if (const uint32_t result = operand.run(operand, context, value); result != RUN_OK) return result;
    out = Convert<Kind, From>(value);
    return RUN_OK;
  }
};

// A framed variable of another kind, read and converted.
template <uint32_t Kind, Side S, Source From>
struct WidenedOperand {
  static uint32_t Get(const Kernel& kernel, ExecContext& context, Scalar& out) {
    out = Convert<Kind, From>(LoadAny(kernel.otherKind, VariableData(context, kernel.otherOffset)));
    return RUN_OK;
  }
};

// A framed i32 variable, read and converted.
template <uint32_t Kind, Side S>
struct WidenedI32Operand {
  static uint32_t Get(const Kernel& kernel, ExecContext& context, Scalar& out) {
    out = Convert<Kind, Source::Signed>(Load<KIND_I32>(VariableData(context, kernel.otherOffset)));
    return RUN_OK;
  }
};

// The shape and kind class of a right operand.
struct RightOperand {
  Shape shape;
  Source from;
};

// Calls F::With<Operand<K, Side::Right, From>>() for the class of the
// operand's kind.
template <class F, template <uint32_t, Side, Source> class Operand, uint32_t K>
RunFunction ForSource(Source from) {
  switch (from) {
    case Source::Signed:
      return F::template With<Operand<K, Side::Right, Source::Signed>>();
    case Source::Unsigned:
      return F::template With<Operand<K, Side::Right, Source::Unsigned>>();
    case Source::Real:
      break;
  }
  return F::template With<Operand<K, Side::Right, Source::Real>>();
}

// Calls F::With<R>() with the policy R that reads a right operand of the
// shape as kind K.
template <uint32_t K, class F>
RunFunction ForRight(RightOperand right) {
  switch (right.shape) {
    case Shape::Slot:
      return F::template With<SlotOperand<K, Side::Right>>();
    case Shape::Literal:
      return F::template With<LiteralOperand<K, Side::Right>>();
    case Shape::Computed:
      return ForSource<F, ComputedOperand, K>(right.from);
    case Shape::WidenedI32:
      return F::template With<WidenedI32Operand<K, Side::Right>>();
    case Shape::Widened:
      break;
  }
  return ForSource<F, WidenedOperand, K>(right.from);
}

// The result of an operand that failed: kNoValue becomes the runtime error
// the generic operator reports at its node with `message`.
uint32_t OperandFailed(const Kernel& kernel, ExecContext& context, uint32_t result, const char* message);

}  // namespace kernel
}  // namespace script
