#pragma once
// The storage of the nodes a heap registers: nodes are carved from chunks
// that double in size from 64 KB to 2 MB, a bit per 8 bytes marks where a
// live node starts, and freed slots go to free lists by size. Allocation
// and release are a few stores under a spin lock, with no per-node header;
// the live nodes are counted and found by walking the chunks' bits. When
// the last node dies every chunk but the newest is returned. Freeing is
// possible on any thread and after the owning heap is gone (the pool then
// lives on until its last node dies).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Script/Memory/SpinLock.h"

namespace script {

class Runable;

class NodePool {
 public:
  NodePool();
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // Memory for a node of `bytes` bytes, 8-byte aligned; throws std::bad_alloc.
  void* Allocate(std::size_t bytes);
  // Frees node memory if it came from a pool (of any heap) and returns true;
  // false for memory of no pool. `bytes` is the size allocated, or 0 when it
  // is unknown (the slot is then not reused).
  static bool Free(void* memory, std::size_t bytes) noexcept;

  std::size_t LiveCount() const;
  // The live nodes in address order.
  std::vector<const Runable*> LiveNodes() const;

  // Ends the owner's use of the pool, which is deleted now or once its last
  // node is freed. Takes the place of delete.
  void Orphan();

 private:
  struct Chunk;

  ~NodePool();
  void Release(Chunk* chunk, void* memory, std::size_t bytes) noexcept;
  // A new chunk at the head of the list, made the one allocations carve from.
  void AddChunk();
  // After the last node died: frees every chunk but the newest and empties it.
  void Reset() noexcept;
  static void FreeChunk(Chunk* chunk) noexcept;

  mutable SpinLock lock_;
  Chunk* chunks_ = nullptr;  // newest first; the head is carved
  std::size_t live_ = 0;
  bool orphaned_ = false;
  // Freed slots by size in 8-byte steps, linked through their first word.
  static constexpr std::size_t kReusedSizes = 65;  // up to 512 bytes
  void* freeSlots_[kReusedSizes] = {};
};

}  // namespace script
