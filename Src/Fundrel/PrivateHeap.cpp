// The per-thread heaps behind tl_malloc and the library's start-up and shut-down.
//
// Each thread owns one heap: size-class free lists fed from spans it maps itself, plus a list of
// large blocks. Only the owning thread touches the lists, so no lock is taken. A block freed by
// another thread goes onto the owner's lock-free return stack and is reclaimed by the owner on
// its next refill. A thread's heap, with every block in it, is released when the thread ends.

#include "Fundrel/PrivateHeap.h"

#include "platform/core/LibraryTrace.h"
#include "platform/core/WinTypes.h"

#include <limits.h>
#include <pthread.h>
#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kAlign = 16;
constexpr unsigned int kSmallLimit = 32768;  // larger requests get a block of their own
constexpr std::size_t kSpanBytes = 256 * 1024;
constexpr uint32_t kLargeClass = 0xFFFFFFFFu;
constexpr uint32_t kMagic = 0x7E4A9C31u;

// Classes: 16-byte steps up to 256, then four steps per doubling up to kSmallLimit.
constexpr int kFineClasses = 16;
constexpr int kClassCount = kFineClasses + 7 * 4;

constexpr std::array<uint32_t, kClassCount> MakeClassSizes() {
    std::array<uint32_t, kClassCount> sizes{};
    for (int i = 0; i < kFineClasses; ++i)
        sizes[i] = static_cast<uint32_t>((i + 1) * 16);
    for (int p = 8, i = kFineClasses; p < 15; ++p)
        for (int sub = 1; sub <= 4; ++sub)
            sizes[i++] = (1u << p) + static_cast<uint32_t>(sub) * (1u << (p - 2));
    return sizes;
}
constexpr std::array<uint32_t, kClassCount> kClassSizes = MakeClassSizes();

// Class of a request, indexed by the request rounded up to 16 bytes, in 16-byte steps.
constexpr std::array<uint8_t, kSmallLimit / 16 + 1> MakeClassIndex() {
    std::array<uint8_t, kSmallLimit / 16 + 1> index{};
    int cls = 0;
    for (std::size_t slot = 0; slot < index.size(); ++slot) {
        while (kClassSizes[cls] < slot * 16)
            ++cls;
        index[slot] = static_cast<uint8_t>(cls);
    }
    return index;
}
constexpr std::array<uint8_t, kSmallLimit / 16 + 1> kClassIndex = MakeClassIndex();

struct Heap;

struct alignas(kAlign) BlockHeader {
    Heap* owner;
    uint32_t cls;
    uint32_t magic;
};
static_assert(sizeof(BlockHeader) == kAlign);

// Large blocks carry their list links and usable size before the common header.
struct alignas(kAlign) LargeLinks {
    LargeLinks* prev;
    LargeLinks* next;
    std::size_t size;
};

struct FreeNode {
    FreeNode* next;
};

struct SpanLink {
    SpanLink* next;
    std::size_t bytes;
};

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

LargeLinks* LinksOf(BlockHeader* header) { return reinterpret_cast<LargeLinks*>(header) - 1; }

struct Heap {
    std::array<FreeNode*, kClassCount> free{};
    char* bump = nullptr;
    char* bumpEnd = nullptr;
    SpanLink* spans = nullptr;
    LargeLinks large{nullptr, nullptr, 0};  // sentinel of the circular list of large blocks
    std::atomic<FreeNode*> returned{nullptr};

    Heap() { large.prev = large.next = &large; }

    ~Heap() {
        for (LargeLinks* l = large.next; l != &large;) {
            LargeLinks* next = l->next;
            std::free(l);
            l = next;
        }
        while (spans) {
            SpanLink* next = spans->next;
            munmap(spans, spans->bytes);
            spans = next;
        }
    }

    void* allocate(unsigned int size) {
        if (size > kSmallLimit)
            return allocateLarge(size);
        int cls = kClassIndex[(size + 15) / 16];
        if (FreeNode* node = free[cls]) {
            free[cls] = node->next;
            return node;
        }
        return refill(cls);
    }

    void release(BlockHeader* header) {
        if (header->cls == kLargeClass) {
            releaseLarge(header);
            return;
        }
        auto* node = reinterpret_cast<FreeNode*>(header + 1);
        node->next = free[header->cls];
        free[header->cls] = node;
    }

    // Called by a thread that does not own the block: a lock-free push the owner drains later.
    void giveBack(void* block) {
        auto* node = static_cast<FreeNode*>(block);
        FreeNode* head = returned.load(std::memory_order_relaxed);
        do
            node->next = head;
        while (!returned.compare_exchange_weak(head, node, std::memory_order_release, std::memory_order_relaxed));
    }

    void reclaimReturned() {
        if (returned.load(std::memory_order_relaxed) == nullptr)
            return;
        FreeNode* node = returned.exchange(nullptr, std::memory_order_acquire);
        while (node) {
            FreeNode* next = node->next;
            release(HeaderOf(node));
            node = next;
        }
    }

    void* refill(int cls) {
        reclaimReturned();
        if (FreeNode* node = free[cls]) {
            free[cls] = node->next;
            return node;
        }
        std::size_t need = sizeof(BlockHeader) + kClassSizes[cls];
        if (static_cast<std::size_t>(bumpEnd - bump) < need && !newSpan())
            return nullptr;
        auto* header = reinterpret_cast<BlockHeader*>(bump);
        bump += need;
        *header = BlockHeader{this, static_cast<uint32_t>(cls), kMagic};
        return header + 1;
    }

    bool newSpan() {
        void* memory = mmap(nullptr, kSpanBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        auto* span = static_cast<SpanLink*>(memory);
        span->next = spans;
        span->bytes = kSpanBytes;
        spans = span;
        bump = static_cast<char*>(memory) + kAlign;
        bumpEnd = static_cast<char*>(memory) + kSpanBytes;
        return true;
    }

    void* allocateLarge(std::size_t size) {
        reclaimReturned();
        void* memory = std::malloc(sizeof(LargeLinks) + sizeof(BlockHeader) + size);
        if (!memory)
            return nullptr;
        auto* links = static_cast<LargeLinks*>(memory);
        links->size = size;
        linkLarge(links);
        auto* header = reinterpret_cast<BlockHeader*>(links + 1);
        *header = BlockHeader{this, kLargeClass, kMagic};
        return header + 1;
    }

    void* resizeLarge(BlockHeader* header, std::size_t size) {
        LargeLinks* links = LinksOf(header);
        unlinkLarge(links);
        void* memory = std::realloc(links, sizeof(LargeLinks) + sizeof(BlockHeader) + size);
        if (!memory) {
            linkLarge(links);
            return nullptr;
        }
        links = static_cast<LargeLinks*>(memory);
        links->size = size;
        linkLarge(links);
        return reinterpret_cast<BlockHeader*>(links + 1) + 1;
    }

    void releaseLarge(BlockHeader* header) {
        LargeLinks* links = LinksOf(header);
        unlinkLarge(links);
        std::free(links);
    }

    void linkLarge(LargeLinks* links) {
        links->prev = &large;
        links->next = large.next;
        large.next->prev = links;
        large.next = links;
    }

    static void unlinkLarge(LargeLinks* links) {
        links->prev->next = links->next;
        links->next->prev = links->prev;
    }
};

std::size_t UsableSize(BlockHeader* header) {
    return header->cls == kLargeClass ? LinksOf(header)->size : kClassSizes[header->cls];
}

// The heap of the calling thread; initial-exec keeps the lookup a single register-relative load.
__attribute__((tls_model("initial-exec"))) thread_local Heap* t_heap = nullptr;

pthread_key_t g_slot;
bool g_slotReserved = false;

void DestroyHeap(void* heap) {
    if (t_heap == heap)
        t_heap = nullptr;
    delete static_cast<Heap*>(heap);
}

__attribute__((tls_model("initial-exec"))) thread_local int t_exitRound = 0;

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FUNDREL_HEAP_UNDER_TSAN 1
#endif
#endif

// The round in which the heap goes. ThreadSanitizer ends its record of a thread in the last
// round, and code it instruments must not run after that: under it the heap goes one round
// earlier.
#ifdef FUNDREL_HEAP_UNDER_TSAN
constexpr int kHeapExitRounds = PTHREAD_DESTRUCTOR_ITERATIONS - 1;
#else
constexpr int kHeapExitRounds = PTHREAD_DESTRUCTOR_ITERATIONS;
#endif

// Thread-exit destructor of the slot. Other thread-specific destructors may still free blocks
// of this heap, so it stays until the last destructor round.
void ReleaseAtThreadExit(void* heap) {
    if (++t_exitRound < kHeapExitRounds && pthread_setspecific(g_slot, heap) == 0)
        return;
    DestroyHeap(heap);
}

Heap* CreateHeap() {
    auto* heap = new (std::nothrow) Heap;
    if (!heap)
        return nullptr;
    // Without the slot the heap would outlive its thread; refuse rather than leak.
    if (!g_slotReserved || pthread_setspecific(g_slot, heap) != 0) {
        delete heap;
        return nullptr;
    }
    t_heap = heap;
    return heap;
}

// A thread without a heap (started before the library was loaded, or whose heap could not be
// made yet) gets one on its first call; a second failure gives up for this call.
Heap* CallingThreadHeap() {
    if (Heap* heap = t_heap)
        return heap;
    if (Heap* heap = CreateHeap())
        return heap;
    return CreateHeap();
}

__attribute__((constructor(101))) void LibraryAttach() {
    platform::TraceLibraryLoaded(L"FUNDREL.DLL");
    g_slotReserved = pthread_key_create(&g_slot, ReleaseAtThreadExit) == 0;
    if (!g_slotReserved)
        return;
    CreateHeap();
}

__attribute__((destructor(101))) void LibraryDetach() {
    platform::TraceLibraryUnloaded(L"FUNDREL.DLL");
    if (!g_slotReserved)
        return;
    if (Heap* heap = t_heap) {
        pthread_setspecific(g_slot, nullptr);
        DestroyHeap(heap);
    }
    pthread_key_delete(g_slot);
    g_slotReserved = false;
}

}  // namespace

void* tl_malloc(unsigned int size) {
    Heap* heap = CallingThreadHeap();
    return heap ? heap->allocate(size) : nullptr;
}

void tl_free(void* block) {
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    ASSERT(header->magic == kMagic);
    Heap* owner = header->owner;
    if (owner == t_heap)
        owner->release(header);
    else
        owner->giveBack(block);
}

void* tl_realloc(void* block, unsigned int size) {
    if (!block)
        return tl_malloc(size);
    BlockHeader* header = HeaderOf(block);
    ASSERT(header->magic == kMagic);
    Heap* heap = CallingThreadHeap();
    if (!heap)
        return nullptr;
    std::size_t usable = UsableSize(header);
    bool own = header->owner == heap;
    if (own && size <= usable && (header->cls != kLargeClass || size > usable / 2))
        return block;
    if (own && header->cls == kLargeClass && size > kSmallLimit)
        return heap->resizeLarge(header, size);
    void* moved = heap->allocate(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, size < usable ? size : usable);
    tl_free(block);
    return moved;
}
