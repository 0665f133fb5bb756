// The desktop's default handler, or a hook of the tests, or a line when there is no display.

#include "main-application/ui/ShellOpen.h"

#include "Bellcove/PrWin.h"

#include "platform/core/FolderWatch.h"
#include "platform/ui/Unattended.h"

#include <cstdio>

namespace shell_open {
namespace {

std::function<bool(const CString&)> g_opener;

}  // namespace

void SetOpener(std::function<bool(const CString& target)> opener) { g_opener = std::move(opener); }

bool Open(const CString& target) {
    if (g_opener)
        return g_opener(target);
    if (platform::ui::RunsHeadless()) {
        std::fprintf(stderr, "Open (no display): %s\n", platform::ToUtf8(target).c_str());
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Open (no display): %s\n", target.GetString());
        return true;
    }
    const bool started = platform::OpenWithDefaultProgram(platform::ToUtf8(target));
    if (!started)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"Unable to open '%s'\n", target.GetString());
    return started;
}

}  // namespace shell_open
