#include "platform/core/SharedMemory.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows maps views only at multiples of its allocation granularity.
constexpr uint64_t kAllocationGranularity = 65536;
constexpr DWORD kErrorMappedAlignment = 1132;
constexpr DWORD kErrorFileInvalid = 1006;
// Encoded names longer than this end in a hash, keeping within the file-name limit.
constexpr size_t kMaxEncodedName = 180;

bool IsPlainNameChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'_' ||
           c == L'-';
}

std::wstring_view DropNamespacePrefix(std::wstring_view name) {
    for (std::wstring_view prefix : {std::wstring_view(L"Global\\"), std::wstring_view(L"Local\\")})
        if (name.substr(0, prefix.size()) == prefix)
            return name.substr(prefix.size());
    return name;
}

// "/sonvara." and, when SONVARA_OBJECT_NAMESPACE names one (a test run keeping its programs'
// objects apart from every other run's on the machine), its plain characters and a point.
std::string ObjectNamespace() {
    std::string prefix = "/sonvara.";
    const char* chosen = std::getenv("SONVARA_OBJECT_NAMESPACE");
    if (chosen == nullptr || *chosen == '\0')
        return prefix;
    std::string plain;
    for (const char* c = chosen; *c != '\0' && plain.size() < 32; ++c)
        if (IsPlainNameChar(static_cast<unsigned char>(*c)) && *c != '.')
            plain += *c;
    return plain.empty() ? prefix : prefix + "ns-" + plain + ".";
}

uint64_t Fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Serialises creating, opening and closing named objects between threads and processes, so that
// "does another holder exist" and "create or reset it" happen as one step. The file lock ends
// with its process, so a crash cannot leave the name space locked.
class NamespaceLock {
public:
    NamespaceLock() : threads_(ThreadMutex()) {
        // A lock needs no write access: the file is opened for reading, so that one created by
        // another user under any umask serves every user; one this process creates is made
        // readable by all, whatever the umask.
        fd_ = shm_open(kLockName, O_RDONLY | O_CREAT | O_CLOEXEC, 0444);
        if (fd_ >= 0) {
            struct stat status {};
            if (fstat(fd_, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 0444) != 0444)
                fchmod(fd_, 0444);
        }
        if (fd_ < 0) {
            SetLastErrorFromErrno();
            return;
        }
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                SetLastErrorFromErrno();
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    NamespaceLock(const NamespaceLock&) = delete;
    NamespaceLock& operator=(const NamespaceLock&) = delete;
    ~NamespaceLock() {
        if (fd_ >= 0)
            close(fd_);
    }

    bool Held() const { return fd_ >= 0; }

    static constexpr const char* kLockName = "/sonvara.names.lock";

private:
    static std::mutex& ThreadMutex() {
        static auto* mutex = new std::mutex;
        return *mutex;
    }

    std::lock_guard<std::mutex> threads_;
    int fd_ = -1;
};

// One process's hold on a named shared-memory object. Every holder keeps a shared file lock on
// it; a holder that can take the lock exclusively knows it is alone.
class Segment {
public:
    // Opens (or with `create`, creates) the object; a new object, or one whose holders are all
    // gone, is emptied and sized to `size` (zero bytes). Null with the last error on failure.
    static std::unique_ptr<Segment> Open(const std::string& path, bool create, uint64_t size, bool& existed) {
        NamespaceLock names;
        if (!names.Held())
            return nullptr;
        int fd = shm_open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
        if (fd < 0) {
            if (errno == ENOENT)
                SetLastError(ERROR_FILE_NOT_FOUND);
            else
                SetLastErrorFromErrno();
            return nullptr;
        }
        existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
        // Without other holders the object is new, or left behind by holders that died.
        auto fail = [&](DWORD error) -> std::unique_ptr<Segment> {
            if (!existed)
                shm_unlink(path.c_str());
            close(fd);
            SetLastError(error);
            return nullptr;
        };
        if (!existed && !create)
            return fail(ERROR_FILE_NOT_FOUND);
        if (!existed && (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0))
            return fail(ErrorFromErrno(errno));
        struct stat info {};
        if (flock(fd, LOCK_SH | LOCK_NB) != 0 || fstat(fd, &info) != 0)
            return fail(ErrorFromErrno(errno));
        std::unique_ptr<Segment> segment(new Segment(path, fd));
        segment->size_ = static_cast<uint64_t>(info.st_size);
        return segment;
    }

    // An open file of `size` bytes; the segment keeps a descriptor of its own.
    static std::unique_ptr<Segment> File(int fd, uint64_t size) {
        const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
        std::unique_ptr<Segment> segment(new Segment("", own));
        segment->size_ = size;
        return segment;
    }

    // An unnamed object, private to this process.
    static std::unique_ptr<Segment> Anonymous(uint64_t size) {
        int fd = memfd_create("sonvara.mapping", MFD_CLOEXEC);
        if (fd < 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
        std::unique_ptr<Segment> segment(new Segment("", fd));
        if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
        segment->size_ = size;
        return segment;
    }

    ~Segment() {
        if (path_.empty()) {
            close(fd_);
            return;
        }
        NamespaceLock names;
        if (names.Held() && flock(fd_, LOCK_EX | LOCK_NB) == 0)
            shm_unlink(path_.c_str());
        close(fd_);
    }

    int Fd() const { return fd_; }
    uint64_t Size() const { return size_; }

private:
    Segment(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
    uint64_t size_ = 0;
};

class MappingObject final : public KernelObject {
public:
    MappingObject(std::unique_ptr<Segment> segment, bool writable)
        : segment_(std::move(segment)), writable_(writable) {}

    bool IsWaitable() const override { return false; }
    bool IsSignalled(DWORD) const override { return false; }

    const Segment& Memory() const { return *segment_; }
    bool Writable() const { return writable_; }

private:
    std::unique_ptr<Segment> segment_;
    bool writable_;
};

// Mapped views by base address; a view keeps its mapping alive after the handle is closed.
struct MappedView {
    std::shared_ptr<MappingObject> mapping;
    size_t length;
};

class ViewTable {
public:
    void Add(void* address, MappedView view) {
        std::lock_guard lock(mutex_);
        views_.emplace(reinterpret_cast<uintptr_t>(address), std::move(view));
    }

    bool Remove(const void* address, MappedView& removed) {
        std::lock_guard lock(mutex_);
        auto found = views_.find(reinterpret_cast<uintptr_t>(address));
        if (found == views_.end())
            return false;
        removed = std::move(found->second);
        views_.erase(found);
        return true;
    }

private:
    std::mutex mutex_;
    std::map<uintptr_t, MappedView> views_;
};

ViewTable& Views() {
    static auto* views = new ViewTable;
    return *views;
}

struct SharedMutexBlock {
    pthread_mutex_t mutex;
};

// A named mutex in shared memory: robust, so the death of the owning thread or process hands it
// to the next waiter as abandoned; recursive, as a Windows mutex is for its owner thread.
class SharedMutex final : public MutexObject {
public:
    SharedMutex(std::unique_ptr<Segment> segment, SharedMutexBlock* block)
        : segment_(std::move(segment)), block_(block) {}

    ~SharedMutex() override {
        if (HeldByLiveThread(holders_)) {
            // That thread's robust-list entry points into the mapping: keep the mapping until the
            // thread has ended (closing a handle does not release a mutex).
            std::lock_guard lock(GraveyardMutex());
            Graveyard().push_back(Remains{std::move(segment_), block_, std::move(holders_)});
            return;
        }
        munmap(block_, sizeof(SharedMutexBlock));
    }

    // Lets go of kept mappings whose holder threads have ended.
    static void SweepGraveyard() {
        std::vector<Remains> ended;
        {
            std::lock_guard lock(GraveyardMutex());
            auto& kept = Graveyard();
            auto alive = std::stable_partition(kept.begin(), kept.end(),
                                               [](const Remains& r) { return HeldByLiveThread(r.holders); });
            std::move(alive, kept.end(), std::back_inserter(ended));
            kept.erase(alive, kept.end());
        }
        for (Remains& remains : ended)
            munmap(remains.block, sizeof(SharedMutexBlock));
    }

    static bool Initialise(SharedMutexBlock* block) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        int result = pthread_mutex_init(&block->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        if (result != 0)
            SetLastErrorFromErrno(result);
        return result == 0;
    }

    bool IsPolled() const override { return true; }
    bool IsSignalled(DWORD) const override { return false; }

    // The pthread mutex records the calling thread as owner, so `threadId` is the caller.
    AcquireResult TryAcquire(DWORD threadId) override {
        int result = pthread_mutex_trylock(&block_->mutex);
        if (result == EOWNERDEAD) {
            // The previous owner is dead, so no thread holds it any more.
            pthread_mutex_consistent(&block_->mutex);
            holders_.clear();
            ++holders_[threadId];
            return AcquireResult::Abandoned;
        }
        if (result != 0)
            return AcquireResult::NotReady;
        ++holders_[threadId];
        return AcquireResult::Acquired;
    }

    void UndoAcquire(DWORD threadId) override { Release(threadId); }

    // A thread that holds no level of it is refused without touching the mutex.
    bool Release(DWORD threadId) override {
        auto held = holders_.find(threadId);
        if (held == holders_.end() || pthread_mutex_unlock(&block_->mutex) != 0)
            return false;
        if (--held->second <= 0)
            holders_.erase(held);
        return true;
    }

private:
    using Holders = std::unordered_map<DWORD, int>;

    struct Remains {
        std::unique_ptr<Segment> segment;
        SharedMutexBlock* block;
        Holders holders;
    };

    static bool HeldByLiveThread(const Holders& holders) {
        return std::any_of(holders.begin(), holders.end(), [](const auto& holder) {
            return syscall(SYS_tgkill, getpid(), static_cast<pid_t>(holder.first), 0) == 0;
        });
    }

    static std::mutex& GraveyardMutex() {
        static auto* mutex = new std::mutex;
        return *mutex;
    }

    static std::vector<Remains>& Graveyard() {
        static auto* kept = new std::vector<Remains>;
        return *kept;
    }

    std::unique_ptr<Segment> segment_;
    SharedMutexBlock* block_;
    // Acquisition depth per thread of this process, through this mapping.
    Holders holders_;
};

}  // namespace

std::string MachineObjectName(LPCWSTR name, const char* kind) {
    std::wstring_view plain = DropNamespacePrefix(name ? std::wstring_view(name) : std::wstring_view());
    std::string encoded;
    for (wchar_t c : plain) {
        if (IsPlainNameChar(c)) {
            encoded += static_cast<char>(c);
            continue;
        }
        char escape[16];
        snprintf(escape, sizeof escape, "%%%x;", static_cast<unsigned>(c));
        encoded += escape;
    }
    if (encoded.size() > kMaxEncodedName) {
        char hash[24];
        snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(encoded)));
        encoded = encoded.substr(0, kMaxEncodedName - 17) + hash;
    }
    return ObjectNamespace() + kind + "." + encoded;
}

namespace {

// The named mutexes this process has open, by name: every handle to one name shares one mapping,
// so the mutex has one address in the process and the per-thread depths are counted once.
struct OpenMutexes {
    std::mutex lock;
    std::unordered_map<std::string, std::weak_ptr<SharedMutex>> byName;
};

OpenMutexes& ProcessMutexes() {
    static auto* open = new OpenMutexes;
    return *open;
}

}  // namespace

std::shared_ptr<MutexObject> OpenMachineMutex(LPCWSTR name, bool create, bool initialOwner, bool& existed) {
    existed = false;
    SharedMutex::SweepGraveyard();
    const std::string machineName = MachineObjectName(name, "mutex");
    OpenMutexes& open = ProcessMutexes();
    std::lock_guard opening(open.lock);
    std::erase_if(open.byName, [](const auto& entry) { return entry.second.expired(); });
    if (std::shared_ptr<SharedMutex> known = open.byName[machineName].lock()) {
        existed = true;
        return known;
    }
    std::unique_ptr<Segment> segment = Segment::Open(machineName, create, sizeof(SharedMutexBlock), existed);
    if (!segment)
        return nullptr;
    if (segment->Size() < sizeof(SharedMutexBlock)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = mmap(nullptr, sizeof(SharedMutexBlock), PROT_READ | PROT_WRITE, MAP_SHARED, segment->Fd(), 0);
    if (address == MAP_FAILED) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    auto* block = static_cast<SharedMutexBlock*>(address);
    if (!existed && !SharedMutex::Initialise(block)) {
        munmap(address, sizeof(SharedMutexBlock));
        return nullptr;
    }
    auto mutex = std::make_shared<SharedMutex>(std::move(segment), block);
    if (create && initialOwner && !existed) {
        auto lock = LockWaits();
        mutex->TryAcquire(CurrentThreadKey());
    }
    open.byName[machineName] = mutex;
    return mutex;
}

}  // namespace platform

using platform::MappingObject;

namespace platform {
namespace {

// A mapping of an open file (a descriptor as CFile's handle): the whole file when `size` is 0,
// else `size` bytes, a read-write mapping growing the file to them. Files have no names here.
HANDLE MapFile(HANDLE file, DWORD pageProtection, uint64_t size, LPCWSTR name) {
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(file));
    struct stat status {};
    const int flags = fd >= 0 ? fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if ((pageProtection != PAGE_READONLY && pageProtection != PAGE_READWRITE) || (name && *name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool writable = pageProtection == PAGE_READWRITE;
    if ((flags & O_ACCMODE) == O_WRONLY || (writable && (flags & O_ACCMODE) != O_RDWR)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const auto length = static_cast<uint64_t>(status.st_size);
    const uint64_t mapped = size == 0 ? length : size;
    // An empty file cannot be mapped; a read-only mapping cannot grow the file.
    if (mapped == 0) {
        SetLastError(kErrorFileInvalid);
        return nullptr;
    }
    if (mapped > length) {
        if (!writable) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (ftruncate(fd, static_cast<off_t>(mapped)) != 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
    }
    std::unique_ptr<Segment> segment = Segment::File(fd, mapped);
    if (!segment)
        return nullptr;
    HANDLE handle = RegisterHandle(std::make_shared<MappingObject>(std::move(segment), writable));
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace
}  // namespace platform

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
    const DWORD pageProtection = protect & 0xFF;
    const uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (file != INVALID_HANDLE_VALUE)
        return platform::MapFile(file, pageProtection, size, name);
    if ((pageProtection != PAGE_READONLY && pageProtection != PAGE_READWRITE) || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    std::unique_ptr<platform::Segment> segment =
        name && *name ? platform::Segment::Open(platform::MachineObjectName(name, "memory"), true, size, existed)
                      : platform::Segment::Anonymous(size);
    if (!segment)
        return nullptr;
    HANDLE handle =
        platform::RegisterHandle(std::make_shared<MappingObject>(std::move(segment), pageProtection == PAGE_READWRITE));
    if (handle)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL, LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    std::unique_ptr<platform::Segment> segment =
        platform::Segment::Open(platform::MachineObjectName(name, "memory"), false, 0, existed);
    if (!segment)
        return nullptr;
    const bool writable = (desiredAccess & FILE_MAP_WRITE) != 0;
    HANDLE handle = platform::RegisterHandle(std::make_shared<MappingObject>(std::move(segment), writable));
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    std::shared_ptr<MappingObject> object = platform::LookupHandleAs<MappingObject>(mapping);
    if (!object)
        return nullptr;
    const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    const uint64_t size = object->Memory().Size();
    if (offset % platform::kAllocationGranularity != 0) {
        SetLastError(platform::kErrorMappedAlignment);
        return nullptr;
    }
    if (offset >= size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const uint64_t length = bytes == 0 ? size - offset : bytes;
    const bool wantsWrite = (desiredAccess & FILE_MAP_WRITE) != 0;
    const bool copy = (desiredAccess & FILE_MAP_COPY) != 0 && !wantsWrite;
    if (length > size - offset || (wantsWrite && !object->Writable()) ||
        (desiredAccess & (FILE_MAP_READ | FILE_MAP_WRITE | FILE_MAP_COPY)) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const int protection = wantsWrite || copy ? PROT_READ | PROT_WRITE : PROT_READ;
    void* address = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, object->Memory().Fd(),
                         static_cast<off_t>(offset));
    if (address == MAP_FAILED) {
        platform::SetLastErrorFromErrno();
        return nullptr;
    }
    platform::Views().Add(address, platform::MappedView{std::move(object), static_cast<size_t>(length)});
    return address;
}

BOOL UnmapViewOfFile(LPCVOID address) {
    platform::MappedView view;
    if (!address || !platform::Views().Remove(address, view)) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    munmap(const_cast<void*>(address), view.length);
    return TRUE;
}
