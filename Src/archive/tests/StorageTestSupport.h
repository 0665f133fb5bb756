#pragma once
// The storage module's fixture: the derived-lookup parameter database of Dunmere with storage
// orders, the default value store, learn store and result shop, a test run's state in the
// messages sea, and the module "Storage" in a tree with a command dispatcher, writing into a
// fresh folder.

#include "CairnelTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/StorageModule.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cairnel_test {

// Keys of the fixture's database: test steps 1 Idle, 3 "Run up", 5 Drive; instrument 1001
// Level, 2001 "Level track", 2100 Spectrum; parameter 152 has the trigger of test step 3.
inline QClavis SingleKey(int mode, int location = 5) { return QClavis(mode, 1001, 1, location, 150, -1); }
inline QClavis SpectrumKey(int mode, int location = 2) { return QClavis(mode, 2100, 2, location, 154, -1); }
inline QClavis TrackKey(int location = 2, int instrument = 2001) { return QClavis(3, instrument, 1, location, 152, 7); }
// Parameter 155 ("Track rms") has the one-dimensional trigger of test step 3 (500 to 1000 rpm).
inline QClavis TrackKey1D(int location = 2, int instrument = 2001) {
    return QClavis(3, instrument, 1, location, 155, 7);
}
// A spectrogram (parameter 156 "Waterfall") along the same trigger.
inline QClavis SpectrogramKey1D() { return QClavis(3, 2100, 1, 2, 156, 7); }
inline QClavis SpectrogramKey() { return QClavis(3, 3500, 1, 2, 152, 7); }
inline int64_t Cell(unsigned dim0, unsigned dim1 = 0) { return int64_t(dim0) | (int64_t(dim1) << 16); }

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Orders the key for storage classes `mask`.
    void Order(QClavis const& key, int mask);
    void SingleValue(QClavis const& key, float value, int mask = 1);
    // A final curve of the values with a limit of the values plus one when `withLimit`.
    void Spectrum(QClavis const& key, std::vector<float> const& values, bool withLimit, int mask = 1);
    void TrackPoint(QClavis const& key, int64_t cell, float value);
    void SpectrogramCurve(QClavis const& key, int64_t cell, std::vector<float> const& values);
    // The module in a created tree; settings written to the application sea before.
    void Build();
    // `module` (owned by the tree) as the only child of a new root, created under `name`.
    void BuildTreeWith(CModule* module, wchar_t const* name);
    long Command(wchar_t const* command, unsigned long number = 0, wchar_t const* text = nullptr);
    // Insert, end of test and remove of a test object of that serial.
    void Run(wchar_t const* serial, wchar_t const* type = L"GBX-1");
    std::vector<std::string> Files() const;
    std::string Path(std::string const& name) const { return (m_folder / name).string(); }
    CString MessagesString(wchar_t const* key);

    seatest::ReportRecorder m_reports;
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CResultShop m_shop;
    std::filesystem::path m_folder;
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CStorageModule* m_storage = nullptr;
    unsigned m_strategy = 0;
};

// The fixture with learn stores: test bench P7, base type GBX, one learned single value (4 of
// SingleKey(3)) in the learn store S, whose default learn procedure counts 10, and a default
// learn store without one.
class StorageLearnTest : public StorageTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The default learn store at entry 0, S at entry 1.
    void RegisterLearnStores();

    CQEvValueStore m_learnValues;
    std::unique_ptr<CQEvLearnStore> m_learn;
    CQEvValueStore m_defaultValues;
    CQEvLearnStore m_defaultLearn{m_defaultValues, -1};
};

// The names of the tests' curve stores of an archive, read with the reader: "mcc|mode|channel|
// location|..." for spectra, "vmc|..." for tracks, "vms|..." for spectrograms, test by test.
// A path of the module ('\\' separators) as a file-system path.
std::filesystem::path NativePath(CString const& path);

std::vector<std::vector<std::string>> ArchivedKeys(std::string const& path);
// A text as ASCII, '?' for every other character (for test messages and key lists).
std::string AsciiText(wchar_t const* text);
// The same read by the independent tool.
std::vector<std::vector<std::string>> ToolKeys(std::string const& path);

}  // namespace cairnel_test
