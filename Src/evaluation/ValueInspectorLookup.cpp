#include "evaluation/ValueInspectorLookup.h"

#include "platform/core/LibraryStrings.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/VerdanStrings.h"

#include "evaluation/internal/ViewTexts.h"

#include "Dunmere/FixedTextBuffer.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/Formatting.h"

#include <cmath>

namespace {

namespace text {
constexpr UINT NoMeasuredData = 3000;
constexpr UINT MeasuredDataFound = 3001;
constexpr UINT NotParametrized = 3002;
constexpr UINT NotStored = 3003;
constexpr UINT Parametrized = 3004;
constexpr UINT NoCurveData = 3005;
constexpr UINT LimitCurve = 3006;
constexpr UINT NoLimitCurve = 3007;
constexpr UINT SpectrogramMissing = 3008;
constexpr UINT SpectrogramEmpty = 3009;
constexpr UINT Spectrogram = 3010;
constexpr UINT TrackMissing = 3011;
constexpr UINT TrackEmpty = 3012;
constexpr UINT Track = 3013;
constexpr UINT SingleValue = 3014;
constexpr UINT SingleValueMissing = 3015;
constexpr UINT CannotDisplay = 3019;
constexpr UINT CalcParams = 3020;
constexpr UINT EvaluationAndLimit = 3021;
constexpr UINT NoEvaluation = 3022;
constexpr UINT AgainstUpper = 3023;
constexpr UINT AgainstLower = 3024;
constexpr UINT AgainstInterval = 3025;
constexpr UINT EvaluationMethod = 3026;
constexpr UINT LimitCalculation = 3027;
constexpr UINT Mean = 3028;
constexpr UINT StdDev = 3029;
constexpr UINT SwitchedOff = 3030;
constexpr UINT FixedPolygon = 3031;
constexpr UINT OnlyReference = 3032;
}  // namespace text

// Scope colours of the plot control's curve palette.
constexpr unsigned kMeasuredColour = 3;
constexpr unsigned kLimitColour = 2;

wchar_t const kRule[] = L"\r\n\r\n--------------------------------------------\r\n";

using Report = CFixedTextBuffer<CQEvValueInspectorLookup::kReportSize>;

CString Load(UINT id) { return platform::LoadLibraryString(id); }

using view_texts::OrEmpty;

// |x| < 0.1 with three significant digits, else the fixed format.
CString Figure(float x, wchar_t const* fixed, wchar_t const* small, CString const& label) {
    CString out;
    if (std::fabs(x) < 0.1f)
        out.Format(small, label.GetString(), Formatting::format(x, 3, 6).GetString());
    else
        out.Format(fixed, label.GetString(), static_cast<double>(x));
    return out;
}

CString PolygonName(CQtParamInstance const& params, int id) {
    auto const it = params.IpPolygon().find(QIdx1(id));
    return it != params.IpPolygon().end() ? CString(it->second.Name) : CString(L"(unbekannt?)");
}

CString NameAndId(wchar_t const* name, int id) {
    CString out;
    out.Format(L"%s (%d)", OrEmpty(name), id);
    return out;
}

}  // namespace

namespace verdan {
InspectorScope::~InspectorScope() = default;
}  // namespace verdan

struct CQEvValueInspectorLookup::Search {
    QClavis key;
    bool parametrized = false;
    bool found = false;
    CQEvValueStore* store = nullptr;
    verdan::InspectorScope* scope = nullptr;
    Report report;

    bool Curves(bool available, bool show) const { return available && show && scope != nullptr; }
};

COLORREF CQEvValueInspectorLookup::StateColour(int state) {
    switch (state) {
    case stateMissing: return RGB(255, 130, 130);
    case stateFound: return RGB(130, 255, 130);
    case stateParametrized: return RGB(255, 255, 100);
    case stateNotParametrizedButStored: return RGB(255, 100, 255);
    case stateInconsistent: return RGB(100, 255, 255);
    default: return RGB(240, 240, 240);
    }
}

CQEvValueInspectorLookup::CQEvValueInspectorLookup() : m_params(nullptr) {}

void CQEvValueInspectorLookup::NameItems(CString const& measurement, CString const& limit) {
    m_vector[0].SetName(measurement);
    m_polygon[0].SetName(measurement);
    m_array.SetName(measurement);
    m_grid.SetName(measurement);
    m_vector[1].SetName(limit);
    m_polygon[1].SetName(limit);
}

bool CQEvValueInspectorLookup::SearchData(verdan::InspectorScope* scope) {
    Search s;
    s.key = QClavis(m_key.Field());
    s.scope = scope;

    auto const entry = m_params.IpParamAndStore().find(s.key);
    s.parametrized = entry != m_params.IpParamAndStore().end();
    if (s.parametrized) {
        s.report += Load(entry->second.StoreMask != 0 ? text::Parametrized : text::NotStored);
        m_resultState = stateParametrized;
    } else {
        s.report += Load(text::NotParametrized);
        m_resultState = stateNotParametrized;
    }
    s.report += L"\r\n";

    s.store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (scope != nullptr)
        scope->DismissAll();
    m_resultType = CQtParamInstance::ResultType(m_key.Instrument());
    if (s.store == nullptr)
        PrWin::Output(L"Value inspector: no value store, stored data not searched", PrWin::CatInternal,
                      PrWin::StyleLine);
    else
        switch (m_resultType) {
        case 1: SingleValue(s); break;
        case 2: ScalarTrack(s); break;
        case 5: CurveTrack(s); break;
        case 3:
        case 4:
        case 6: FinalCurve(s); break;
        default:
            if (s.parametrized) {
                CString line;
                line.Format(Load(text::CannotDisplay), m_resultType);
                s.report += line;
            }
            break;
        }

    if (s.parametrized) {
        s.report += CalcParamsText();
        s.report += EvaluationText();
    }
    m_report = s.report.c_str();
    return s.parametrized || s.found;
}

void CQEvValueInspectorLookup::SingleValue(Search& s) {
    auto const& values = s.store->SingleValueMap();
    auto const it = values.find(s.key);
    if (it == values.end()) {
        if (s.parametrized)
            s.report += Load(text::SingleValueMissing);
        return;
    }
    QEvStoreSValue const& v = it->second;
    s.report += Load(text::SingleValue);
    s.report += Figure(v.Value, L":\r\n%s = %5.3f ", L":\r\n%s = %s ", Load(verdan_text::Value));
    s.report += Figure(v.Limit, L"\r\n%s =  %5.3f;", L"\r\n%s = %s;", Load(verdan_text::Limit));
    CString tail;
    tail.Format(L"  %s = %5.3f;", Load(verdan_text::Position).GetString(), static_cast<double>(v.Position));
    s.report += tail;
    tail.Format(L"  <LAvg> = %5.3f", static_cast<double>(v.Reference));
    s.report += tail;
    m_resultState = s.parametrized ? stateFound : stateNotParametrizedButStored;
    s.found = true;
}

bool CQEvValueInspectorLookup::TrackStates(Search& s, int n, UINT missing, UINT empty, CString const& measured) {
    if (n < 0) {
        if (!s.parametrized)
            return false;
        s.report += Load(missing);
        m_resultState = stateMissing;
    } else if (n > 0)
        s.report += measured;
    else
        s.report += Load(empty);
    if (n == 0)
        m_resultState = stateMissing;
    if (n > 0)
        m_resultState = stateFound;
    if (!s.parametrized)
        m_resultState = stateNotParametrizedButStored;
    s.found = n >= 1;
    return s.Curves(n > 0, m_showCurves);
}

void CQEvValueInspectorLookup::ScalarTrack(Search& s) {
    CQEvTrackScalarStore const& tracks = s.store->TrackScalarStore();
    int const n = tracks.GetTrackLength(s.key);
    int const d = tracks.GetTrackDimension(s.key);
    CString measured;
    measured.Format(Load(text::Track), n, d);
    if (!TrackStates(s, n, text::TrackMissing, text::TrackEmpty, measured))
        return;
    s.scope->EnsureVisible();
    if (d == 1) {
        tracks.GeneratePolygonData(s.key, 0, m_polygon[0]);
        s.scope->Show(m_polygon[0], kMeasuredColour, 0);
        tracks.GeneratePolygonData(s.key, 1, m_polygon[1]);
        s.scope->Show(m_polygon[1], kLimitColour, 0);
    } else {
        tracks.GenerateArrayData(s.key, 0, m_grid);
        s.scope->Show(m_grid, kMeasuredColour, 0);
    }
    s.scope->Autoscale();
}

void CQEvValueInspectorLookup::CurveTrack(Search& s) {
    CQEvTrackCurveStore const& tracks = s.store->TrackCurveStore();
    int const n = tracks.GetTrackLength(s.key);
    CString measured;
    measured.Format(Load(text::Spectrogram), n);
    if (!TrackStates(s, n, text::SpectrogramMissing, text::SpectrogramEmpty, measured))
        return;
    s.scope->EnsureVisible();
    tracks.GenerateCurveArray(s.key, m_array, nullptr);
    s.scope->Show(m_array, kMeasuredColour, 0);
    s.scope->Autoscale();
}

void CQEvValueInspectorLookup::FinalCurve(Search& s) {
    auto const& curves = s.store->SigCurveLimitMap();
    auto const it = curves.find(s.key);
    if (it == curves.end()) {
        if (s.parametrized) {
            s.report += Load(text::NoMeasuredData);
            m_resultState = stateMissing;
        }
        return;
    }
    QEvSigLimitCurve const& curve = it->second;
    CDescription const& description = curve.description();
    bool const twoAxes = description.XDims() >= 2;
    s.report += Load(text::MeasuredDataFound);
    CString line;
    if (twoAxes) {
        unsigned const n0 = static_cast<unsigned>(description.X(0).count());
        unsigned const n1 = static_cast<unsigned>(description.X(1).count());
        line.Format(L"DLen %u x %u, x-max %5.2f x %5.2f\r\n", n0, n1,
                    static_cast<double>(static_cast<float>(n0) * description.X(0).delta()),
                    static_cast<double>(static_cast<float>(n1) * description.X(1).delta()));
    } else
        line.Format(L"DLen %u, x-max %5.2f\r\n", curve.size(),
                    static_cast<double>(static_cast<float>(curve.size()) * curve.delta(0)));
    s.report += line;
    bool const points = curve.size() > 0;
    bool const limit = curve.LimitState() != QVInstrumentParam::evalNone;
    if (points) {
        s.found = true;
        s.report += Load(limit ? text::LimitCurve : text::NoLimitCurve);
    } else
        s.report += Load(text::NoCurveData);
    m_resultState = !s.parametrized ? stateNotParametrizedButStored : points ? stateFound : stateMissing;
    if (!s.Curves(points, m_showCurves))
        return;
    s.scope->EnsureVisible();
    s.scope->SetBackground(kCurveBackground);
    if (twoAxes) {
        curve.CopyToGrid(&m_grid);
        s.scope->Show(m_grid, kMeasuredColour, 0);
    } else {
        curve.CopyToCurve(&m_vector[0]);
        s.scope->Show(m_vector[0], kMeasuredColour, 0);
        if (limit) {
            curve.CopyLimitToCurve(&m_vector[1]);
            s.scope->Show(m_vector[1], kLimitColour, 0);
        }
    }
    s.scope->Autoscale();
}

CString CQEvValueInspectorLookup::CalcParamsText() const {
    int const parameter = m_key.InstrParam();
    auto const& table = m_params.IpCalcParameter();
    auto it = table.lower_bound(QIdx2(parameter, 0));
    if (it == table.end() || it->first.part[0] != parameter)
        return CString();
    Report section;
    CString line;
    line.Format(L"%s%s (IpCalcParams):", kRule, Load(text::CalcParams).GetString());
    section += line;
    for (; it != table.end() && it->first.part[0] == parameter; ++it) {
        int const type = it->first.part[1];
        int const u = it->second.ValueInt();
        CString shown;
        switch (type) {
        case 0:
        case 2:
        case 9:
        case 27:
        case 34: shown = QVIpCalcParameter::GetCalcParamEnumSubText(type, u); break;
        case 1: shown = NameAndId(m_params.TriggerName(u), u); break;
        case 4: shown = u == -1 ? CString(L"(--> Clavis-Location)") : NameAndId(m_params.LocationName(u), u); break;
        case 7:
        case 28: shown = u == -1 ? CString(L"(Nil)") : NameAndId(m_params.InstrumentName(u), u); break;
        case 8:
        case 29: shown = u == -1 ? CString(L"(Nil)") : NameAndId(m_params.InstrumentParamName(u), u); break;
        case 10:
        case 31: {
            auto const polygon = m_params.IpPolygon().find(QIdx1(u));
            if (polygon != m_params.IpPolygon().end())
                shown.Format(L"\u2018%s\u2019 (#%d)", polygon->second.Name, u);
            else
                shown.Format(L"[#%d]", u);
            break;
        }
        case 30: shown = u == -1 ? CString(L"(Nil)") : NameAndId(m_params.LocationName(u), u); break;
        default: shown = it->second.ValueText(); break;
        }
        line.Format(L"\r\n    %s: %s", QVIpCalcParameter::GetCalcParamEnumText(type).GetString(), shown.GetString());
        section += line;
    }
    return CString(section.c_str());
}

CString CQEvValueInspectorLookup::EvaluationText() {
    QClavis const key(m_key.Field());
    auto const entry = m_params.IpParamAndStore().find(key);
    if (entry == m_params.IpParamAndStore().end())
        return CString();
    Report section;
    section += kRule;
    section += Load(text::EvaluationAndLimit);
    section += L":\r\n";

    QVIpParamAndStore const& store = entry->second;
    CString calculation;
    calculation.Format(L"\r\n%s:  %s + %4.1f%% + %5.2f + %4.1f \u00D7 %s", Load(text::LimitCalculation).GetString(),
                       Load(text::Mean).GetString(), static_cast<double>(store.MeanPercent),
                       static_cast<double>(store.LimitOffset), static_cast<double>(store.StdDevFactor),
                       Load(text::StdDev).GetString());
    int const parameter = m_key.InstrParam();
    auto const record = m_params.InstrumentParam().find(QIdx1(parameter));
    CString line;
    if (record == m_params.InstrumentParam().end()) {
        line.Format(L"\r\n\r\nKein Eintrag in InstrumentParam-Tabelle f\u00FCr '%s' [%d]!",
                    OrEmpty(m_params.InstrumentParamName(parameter)), parameter);
        section += line;
        m_resultState = stateInconsistent;
    } else if (record->second.InstrumentId == m_key.Instrument()) {
        switch (record->second.EvalMode) {
        case 0: line = Load(text::NoEvaluation); break;
        case 1: line = Load(text::AgainstLower); break;
        case 2: line = Load(text::AgainstUpper); break;
        case 3: line = Load(text::AgainstInterval); break;
        default: line.Format(L"%s = %d", Load(text::EvaluationMethod).GetString(), record->second.EvalMode); break;
        }
        section += L"    ";
        section += line;
        section += calculation;
    } else {
        int const owner = record->second.InstrumentId;
        line.Format(L"\r\n\r\nInkonsistenz im Instrument-Parameter:\r\n'%s' [%d] geh\u00F6rt eigentlich zu '%s' [%d]!",
                    record->second.Name, parameter, OrEmpty(m_params.InstrumentName(owner)), owner);
        section += L"    ";
        section += line;
        section += calculation;
        m_resultState = stateInconsistent;
    }

    auto evaluationSwitch = [&section](int on) {
        if (on == 0) {
            section += L"\r\n";
            section += Load(text::SwitchedOff);
        } else if (on == 2) {
            section += L"\r\n";
            section += Load(text::OnlyReference);
        }
    };
    switch (m_resultType) {
    case 1: {
        auto const limit = m_params.LimSValue().find(key);
        if (limit != m_params.LimSValue().end()) {
            line.Format(L";\r\n                Min = %5.2f, Max = %5.2f", static_cast<double>(limit->second.MinBound),
                        static_cast<double>(limit->second.MaxBound));
            section += line;
            evaluationSwitch(limit->second.EvalOn);
        }
        break;
    }
    case 2:
    case 3:
    case 4: {
        auto const limit = m_params.LimCValue().find(key);
        if (limit != m_params.LimCValue().end()) {
            QVLimCValue const& l = limit->second;
            if (l.LimitType == 1)
                line.Format(L";\r\n                %s \"%s\" [%d]", Load(text::FixedPolygon).GetString(),
                            PolygonName(m_params, l.FixLimitIdx).GetString(), l.FixLimitIdx);
            else
                line.Format(L";\r\n                Min = \"%s\" [%d], Max = \"%s\" [%d]",
                            PolygonName(m_params, l.MinBoundIdx).GetString(), l.MinBoundIdx,
                            PolygonName(m_params, l.MaxBoundIdx).GetString(), l.MaxBoundIdx);
            section += line;
            evaluationSwitch(l.EvalOn);
        }
        break;
    }
    case 5:
    case 6: section += L"\r\n(n/a)"; break;
    case -1: section += L"\r\n(Liefert keine Werte)"; break;
    default: break;
    }
    return CString(section.c_str());
}
