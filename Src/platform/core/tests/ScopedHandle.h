#pragma once
// Test helper: closes a kernel-object handle at the end of a scope.

#include "platform/core/Handles.h"

struct ScopedHandle {
    explicit ScopedHandle(HANDLE h) : value(h) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() {
        if (value)
            CloseHandle(value);
    }
    operator HANDLE() const { return value; }

    HANDLE value;
};
