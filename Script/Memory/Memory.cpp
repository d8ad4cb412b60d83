/*
 * Implements the script heap. Blocks and references are carved from the thread's chunk cache, with
 * an owned block's data placed right after its header, and are linked into intrusive lists under
 * the tracking spin lock. Blocks whose addresses can reach pointer cells are also entered in an
 * end-address multimap under the address lock, so a raw address leads back to its block with a
 * fresh count. Every release ends in Free, which unmaps, runs the destroy visit and unlinks before
 * the memory goes back to the chunk cache. A heap that is already gone skips all but that last
 * step.
 */
#include "Script/Memory/Memory.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "Script/Foundation/SymbolStore.h"
#include "kelvra/StdOutInterface.h"
#include "Script/Expressions/Runable.h"
#include "Script/Expressions/Types/BuiltInTypes.h"
#include "Script/Expressions/Types/MemberSlot.h"
#include "Script/Expressions/Types/Type.h"
#include "Script/Memory/ChunkCache.h"
#include "Script/Memory/ClearMemoryHandler.h"
#include "Script/Memory/DestroyMemoryHandler.h"
#include "Script/Memory/NodePool.h"

namespace script {

namespace {

// The heap of the innermost NodeRegistration on this thread; each registration saves the prior
// value and restores it, so registrations nest.
thread_local Memory* nodeRegistryOfThread = nullptr;

// Data starts sizeof(MemoryBlock) bytes into the chunk, so a header size that is a multiple of 16
// keeps the data at the chunk's own alignment.
static_assert(sizeof(MemoryBlock) % 16 == 0, "owned data must start 16-byte aligned");

// Owned data follows the header; a foreign block is the header alone.
std::size_t ChunkBytes(const MemoryBlock* block) {
  // Must match the byte count given to chunks::Allocate at creation, because chunks::Free picks
  // the size class from it.
  return sizeof(MemoryBlock) + (block->IsForeign() ? 0 : block->Size());
}

uintptr_t StartOf(const MemoryBlock* block) { return reinterpret_cast<uintptr_t>(block->Data()); }
// One past the last data byte; this is the map key, and for a zero-size block start and end
// coincide.
uintptr_t EndOf(const MemoryBlock* block) { return StartOf(block) + block->Size(); }

// Whether a pointer cell lies inside the holder's data.
bool HoldsCell(const MemoryBlock* holder, uint32_t offset) {
  // Subtracting instead of adding avoids overflow: with size 16 and 8-byte pointers, offset 8
  // passes (16-8=8), offset 12 fails (4), and offset 20 fails the first test before the
  // subtraction could wrap.
  return holder != nullptr && offset <= holder->Size() && holder->Size() - offset >= sizeof(void*);
}

uint32_t SizeOf(const Type* type) { return type != nullptr ? type->GetSize() : 0; }

// Adds a count unless the block is already dying (count word 0).
bool TryAddRef(std::atomic<uint32_t>& count) {
  // On failure compare_exchange_weak reloads word, so the loop re-checks for 0; a count that has
  // reached 0 is never raised again, so a lookup cannot revive a block being freed.
  uint32_t word = count.load(std::memory_order_relaxed);
  while (word != 0) {
    if (count.compare_exchange_weak(word, word + 1, std::memory_order_relaxed)) return true;
  }
  return false;
}

// Whether dropping one count frees the block. A sole holder of a block that
// is not mapped needs no atomic subtraction: nothing else can reach the block
// to add a count (an address lookup finds mapped blocks only), and the
// acquiring load orders the block's use by former holders before its end.
bool DropsLastCount(std::atomic<uint32_t>& count, const MemoryBlock& block) {
  if (count.load(std::memory_order_acquire) == 1 && !block.IsMapped()) return true;
  // fetch_sub returns the old value, so 1 means this call took the count to zero.
  return count.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

std::string Hex16(const void* address) {
  char text[24];
  // Always 16 hex digits, zero-padded, which fits the 24-byte buffer.
  std::snprintf(text, sizeof text, "%016" PRIXPTR, reinterpret_cast<uintptr_t>(address));
  return text;
}

}  // namespace

template <typename T>
std::vector<const T*> Memory::SortedList(const T* head, std::size_t count) {
  std::vector<const T*> items;
  // count only reserves space; the list walk decides how many items there are.
  items.reserve(count);
  for (const T* item = head; item != nullptr; item = item->next_) items.push_back(item);
  // std::less gives a total order on pointers, which plain < does not promise for unrelated
  // objects.
  std::sort(items.begin(), items.end(), std::less<const T*>());
  return items;
}

template <typename T>
void Memory::Link(T*& head, T* item) {
  item->prev_ = nullptr;
  item->next_ = head;
  if (head != nullptr) head->prev_ = item;
  // Insertion is always at the head, so it is O(1) and the list is unordered.
  head = item;
}

template <typename T>
void Memory::Unlink(T*& head, T* item) {
  (item->prev_ != nullptr ? item->prev_->next_ : head) = item->next_;
  if (item->next_ != nullptr) item->next_->prev_ = item->prev_;
  // Cleared links keep a later Link from inheriting stale neighbours.
  item->prev_ = item->next_ = nullptr;
}

Memory::NodeRegistration::NodeRegistration(Memory& heap) : previous_(nodeRegistryOfThread) {
  nodeRegistryOfThread = &heap;
}

Memory::NodeRegistration::~NodeRegistration() { nodeRegistryOfThread = previous_; }

Memory* Memory::NodeRegistryOfThread() { return nodeRegistryOfThread; }

Memory::Memory()
    : destroyHandler_(std::make_unique<DestroyMemoryHandler>(this)),
      clearHandler_(std::make_unique<ClearMemoryHandler>(this)),
      nodes_(new NodePool) {}

Memory::~Memory() {
  destroyHandler_.reset();
  clearHandler_.reset();
  // With heap_ null, a later Free of a surviving block or reference skips unmapping, the destroy
  // visit and unlinking, and only returns the memory.
  for (MemoryBlock* block = blocks_; block != nullptr; block = block->next_) block->heap_ = nullptr;
  for (MemoryBlockRef* ref = refs_; ref != nullptr; ref = ref->next_) ref->heap_ = nullptr;
  nodes_->Orphan();
}

// ---- registries

void* Memory::AllocateNode(std::size_t bytes) { return nodes_->Allocate(bytes); }

std::size_t Memory::LiveNodeCount() const { return nodes_->LiveCount(); }

std::vector<const Runable*> Memory::LiveNodes() const { return nodes_->LiveNodes(); }

std::size_t Memory::LiveBlockCount() const {
  std::lock_guard lock(trackingLock_);
  return blockCount_;
}

std::size_t Memory::LiveRefCount() const {
  std::lock_guard lock(trackingLock_);
  return refCount_;
}

std::vector<const MemoryBlock*> Memory::LiveBlocks() const {
  std::lock_guard lock(trackingLock_);
  return SortedList<MemoryBlock>(blocks_, blockCount_);
}

std::vector<const MemoryBlockRef*> Memory::LiveRefs() const {
  std::lock_guard lock(trackingLock_);
  return SortedList<MemoryBlockRef>(refs_, refCount_);
}

void Memory::Track(MemoryBlock* block, MemoryBlockRef* ref) {
  std::lock_guard lock(trackingLock_);
  if (block != nullptr) {
    Link(blocks_, block);
    ++blockCount_;
  }
  if (ref != nullptr) {
    Link(refs_, ref);
    ++refCount_;
  }
}

// ---- creation

MemoryBlock* Memory::CreateOwnedBlock(Type* type, uint32_t size) {
  // The data is zeroed before the construct visit, so that visit always starts from zero bytes.
  void* raw = chunks::Allocate(sizeof(MemoryBlock) + size);
  if (raw == nullptr) return nullptr;
  uint8_t* data = static_cast<uint8_t*>(raw) + sizeof(MemoryBlock);
  std::memset(data, 0, size);
  // Flags 0: neither foreign nor mapped.
  auto* block = new (raw) MemoryBlock(this, type, data, size, 0);
  if (type != nullptr && !type->IsPlainData()) constructHandler_.Visit(false, type, block, 0);
  return block;
}

MemoryBlock* Memory::CreateForeignBlock(Type* type, void* address, uint32_t size) {
  void* raw = chunks::Allocate(sizeof(MemoryBlock));
  if (raw == nullptr) return nullptr;
  // Only the header is allocated; the data stays the caller's memory at `address`.
  return new (raw) MemoryBlock(this, type, static_cast<uint8_t*>(address), size, MemoryBlock::BLOCK_FOREIGN);
}

MemoryBlockRef* Memory::TrackWithRef(Type* type, MemoryBlock* block, uint32_t offset, bool newBlock) {
  MemoryBlockRef* ref = nullptr;
  // The reference takes over the caller's count on the block instead of adding one.
  if (void* raw = chunks::Allocate(sizeof(MemoryBlockRef))) ref = new (raw) MemoryBlockRef(this, type, block, offset);
  // The block is tracked even when the reference failed, so the release below, which may free it,
  // unlinks it from a list it is really on.
  Track(newBlock ? block : nullptr, ref);
  if (ref == nullptr && block != nullptr) block->Release();
  return ref;
}

MemoryBlock* Memory::NewOwnedBlock(Type* type, uint32_t size) {
  MemoryBlock* block = CreateOwnedBlock(type, size);
  if (block != nullptr) Track(block, nullptr);
  return block;
}

MemoryBlock* Memory::NewForeignBlock(Type* type, void* address, uint32_t size) {
  MemoryBlock* block = CreateForeignBlock(type, address, size);
  if (block == nullptr) return nullptr;
  Track(block, nullptr);
  MapBlock(block);
  return block;
}

// ---- release

void MemoryBlock::Destroy(MemoryBlock* block) { Memory::Free(block, nullptr); }

void MemoryBlockRef::Destroy(MemoryBlockRef* ref) {
  MemoryBlock* block = ref->block_;
  MemoryBlock* dying = nullptr;
  // When this reference held the block's last count, the block dies too.
  if (block != nullptr && DropsLastCount(block->refCount_, *block)) dying = block;
  // Free finds the heap through the block, so a block from another heap is freed in a call of its
  // own; a same-heap block is freed with the reference under one lock.
  if (dying != nullptr && dying->heap_ != ref->heap_) {
    Memory::Free(dying, nullptr);
    dying = nullptr;
  }
  Memory::Free(dying, ref);
}

void Memory::Free(MemoryBlock* block, MemoryBlockRef* ref) {
  // Either argument may be null, but not both: a null block means the heap is taken from the
  // reference.
  Memory* heap = block != nullptr ? block->heap_ : ref->heap_;
  if (heap != nullptr) {
    if (block != nullptr) {
      // Unmapped first, so that no lookup finds the block while it is destroyed.
      if (block->IsMapped()) heap->UnmapBlock(block);
      // The destroy visit runs while the block is still tracked and outside the tracking lock.
      if (heap->destroyHandler_ != nullptr) heap->destroyHandler_->Visit(false, block->type_, block, 0);
    }
    std::lock_guard lock(heap->trackingLock_);
    if (block != nullptr) {
      Unlink(heap->blocks_, block);
      --heap->blockCount_;
    }
    if (ref != nullptr) {
      Unlink(heap->refs_, ref);
      --heap->refCount_;
    }
  }
  if (block != nullptr) {
    // Read before the destructor runs, since ChunkBytes reads the block.
    const std::size_t bytes = ChunkBytes(block);
    block->~MemoryBlock();
    chunks::Free(block, bytes);
  }
  if (ref != nullptr) {
    ref->~MemoryBlockRef();
    chunks::Free(ref, sizeof(MemoryBlockRef));
  }
}

void Memory::ReleaseLockedBlocks() {
  std::vector<MemoryBlock*> locked;
  {
    std::lock_guard lock(trackingLock_);
    for (MemoryBlock* block = blocks_; block != nullptr; block = block->next_) {
      if (block->IsLocked()) locked.push_back(block);
    }
  }
  // A pinned block stays alive until it is unpinned here, even when freeing
  // one listed before it releases it.
  for (MemoryBlock* block : locked) {
    block->AddRef();
    block->Unlock();
    block->Release();
  }
}

// ---- address map

void Memory::MapBlock(MemoryBlock* block) {
  std::lock_guard lock(addressLock_);
  // The flag is tested under the address lock, so two threads cannot enter one block twice.
  if (block->IsMapped()) return;  // mapped by another thread meanwhile
  try {
    // On bad_alloc the flag stays clear, so Free will not try to unmap the block.
    addressMap_.emplace(EndOf(block), block);
    block->flags_ |= MemoryBlock::BLOCK_MAPPED;
  } catch (const std::bad_alloc&) {
    // the block stays unmapped
  }
}

void Memory::UnmapBlock(MemoryBlock* block) {
  std::lock_guard lock(addressLock_);
  // Blocks sharing an end address are told apart by pointer; the flag is cleared even when no
  // entry matched.
  auto [first, last] = addressMap_.equal_range(EndOf(block));
  auto entry = std::find_if(first, last, [block](const auto& item) { return item.second == block; });
  if (entry != last) addressMap_.erase(entry);
  block->flags_ &= ~MemoryBlock::BLOCK_MAPPED;
}

void Memory::EnsureMapped(MemoryBlock* block) {
  // The flag is read under the lock: threads share blocks (globals).
  if (block != nullptr) MapBlock(block);
}

MemoryBlock* Memory::FindBlock(const void* address) {
  auto where = reinterpret_cast<uintptr_t>(address);
  std::lock_guard lock(addressLock_);
  // The first block whose end is at or after the address. Data at 0x1000 of size 0x20 has end
  // 0x1020, so 0x1010 and 0x1020 both find it, while 0x0ff0 finds it but fails the start test.
  // Only this one candidate is tried.
  auto entry = addressMap_.lower_bound(where);
  if (entry == addressMap_.end()) return nullptr;
  MemoryBlock* block = entry->second;
  // A block whose count already fell to zero is still mapped until Free unmaps it; TryAddRef
  // refuses it, so the lookup yields null.
  if (StartOf(block) > where || !TryAddRef(block->refCount_)) return nullptr;
  return block;
}

MemoryBlock* Memory::FindHolder(const void* address, uint32_t size, uint32_t& offset) {
  MemoryBlock* found = FindBlock(address);
  if (found == nullptr) return nullptr;
  // FindBlock has checked that the address is not below the data start, so this difference is not
  // negative.
  offset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address) - StartOf(found));
  // A block that ends where the object begins (its end address matches) does
  // not hold it: the object lies in memory of its own beside the block.
  if (SlotFits(found, offset, size)) return found;
  // Drops the count FindBlock added.
  found->Release();
  offset = 0;
  return nullptr;
}

MemoryBlock* Memory::ResolvePointer(Type* pointee, MemoryBlock* holder, uint32_t cellOffset,
                                    uint32_t& pointeeOffset) {
  pointeeOffset = 0;
  if (!HoldsCell(holder, cellOffset)) return nullptr;
  void* address = nullptr;
  // memcpy, because the cell may be unaligned within the holder's data.
  std::memcpy(&address, holder->Data() + cellOffset, sizeof address);
  if (address == nullptr) return nullptr;
  if (MemoryBlock* found = FindHolder(address, SizeOf(pointee), pointeeOffset)) return found;
  MemoryBlock* foreign = NewForeignBlock(pointee, address, SizeOf(pointee));
  // NewForeignBlock's count becomes the cell's; this one is the caller's.
  if (foreign != nullptr) foreign->AddRef();
  return foreign;
}

MemoryBlock* Memory::ResolveOrAllocatePointee(Type* pointee, MemoryBlock* holder, uint32_t cellOffset,
                                              uint32_t& pointeeOffset) {
  pointeeOffset = 0;
  if (!HoldsCell(holder, cellOffset)) return nullptr;
  uint8_t* cell = holder->Data() + cellOffset;
  void* address = nullptr;
  std::memcpy(&address, cell, sizeof address);
  // A non-null cell is handled in full by ResolvePointer, which reads it again.
  if (address != nullptr) return ResolvePointer(pointee, holder, cellOffset, pointeeOffset);
  MemoryBlock* block = NewOwnedBlock(pointee, SizeOf(pointee));
  if (block == nullptr) return nullptr;
  // Mapped before its address is written, so a later resolve of this cell finds the block instead
  // of wrapping a foreign one.
  MapBlock(block);
  block->AddRef();
  address = block->Data();
  std::memcpy(cell, &address, sizeof address);
  return block;
}

// ---- references

MemoryBlockRef* Memory::NewRef(Type* type, MemoryBlock* block, uint32_t offset) {
  if (block != nullptr) block->AddRef();
  return TrackWithRef(type, block, offset, false);
}

MemoryBlockRef* Memory::RefAtAddress(void* address, Type* type) {
  uint32_t offset = 0;
  // The lookup's count becomes the reference's.
  if (MemoryBlock* found = FindHolder(address, SizeOf(type), offset)) return TrackWithRef(type, found, offset, false);
  return WrapForeignRef(type, address, SizeOf(type));
}

MemoryBlockRef* Memory::NewOwnedRef(Type* type, uint32_t size) {
  // When CreateOwnedBlock returns null, the result is a reference with no block.
  return TrackWithRef(type, CreateOwnedBlock(type, size), 0, true);
}

MemoryBlockRef* Memory::WrapForeignRef(Type* type, void* address, uint32_t size) {
  MemoryBlock* block = CreateForeignBlock(type, address, size);
  MemoryBlockRef* ref = TrackWithRef(type, block, 0, true);
  // Mapped only when both exist; without the reference the block was already released in
  // TrackWithRef.
  if (block != nullptr && ref != nullptr) MapBlock(block);
  return ref;
}

// ---- leak reports

bool Memory::IsReported(const Type* type) const { return type == nullptr || !IsBuiltInType(type); }

void Memory::AppendTypeInfo(std::string& line, const Type* type) const {
  // A null type prints an empty name with the default position.
  SourcePosition position = type != nullptr ? type->Position() : SourcePosition{};
  line += ", name: \"";
  if (symbols_ != nullptr && type != nullptr) line += symbols_->Symbol(position.symbol);
  line += "\", line: " + std::to_string(position.line) + ", pos: " + std::to_string(position.position);
}

void Memory::DumpLeaks() const {
  if (sink_ == nullptr) return;
  const std::string stars(40, '*');
  sink_->Print(CHANNEL_RUN, "\n\n**** Leaked Memory Block References ****\n");
  // One lock covers both listings, so each list agrees with its count.
  std::lock_guard lock(trackingLock_);

  bool listed = false;
  for (const MemoryBlockRef* ref : SortedList<MemoryBlockRef>(refs_, refCount_)) {
    // The block's type wins over the reference's own when there is a block.
    const Type* type = ref->block_ != nullptr ? ref->block_->type_ : ref->type_;
    if (!IsReported(type)) continue;
    std::string line = "0x" + Hex16(ref);
    AppendTypeInfo(line, type);
    line += ", memBlock: 0x" + Hex16(ref->block_) + ", refCount: " + std::to_string(ref->RefCount());
    sink_->Print(CHANNEL_RUN, line);
    listed = true;
  }
  if (!listed) sink_->Print(CHANNEL_RUN, "NONE");
  sink_->Print(CHANNEL_RUN, stars);

  sink_->Print(CHANNEL_RUN, "**** Leaked Memory Blocks ****");
  listed = false;
  for (const MemoryBlock* block : SortedList<MemoryBlock>(blocks_, blockCount_)) {
    // A locked block is listed whatever its type: lock pinned it, and only
    // unlock or the program's end lets it go.
    if (!IsReported(block->type_) && !block->IsLocked()) continue;
    std::string line = "0x" + Hex16(block);
    AppendTypeInfo(line, block->type_);
    line += ", size: " + std::to_string(block->size_) + ", refCount: " + std::to_string(block->Holders());
    if (block->IsLocked()) line += " , LOCKED";
    sink_->Print(CHANNEL_RUN, line);
    listed = true;
  }
  if (!listed) sink_->Print(CHANNEL_RUN, "NONE");
  sink_->Print(CHANNEL_RUN, stars);
}

void Memory::DumpLeakedObjects() const {
  if (sink_ == nullptr) return;
  sink_->Print(CHANNEL_RUN, "\n\n**** Leaked Objects ****\n");
  // LiveNodes comes back sorted by address from the node pool.
  std::vector<const Runable*> live = LiveNodes();
  if (live.empty()) sink_->Print(CHANNEL_RUN, "NONE\n");
  for (const Runable* node : live) {
    const SourcePosition& position = node->Position();
    std::string line = Hex16(node) + " ";
    if (symbols_ != nullptr) line += symbols_->Symbol(position.symbol);
    line += " (l:" + std::to_string(position.line) + ", p:" + std::to_string(position.position) +
            ") : " + NodeTypeName(node->TypeId());
    sink_->Print(CHANNEL_RUN, line);
  }
  sink_->Print(CHANNEL_RUN, "************************\n");
}

}  // namespace script
