#pragma once
// Turns a kind known at run time into the template argument of a kernel
// family: ForScalarKind<F>(kind, args...) calls F<KIND>::Select(args...) for
// the scalar kinds the kernels compute with, and gives null for the others.
#include "Script/Kernels/Kernel.h"

namespace script::kernel {

template <template <uint32_t> class F, typename... Args>
RunFunction ForScalarKind(uint32_t kind, Args... args) {
  switch (kind) {
    case KIND_BOOL: return F<KIND_BOOL>::Select(args...);
    case KIND_I8: return F<KIND_I8>::Select(args...);
    case KIND_UI8: return F<KIND_UI8>::Select(args...);
    case KIND_I16: return F<KIND_I16>::Select(args...);
    case KIND_UI16: return F<KIND_UI16>::Select(args...);
    case KIND_I32: return F<KIND_I32>::Select(args...);
    case KIND_UI32: return F<KIND_UI32>::Select(args...);
    case KIND_I64: return F<KIND_I64>::Select(args...);
    case KIND_UI64: return F<KIND_UI64>::Select(args...);
    case KIND_FLOAT: return F<KIND_FLOAT>::Select(args...);
    case KIND_DOUBLE: return F<KIND_DOUBLE>::Select(args...);
    default: return nullptr;
  }
}

}  // namespace script::kernel
