#pragma once
// One variable of a frame layout: its type and where it was declared. A
// scope's layout lists the slots of the frame it is the body of.
#include <cstdint>

#include "Script/Foundation/SourcePosition.h"

namespace script {

class Type;

struct FrameSlot {
  Type* type;
  SourcePosition declaration;
  // The type's values are bytes only (Type::IsPlainData): a popped frame
  // keeps such a slot's storage for its next push.
  bool plainData = false;
  // The byte position reserved for the variable in its frame.
  uint32_t offset = 0;
  // A slot an access chain binds the objects it reaches to, declared by no
  // variable: it has no storage of its own.
  bool binding = false;
  // The variable's storage is its place in the frame's block, shared by the
  // frame's framed variables, rather than a block of its own: a scalar
  // whose storage no reference ever replaces and whose address is taken by
  // no cast, lock or native call (decided before the program runs).
  bool framed = false;
};

}  // namespace script
