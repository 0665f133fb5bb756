#pragma once
// What the tests of the presentation's sheet share: the archives of testdata/make_archives.py
// written into a folder, a presentation module on its own dispatcher and application sea, and
// the captions of a sheet's tabs.

#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "module-framework/CommandDispatcher.h"

#include "Bellcove/ResourceSea.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/TabCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pelliontest {

// Fails with the script's output when it does not end well.
inline ::testing::AssertionResult ArchiveSchreiben(std::filesystem::path const& ordner) {
    char const* daten = std::getenv("SONVARA_TESTDATA");
    std::string ausgabe;
    int const ende = platform::testing::RunCommand(
        "/usr/bin/python3 " +
            platform::testing::ShellQuoted(std::string(daten ? daten : "testdata") + "/make_archives.py") + " " +
            platform::testing::ShellQuoted(ordner.string()),
        ausgabe);
    if (ende != 0)
        return ::testing::AssertionFailure() << ausgabe;
    return ::testing::AssertionSuccess();
}

// Made with the folder as its project folder.
struct PraesentationMitSee {
    explicit PraesentationMitSee(platform::testing::TempFolder const& ordner) {
        modul.ConnectCommandDispatcher(&dispatcher);
        modul.AttachApplicationSea(&sea, ordner.WidePath());
        modul.Create(L"ArchivPresent", nullptr);
    }
    CCommandDispatcher dispatcher;
    CResourceSea sea;
    CGtrArchivPresent modul;
};

// Left to right.
inline std::vector<std::wstring> Reiter(CPropertySheet3d& blatt) {
    std::vector<std::wstring> titel;
    CTabCtrl* reiter = blatt.GetTabControl();
    for (int i = 0; reiter != nullptr && i < reiter->GetItemCount(); ++i) {
        wchar_t text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        reiter->GetItem(i, &item);
        titel.emplace_back(text);
    }
    return titel;
}

}  // namespace pelliontest
