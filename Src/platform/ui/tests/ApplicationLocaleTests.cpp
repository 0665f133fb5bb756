// The window system's start leaves the C library's numbers in C conventions, whatever the
// user's locale: files and settings are read and written alike on every machine.

#include "platform/ui/UiTesting.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <unistd.h>

namespace {

bool GermanInstalled() {
    locale_t const german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
    if (german == nullptr)
        return false;
    freelocale(german);
    return true;
}

// Run in a child process, so that the window system starts here for the first time.
TEST(ApplicationLocale, ChildStartsTheWindowSystem) {
    if (std::getenv("SONVARA_LOCALE_CHILD") == nullptr)
        GTEST_SKIP() << "runs as the child of NumbersKeepCConventionsUnderAGermanLocale";
    platform::ui::StartForTests();
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", 2.5);
    std::printf("locale=%s number=%s read=%g\n", std::setlocale(LC_NUMERIC, nullptr), number,
                std::strtod("0.25", nullptr));
    std::fflush(stdout);
}

TEST(ApplicationLocale, NumbersKeepCConventionsUnderAGermanLocale) {
    if (!GermanInstalled())
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    char self[4096] = {};
    ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    using platform::testing::ShellQuoted;
    std::string const command = "env LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen "
                                "SONVARA_LOCALE_CHILD=1 " +
                                ShellQuoted(self) + " --gtest_filter=ApplicationLocale.ChildStartsTheWindowSystem";
    std::string const output = platform::testing::CommandOutput(command);
    EXPECT_NE(output.find("locale=C number=2.50 read=0.25\n"), std::string::npos) << output;
}

}  // namespace
