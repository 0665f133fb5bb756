#pragma once
// Helpers of the store's tests: a fresh folder per test, fresh seas per test, files as bytes,
// and a recording output handler.

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace seatest {

// A new empty folder, removed with everything in it at the end of the test.
using platform::testing::TempFolder;

// Fresh seas in memory while it lives (a fixture's member, or a test's local): the seas the
// process had are set aside and come back when it ends, so that no test sees what another left
// in them and a program's own seas outlive its tests.
class ScopedSeas {
public:
    ScopedSeas();
    ~ScopedSeas();
    ScopedSeas(const ScopedSeas&) = delete;
    ScopedSeas& operator=(const ScopedSeas&) = delete;
    CSeaBase& Seas() { return m_seas; }

private:
    CSeaBase::Table m_aside;
    CSeaBase m_seas;
};

// The project folder (the folder relative names lie in) while it lives; the one before after.
class ScopedProjectFolder {
public:
    explicit ScopedProjectFolder(const CString& folder);
    ~ScopedProjectFolder();
    ScopedProjectFolder(const ScopedProjectFolder&) = delete;
    ScopedProjectFolder& operator=(const ScopedProjectFolder&) = delete;

private:
    CString m_before;
};

// Copies the plug-in file into the folder as "lib<name>.so" and makes the configuration's
// "LoadDll" list name only it, loaded from that folder.
void ListPluginToLoad(const std::filesystem::path& plugin, const wchar_t* name, const TempFolder& folder);

std::string ReadBytes(const CString& path);
void WriteBytes(const CString& path, const std::string& bytes);
// UTF-8 with byte-order mark and CR LF after every line.
std::string SeaText(const std::vector<std::string>& lines);
// The lines of a UTF-8 file with mark, split at CR LF.
std::vector<std::string> SeaLines(const std::string& bytes);

// Records every report while it lives.
class ReportRecorder {
public:
    struct Report {
        PrWin::Category category;
        PrWin::Style style;
        std::wstring text;
    };
    ReportRecorder();
    ~ReportRecorder();
    std::vector<Report> Reports();
    // Reports whose text contains the fragment.
    std::vector<Report> Containing(const wchar_t* fragment);

private:
    std::mutex m_mutex;
    std::vector<Report> m_reports;
    PrWin::OutputHandler m_previous;
};

}  // namespace seatest
