#include "Script/Memory/NodePool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace script {

namespace {

constexpr unsigned kChunkShift = 16;
constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkShift;
constexpr std::size_t kGranule = 8;
constexpr std::size_t kGranuleWords = kChunkBytes / kGranule / 64;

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

// Which 64 KB units of the address space are pool chunks, so that freeing
// tells pool memory from ordinary memory by its address alone: a bit per
// unit in leaves of 4 GB made on first use, under a fixed root. Addresses
// use the low 47 bits.
constexpr unsigned kAddressBits = 47;
constexpr unsigned kLeafShift = 32;
constexpr std::size_t kLeafWords = (std::size_t{1} << (kLeafShift - kChunkShift)) / 64;
std::atomic<std::atomic<uint64_t>*> chunkMap[std::size_t{1} << (kAddressBits - kLeafShift)];

struct MapBit {
  std::atomic<uint64_t>* word;
  uint64_t mask;
};

// The map bit of the unit holding the address; word is null when the leaf
// does not exist (and `make` is false) or the address is out of range.
MapBit MapBitOf(uintptr_t address, bool make) {
  if ((address >> kAddressBits) != 0) return {nullptr, 0};
  std::atomic<std::atomic<uint64_t>*>& root = chunkMap[address >> kLeafShift];
  std::atomic<uint64_t>* leaf = root.load(std::memory_order_acquire);
  if (leaf == nullptr && make) {
    auto* fresh = new (std::nothrow) std::atomic<uint64_t>[kLeafWords]();
    if (fresh == nullptr) return {nullptr, 0};
    if (root.compare_exchange_strong(leaf, fresh, std::memory_order_acq_rel)) {
      leaf = fresh;
    } else {
      delete[] fresh;  // another thread made it first
    }
  }
  if (leaf == nullptr) return {nullptr, 0};
  const std::size_t unit = (address >> kChunkShift) & (kLeafWords * 64 - 1);
  return {&leaf[unit / 64], uint64_t{1} << (unit % 64)};
}

}  // namespace

struct NodePool::Chunk {
  NodePool* pool;
  Chunk* next;
  std::size_t used;  // bytes from the chunk's start carved so far
  // A bit per granule of the chunk, set where a live node starts.
  uint64_t starts[kGranuleWords];
};

// Nodes start after the chunk's header, 16-byte aligned.
const std::size_t NodePool::kDataOffset = (sizeof(Chunk) + 15) / 16 * 16;

NodePool::NodePool() = default;

NodePool::~NodePool() {
  while (chunks_ != nullptr) {
    Chunk* next = chunks_->next;
    FreeChunk(chunks_);
    chunks_ = next;
  }
}

void* NodePool::Allocate(std::size_t bytes) {
  bytes = std::max(kGranule, (bytes + kGranule - 1) / kGranule * kGranule);
  if (bytes > kChunkBytes - kDataOffset) throw std::bad_alloc();
  const std::size_t size = bytes / kGranule;
  std::lock_guard lock(lock_);
  std::byte* slot;
  if (kReuseSlots && size < kReusedSizes && freeSlots_[size] != nullptr) {
    slot = static_cast<std::byte*>(freeSlots_[size]);
    std::memcpy(&freeSlots_[size], slot, sizeof(void*));
  } else {
    if (chunks_ == nullptr || kChunkBytes - chunks_->used < bytes) AddChunk();
    slot = reinterpret_cast<std::byte*>(chunks_) + chunks_->used;
    chunks_->used += bytes;
  }
  Unpoison(slot, bytes);
  auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(slot) & ~(kChunkBytes - 1));
  const std::size_t granule = static_cast<std::size_t>(slot - reinterpret_cast<std::byte*>(chunk)) / kGranule;
  chunk->starts[granule / 64] |= uint64_t{1} << (granule % 64);
  ++live_;
  return slot;
}

bool NodePool::Free(void* memory, std::size_t bytes) noexcept {
  const auto address = reinterpret_cast<uintptr_t>(memory);
  const MapBit bit = MapBitOf(address, false);
  if (bit.word == nullptr || (bit.word->load(std::memory_order_relaxed) & bit.mask) == 0) return false;
  auto* chunk = reinterpret_cast<Chunk*>(address & ~(kChunkBytes - 1));
  chunk->pool->Release(chunk, memory, bytes);
  return true;
}

void NodePool::Release(Chunk* chunk, void* memory, std::size_t bytes) noexcept {
  bool last = false;
  {
    std::lock_guard lock(lock_);
    const std::size_t granule =
        static_cast<std::size_t>(static_cast<std::byte*>(memory) - reinterpret_cast<std::byte*>(chunk)) / kGranule;
    chunk->starts[granule / 64] &= ~(uint64_t{1} << (granule % 64));
    if (--live_ == 0) {
      last = orphaned_;
      if (!last) Reset();
    } else {
      bytes = (bytes + kGranule - 1) / kGranule * kGranule;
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
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    const auto* base = reinterpret_cast<const std::byte*>(chunk);
    for (std::size_t word = 0; word < kGranuleWords; ++word) {
      for (uint64_t bits = chunk->starts[word]; bits != 0; bits &= bits - 1) {
        const std::size_t granule = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        nodes.push_back(reinterpret_cast<const Runable*>(base + granule * kGranule));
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
  void* raw = std::aligned_alloc(kChunkBytes, kChunkBytes);
  if (raw == nullptr) throw std::bad_alloc();
  const MapBit bit = MapBitOf(reinterpret_cast<uintptr_t>(raw), true);
  if (bit.word == nullptr) {
    std::free(raw);
    throw std::bad_alloc();
  }
  auto* chunk = new (raw) Chunk{this, chunks_, kDataOffset, {}};
  Poison(reinterpret_cast<std::byte*>(chunk) + kDataOffset, kChunkBytes - kDataOffset);
  bit.word->fetch_or(bit.mask, std::memory_order_relaxed);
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
  kept->used = kDataOffset;
  Poison(reinterpret_cast<std::byte*>(kept) + kDataOffset, kChunkBytes - kDataOffset);
  std::fill(std::begin(freeSlots_), std::end(freeSlots_), nullptr);
}

void NodePool::FreeChunk(Chunk* chunk) noexcept {
  const MapBit bit = MapBitOf(reinterpret_cast<uintptr_t>(chunk), false);
  bit.word->fetch_and(~bit.mask, std::memory_order_relaxed);
  Unpoison(chunk, kChunkBytes);
  std::free(chunk);
}

}  // namespace script
