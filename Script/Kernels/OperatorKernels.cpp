/*
 * Run functions for operator nodes, and the selectors that pick them by operation, kind and
 * operand shape. Selection nests templates: ForOperation picks the operation class, ForScalarKind
 * fixes K, BinaryOn<Op>::Kind<K>::Select fixes the left policy, and ForRight picks the right
 * policy whose Left<L>::With<R> yields &Binary<Op, K, L, R>. An unsupported combination yields
 * null, and the node keeps its generic run. An operand that yields no value becomes a runtime
 * error through OperandFailed.
 */
#include "Script/Kernels/OperatorKernels.h"

#include "Script/Kernels/AccessPath.h"
#include "Script/Kernels/Operations.h"
#include "Script/Stack/RuntimeError.h"

namespace script::kernel {
namespace {

template <class Op, uint32_t K, class L, class R>
uint32_t Binary(const Kernel& kernel, ExecContext& context, Scalar& out) {
  Scalar a;
  Scalar b;
  // The left operand is read first; when it fails, the right operand is not read at all.
  if (const uint32_t result = L::Get(kernel, context, a); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Left value is NULL!");
  }
  if (const uint32_t result = R::Get(kernel, context, b); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Right value is NULL!");
  }
  // The node is passed so that a division by zero is reported at this operator.
  return Op::template Apply<K>(context, kernel.node, a, b, out);
}

template <class Op>
struct BinaryOn {
  template <uint32_t K>
  struct Kind {
    template <class L>
    struct Left {
      template <class R>
      static RunFunction With() {
        return &Binary<Op, K, L, R>;
      }
    };

    static RunFunction Select(Shape left, RightOperand right) {
      // if constexpr keeps Binary from being instantiated for unsupported kinds; ModOp on
      // KIND_FLOAT, for example, returns null here.
      if constexpr (!Op::template kSupports<K>) {
        return nullptr;
      } else if (left == Shape::Slot) {
        return ForRight<K, Left<SlotOperand<K, Side::Left>>>(right);
      } else {
        // A computed left operand already computes in K, so its conversion is taken from K's own
        // class.
        return ForRight<K, Left<ComputedOperand<K, Side::Left, SourceOf(K)>>>(right);
      }
    }
  };
};

template <bool IsAnd>
uint32_t Logical(const Kernel& kernel, ExecContext& context, Scalar& out) {
  Scalar a;
  Scalar b;
  // Both operands run before either truth is taken, and the right runs whatever the left yields.
  if (const uint32_t result = kernel.left->run(*kernel.left, context, a); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Left value is NULL!");
  }
  if (const uint32_t result = kernel.right->run(*kernel.right, context, b); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Right value is NULL!");
  }
  // Each side's truth is read by that operand's own kind, not by the kernel's kind.
  const bool left = Truth(kernel.left->kind, a);
  const bool right = Truth(kernel.right->kind, b);
  // The result is a canonical bool, 1 or 0.
  out.i = (IsAnd ? left && right : left || right) ? 1 : 0;
  return RUN_OK;
}

uint32_t Not(const Kernel& kernel, ExecContext& context, Scalar& out) {
  Scalar value;
  if (const uint32_t result = kernel.right->run(*kernel.right, context, value); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Value is NULL!");
  }
  out.i = Truth(kernel.right->kind, value) ? 0 : 1;
  return RUN_OK;
}

template <uint32_t K>
uint32_t Complement(const Kernel& kernel, ExecContext& context, Scalar& out) {
  Scalar value;
  if (const uint32_t result = kernel.right->run(*kernel.right, context, value); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Value is NULL!");
  }
  // The complement flips all 64 bits, and Canon<K> then brings the result back to K's canonical
  // form.
  out.i = Canon<K>(~value.u);
  return RUN_OK;
}

template <uint32_t K>
struct ComplementOn {
  static RunFunction Select() {
    // Only integer kinds get a complement kernel; bool and real kinds give null.
    if constexpr (kIsInteger<K>) {
      return &Complement<K>;
    } else {
      return nullptr;
    }
  }
};

template <uint32_t K>
uint32_t SlotRead(const Kernel& kernel, ExecContext& context, Scalar& out) {
  out = Load<K>(VariableData(context, kernel.offset));
  return RUN_OK;
}

template <uint32_t K>
struct SlotReadOn {
  static RunFunction Select() { return &SlotRead<K>; }
};

template <uint32_t K>
uint32_t PathRead(const Kernel& kernel, ExecContext& context, Scalar& out) {
  uint32_t failed = RUN_OK;
  const uint8_t* data = Reach(*kernel.path, context, failed);
  // A null pointer with `failed` set means the path itself failed. A null pointer without it means
  // the target cannot be reached directly, so the node is read generically as K.
  if (data == nullptr) [[unlikely]] {
    return failed != RUN_OK ? failed : ReadGenerically(kernel.node, context, K, out);
  }
  out = Load<K>(data);
  return RUN_OK;
}

template <uint32_t K>
struct PathReadOn {
  static RunFunction Select() { return &PathRead<K>; }
};

uint32_t Literal(const Kernel& kernel, ExecContext&, Scalar& out) {
  out = kernel.constant;
  return RUN_OK;
}

uint32_t GenericOperand(const Kernel& kernel, ExecContext& context, Scalar& out) {
  // The operand is read as the kernel's kind, so the caller receives that kind's canonical scalar.
  return ReadGenerically(kernel.node, context, kernel.kind, out);
}

}  // namespace

uint32_t DivisionByZero(ExecContext& context, const Node* at) {
  return ReportRuntimeError(&context, at, "Division by zero");
}

RunFunction SelectBinary(int32_t operation, uint32_t kind, Shape left, RightOperand right) {
  return ForOperation<BinaryOn>(operation, kind, left, right);
}

RunFunction SelectLogical(int32_t operation) {
  // TYPE_AND selects the conjunction, and TYPE_OR selects the disjunction.
  if (operation == TYPE_AND) return &Logical<true>;
  if (operation == TYPE_OR) return &Logical<false>;
  return nullptr;
}

RunFunction SelectNot() { return &Not; }

RunFunction SelectComplement(uint32_t kind) { return ForScalarKind<ComplementOn>(kind); }

RunFunction SelectSlotRead(uint32_t kind) { return ForScalarKind<SlotReadOn>(kind); }

RunFunction SelectPathRead(uint32_t kind) { return ForScalarKind<PathReadOn>(kind); }

RunFunction SelectLiteral() { return &Literal; }

RunFunction SelectGenericOperand() { return &GenericOperand; }

int32_t CompoundOperation(int32_t assignment) {
  // Only the eight listed compound assignments map to an operation; any other id gives TYPE_NONE.
  switch (assignment) {
    case TYPE_ADD_ASSIGN: return TYPE_ADD;
    case TYPE_SUB_ASSIGN: return TYPE_SUB;
    case TYPE_MUL_ASSIGN: return TYPE_MUL;
    case TYPE_DIV_ASSIGN: return TYPE_DIV;
    case TYPE_MOD_ASSIGN: return TYPE_MOD;
    case TYPE_BIT_AND_ASSIGN: return TYPE_BIT_AND;
    case TYPE_BIT_OR_ASSIGN: return TYPE_BIT_OR;
    case TYPE_XOR_ASSIGN: return TYPE_XOR;
    default: return TYPE_NONE;
  }
}

}  // namespace script::kernel
