#pragma once
// Archives of distinct measurements for the benchmarks, written by testdata/make_archives.py
// (--bench) into a fresh folder that goes with the object, which also holds the key file that the
// modules' database pages seal their first login with; the output window is silenced.

#include "BenchSkript.h"

#include "Bellcove/PrWin.h"

#include "platform/core/CString.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/Processes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace pellionbench {

struct Archive {
    std::filesystem::path ordner;
    std::vector<CString> pfade;
    std::wstring schluesselVorher;

    Archive(char const* name, int archive, int messungen)
        : ordner(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))) {
        std::string const skript = TestDatenSkript("make_archives.py");
        std::string ausgabe;
        int const status =
            platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::ShellQuoted(skript) + " --bench " +
                                              platform::testing::ShellQuoted(ordner.string()) + " " +
                                              std::to_string(archive) + " " + std::to_string(messungen),
                                          ausgabe);
        if (status == 0)
            for (int i = 0; i < archive; ++i) {
                char datei[32];
                std::snprintf(datei, sizeof datei, "bench-%02d.mzq", i);
                pfade.emplace_back((ordner / datei).c_str());
            }
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        schluesselVorher = platform::secrets::SetKeyFile((ordner / "secret.key").wstring());
    }
    ~Archive() {
        platform::secrets::SetKeyFile(schluesselVorher);
        std::error_code ignored;
        std::filesystem::remove_all(ordner, ignored);
    }
    Archive(Archive const&) = delete;
    Archive& operator=(Archive const&) = delete;
};

}  // namespace pellionbench
