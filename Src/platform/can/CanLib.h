#pragma once
// The CAN channel calls the CAN libraries are written against. Each channel number reaches one
// back-end, chosen by the string value named after the number under
// HKEY_CURRENT_USER\Software\Sonvara\CAN\Channels: "socketcan:<interface>" (a SocketCAN
// interface) or "loopback:<bus>" (an in-process bus of this library, see Loopback.h); a number
// without a value is on loopback bus 0. Every call may come from any thread; the calls on one
// handle are serialised inside.
//
// Time stamps and the channel clock count in units of the timer scale (1000 µs until
// canIOCTL_SET_TIMER_SCALE sets another), from 0 at the last bus-on (before the first: at the
// open).

#include "platform/core/WinTypes.h"

#include <cstdint>
#include "platform/can/PlatformCanExport.h"

using canStatus = int;
using CanHandle = int;

constexpr canStatus canOK = 0;
constexpr canStatus canERR_PARAM = -1;
constexpr canStatus canERR_NOMSG = -2;
constexpr canStatus canERR_NOTFOUND = -3;
constexpr canStatus canERR_NOMEM = -4;
constexpr canStatus canERR_NOCHANNELS = -5;
constexpr canStatus canERR_TIMEOUT = -7;
constexpr canStatus canERR_NOTINITIALIZED = -8;
constexpr canStatus canERR_INVHANDLE = -10;
constexpr canStatus canERR_HARDWARE = -15;
constexpr canStatus canERR_NOT_SUPPORTED = -19;

// canOpenChannel flags.
constexpr int canOPEN_ACCEPT_VIRTUAL = 0x20;
// Frames of the flexible data rate are sent and received only on handles opened with it.
constexpr int canOPEN_CAN_FD = 0x400;

// canIoCtl functions.
constexpr unsigned canIOCTL_SET_TIMER_SCALE = 6;   // a DWORD: microseconds per tick
constexpr unsigned canIOCTL_GET_EVENTHANDLE = 14;  // a HANDLE: the auto-reset receive event

// Frame flags.
constexpr unsigned canMSG_RTR = 0x1;
constexpr unsigned canMSG_STD = 0x2;
constexpr unsigned canMSG_EXT = 0x4;
constexpr unsigned canMSG_ERROR_FRAME = 0x20;
constexpr unsigned canFDMSG_FDF = 0x10000;

// The predefined bus rates canSetBusParams takes.
constexpr long canBITRATE_1M = -1;
constexpr long canBITRATE_500K = -2;
constexpr long canBITRATE_250K = -3;
constexpr long canBITRATE_125K = -4;
constexpr long canBITRATE_100K = -5;
constexpr long canBITRATE_62K = -6;
constexpr long canBITRATE_50K = -7;
constexpr long canBITRATE_83K = -8;
constexpr long canBITRATE_10K = -9;
constexpr long canFD_BITRATE_500K_80P = -1000;
constexpr long canFD_BITRATE_1M_80P = -1001;
constexpr long canFD_BITRATE_2M_80P = -1002;
constexpr long canFD_BITRATE_4M_80P = -1003;
constexpr long canFD_BITRATE_8M_60P = -1004;

// Ready for the other calls; repeated calls do nothing more.
PLATFORMCAN_EXPORT void canInitializeLibrary();
// A handle of 0 or more, or a negative status.
PLATFORMCAN_EXPORT CanHandle canOpenChannel(int channel, int flags);
// `freq` is one of the predefined rates; the other arguments must be 0.
PLATFORMCAN_EXPORT canStatus canSetBusParams(CanHandle handle, long freq, unsigned tseg1, unsigned tseg2, unsigned sjw,
                                             unsigned noSamp, unsigned syncmode);
PLATFORMCAN_EXPORT canStatus canIoCtl(CanHandle handle, unsigned func, void* buf, unsigned buflen);
PLATFORMCAN_EXPORT canStatus canBusOn(CanHandle handle);
PLATFORMCAN_EXPORT canStatus canBusOff(CanHandle handle);
// One frame of the receive queue into the five fields (8 data bytes); canERR_NOMSG when the
// queue is empty or the handle is off bus.
PLATFORMCAN_EXPORT canStatus canRead(CanHandle handle, int32_t* id, void* msg, uint32_t* dlc, uint32_t* flag,
                                     uint32_t* time);
// Queues one frame for sending; `dlc` bytes of `msg` (at most 8) are taken.
PLATFORMCAN_EXPORT canStatus canWrite(CanHandle handle, int32_t id, void const* msg, uint32_t dlc, uint32_t flag);
PLATFORMCAN_EXPORT canStatus canReadTimer(CanHandle handle, uint32_t* time);
// Goes off bus first when on bus; the handle is invalid afterwards.
PLATFORMCAN_EXPORT canStatus canClose(CanHandle handle);
// The terminated text of a status in at most bufsiz - 1 characters.
PLATFORMCAN_EXPORT canStatus canGetErrorText(canStatus err, char* buf, unsigned bufsiz);
