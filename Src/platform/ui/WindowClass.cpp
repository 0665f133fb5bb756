// Window classes by attributes. The windowed layer draws every window itself, so a class is
// only its name here; the name is what callers pass on to CreateEx.

#include "platform/ui/WindowClass.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

IMPLEMENT_DYNAMIC(CResourceException, CException)

void AfxThrowResourceException() { throw new CResourceException; }

namespace {

using Attributes = std::tuple<UINT, const void*, const void*, const void*>;

std::mutex g_classesLock;
// Node-based: the names' buffers stay where they are while classes are added.
std::map<Attributes, std::wstring> g_classes;
bool g_failForTests = false;

}  // namespace

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    std::lock_guard guard(g_classesLock);
    if (g_failForTests)
        AfxThrowResourceException();
    const Attributes key{nClassStyle, hCursor, hbrBackground, hIcon};
    if (auto found = g_classes.find(key); found != g_classes.end())
        return found->second.c_str();
    wchar_t name[96];
    std::swprintf(name, std::size(name), L"Afx:%x:%p:%p:%p", nClassStyle, static_cast<const void*>(hCursor),
                  static_cast<const void*>(hbrBackground), static_cast<const void*>(hIcon));
    return g_classes.emplace(key, name).first->second.c_str();
}

namespace platform::ui {

int RegisteredWindowClassCount() {
    std::lock_guard guard(g_classesLock);
    return static_cast<int>(g_classes.size());
}

void FailWindowClassRegistrationForTests(bool fail) {
    std::lock_guard guard(g_classesLock);
    g_failForTests = fail;
}

}  // namespace platform::ui
