/*
 * Puts per-size free lists in front of SQLite's allocator. Install saves the existing methods in
 * the pool and registers the functions here in their place. Malloc takes a block from the list of
 * its size class or asks the saved allocator; Free puts pooled sizes back on their list and passes
 * larger ones on. The mutex guards the lists and the idle count, not the calls to the saved
 * allocator.
 */
#include "engine/persistence/SqliteMemoryPool.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace lumora {
namespace {

// 4096 / 16 gives 256 classes: index 0 serves 16 bytes, index 255 serves 4096.
constexpr size_t kClasses = SqliteMemoryPool::kLargestPooled / SqliteMemoryPool::kGranule;
// Each block starts with its size class (or its byte size past the pooled range) ahead of what SQLite
// sees; 16 bytes keep SQLite's 8-byte alignment and more.
constexpr size_t kHeader = 16;

// Lies over the start of a freed block, so the link overwrites the size header while the block is
// idle.
struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  sqlite3_mem_methods base{};
  std::mutex mutex;  // SQLite may call in from any thread that holds a connection
  std::array<FreeBlock*, kClasses> heads{};
  size_t idle = 0;
  bool installed = false;
};

Pool& ThePool() {
  // Never destroyed: SQLite may still free blocks while the process exits.
  static Pool* pool = new Pool;
  return *pool;
}

size_t RoundUp(size_t n) {
  // For example 100 becomes 112, which is class index 112 / 16 - 1 = 6.
  return (n + SqliteMemoryPool::kGranule - 1) / SqliteMemoryPool::kGranule * SqliteMemoryPool::kGranule;
}

bool Pooled(size_t rounded) {
  return rounded > 0 && rounded <= SqliteMemoryPool::kLargestPooled;
}

uint64_t& SizeOf(void* user) {
  return *reinterpret_cast<uint64_t*>(static_cast<char*>(user) - kHeader);
}

void* Malloc(int bytes) {
  if (bytes <= 0) return nullptr;
  Pool& pool = ThePool();
  const size_t rounded = RoundUp(static_cast<size_t>(bytes));
  if (Pooled(rounded)) {
    std::lock_guard lock(pool.mutex);
    FreeBlock*& head = pool.heads[rounded / SqliteMemoryPool::kGranule - 1];
    if (FreeBlock* block = head) {
      head = block->next;
      --pool.idle;
      void* user = reinterpret_cast<char*>(block) + kHeader;
      // The header held the list link until now, so the size has to be written again.
      SizeOf(user) = rounded;
      return user;
    }
  }
  void* raw = pool.base.xMalloc(static_cast<int>(rounded + kHeader));
  if (!raw) return nullptr;
  void* user = static_cast<char*>(raw) + kHeader;
  SizeOf(user) = rounded;
  return user;
}

void Free(void* user) {
  if (!user) return;
  Pool& pool = ThePool();
  const size_t size = SizeOf(user);
  void* raw = static_cast<char*>(user) - kHeader;
  // The size is read from the header, so it must still be what Malloc stored there. Pooled blocks
  // are not handed back to the saved allocator; they wait for reuse.
  if (!Pooled(size)) {
    pool.base.xFree(raw);
    return;
  }
  std::lock_guard lock(pool.mutex);
  auto* block = static_cast<FreeBlock*>(raw);
  FreeBlock*& head = pool.heads[size / SqliteMemoryPool::kGranule - 1];
  block->next = head;
  head = block;
  ++pool.idle;
}

int Size(void* user) {
  // Reports the rounded size, the room the block really has, in agreement with Roundup.
  return user ? static_cast<int>(SizeOf(user)) : 0;
}

void* Realloc(void* user, int bytes) {
  if (!user) return Malloc(bytes);
  if (bytes <= 0) {
    Free(user);
    return nullptr;
  }
  const size_t old = SizeOf(user);
  // Going from 100 to 110 bytes stays at 112, so the block is kept as it is.
  if (RoundUp(static_cast<size_t>(bytes)) == old) return user;
  void* grown = Malloc(bytes);
  // The old block is left untouched on failure, as SQLite expects of a realloc.
  if (!grown) return nullptr;
  std::memcpy(grown, user, std::min(old, static_cast<size_t>(bytes)));
  Free(user);
  return grown;
}

int Roundup(int bytes) {
  return bytes <= 0 ? bytes : static_cast<int>(RoundUp(static_cast<size_t>(bytes)));
}

int Init(void* data) {
  const Pool& pool = ThePool();
  return pool.base.xInit ? pool.base.xInit(data) : SQLITE_OK;
}

void Shutdown(void* data) {
  const Pool& pool = ThePool();
  if (pool.base.xShutdown) pool.base.xShutdown(data);
}

}  // namespace

bool SqliteMemoryPool::Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    Pool& pool = ThePool();
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &pool.base) != SQLITE_OK || !pool.base.xMalloc) return;
    // The saved pAppData is passed along because Init and Shutdown hand their argument to the
    // saved allocator's own functions.
    sqlite3_mem_methods methods{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, pool.base.pAppData};
    pool.installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  });
  return ThePool().installed;
}

bool SqliteMemoryPool::Installed() {
  return ThePool().installed;
}

size_t SqliteMemoryPool::IdleBlocks() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.idle;
}

}  // namespace lumora
