// The recorder's compressor: dated folders, the rate list and compressed copies read by scipy.

#include "SondrelTestSupport.h"

#include "audio/WavRecCompressor.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

CString RecordTone(platform::testing::TempFolder& folder, char const* name) {
    CAudioFile file;
    file.SetWaveFormatFloat(2, 8000);
    file.SetMetaTimestamp(CString(L"2024-03-15.10:20:30"));
    file.SetMetaOrigResult(L"nOK", 0);
    for (unsigned k = 0; k < 2; ++k) {
        auto& p = file.ChannelProps(k);
        p.SetProps(k == 0 ? L"Mikro" : L"Beschl", int(k + 1), CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        p.m_dataType = 2;
        p.m_kind = 2;
        p.m_calibFactor = 1.0f;
        p.m_scaleFactor = 1.0f;
    }
    file.AddCuePoint({4000, 1, 3});
    std::vector<float> samples(8000 * 2);
    for (unsigned f = 0; f < 8000; ++f) {
        samples[2 * f] = 0.5f * std::sin(2.0f * 3.14159265f * 50.0f * float(f) / 8000.0f);
        samples[2 * f + 1] = 0.25f;
    }
    CString const path = folder.File(name);
    EXPECT_TRUE(file.OpenForRecord(path));
    EXPECT_TRUE(file.WriteFormatHeader());
    file.WriteSC(samples.data(), 8000);
    file.Close(false);
    return path;
}

}  // namespace

TEST(WavRecCompressor, WeekFoldersUseTheCalendarYearAndTheCalendarWeek) {
    struct Case {
        int year, month, day;
        wchar_t const* folder;
    };
    for (Case const& c : {Case{2024, 3, 15, L"2024-11\\03-15\\"}, Case{2024, 12, 30, L"2024-53\\12-30\\"},
                          Case{2021, 1, 3, L"2021-53\\01-03\\"}, Case{2026, 12, 18, L"2026-51\\12-18\\"}}) {
        EXPECT_EQ(CVyrWavRecCompressor::WeekDayFolder(CTime(c.year, c.month, c.day, 12, 0, 0)), CString(c.folder))
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(WavRecCompressor, RateListFollowsTheSourceRate) {
    std::vector<unsigned> rates;
    for (auto const& choice : CVyrWavRecCompressor::RateChoices(48000))
        rates.push_back(choice.first);
    EXPECT_EQ(rates, (std::vector<unsigned>{0, 25000, 20000, 12500, 10000, 8000, 5000, 2000, 1000, 500}));
    EXPECT_EQ(CVyrWavRecCompressor::RateChoices(0).size(), 1u);
    EXPECT_EQ(CVyrWavRecCompressor::RateChoices(100000)[1].second, CString(L"100 kHz"));
}

// One channel at a quarter of the rate as 16-bit integers, in the dated and result folders'
// archive line; scipy reads the copy.
TEST(WavRecCompressor, CompressedCopyIsReadByScipy) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    ASSERT_NE(CSeaBase::MessagesSea(), nullptr);
    platform::testing::TempFolder folder("sondrel-compressor");
    std::filesystem::create_directories(folder.Path() / "out");
    CString const source = RecordTone(folder, "run.wav");
    CVyrWavRecCompressor compressor;
    auto& s = compressor.Config();
    s.active = true;
    s.folder = CString((folder.Path() / "out").c_str());
    s.weekDayFolders = 1;
    s.resultFolders = 1;
    s.newRate = 2000;
    s.sixteenBit = 1;
    s.channels = {0};
    sondrel_test::Reports reports;
    compressor.Compress(source);
    CString const target = CString((folder.Path() / "out" / "run.wav").c_str());
    EXPECT_EQ(compressor.LastTarget(), target);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out" / "run.wav.tmp"));
    int code = -1;
    std::string const printed = sondrel_test::RunScript("compressed_check.py", {sondrel_test::Utf8(target)}, &code);
    ASSERT_EQ(code, 0) << printed;
    std::istringstream in(printed);
    unsigned rate = 0, channels = 0, frames = 0;
    std::string type;
    int peak = 0;
    in >> rate >> type >> channels >> frames >> peak;
    EXPECT_EQ(rate, 2000u);
    EXPECT_EQ(type, "int16");
    EXPECT_EQ(channels, 1u);
    // The resampling filter's half length at each end gives no output: 4440 of 8000 samples.
    EXPECT_EQ(frames, 890u);
    EXPECT_NEAR(peak, 16383, 400);
    EXPECT_EQ(compressor.SortingFolder(), CString(L"2024-11\\03-15\\nOK\\"));
    CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
    CResourceEntry* line = list.GetLineByKey(L"CompressedWaveFile");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetString(1), CString(L"2024-11\\03-15\\nOK\\run.wav"));
    CAudioFile copy;
    ASSERT_TRUE(copy.OpenGetInfos(target, 0));
    ASSERT_EQ(copy.CuePointList().size(), 1u);
    EXPECT_EQ(copy.CuePointList().front()->m_sample, 1000u);
    EXPECT_EQ(copy.Metadata(11), compressor.SortingFolder());

    // The copy itself as source: same file, no copy.
    s.folder = CString((folder.Path() / "out").c_str());
    compressor.Compress(target);
    ASSERT_FALSE(reports.lines.empty());
    EXPECT_NE(reports.lines.back().find(L"source and target file are same"), std::wstring::npos);

    // A folder that cannot be written suspends compression for six hours.
    s.folder = L"/proc/sondrel-no-folder";
    compressor.Compress(source);
    EXPECT_TRUE(compressor.SwitchedOff());
    EXPECT_EQ(compressor.SwitchOffSpan().GetTotalSeconds(), 6 * 3600);
    CSeaBase::MessagesSea()->PurgeDataBase();
}

// A recording the converter cannot copy (16-bit samples, too short to filter) leaves no file in
// the compressor's folder and says why, naming the recording.
TEST(WavRecCompressor, ARecordingThatCannotBeCopiedIsReportedWithItsCause) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    struct Case {
        char const* name;
        unsigned short bytes;
        unsigned frames;
        wchar_t const* cause;
    } const cases[] = {
        {"sixteen.wav", 2, 8000, L"its samples have 16 bits; only 32-bit samples are read"},
        {"twentyfour.wav", 3, 8000, L"its samples have 24 bits"},
        {"short.wav", 4, 10, L"samples per channel, fewer than"},
    };
    for (Case const& c : cases) {
        platform::testing::TempFolder folder("sondrel-compressor");
        std::filesystem::create_directories(folder.Path() / "out");
        CAudioFile file;
        if (c.bytes == 4)
            file.SetWaveFormatFloat(2, 8000);
        else
            file.SetWaveFormatInt(2, 8000, c.bytes);
        for (unsigned k = 0; k < 2; ++k)
            file.ChannelProps(k).SetProps(k == 0 ? L"Mikro" : L"Beschl", int(k + 1),
                                          CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        std::vector<char> samples(size_t(c.frames) * 2 * c.bytes, 1);
        CString const path = folder.File(c.name);
        ASSERT_TRUE(file.OpenForRecord(path));
        ASSERT_TRUE(file.WriteFormatHeader());
        file.Write(samples.data(), static_cast<unsigned long>(samples.size()));
        file.Close(false);
        CVyrWavRecCompressor compressor;
        auto& s = compressor.Config();
        s.active = true;
        s.folder = CString((folder.Path() / "out").c_str());
        s.newRate = 2000;
        s.channels = {0};
        sondrel_test::Reports reports;
        compressor.Compress(path);
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "out")) << c.name;
        ASSERT_EQ(reports.lines.size(), 1u) << c.name;
        std::wstring const& line = reports.lines[0];
        EXPECT_NE(line.find(L"is not compressed"), std::wstring::npos) << c.name;
        EXPECT_NE(line.find(path.GetString()), std::wstring::npos) << c.name;
        EXPECT_NE(line.find(c.cause), std::wstring::npos) << sondrel_test::Utf8(CString(line.c_str()));
    }
}
