/*
 * Dispatches from a kind known only at run time to the typed Load and Store, which widen stored
 * bytes to the canonical 64-bit scalar and cut it back to the kind's width.
 */
#include "Script/Kernels/KernelScalar.h"

namespace script::kernel {

// A signed kind is sign-extended and an unsigned one zero-extended: the byte 0xFF loads as -1 for
// KIND_I8 and as 255 for KIND_UI8. A bool byte that is not zero loads as 1.
Scalar LoadAny(uint32_t kind, const uint8_t* bytes) {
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
    // Any kind not listed, KIND_UI64 included, is read as eight unsigned bytes.
    default: return Load<KIND_UI64>(bytes);
  }
}

// Storing keeps only the kind's low bits: 300 stored as KIND_UI8 leaves 44. A float kind rounds
// the double to float.
void StoreAny(uint32_t kind, uint8_t* bytes, Scalar scalar) {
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
