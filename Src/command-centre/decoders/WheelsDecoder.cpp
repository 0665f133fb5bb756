#include "command-centre/decoders/WheelsDecoder.h"

#include "command-centre/PluvetWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CWheelsDecoder, CVyrDecoderPlugin)

namespace {

wchar_t const* WhStr(CString const& text) { return text.GetString(); }

constexpr double kToothLimit = 1e6;

}  // namespace

CWheelsDecoder::CWheelsDecoder() { SetDescription(L"ToothMarker\n"); }

CWheelsDecoder::~CWheelsDecoder() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetWheelsDecoder(*this);
}

void CWheelsDecoder::Create(CString const& name, CModule* parent) {
    CVyrDecoderPlugin::Create(name, parent);
    LookupMarkParameters(lookup::read);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher != nullptr) {
        dispatcher->AddClient(mcSetNormalMode, this, AsCommandHandler(&CWheelsDecoder::OnSetNormalMode), UserIfName(),
                              nullptr);
        dispatcher->AddClient(L"Teeth", this, AsCommandHandler(&CWheelsDecoder::OnTeeth), UserIfName(), nullptr);
        dispatcher->AddClient(L"WheelResult", this, AsCommandHandler(&CWheelsDecoder::OnWheelResult), UserIfName(),
                              nullptr);
    }
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        CString direction(m_directionChar);
        application->LookupString(lookup::read, Name(), direction, 0);
        application->LookupInt(lookup::read, Name(), m_directionIndex, 1);
        m_directionChar = direction.IsEmpty() ? L'S' : direction[0];
        application->LookupString(lookup::read, Name() + L"_cmdNPMode", m_markingStep, 0);
        application->LookupString(lookup::read, Name() + L"_cmdCDRcv", m_rotationDone, 0);
        application->LookupString(lookup::read, Name() + L"_cmdCDSend", m_positionCommand, 0);
        application->LookupInt(lookup::read, Name() + L"_ShaftLocations", m_locations[0], 0);
        application->LookupInt(lookup::read, Name() + L"_ShaftLocations", m_locations[1], 1);
    }
    if (dispatcher != nullptr && !m_rotationDone.IsEmpty())
        dispatcher->AddClient(m_rotationDone, this, AsCommandHandler(&CWheelsDecoder::OnRotationDone), UserIfName(),
                              nullptr);
}

bool CWheelsDecoder::LookupMarkParameters(int mode) {
    if (mode == lookup::write && (std::abs(m_marks.zCorrection) > 100 || std::abs(m_marks.sCorrection) > 100))
        return false;
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return false;
    application->LookupInt(mode, L"AbrollMarkPars", m_marks.zInAnalysisDirection, 0);
    application->LookupInt(mode, L"AbrollMarkPars", m_marks.sInAnalysisDirection, 1);
    application->LookupInt(mode, L"AbrollMarkPars", m_marks.zCorrection, 2);
    application->LookupInt(mode, L"AbrollMarkPars", m_marks.sCorrection, 3);
    application->LookupInt(mode, L"AbrollSeverities", m_marks.reworkLimit, 0);
    application->LookupInt(mode, L"AbrollSeverities", m_marks.notOkLimit, 1);
    return true;
}

void CWheelsDecoder::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CWheelsDecoder"))
        windows->ShowWheelsDecoderWindow(*this);
}

long CWheelsDecoder::Flow(unsigned long code, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, nullptr, text) : 0;
}

CString CWheelsDecoder::ModeName(int mode) {
    wchar_t const* name = mode >= 0 ? ParamInstance().ModeName(mode) : nullptr;
    return name != nullptr ? CString(name) : CString();
}

int CWheelsDecoder::DecodeCommand(CString const& command, CString const& arguments) {
    if (command != L"ToothMarker")
        return -1;
    int const n = arguments.IsEmpty() ? 0 : ParamInstance().ModeId(arguments) + 1;
    ReplyNumber(ToothMark(n));
    return 1;
}

long CWheelsDecoder::OnTeeth(unsigned long number, void const*, wchar_t const*, void const*) {
    return ToothMark(static_cast<int>(number));
}

int CWheelsDecoder::MarkPosition(double tooth, double teeth, bool inAnalysisDirection, int correction, bool& reversed) {
    double p = tooth;
    reversed = !inAnalysisDirection;
    if (reversed)
        p = teeth - p;
    p += correction * 0.01 * teeth;
    if (p > teeth)
        p -= teeth;
    if (p < 0.0)
        p += teeth;
    return static_cast<int>(p);
}

int CWheelsDecoder::ToothMark(int n, int* teethOut) {
    int const mode = n == 200 ? m_currentStep : n - 1;
    CString const name = ModeName(mode);
    CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr)
        return kNoMark;
    auto const& values = store->SingleValueMap();
    auto first = values.lower_bound(QClavis(mode, kPeakCog, -1, -1, -1, -1));
    auto const last = values.lower_bound(QClavis(mode, kPeakCog + 1, -1, -1, -1, -1));
    if (first == last || std::next(first) != last) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"%s%s\n",
                      first == last ? L"WheelsDecoder Error: No result entries for PeakCog instrument in mode "
                                    : L"WheelsDecoder Error: More than one entries for PeakCog instrument in mode ",
                      WhStr(name));
        return kNoMark;
    }
    QClavis const& key = first->first;
    if (ParamInstance().ChannelResamplingType(key.part[2]) != 1) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"WheelsDecoder Error: Invalid (no Synch) channel for PeakCog instrument in mode %s\n",
                      WhStr(name));
        return kNoMark;
    }
    double const tooth = std::floor(static_cast<double>(first->second.Value) + 0.5);
    double const teeth = ParamInstance().BaseOrder(mode, key.part[3]);
    // The position is a whole number: a value beyond any tooth count marks nothing.
    if (!(std::fabs(tooth) < kToothLimit) || !(std::fabs(teeth) < kToothLimit)) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"WheelsDecoder Error: PeakCog value %g of %g teeth in mode %s is no tooth\n",
                      static_cast<double>(first->second.Value), teeth, WhStr(name));
        return kNoMark;
    }
    bool const sDirection = name.GetLength() > m_directionIndex && name[m_directionIndex] == m_directionChar;
    int position = kNoMark;
    int three[3] = {static_cast<int>(tooth), static_cast<int>(teeth), sDirection ? 1 : 0};
    long const answer =
        CommandDispatcher() != nullptr ? CommandDispatcher()->ProcessCommand(L"PeakCogToothMark", 0, three, name) : 0;
    if (answer != 0) {
        position = static_cast<int>(answer) - 1;
    } else {
        bool reversed = false;
        position = sDirection
                       ? MarkPosition(tooth, teeth, m_marks.sInAnalysisDirection != 0, m_marks.sCorrection, reversed)
                       : MarkPosition(tooth, teeth, m_marks.zInAnalysisDirection != 0, m_marks.zCorrection, reversed);
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine,
                      L"WheelsDecoder Information: For Mode %s mark tooth %3.0f of %3.0f at position %3d %s\n",
                      WhStr(name), tooth, teeth, position, reversed ? L" (in reverse direction)" : L"");
    }
    if (teethOut != nullptr)
        *teethOut = static_cast<int>(teeth);
    return position;
}

long CWheelsDecoder::OnSetNormalMode(unsigned long number, void const*, wchar_t const* text, void const*) {
    int const mode = static_cast<int>(number);
    if (mode == -1) {
        m_marking = false;
        return 0;
    }
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (!m_positionCommand.IsEmpty() && dispatcher != nullptr)
        dispatcher->ProcessCommand(m_positionCommand, static_cast<unsigned long>(-1), nullptr, nullptr);
    if (mode == ParamInstance().ModeId(m_markingStep))
        CCentralMessageService::ScheduleDelayedMessage([this] {
            Flow(4, nullptr);
            m_marking = true;
        });
    CString const name = text != nullptr ? text : L"";
    if (name.GetLength() <= m_directionIndex)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"WheelsDecoder: ModeName too short for direction detection. Assuming position 0");
    m_currentStep = ParamInstance().ModeId(name);
    return 0;
}

long CWheelsDecoder::OnRotationDone(unsigned long, void const* data, wchar_t const*, void const*) {
    if (!m_marking)
        return 0;
    Flow(5, nullptr);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (m_positionCommand.IsEmpty() || dispatcher == nullptr)
        return 0;
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    int failed = -1;
    for (auto const& [key, name] : ParamInstance().Mode())
        if (shop != nullptr && shop->ResultRequest(key.part[0]) != 1) {
            failed = key.part[0];
            break;
        }
    int position = kRevolution / 2;
    if (failed >= 0) {
        float const* zeroPulse = static_cast<float const*>(data);
        double const r = zeroPulse != nullptr ? zeroPulse[0] : 0.0;
        double const z = zeroPulse != nullptr ? zeroPulse[1] : 0.0;
        PrWin::Output(PrWin::CatDebugging, L"Suche Zahn für Mode %d\n", failed);
        int teeth = 0;
        int const tooth = ToothMark(failed + 1, &teeth);
        PrWin::Output(PrWin::CatDebugging, L"Zahn %d Gesamt %d\n", tooth, teeth);
        // Without a tooth the half revolution stands.
        if (tooth != kNoMark && teeth > 0) {
            double angle = static_cast<double>(tooth) / teeth * kRevolution;
            PrWin::Output(PrWin::CatDebugging, L"in Grad %f\n", angle);
            PrWin::Output(PrWin::CatDebugging, L"Nullpuls bei %f %f\n", r, z);
            angle -= z - r * kRevolution;
            PrWin::Output(PrWin::CatDebugging, L"Grad um Nullpuls korr %f\n", angle);
            if (angle < 0)
                angle += kRevolution;
            // A zero pulse that gives no number, or none a position holds, leaves the half revolution.
            if (std::fabs(angle) < 2147483647.0) {
                position = static_cast<int>(angle);
                PrWin::Output(PrWin::CatDebugging, L"Endgültige Pos %d\n", position);
            } else {
                PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                              L"WheelsDecoder Error: zero pulse %g %g gives no position\n", r, z);
            }
        }
    }
    PrWin::Output(PrWin::CatDebugging, L"Position %d\n", position);
    dispatcher->ProcessCommand(m_positionCommand, static_cast<unsigned long>(position), nullptr, nullptr);
    m_marking = false;
    return 0;
}

int CWheelsDecoder::WheelCode(int result, int severity) const {
    switch (result) {
    case 1: return 1;
    case 2: return 6;
    case 0:
        if (severity == 0)
            return 1;
        if (severity <= m_marks.reworkLimit)
            return 2;
        if (severity <= m_marks.notOkLimit)
            return 4;
        return 6;
    default: return 0;
    }
}

long CWheelsDecoder::OnWheelResult(unsigned long, void const*, wchar_t const* text, void const*) {
    int results[2] = {0, 0};
    int severities[2] = {0, 0};
    int wheels = 2;
    CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (m_locations[0] != -1 && m_locations[1] != -1 && shop != nullptr) {
        for (int w = 0; w < 2; ++w)
            results[w] = static_cast<int>(shop->GetResultForLocation(m_locations[w], &severities[w]));
    } else if (text != nullptr && *text != 0) {
        results[0] = static_cast<int>(Flow(15, L"1"));
        severities[0] = static_cast<int>(Flow(24, L"1"));
        results[1] = static_cast<int>(Flow(15, L"2"));
        severities[1] = static_cast<int>(Flow(24, L"2"));
    } else {
        wheels = 1;
        results[0] = McGetGlobalResult();
        severities[0] = McGetGlobalSeverity();
    }
    int code = WheelCode(results[0], severities[0]);
    if (wheels == 2)
        code += 8 * WheelCode(results[1], severities[1]);
    return code;
}
