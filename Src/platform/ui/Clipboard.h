#pragma once
// Global memory blocks and the clipboard. Text formats meet the desktop's clipboard (other
// programs see and give text); other formats stay within the program.

#include "platform/ui/Window.h"
#include "platform/ui/PlatformUiExport.h"

using HGLOBAL = HANDLE;

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif
struct HENHMETAFILE__;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of bytes; null (ERROR_NOT_ENOUGH_MEMORY) when it cannot be had.
PLATFORMUI_EXPORT HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// The block's memory (blocks never move here); null for an invalid handle.
PLATFORMUI_EXPORT LPVOID GlobalLock(HGLOBAL hMem);
PLATFORMUI_EXPORT BOOL GlobalUnlock(HGLOBAL hMem);
PLATFORMUI_EXPORT SIZE_T GlobalSize(HGLOBAL hMem);
// Null on success, the handle itself when it is invalid.
PLATFORMUI_EXPORT HGLOBAL GlobalFree(HGLOBAL hMem);

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;

// One window (or the thread, with a null window) has the clipboard open at a time.
PLATFORMUI_EXPORT BOOL OpenClipboard(HWND hWndNewOwner);
PLATFORMUI_EXPORT BOOL CloseClipboard();
// Frees what the clipboard holds and makes the opener its owner; needs the clipboard open.
PLATFORMUI_EXPORT BOOL EmptyClipboard();
// The clipboard owns the data from here on (null on failure, the data then stays the
// caller's). Text formats take a global block of zero-terminated text.
PLATFORMUI_EXPORT HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's block of a format (it stays the clipboard's); null when there is none.
PLATFORMUI_EXPORT HANDLE GetClipboardData(UINT uFormat);
PLATFORMUI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
// Same names give the same format id (in 0xC000..0xFFFF); 0 for an empty name.
PLATFORMUI_EXPORT UINT RegisterClipboardFormatW(LPCWSTR lpszFormat);
inline UINT RegisterClipboardFormat(LPCWSTR name) { return RegisterClipboardFormatW(name); }
PLATFORMUI_EXPORT HWND GetClipboardOwner();
