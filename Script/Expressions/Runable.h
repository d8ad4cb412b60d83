#pragma once
// The base of every node of a compiled program.
#include <cstddef>
#include <cstdint>
#include <new>

#include "Script/Foundation/ExecContext.h"
#include "Script/Expressions/NodeType.h"
#include "Script/Foundation/SourcePosition.h"

namespace script {

class Error;
class PrePostExpressions;
class Serializer;
class Type;

class Runable {
 public:
  Runable(int32_t typeId, const SourcePosition& position) : position_(position), typeId_(typeId) {}
  Runable(const Runable&) = delete;
  Runable& operator=(const Runable&) = delete;
  virtual ~Runable() = default;

  // A node made with new while a heap registers nodes on this thread
  // (Memory::NodeRegistration) lives in that heap's node pool, which counts
  // and lists it until it is deleted; other nodes live in ordinary memory.
  static void* operator new(std::size_t bytes);
  static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept;
  // Pools align nodes to 8 bytes only.
  static void* operator new(std::size_t bytes, std::align_val_t) = delete;
  static void operator delete(void* node, std::size_t bytes) noexcept;
  static void operator delete(void* node, const std::nothrow_t&) noexcept;

  virtual uint32_t Run(ExecContext* context) = 0;
  // The semantic check of a complete expression. resultType receives the
  // expression's type; wrapper receives a statement wrapper when one is needed.
  virtual bool IsExpression(Type** resultType, PrePostExpressions** wrapper, Error* error);
  virtual void Serialize(Serializer* serializer);
  virtual void SerializeBegin(Serializer* serializer);
  virtual void SerializeBody(Serializer* serializer);
  virtual void SerializeEnd(Serializer* serializer);

  int32_t TypeId() const { return typeId_; }
  bool IsKindOf(int32_t kind) const { return script::IsKindOf(typeId_, kind); }
  const SourcePosition& Position() const { return position_; }

 protected:
  // The code written for the node's begin and end: its type id, or
  // TYPE_BLANK_SCOPE when it carries no symbol.
  int32_t SerializationCode() const;
  // Fills the error record with a failed check of this node and returns false.
  bool ReportCheckError(Error* error, int32_t code, const char* function, int32_t moduleLine) const;

 private:
  SourcePosition position_;
  int32_t typeId_;
};

}  // namespace script
