#pragma once
// Timer queues: callbacks after a due time and then periodically, on a pool thread (or on the
// queue's own timer thread with WT_EXECUTEINTIMERTHREAD). A null queue handle means the
// process's default queue.

#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

#ifndef CALLBACK
#define CALLBACK
#endif

using BOOLEAN = BYTE;
using PHANDLE = HANDLE*;
using WAITORTIMERCALLBACK = void(CALLBACK*)(PVOID lpParameter, BOOLEAN TimerOrWaitFired);

constexpr ULONG WT_EXECUTEDEFAULT = 0x00000000;
constexpr ULONG WT_EXECUTEINIOTHREAD = 0x00000001;
constexpr ULONG WT_EXECUTEINWAITTHREAD = 0x00000004;
constexpr ULONG WT_EXECUTEONLYONCE = 0x00000008;
constexpr ULONG WT_EXECUTELONGFUNCTION = 0x00000010;
constexpr ULONG WT_EXECUTEINTIMERTHREAD = 0x00000020;
constexpr ULONG WT_EXECUTEINPERSISTENTTHREAD = 0x00000080;
constexpr ULONG WT_TRANSFER_IMPERSONATION = 0x00000100;

PLATFORMCORE_EXPORT HANDLE CreateTimerQueue();
// First call after DueTime ms, then every Period ms (0 or WT_EXECUTEONLYONCE: once). Calls of
// one timer never overlap; a call that overruns delays the next one.
PLATFORMCORE_EXPORT BOOL CreateTimerQueueTimer(PHANDLE phNewTimer, HANDLE TimerQueue, WAITORTIMERCALLBACK Callback,
                                               PVOID Parameter, DWORD DueTime, DWORD Period, ULONG Flags);
// Re-times a timer (also from its own callback); an expired one-time timer starts again.
PLATFORMCORE_EXPORT BOOL ChangeTimerQueueTimer(HANDLE TimerQueue, HANDLE Timer, ULONG DueTime, ULONG Period);
// CompletionEvent: INVALID_HANDLE_VALUE waits for a running call (from its own callback this
// fails with ERROR_POSSIBLE_DEADLOCK rather than hang); an event is set once no call runs;
// null returns at once (FALSE with ERROR_IO_PENDING while a call still runs). The timer is
// deleted in every case but a failed look-up.
PLATFORMCORE_EXPORT BOOL DeleteTimerQueueTimer(HANDLE TimerQueue, HANDLE Timer, HANDLE CompletionEvent);
// Deletes the queue and its timers, with CompletionEvent as for DeleteTimerQueueTimer.
PLATFORMCORE_EXPORT BOOL DeleteTimerQueueEx(HANDLE TimerQueue, HANDLE CompletionEvent);
PLATFORMCORE_EXPORT BOOL DeleteTimerQueue(HANDLE TimerQueue);
