#include "ArchivIndexTestSupport.h"

#include "CairnelTestSupport.h"

#include "archive/ClavisZuordnung.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

namespace cairnel_test {

namespace {

CSigCurveExt IndexTestCurve(std::vector<float> const& values, float offset) {
    CSigCurveExt curve(unsigned(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        curve.FData()[i] = values[i] + offset;
    curve.SetVIMinMax(0, int(values.size()) - 1);
    return curve;
}

CSigPairs IndexTestPairs(std::vector<std::pair<float, float>> const& points) {
    CSigPairs pairs;
    for (auto [x, y] : points)
        pairs.NeuesPaar(x, y);
    return pairs;
}

}  // namespace

void WriteIndexedArchive(std::filesystem::path const& path, std::vector<IndexedTest> const& tests) {
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    int64_t time = 1700000000;
    for (IndexedTest const& test : tests) {
        ArchiveTree tree;
        tree.main->MessungDatenSetzen(time++, test.type.c_str(), L"", test.bench.c_str(), test.serial.c_str());
        if (test.deleted)
            tree.main->SetzeGeloescht();
        if (test.software)
            tree.info->ZusatzInfoSetzen(L"{SoftwareVersion}", L"Sonvara 1");
        for (auto const& spectrum : test.spectra) {
            KeyNames const& n = spectrum.names;
            const CSigCurveExt curve = IndexTestCurve(spectrum.values, 0.0f);
            const CSigCurveExt limit = IndexTestCurve(spectrum.values, 10.0f);
            tree.spectra
                ->LiefereMccZu(n[0].c_str(), n[2].c_str(), n[3].c_str(), n[1].c_str(), n[4].c_str(), n[5].c_str())
                ->FillDataContent(&curve, spectrum.limit ? &limit : nullptr);
        }
        for (auto const& track : test.tracks) {
            KeyNames const& n = track.names;
            const CSigPairs pairs = IndexTestPairs(track.pairs);
            const CSigPairs limit = IndexTestPairs(track.limit);
            tree.tracks
                ->LiefereVmcZu(n[0].c_str(), n[2].c_str(), n[3].c_str(), n[1].c_str(), n[4].c_str(), n[5].c_str())
                ->FillDataContent(&pairs, track.limit.empty() ? nullptr : &limit, nullptr, nullptr);
        }
        for (auto const& spectrogram : test.spectrograms) {
            KeyNames const& n = spectrogram.names;
            CSigCurveArray curves(int(spectrogram.curves.size()));
            curves.AlleKurvenAusstatten(unsigned(spectrogram.curves.front().size()));
            for (size_t i = 0; i < spectrogram.curves.size(); ++i) {
                for (size_t j = 0; j < spectrogram.curves[i].size(); ++j)
                    curves.WertSetzen(int(i), unsigned(j), spectrogram.curves[i][j]);
                curves.TPos(unsigned(i), float(i));
            }
            tree.tracks
                ->LiefereVmsZu(n[0].c_str(), n[2].c_str(), n[3].c_str(), n[1].c_str(), n[4].c_str(), n[5].c_str())
                ->FillDataContent(&curves, nullptr);
        }
        WriteTree(tree, file);
    }
}

void InitIndexDatabase(CArchivIdNameService& service) {
    service.InitIdNameMap(0, {{3, L"Drive"}, {5, L"Coast"}});
    service.InitIdNameMap(1,
                          {{2001, L"Level track"}, {2100, L"Spectrum"}, {3500, L"Waterfall"}, {5000, L"Shift force"}});
    service.InitIdNameMap(2, {{1, L"Ch1"}, {2, L"Ch2"}});
    service.InitIdNameMap(3, {{2, L"Gear 1"}, {3, L"Gear 2"}});
    service.InitIdNameMap(5, {{7, L"Mic"}});
    service.InitIdNameMap(6, {{1, L"GBX-1"}, {2, L"GBX-2"}});
    service.InitIdNameMap(7, {{1, L"PS1"}, {2, L"PS2"}});
    service.InitInstParamMap(
        {{152, {2100, L"Max"}}, {153, {2001, L"RMS"}}, {154, {3500, L"Map"}}, {155, {5000, L"Force"}}});
}

int ScriptedAssignDialogs::AssignClavis(CClavisZuordnung& assignment) {
    ++keyCalls;
    assignment.Vorbelegen();
    return key ? key(assignment) : 2;
}

int ScriptedAssignDialogs::AssignTypeBench(CArchivIdNameService& service, cairnel::TypBankZuordnung& choice) {
    ++typeBenchCalls;
    return typeBench ? typeBench(service, choice) : 2;
}

}  // namespace cairnel_test
