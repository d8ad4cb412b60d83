#include "Script/Kernels/StatementKernels.h"

#include "Script/Expressions/Functions/Function.h"
#include "Script/Expressions/Operators/Operator.h"
#include "Script/Expressions/Scope.h"
#include "Script/Kernels/AccessPath.h"
#include "Script/Kernels/Operations.h"
#include "Script/Values/Value.h"

namespace script::kernel {
namespace {

// Calls take at most this many arguments through a kernel.
constexpr uint32_t kMaxArguments = 8;

// Stores a value the kernel could not write itself (the variable lies in
// native memory) the way the generic assignment does. The assigned variable
// is not wanted as a value: a kernel never writes its context's result
// except to return.
uint32_t AssignGenerically(const Kernel& kernel, ExecContext& context, uint32_t kind, Scalar value) {
  Value computed;
  ToValue(kernel.type, kind, value, computed);
  ExecContext quiet = context.ForChild(nullptr);
  return static_cast<Operator*>(kernel.node)->AssignToLeft(&quiet, computed);
}

template <uint32_t K>
[[gnu::always_inline]] inline uint32_t StoreIntoSlot(const Kernel& kernel, ExecContext& context, Scalar value) {
  Store<K>(VariableData(context, kernel.offset), value);
  return RUN_OK;
}

template <uint32_t K, class R>
uint32_t Assign(const Kernel& kernel, ExecContext& context, Scalar& out) {
  if (const uint32_t result = R::Get(kernel, context, out); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Right value is NULL!");
  }
  return StoreIntoSlot<K>(kernel, context, out);
}

template <uint32_t K, class R>
uint32_t PathAssign(const Kernel& kernel, ExecContext& context, Scalar& out) {
  if (const uint32_t result = R::Get(kernel, context, out); result != RUN_OK) [[unlikely]] {
    return OperandFailed(kernel, context, result, "Right value is NULL!");
  }
  uint32_t failed = RUN_OK;
  uint8_t* target = Reach(*kernel.path, context, failed);
  if (target == nullptr) [[unlikely]] {
    return failed != RUN_OK ? failed : AssignGenerically(kernel, context, K, out);
  }
  Store<K>(target, out);
  return RUN_OK;
}

template <uint32_t K>
struct PathAssignOn {
  template <class R>
  static RunFunction With() {
    return &PathAssign<K, R>;
  }
  static RunFunction Select(RightOperand right) { return ForRight<K, PathAssignOn>(right); }
};

template <uint32_t K>
struct AssignOn {
  template <class R>
  static RunFunction With() {
    return &Assign<K, R>;
  }
  static RunFunction Select(RightOperand right) { return ForRight<K, AssignOn>(right); }
};

// Reads the variable, computes with the right operand and stores the
// outcome. `operation` is the kernel whose operands and node the operation
// takes: the compound operator itself, or the operator of "x = x op y". The
// frame's block is looked up again for the store, since computing the
// right operand may have called functions.
template <class Op, uint32_t K, class R, bool Fused>
uint32_t ReadComputeStore(const Kernel& kernel, ExecContext& context, Scalar& out) {
  const Kernel& operation = Fused ? *kernel.left : kernel;
  const Scalar a = Load<K>(VariableData(context, kernel.offset));
  Scalar b;
  if (const uint32_t result = R::Get(operation, context, b); result != RUN_OK) [[unlikely]] {
    return OperandFailed(operation, context, result, "Right value is NULL!");
  }
  if (const uint32_t result = Op::template Apply<K>(context, operation.node, a, b, out); result != RUN_OK) {
    return result;
  }
  return StoreIntoSlot<K>(kernel, context, out);
}

template <bool Fused>
struct ReadComputeStoreOn {
  template <class Op>
  struct Operation {
    template <uint32_t K>
    struct Kind {
      template <class R>
      static RunFunction With() {
        return &ReadComputeStore<Op, K, R, Fused>;
      }
      static RunFunction Select(RightOperand right) {
        // Comparisons compute no value of the variable's kind.
        if constexpr (!Op::template kSupports<K> || Op::kGivesBool) {
          return nullptr;
        } else {
          return ForRight<K, Kind>(right);
        }
      }
    };
  };
};

template <uint32_t K, int32_t Delta>
uint32_t Step(const Kernel& kernel, ExecContext& context, Scalar&) {
  uint8_t* data = VariableData(context, kernel.offset);
  Store<K>(data, Scalar{Canon<K>(Load<K>(data).u + static_cast<uint64_t>(int64_t{Delta}))});
  return RUN_OK;
}

template <int32_t Delta>
struct StepOn {
  template <uint32_t K>
  struct Kind {
    static RunFunction Select() {
      if constexpr (kIsInteger<K>) {
        return &Step<K, Delta>;
      } else {
        return nullptr;
      }
    }
  };
};

template <class Compare, uint32_t K, class R, int32_t Delta>
uint32_t StepAndTest(const Kernel& kernel, ExecContext& context, Scalar& out) {
  uint8_t* data = VariableData(context, kernel.offset);
  const Scalar stepped{Canon<K>(Load<K>(data).u + static_cast<uint64_t>(int64_t{Delta}))};
  Store<K>(data, stepped);
  Scalar bound;
  R::Get(kernel, context, bound);
  return Compare::template Apply<K>(context, kernel.node, stepped, bound, out);
}

template <int32_t Delta>
struct StepAndTestOn {
  template <class Op>
  struct Operation {
    template <uint32_t K>
    struct Kind {
      static RunFunction Select(Shape right) {
        if constexpr (!Op::kGivesBool || !kIsInteger<K>) {
          return nullptr;
        } else if (right == Shape::Literal) {
          return &StepAndTest<Op, K, LiteralOperand<K, Side::Right>, Delta>;
        } else if (right == Shape::Slot) {
          return &StepAndTest<Op, K, SlotOperand<K, Side::Right>, Delta>;
        } else {
          return nullptr;
        }
      }
    };
  };
};

// An if statement (kernel.node) whose condition compares the framed variable
// kernel.offset with a literal or a framed variable of its kind: the
// comparison and the choice of the branch in one step, the branch run as the
// if statement runs it.
template <class Compare, uint32_t K, class R>
uint32_t IfCompare(const Kernel& kernel, ExecContext& context, Scalar&) {
  Scalar bound;
  R::Get(kernel, context, bound);
  Scalar holds;
  Compare::template Apply<K>(context, kernel.node, Load<K>(VariableData(context, kernel.offset)), bound, holds);
  Node* branch = holds.i != 0 ? kernel.node->Left() : kernel.node->Right();
  return branch != nullptr ? RunBody(branch, &context) : RUN_OK;
}

template <class Op>
struct IfCompareOn {
  template <uint32_t K>
  struct Kind {
    static RunFunction Select(Shape right) {
      if constexpr (!Op::kGivesBool) {
        return nullptr;
      } else if (right == Shape::Literal) {
        return &IfCompare<Op, K, LiteralOperand<K, Side::Right>>;
      } else if (right == Shape::Slot) {
        return &IfCompare<Op, K, SlotOperand<K, Side::Right>>;
      } else {
        return nullptr;
      }
    }
  };
};

// The increment and decrement operators run with no value wanted.
uint32_t GenericStep(const Kernel& kernel, ExecContext& context, Scalar&) {
  ExecContext step = context.ForChild(nullptr);
  return kernel.node->Run(&step);
}

uint32_t Wrapper(const Kernel& kernel, ExecContext& context, Scalar&) {
  for (uint32_t i = 0; i < kernel.firstPost; ++i) {
    if (const uint32_t result = Execute(*kernel.arguments[i], context)) return result;
  }
  if (const uint32_t result = Execute(*kernel.left, context)) return result;
  for (uint32_t i = kernel.firstPost; i < kernel.argumentCount; ++i) {
    if (const uint32_t result = Execute(*kernel.arguments[i], context)) return result;
  }
  return RUN_OK;
}

// With a value of its own: the statements run through kernels leave their
// context's result to returns.
uint32_t GenericStatement(const Kernel& kernel, ExecContext& context, Scalar&) {
  Value value;
  ExecContext statement = context.ForChild(&value);
  return kernel.node->Run(&statement);
}

template <uint32_t K, Source From>
uint32_t Return(const Kernel& kernel, ExecContext& context, Scalar&) {
  Scalar value;
  const uint32_t result = kernel.right->run(*kernel.right, context, value);
  if (result == kNoValue) return RUN_RETURN;
  if (result != RUN_OK) return result;
  const Scalar converted = Convert<K, From>(value);
  if (ScalarReturn* typed = context.scalarReturn) {
    typed->canonical = converted.u;
    typed->delivered = true;
  } else if (context.result != nullptr) {
    ToValue(kernel.type, K, converted, *context.result);
  }
  return RUN_RETURN;
}

template <uint32_t K, Source From>
uint32_t Converted(const Kernel& kernel, ExecContext& context, Scalar& out) {
  Scalar value;
  if (const uint32_t result = kernel.right->run(*kernel.right, context, value); result != RUN_OK) return result;
  out = Convert<K, From>(value);
  return RUN_OK;
}

// Instantiates F<K, From> for the class of the source.
template <template <uint32_t, Source> class F>
struct BySource {
  template <uint32_t K>
  struct Kind {
    static RunFunction Select(Source from) {
      switch (from) {
        case Source::Signed:
          return &F<K, Source::Signed>::Run;
        case Source::Unsigned:
          return &F<K, Source::Unsigned>::Run;
        case Source::Real:
          break;
      }
      return &F<K, Source::Real>::Run;
    }
  };
};

template <uint32_t K, Source From>
struct ReturnRun {
  static uint32_t Run(const Kernel& kernel, ExecContext& context, Scalar& out) {
    return Return<K, From>(kernel, context, out);
  }
};

template <uint32_t K, Source From>
struct ConvertRun {
  static uint32_t Run(const Kernel& kernel, ExecContext& context, Scalar& out) {
    return Converted<K, From>(kernel, context, out);
  }
};

uint32_t Call(const Kernel& kernel, ExecContext& context, Scalar& out) {
  Scalar arguments[kMaxArguments];
  for (uint32_t i = 0; i < kernel.argumentCount; ++i) {
    const Kernel& argument = *kernel.arguments[i];
    const uint32_t result = argument.run(argument, context, arguments[i]);
    // An argument that yields no value binds as zero, as in the generic call.
    if (result == kNoValue) {
      arguments[i].u = 0;
    } else if (result != RUN_OK) {
      return result;
    }
  }
  // A typed return delivers a scalar; a generic one the value.
  Value returned;
  ScalarReturn typed;
  uint32_t result = kernel.callee->CallWithScalars(&context, kernel.node->Right(), arguments, &returned, &typed);
  if (result == RUN_EXCEPTION) result = RUN_ERROR;
  if (result != RUN_OK) return result;
  if (typed.delivered) {
    out.u = typed.canonical;
  } else if (returned.Kind() != KIND_NONE) {
    out = FromValue(returned, kernel.kind);
  } else {
    return kNoValue;
  }
  return RUN_OK;
}

}  // namespace

RunFunction SelectAssign(uint32_t kind, RightOperand right) { return ForScalarKind<AssignOn>(kind, right); }

RunFunction SelectPathAssign(uint32_t kind, RightOperand right) { return ForScalarKind<PathAssignOn>(kind, right); }

RunFunction SelectCompoundAssign(int32_t operation, uint32_t kind, RightOperand right) {
  return ForOperation<ReadComputeStoreOn<false>::Operation>(operation, kind, right);
}

RunFunction SelectUpdate(int32_t operation, uint32_t kind, RightOperand right) {
  return ForOperation<ReadComputeStoreOn<true>::Operation>(operation, kind, right);
}

RunFunction SelectStep(uint32_t kind, int32_t delta) {
  return delta > 0 ? ForScalarKind<StepOn<1>::Kind>(kind) : ForScalarKind<StepOn<-1>::Kind>(kind);
}

RunFunction SelectGenericStep() { return &GenericStep; }

RunFunction SelectStepAndTest(int32_t comparison, uint32_t kind, Shape right, int32_t delta) {
  return delta > 0 ? ForOperation<StepAndTestOn<1>::Operation>(comparison, kind, right)
                   : ForOperation<StepAndTestOn<-1>::Operation>(comparison, kind, right);
}

RunFunction SelectIfCompare(int32_t comparison, uint32_t kind, Shape right) {
  return ForOperation<IfCompareOn>(comparison, kind, right);
}

RunFunction SelectWrapper() { return &Wrapper; }

RunFunction SelectGenericStatement() { return &GenericStatement; }

RunFunction SelectReturn(uint32_t kind, Source from) { return ForScalarKind<BySource<ReturnRun>::Kind>(kind, from); }

RunFunction SelectConvert(uint32_t kind, Source from) {
  return ForScalarKind<BySource<ConvertRun>::Kind>(kind, from);
}

RunFunction SelectCall() { return &Call; }

uint32_t MaxCallArguments() { return kMaxArguments; }

}  // namespace script::kernel
