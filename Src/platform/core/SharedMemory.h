#pragma once
// Named objects of this machine shared between processes: memory (file mappings backed by POSIX
// shared memory) and mutexes that are released when their owning thread or process ends.
//
// Names: a leading "Global\" or "Local\" is dropped, both name this machine's one name space.
// A named object lives while any process holds a handle (or view) of it; when the last holder
// lets go (or dies) the name is free and the next creator gets a new, zero-filled object.

#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include "platform/core/PlatformCoreExport.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD SEC_COMMIT = 0x08000000;

constexpr DWORD FILE_MAP_COPY = 0x0001;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Memory mappings (file = INVALID_HANDLE_VALUE): a name that exists returns a handle to the
// existing object, at its existing size, and sets ERROR_ALREADY_EXISTS. File mappings (file = a
// CFile's handle, unnamed): the whole file with size 0, else that many bytes, a PAGE_READWRITE
// mapping growing the file to them (it needs a file open for reading and writing); an empty
// file gives ERROR_FILE_INVALID (1006). Views of a file mapping write through to the file.
PLATFORMCORE_EXPORT HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                                              DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
// ERROR_FILE_NOT_FOUND when no process holds a mapping of that name.
PLATFORMCORE_EXPORT HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
// Offsets must be multiples of 64 KiB; 0 bytes maps from the offset to the end of the object.
PLATFORMCORE_EXPORT LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                                         SIZE_T bytes);
PLATFORMCORE_EXPORT BOOL UnmapViewOfFile(LPCVOID address);

#define CreateFileMapping CreateFileMappingW
#define OpenFileMapping OpenFileMappingW

namespace platform {

// The POSIX shared-memory name ("/sonvara.<kind>.<name>") of a kernel-object name: prefix
// dropped, every byte outside [A-Za-z0-9_-] escaped, so no name can reach outside /dev/shm;
// very long names end in a hash.
PLATFORMCORE_EXPORT std::string MachineObjectName(LPCWSTR name, const char* kind);

// The named mutex shared between processes behind CreateMutex/OpenMutex with a name. With
// `create` false a missing name fails with ERROR_FILE_NOT_FOUND. `existed` tells whether
// another holder had it open; only a creator that did not find it existing and asks for
// `initialOwner` owns it on return. Null with the last error set on failure.
PLATFORMCORE_EXPORT std::shared_ptr<MutexObject> OpenMachineMutex(LPCWSTR name, bool create, bool initialOwner,
                                                                  bool& existed);

}  // namespace platform
