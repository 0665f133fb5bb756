#include "LearnTestSupport.h"

#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace learntest;

namespace {

std::string LearnFileInts(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> bytes;
    platform::le::LeWriter writer(bytes);
    for (int32_t v : values)
        writer.I32(v);
    return std::string(bytes.begin(), bytes.end());
}

void PutI32At(std::string& bytes, size_t at, int32_t value) {
    platform::le::PutU32(reinterpret_cast<uint8_t*>(bytes.data()) + at, static_cast<uint32_t>(value));
}

}  // namespace

class LearnFileTest : public LearnFixture {
protected:
    std::string WriteLearn() {
        return WrittenBytes(m_folder, [&](CFile& f) { EXPECT_TRUE(m_learn->WriteLearnTables(f)); });
    }
    bool ReadLearn(std::string const& bytes) {
        return ReadFrom(m_folder, bytes, [&](CFile& f) { return m_learn->ReadAndTranslateLearnTables(f); });
    }
    std::string WriteQuinter() {
        return WrittenBytes(m_folder, [&](CFile& f) { m_learn->WriteQuinterBaseTables(f); });
    }
    bool ReadQuinter(std::string const& bytes) {
        return ReadFrom(m_folder, bytes, [&](CFile& f) { return m_learn->ReadQuinterBaseTables(f); });
    }
    // The Python images of a fresh folder.
    std::string Golden(std::string const& name) {
        if (!m_written) {
            const auto [status, output] = RunPython("learn_golden.py", {"write", m_folder.Path().string()});
            EXPECT_EQ(status, 0) << output;
            m_written = true;
        }
        return ReadBytes(m_folder / name);
    }
    void ExpectPythonReads(std::string const& bytes, std::string const& image) {
        WriteBytes(m_folder / "cpp.bin", bytes);
        const auto [status, output] = RunPython("learn_golden.py", {"check", (m_folder / "cpp.bin").string(), image});
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "ok\n");
    }

    TempFolder m_folder;
    bool m_written = false;
};

// The Python learn data (all four sections, key maps, 40-byte values, curves with and without
// presence flag) read into the store, written back byte for byte, and read by Python.
TEST_F(LearnFileTest, GoldenLearnDataBothWays) {
    const std::string golden = Golden("learn_v2.bin");
    ASSERT_TRUE(ReadLearn(golden));
    auto const& value = m_learn->LearnedSingleValue().at(SingleKey(4));
    EXPECT_EQ(value.Remaining, 5);
    EXPECT_EQ(value.LearnCount, 12u);
    EXPECT_EQ(value.StartTime, 1700000000);
    EXPECT_EQ(value.UpdateTime, 1700000100);
    EXPECT_EQ(value.MeanSquares, 6.5f);
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2, 1)).UpdateTime, 0x123456789);
    EXPECT_EQ(m_learn->ScalarTrackLearnMachine().KeyOfQuinter(kLearnMinimum), 1);
    auto const& track = m_learn->LearnedScalarTrack().Map().at(QIdx1(0));
    EXPECT_EQ(track.at(0x10002).Mean, 62.0f);
    EXPECT_EQ(m_learn->LearnedScalarTrack().Records(), 3u);
    auto const& curve = m_learn->LearnedSigCurveMap().at(CurveKey(4));
    ASSERT_EQ(curve.SqAverage().size(), 3u);
    EXPECT_EQ(curve.SqAverage().data()[2], 9.0f);
    EXPECT_EQ(m_learn->LearnedSigCurveMap().at(CurveKey(5)).Average().size(), 0u);
    EXPECT_EQ(m_learn->CurveTrackLearnMachine().KeyOfQuinter(kLearnCurveTrack), 0);
    QEvLearnCurve const& spectrum = m_learn->LearnedCurveTrack().Map().at(QIdx1(0)).at(7);
    EXPECT_EQ(spectrum.Average().data()[1], 1.5f);

    m_learn->LearnSpectrograms(true);
    const std::string written = WriteLearn();
    EXPECT_EQ(written, golden);
    ExpectPythonReads(written, "learn_v2");
}

// Older tables (20-byte header, 20-byte single values, curves with a 12-byte head) load.
TEST_F(LearnFileTest, VersionOneTablesLoad) {
    ASSERT_TRUE(ReadLearn(Golden("learn_v1.bin")));
    auto const& value = m_learn->LearnedSingleValue().at(SingleKey(4));
    EXPECT_EQ(value.Remaining, 5);
    EXPECT_EQ(value.LearnCount, 12u);
    EXPECT_EQ(value.Mean, 2.5f);
    EXPECT_EQ(value.MeanSquares, 6.5f);
    auto const& curve = m_learn->LearnedSigCurveMap().at(CurveKey(4));
    EXPECT_EQ(curve.Remaining, 4);
    ASSERT_EQ(curve.Average().size(), 2u);
    EXPECT_EQ(curve.SqAverage().data()[1], 4.0f);
}

// The quinter base tables of learn.lake: Python's block equals the store's, and reading it
// translates every id to itself.
TEST_F(LearnFileTest, GoldenQuinterTables) {
    const std::string golden = Golden("quinter.bin");
    EXPECT_EQ(WriteQuinter(), golden);
    ExpectPythonReads(WriteQuinter(), "quinter");
    ASSERT_TRUE(ReadQuinter(golden));
    CQuinterTranslator const& translator = m_learn->QuinterTranslator();
    ASSERT_TRUE(translator.HasTables());
    for (unsigned table = 0; table < CQuinterTranslator::NrQTables; ++table) {
        EXPECT_FALSE(translator.Table(table).Translation().empty()) << table;
        for (auto const& [saved, current] : translator.Table(table).Translation())
            EXPECT_EQ(saved == 9100 && table == 4 ? 9000 : saved, current) << table;
    }
    // 9000 and 9100 are both "General" of instrument 9000: the lower id stands for the name.
    EXPECT_EQ(translator.Table(4).Translation().at(9100), 9000);
    EXPECT_EQ(translator.Table(4).Translation().at(161), 161);
    // "Überholen": 9 characters, n = 10.
    const size_t at = golden.find(std::string("\x0a\0\0\0\xdc\0", 6));
    EXPECT_NE(at, std::string::npos);
}

// The empty tables write 12, 1, 0 only; an empty block reads to empty translations.
TEST_F(LearnFileTest, EmptyQuinterTable) {
    const std::string block = LearnFileInts({1953, 16, 1,  5, 12, 1,  0, 12, 1,  0, 12, 1,  1, 12, 1,  0, 12,
                                             1,    2,  12, 1, 0,  12, 1, 3,  12, 1, 0,  12, 1, 4,  12, 1, 0});
    ASSERT_TRUE(ReadQuinter(block));
    for (unsigned table = 0; table < CQuinterTranslator::NrQTables; ++table)
        EXPECT_TRUE(m_learn->QuinterTranslator().Table(table).Translation().empty());
    QClavis key = SingleKey(4);
    EXPECT_TRUE(m_learn->QuinterTranslator().TranslateKey(key));
    EXPECT_EQ(key, SingleKey(4)) << "ids that were not saved stay";
}

// Learn data saved under learn.lake and read after the database changed: mode 3 was renamed,
// channels 1 and 2 swapped ids. Keys of mode 3 are dropped and reported; channel ids cross.
TEST_F(LearnFileTest, LearnedKeysFollowTheDatabase) {
    m_learn = std::make_unique<CQEvLearnStore>(*m_values, 2);
    LearnValues({{SingleKey(2, 1), 1.0f}, {QClavis(1, 1001, 2, 5, 150, 2), 2.0f}, {SingleKey(2), 3.0f}}, 1);
    LearnValues({{SingleKey(2), 3.0f}}, 3);
    LearnCurve(QClavis(1, 2100, 1, 5, 170, 4), {1.0f, 2.0f});
    LearnTrack(kLearnTrack, {4.0f});
    LearnTrack(QClavis(1, 2001, 2, 2, 152, 7), {5.0f});
    const std::string quinter = WriteQuinter();
    const std::string learned = WriteLearn();

    LoadLake("learn_edited.lake");
    OutputCapture output;
    CQEvValueStore values;
    CQEvLearnStore store(values, -1);
    store.LearnSpectrograms(true);
    ASSERT_TRUE(ReadFrom(m_folder, quinter, [&](CFile& f) { return store.ReadQuinterBaseTables(f); }));
    ASSERT_TRUE(ReadFrom(m_folder, learned, [&](CFile& f) { return store.ReadAndTranslateLearnTables(f); }));
    auto const& singles = store.LearnedSingleValue();
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 2, 5, 150, 2)).Mean, 1.0f);
    EXPECT_EQ(singles.at(QClavis(1, 1001, 1, 5, 150, 2)).Mean, 2.0f);
    EXPECT_EQ(store.LearnedSigCurveMap().count(QClavis(1, 2100, 2, 5, 170, 4)), 1u);
    EXPECT_EQ(store.LearnedScalarTrack().Map().size(), 1u);
    EXPECT_EQ(store.ScalarTrackLearnMachine().KeyOfQuinter(QClavis(1, 2001, 1, 2, 152, 7)), 0) << "renumbered from 0";
    EXPECT_EQ(values.TrackScalarStore().KeyMap().size(), 1u);
    EXPECT_EQ(store.LearnedScalarTrack().Map().begin()->second.at(1).Mean, 5.0f);
    EXPECT_NE(output.text().find(L"Learned data dropped"), std::wstring::npos);
    EXPECT_EQ(store.QuinterTranslator().Table(0).Translation().at(3), 0);
    EXPECT_EQ(store.QuinterTranslator().Table(2).Translation().at(1), 2);

    // Without quinter tables the keys are used as read.
    CQEvLearnStore plain(values, -1);
    ASSERT_TRUE(ReadFrom(m_folder, learned, [&](CFile& f) { return plain.ReadAndTranslateLearnTables(f); }));
    EXPECT_EQ(plain.LearnedSingleValue().size(), 3u);
}

// Fresh stores write three empty sections, four with spectrograms; N = 0 reads and changes
// nothing; sections for curve tracks are read while masked out.
TEST_F(LearnFileTest, SectionsAndMask) {
    const std::string fresh = WriteLearn();
    const std::string empty28 = std::string("\x1c\0\0\0++++++++\x02\0\0\0\x01\0\0\0\x02\0\0\0\0\0\0\0", 28);
    const std::string keymap = std::string("\x1c\0\0\0++++++++\x02\0\0\0\x01\0\0\0\x01\0\0\0\0\0\0\0", 28);
    EXPECT_EQ(fresh, LearnFileInts({1954, 16, 1, 3, 12, 1, 2000}) + empty28 + LearnFileInts({12, 1, 2001}) + keymap +
                         empty28 + LearnFileInts({12, 1, 2002}) + empty28);
    m_learn->LearnSpectrograms(true);
    EXPECT_EQ(WriteLearn(), fresh.substr(0, 12) + LearnFileInts({4}) + fresh.substr(16) + LearnFileInts({12, 1, 2003}) +
                                keymap + empty28);

    LearnValues({{SingleKey(4), 1.0f}});
    EXPECT_TRUE(ReadLearn(LearnFileInts({1954, 16, 1, 0})));
    EXPECT_EQ(m_learn->LearnedSingleValue().size(), 1u);

    m_learn->LearnSpectrograms(false);
    ASSERT_TRUE(ReadLearn(Golden("learn_v2.bin")));
    EXPECT_EQ(m_learn->LearnedCurveTrack().Map().size(), 1u);
    EXPECT_EQ(m_learn->LearnedSingleValue().count(SingleKey(4)), 1u);
}

// A repeated key or (track, position) keeps its first value; a track table counts its pairs.
TEST_F(LearnFileTest, RepeatedRowsKeepTheFirst) {
    std::string data = Golden("learn_v2.bin");
    // Second single-value row (rows of 24 + 36 bytes) gets the key of the first one.
    const size_t rows = 16 + 12 + 28;
    std::string first = data.substr(rows, 24);
    data.replace(rows + 60, 24, first);
    ASSERT_TRUE(ReadLearn(data));
    EXPECT_EQ(m_learn->LearnedSingleValue().size(), 1u);
    EXPECT_EQ(m_learn->LearnedSingleValue().begin()->second.Mean, -1.0f) << "the lower key stands first";

    m_learn->PurgeStore();
    LearnTrack(kLearnTrack, {1.0f, 2.0f, 3.0f});
    LearnTrack(kLearnMinimum, {1.0f, 2.0f});
    EXPECT_EQ(m_learn->LearnedScalarTrack().Records(), 5u);
}

// A minimum track is written with mean of squares 0 and, read back, still gives the limit 0.
TEST_F(LearnFileTest, MinimumTracksCarryNoMeanOfSquares) {
    LearnTrack(kLearnMinimum, {3.0f, 4.0f});
    LearnTrack(kLearnMinimum, {2.0f, 5.0f});
    const std::string bytes = WriteLearn();
    m_learn->PurgeStore();
    ASSERT_TRUE(ReadLearn(bytes));
    const QIdx1 key(m_learn->ScalarTrackLearnMachine().KeyOfQuinter(kLearnMinimum));
    auto const& track = m_learn->LearnedScalarTrack().Map().at(key);
    EXPECT_EQ(track.at(1).Mean, 2.0f);
    EXPECT_EQ(track.at(1).MeanSquares, 0.0f);
    EXPECT_EQ(track.at(2).Mean, 4.0f);
    EXPECT_EQ(track.at(2).MeanSquares, 0.0f);

    CQEvValueStore store;
    m_learn->FillValueStore(store);
    auto const& points =
        store.TrackScalarStore().ValueMap().at(store.TrackScalarStore().KeyOfQuinter(kLearnMinimum)).Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.at(1).Value, 2.0f);
    EXPECT_EQ(points.at(1).UpperLimit, 0.0f);
    EXPECT_EQ(points.at(2).UpperLimit, 0.0f);
}

// Wrong magic, version and section version are reported; other faults fail silently.
TEST_F(LearnFileTest, HeaderFaults) {
    struct Row {
        std::string bytes;
        const wchar_t* message;
    } const rows[] = {
        {LearnFileInts({1953, 16, 1, 5}), L"Learnfile has no Learndata chunk, read magic 1953 not equal magic 1954\n"},
        {LearnFileInts({1954, 16, 2, 0}), L"Read learnfile version 2, doesn't match expected version 1\n"},
        {LearnFileInts({1954, 20, 1, 0}), nullptr},
        {LearnFileInts({1954, 16, 1, 1, 12, 2, 2000}),
         L"Read learnfile table version 2 newer then expected version 1\n"},
        {LearnFileInts({1954, 16, 1, 1, 16, 1, 2000}), nullptr},
        {LearnFileInts({1954, 16, 1, 1, 12, 1, 2004}), nullptr},
        {LearnFileInts({1954, 16, 1, 1, 12, 1, 1999}), nullptr},
        {LearnFileInts({1954, 16, 1, 1, 12, 1, -2147483647 - 1}), nullptr},
        {LearnFileInts({1954, 16, 1, 2147483647, 12, 1, 2000}), nullptr},
    };
    for (auto const& row : rows) {
        OutputCapture output;
        EXPECT_FALSE(ReadLearn(row.bytes));
        EXPECT_EQ(output.text(), row.message != nullptr ? row.message : L"");
        for (auto const& report : output.reports()) {
            EXPECT_EQ(report.category, PrWin::CatInternal);
            EXPECT_EQ(report.style, PrWin::StyleWarning);
        }
    }
}

// Learn data cut at every length fails and keeps the sections read before; a failing track
// section leaves the key map of the track store as it was.
TEST_F(LearnFileTest, CutLearnDataFails) {
    const std::string golden = Golden("learn_v2.bin");
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        CQEvValueStore values;
        values.TrackScalarStore().GenerateKeyOfQuinter(QClavis(9, 9, 9, 9, 9, 9));
        CQEvLearnStore store(values, -1);
        EXPECT_FALSE(ReadFrom(m_folder, golden.substr(0, cut), [&](CFile& f) {
            return store.ReadAndTranslateLearnTables(f);
        })) << cut;
        const bool scalarRead = store.LearnedScalarTrack().Records() != 0;
        EXPECT_EQ(values.TrackScalarStore().KeyMap().size(), scalarRead ? 2u : 1u) << cut;
        if (!scalarRead) {
            EXPECT_EQ(values.TrackScalarStore().KeyOfQuinter(QClavis(9, 9, 9, 9, 9, 9)).part[0], 0) << cut;
        }
    }
}

// Counts of 2^31 - 1 rows fail at the end of the data without allocating for them; the reader
// stops at the end of its data when more bytes follow.
TEST_F(LearnFileTest, HugeCountsAndTrailingBytes) {
    std::string data = Golden("learn_v2.bin");
    std::string huge = data;
    PutI32At(huge, 16 + 12 + 24, 0x7fffffff);
    EXPECT_FALSE(ReadLearn(huge));
    EXPECT_GE(m_learn->LearnedSingleValue().size(), 2u) << "the rows there were stay";

    WriteBytes(m_folder / "more.bin", data + "trailing");
    CFile file(m_folder.File("more.bin"), CFile::modeRead);
    ASSERT_TRUE(m_learn->ReadAndTranslateLearnTables(file));
    EXPECT_EQ(file.GetPosition(), data.size());

    std::string quinter = Golden("quinter.bin");
    WriteBytes(m_folder / "more.bin", quinter + "trailing");
    CFile other(m_folder.File("more.bin"), CFile::modeRead);
    ASSERT_TRUE(m_learn->ReadQuinterBaseTables(other));
    EXPECT_EQ(other.GetPosition(), quinter.size());
}

// Quinter blocks cut at every length, with a table index outside 0 to 4, a row count of 2^31 - 1,
// names of more than 200 units or without their zero fail, and leave no translation.
TEST_F(LearnFileTest, BadQuinterBlocksFail) {
    const std::string golden = Golden("quinter.bin");
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        EXPECT_FALSE(ReadQuinter(golden.substr(0, cut))) << cut;
        EXPECT_FALSE(m_learn->QuinterTranslator().HasTables());
    }
    auto with = [&](size_t at, int32_t value) {
        std::string bytes = golden;
        PutI32At(bytes, at, value);
        return bytes;
    };
    const size_t firstName = 16 + 12 + 12 + 4;  // n of the first mode
    EXPECT_FALSE(ReadQuinter(with(16 + 8, 5)));
    EXPECT_FALSE(ReadQuinter(with(16 + 8, -1)));
    EXPECT_FALSE(ReadQuinter(with(16 + 12 + 8, 0x7fffffff)));
    EXPECT_FALSE(ReadQuinter(with(firstName, 201)));
    EXPECT_FALSE(ReadQuinter(with(firstName, 0)));
    EXPECT_FALSE(ReadQuinter(with(firstName, 0x7fffffff)));
    std::string noZero = golden;
    const int32_t n =
        static_cast<int32_t>(platform::le::GetU32(reinterpret_cast<const uint8_t*>(golden.data()) + firstName));
    noZero[firstName + 4 + 2 * size_t(n) - 2] = 'x';
    EXPECT_FALSE(ReadQuinter(noZero));
    EXPECT_FALSE(m_learn->QuinterTranslator().HasTables());

    // A 200-unit name (199 characters and the zero) is the longest that reads.
    std::string name(199 * 2, '\0');
    for (size_t i = 0; i < name.size(); i += 2)
        name[i] = 'a';
    const std::string longest =
        LearnFileInts({1953, 16, 1, 1, 12, 1, 0, 12, 1, 1, 77, 200}) + name + std::string(2, '\0');
    ASSERT_TRUE(ReadQuinter(longest));
    EXPECT_EQ(m_learn->QuinterTranslator().Table(0).Translation().at(77), 0) << "no such mode";
    QClavis key(77, 1001, 1, 5, 150, 1);
    EXPECT_FALSE(m_learn->QuinterTranslator().TranslateKey(key));
}

// Names are written with their zero: n = 6 for five characters.
TEST_F(LearnFileTest, NamesCarryTheirZero) {
    const std::string block = WriteQuinter();
    const std::string idle = LearnFileInts({1, 5}) + std::string("I\0d\0l\0e\0\0\0", 10);
    EXPECT_NE(block.find(idle), std::string::npos);
    const std::string drive = LearnFileInts({5, 6}) + std::string("D\0r\0i\0v\0e\0\0\0", 12);
    EXPECT_NE(block.find(drive), std::string::npos);
}

// Writing into a file that refuses it gives false.
TEST_F(LearnFileTest, WriteErrorGivesFalse) {
    WriteBytes(m_folder / "readonly.bin", "");
    CFile file(m_folder.File("readonly.bin"), CFile::modeRead);
    EXPECT_FALSE(m_learn->WriteLearnTables(file));
}

// The listing of a learned table stops after the entry above the limit; the saved rows of an
// id/name table are listed in category 16.
TEST_F(LearnFileTest, Listings) {
    for (int sensor = 1; sensor <= 5; ++sensor)
        LearnValues({{SingleKey(sensor), float(sensor)}});
    ASSERT_EQ(m_learn->LearnedSingleValue().size(), 5u);
    {
        OutputCapture output;
        m_learn->LearnedSingleValue().Dump(2);
        const std::wstring text = output.text();
        EXPECT_EQ(text.find(L"<-\t<EvLearnSValue>"), 0u);
        EXPECT_NE(text.find(L"   3:\t3 1001 1 5 150 3 | "), std::wstring::npos);
        EXPECT_EQ(text.find(L"   4:"), std::wstring::npos);
        EXPECT_NE(text.find(L"... more ...\n->\t<EvLearnSValue>"), std::wstring::npos);
    }
    {
        OutputCapture output;
        m_learn->LearnedSingleValue().Dump(0);
        EXPECT_NE(output.text().find(L"   5:\t"), std::wstring::npos);
    }
    ASSERT_TRUE(ReadQuinter(WriteQuinter()));
    OutputCapture output;
    m_learn->QuinterTranslator().Table(0).Dump();
    EXPECT_NE(output.text().find(L"\n <<------------ Table ------------->>\nid: 1, Name: Idle\n"), std::wstring::npos);
    EXPECT_NE(output.text().find(L"\n <<------------ End Table ------------->>\n"), std::wstring::npos);
    for (auto const& report : output.reports())
        EXPECT_EQ(report.category, PrWin::CatDebugging);
}

// Saved ids whose name the database does not have never match, also when two share the name;
// of two current ids with one name the lower stands for it.
TEST_F(LearnFileTest, UnknownNamesNeverMatch) {
    auto row = [](int32_t id, std::u16string const& name) {
        std::string bytes = LearnFileInts({id, static_cast<int32_t>(name.size() + 1)});
        for (char16_t c : name + u'\0')
            bytes += std::string{static_cast<char>(c & 0xff), static_cast<char>(c >> 8)};
        return bytes;
    };
    const std::string block =
        LearnFileInts({1953, 16, 1, 1, 12, 1, 0, 12, 1, 3}) + row(7, u"Gone") + row(8, u"Gone") + row(9, u"Run up");
    ASSERT_TRUE(ReadQuinter(block));
    auto const& modes = m_learn->QuinterTranslator().Table(0);
    int32_t current = -1;
    EXPECT_EQ(modes.Translate(7, current), CQuinterTableTranslator::matchNone);
    EXPECT_EQ(modes.Translate(8, current), CQuinterTableTranslator::matchNone);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(modes.Translate(9, current), CQuinterTableTranslator::matchFound);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(modes.Translate(3, current), CQuinterTableTranslator::matchNotSaved);
    QClavis key(8, 1001, 1, 5, 150, 2);
    EXPECT_FALSE(m_learn->QuinterTranslator().TranslateKey(key));
    key = QClavis(9, 1001, 1, 5, 150, 2);
    EXPECT_TRUE(m_learn->QuinterTranslator().TranslateKey(key));
    EXPECT_EQ(key, QClavis(3, 1001, 1, 5, 150, 2));

    // A parameter follows its name under the instrument its saved instrument translates to.
    auto parameter = [&](int32_t id, int32_t instrument, std::u16string const& name) {
        return LearnFileInts({id}) + row(instrument, name);
    };
    const std::string parameters = LearnFileInts({1953, 16, 1, 2, 12, 1, 1, 12, 1, 2}) + row(1001, u"Level") +
                                   row(4444, u"Gone") + LearnFileInts({12, 1, 4, 12, 1, 4}) +
                                   parameter(150, 1001, u"RMS") + parameter(151, 4444, u"RMS") +
                                   parameter(777, 2001, u"Track max") + parameter(778, 1001, u"Track max");
    ASSERT_TRUE(ReadQuinter(parameters));
    auto const& translation = m_learn->QuinterTranslator().Table(4);
    EXPECT_EQ(translation.Translate(150, current), CQuinterTableTranslator::matchFound);
    EXPECT_EQ(current, 150);
    EXPECT_EQ(translation.Translate(151, current), CQuinterTableTranslator::matchNone) << "its instrument is gone";
    EXPECT_EQ(translation.Translate(777, current), CQuinterTableTranslator::matchFound) << "instrument kept as saved";
    EXPECT_EQ(current, 152);
    EXPECT_EQ(translation.Translate(778, current), CQuinterTableTranslator::matchNone) << "no such name under 1001";
}

// Rows of a learned scalar-track table in any order: each track's cells come back in position
// order and of a repeated (track, position) the first row stays; written again they are in order.
TEST(LearnTrackTable, RowsInAnyOrderReadIntoPositionOrder) {
    TempFolder folder;
    struct Cell {
        int32_t track;
        int64_t position;
        float mean;
    };
    const std::vector<Cell> rows = {{2, 30, 1.0f}, {0, 5, 2.0f}, {2, 10, 3.0f},
                                    {2, 30, 9.0f}, {0, 1, 4.0f}, {2, 20, 5.0f}};
    const std::string bytes = WrittenBytes(folder, [&](CFile& f) {
        ev_rows::WriteHeader(f, QEvLearnSValue::s_version, static_cast<unsigned>(rows.size()));
        for (Cell const& row : rows) {
            QEvLearnSValue value;
            value.Mean = row.mean;
            ev_rows::WriteFields(f, std::tie(row.track, row.position));
            ev_rows::WriteValue(f, value);
        }
    });
    QEvLearnScalarTrackTable table(L"<Test>");
    ASSERT_TRUE(ReadFrom(folder, bytes, [&](CFile& f) { return table.ReadFromFile(f); }));
    EXPECT_EQ(table.Records(), 5u);
    std::vector<std::tuple<int32_t, int64_t, float>> read;
    for (auto const& [track, cells] : table.Map())
        for (auto const& [position, cell] : cells)
            read.emplace_back(track.part[0], position, cell.Mean);
    EXPECT_EQ(read, (std::vector<std::tuple<int32_t, int64_t, float>>{
                        {0, 1, 4.0f}, {0, 5, 2.0f}, {2, 10, 3.0f}, {2, 20, 5.0f}, {2, 30, 1.0f}}));

    QEvLearnScalarTrackTable again(L"<Test>");
    const std::string written = WrittenBytes(folder, [&](CFile& f) { EXPECT_TRUE(table.WriteToFile(f)); });
    ASSERT_TRUE(ReadFrom(folder, written, [&](CFile& f) { return again.ReadFromFile(f); }));
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { EXPECT_TRUE(again.WriteToFile(f)); }), written);
}

// Learned statistics that are not finite numbers, as a damaged file holds them, are dropped with
// a message when read: they would give limits that every value passes or none. The rest loads.
TEST_F(LearnFileTest, LearnedValuesThatAreNotFiniteAreDropped) {
    m_learn->LearnSpectrograms(true);
    LearnValues({{SingleKey(2), 123.25f}, {SingleKey(4), 5.0f}});
    LearnCurve(CurveKey(4), {1.0f, 77.75f, 1.0f});
    LearnTrack(kLearnTrack, {321.5f, 2.0f});
    LearnCurveTrack(kLearnCurveTrack, {{1.0f, 44.5f}, {3.0f, 4.0f}});
    const std::string clean = WriteLearn();
    struct Row {
        float value;
        float replacement;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Row const& row : {Row{123.25f, inf}, Row{77.75f, -inf}, Row{321.5f, nan}, Row{44.5f, inf}}) {
        std::string bytes = clean;
        std::string pattern(4, '\0');
        std::string replacement(4, '\0');
        platform::le::PutU32(reinterpret_cast<uint8_t*>(pattern.data()), Bits(row.value));
        platform::le::PutU32(reinterpret_cast<uint8_t*>(replacement.data()), Bits(row.replacement));
        const size_t at = bytes.find(pattern);
        ASSERT_NE(at, std::string::npos) << row.value;
        ASSERT_EQ(bytes.find(pattern, at + 1), std::string::npos) << row.value;
        bytes.replace(at, 4, replacement);
        m_learn->PurgeStore();
        ASSERT_TRUE(ReadLearn(bytes)) << row.value;

        auto const& singles = m_learn->LearnedSingleValue();
        EXPECT_EQ(singles.count(SingleKey(2)), row.value == 123.25f ? 0u : 1u) << row.value;
        EXPECT_EQ(singles.at(SingleKey(4)).Mean, 5.0f) << row.value;
        EXPECT_EQ(m_learn->LearnedSigCurveMap().count(CurveKey(4)), row.value == 77.75f ? 0u : 1u) << row.value;
        auto const& track =
            m_learn->LearnedScalarTrack().Map().at(QIdx1(m_learn->ScalarTrackLearnMachine().KeyOfQuinter(kLearnTrack)));
        EXPECT_EQ(track.count(1), row.value == 321.5f ? 0u : 1u) << row.value;
        EXPECT_EQ(track.at(2).Mean, 2.0f) << row.value;
        auto const& curves = m_learn->LearnedCurveTrack().Map().at(
            QIdx1(m_learn->CurveTrackLearnMachine().KeyOfQuinter(kLearnCurveTrack)));
        EXPECT_EQ(curves.count(1), row.value == 44.5f ? 0u : 1u) << row.value;
        EXPECT_EQ(curves.count(2), 1u) << row.value;
    }
}
