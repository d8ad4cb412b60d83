#include "Script/Memory/NodePool.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "Script/Memory/ChunkMap.h"
#include "Script/Platform/HugePages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace script {

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kFirstChunkBytes = chunkmap::kUnitBytes;
// Chunks double up to the size of a huge page, which they are then given:
// a large program's nodes take one page fault per 2 MB instead of per 4 KB.
constexpr std::size_t kLargestChunkBytes = platform::kHugePageBytes;
static_assert(kLargestChunkBytes <= chunkmap::kMaxChunkBytes);

#if defined(__SANITIZE_ADDRESS__)
// A freed slot stays poisoned until the pool empties, so that the sanitizer
// sees every use after free.
constexpr bool kReuseSlots = false;
void Poison(void* memory, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(memory, bytes); }
void Unpoison(void* memory, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(memory, bytes); }
#else
constexpr bool kReuseSlots = true;
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

std::size_t RoundUp(std::size_t bytes, std::size_t step) { return (bytes + step - 1) / step * step; }

}  // namespace

// A chunk's header: a bit per granule of the chunk, set where a live node
// starts, follows it; the nodes follow the bits.
struct NodePool::Chunk {
  NodePool* pool;
  Chunk* next;
  std::size_t bytes;  // the chunk's size
  std::size_t used;   // bytes from the chunk's start carved so far

  static std::size_t Words(std::size_t bytes) { return bytes / kGranule / 64; }
  static std::size_t DataOffset(std::size_t bytes) { return RoundUp(sizeof(Chunk) + Words(bytes) * 8, 16); }

  uint64_t* Starts() { return reinterpret_cast<uint64_t*>(this + 1); }
  std::byte* Base() { return reinterpret_cast<std::byte*>(this); }
  // The word and bit of the granule where `node` starts.
  std::pair<uint64_t*, uint64_t> StartBit(const void* node) {
    const auto granule = static_cast<std::size_t>(static_cast<const std::byte*>(node) - Base()) / kGranule;
    return {&Starts()[granule / 64], uint64_t{1} << (granule % 64)};
  }
};

NodePool::NodePool() = default;

NodePool::~NodePool() {
  while (chunks_ != nullptr) {
    Chunk* next = chunks_->next;
    FreeChunk(chunks_);
    chunks_ = next;
  }
}

void* NodePool::Allocate(std::size_t bytes) {
  bytes = RoundUp(std::max(bytes, kGranule), kGranule);
  if (bytes > kFirstChunkBytes - Chunk::DataOffset(kFirstChunkBytes)) throw std::bad_alloc();
  const std::size_t size = bytes / kGranule;
  std::lock_guard lock(lock_);
  std::byte* slot;
  Chunk* chunk;
  if (kReuseSlots && size < kReusedSizes && freeSlots_[size] != nullptr) {
    slot = static_cast<std::byte*>(freeSlots_[size]);
    std::memcpy(&freeSlots_[size], slot, sizeof(void*));
    chunk = static_cast<Chunk*>(chunkmap::Find(slot));
  } else {
    if (chunks_ == nullptr || chunks_->bytes - chunks_->used < bytes) AddChunk();
    chunk = chunks_;
    slot = chunk->Base() + chunk->used;
    chunk->used += bytes;
  }
  Unpoison(slot, bytes);
  auto [word, bit] = chunk->StartBit(slot);
  *word |= bit;
  ++live_;
  return slot;
}

bool NodePool::Free(void* memory, std::size_t bytes) noexcept {
  auto* chunk = static_cast<Chunk*>(chunkmap::Find(memory));
  if (chunk == nullptr) return false;
  chunk->pool->Release(chunk, memory, bytes);
  return true;
}

void NodePool::Release(Chunk* chunk, void* memory, std::size_t bytes) noexcept {
  bool last = false;
  {
    std::lock_guard lock(lock_);
    auto [word, bit] = chunk->StartBit(memory);
    *word &= ~bit;
    if (--live_ == 0) {
      last = orphaned_;
      if (!last) Reset();
    } else {
      bytes = RoundUp(bytes, kGranule);
      const std::size_t size = bytes / kGranule;
      if (kReuseSlots && size != 0 && size < kReusedSizes) {
        std::memcpy(memory, &freeSlots_[size], sizeof(void*));
        freeSlots_[size] = memory;
      } else {
        Poison(memory, bytes);
      }
    }
  }
  if (last) delete this;
}

std::size_t NodePool::LiveCount() const {
  std::lock_guard lock(lock_);
  return live_;
}

std::vector<const Runable*> NodePool::LiveNodes() const {
  std::lock_guard lock(lock_);
  std::vector<const Runable*> nodes;
  nodes.reserve(live_);
  for (Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    const uint64_t* starts = chunk->Starts();
    for (std::size_t word = 0; word < Chunk::Words(chunk->bytes); ++word) {
      for (uint64_t bits = starts[word]; bits != 0; bits &= bits - 1) {
        const std::size_t granule = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        nodes.push_back(reinterpret_cast<const Runable*>(chunk->Base() + granule * kGranule));
      }
    }
  }
  std::sort(nodes.begin(), nodes.end(), std::less<const Runable*>());
  return nodes;
}

void NodePool::Orphan() {
  bool last;
  {
    std::lock_guard lock(lock_);
    orphaned_ = true;
    last = live_ == 0;
  }
  if (last) delete this;
}

void NodePool::AddChunk() {
  const std::size_t bytes = chunks_ == nullptr ? kFirstChunkBytes : std::min(2 * chunks_->bytes, kLargestChunkBytes);
  const bool huge = bytes == platform::kHugePageBytes;
  void* raw = std::aligned_alloc(huge ? platform::kHugePageBytes : chunkmap::kUnitBytes, bytes);
  if (raw == nullptr) throw std::bad_alloc();
  if (!chunkmap::Enter(raw, bytes)) {
    std::free(raw);
    throw std::bad_alloc();
  }
  if (huge) platform::AdviseHugePages(raw, bytes);
  const std::size_t offset = Chunk::DataOffset(bytes);
  auto* chunk = new (raw) Chunk{this, chunks_, bytes, offset};
  std::fill_n(chunk->Starts(), Chunk::Words(bytes), 0);
  Poison(chunk->Base() + offset, bytes - offset);
  chunks_ = chunk;
}

void NodePool::Reset() noexcept {
  Chunk* kept = chunks_;
  for (Chunk* chunk = kept->next; chunk != nullptr;) {
    Chunk* next = chunk->next;
    FreeChunk(chunk);
    chunk = next;
  }
  kept->next = nullptr;
  kept->used = Chunk::DataOffset(kept->bytes);
  Poison(kept->Base() + kept->used, kept->bytes - kept->used);
  std::fill(std::begin(freeSlots_), std::end(freeSlots_), nullptr);
}

void NodePool::FreeChunk(Chunk* chunk) noexcept {
  chunkmap::Remove(chunk, chunk->bytes);
  Unpoison(chunk, chunk->bytes);
  std::free(chunk);
}

}  // namespace script
