#include "RunTestSupport.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"

#include "evaluation/QEvStoreServer.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

namespace runtest {

IMPLEMENT_DYNCREATE(CRunRelay, CRailwayStation)
IMPLEMENT_DYNCREATE(CRunFeeder, CRailwayStation)
IMPLEMENT_DYNCREATE(CRunPackets, CSpecialModeClient)
IMPLEMENT_DYNCREATE(CRunLearnFileDlg, CModule)

namespace {

CModuleRegister g_runRelay(RUNTIME_CLASS(CRunRelay), L"CRunRelay");
CModuleRegister g_runFeeder(RUNTIME_CLASS(CRunFeeder), L"CRunFeeder");
CModuleRegister g_runPackets(RUNTIME_CLASS(CRunPackets), L"CRunPackets");
CModuleRegister g_runLearnFileDlg(RUNTIME_CLASS(CRunLearnFileDlg), L"CRunLearnFileDlg");

void SetKey(CClavisPODOwner& clavis, QClavis const& key) {
    clavis.Mode(key.part[0]);
    clavis.Instrument(key.part[1]);
    clavis.Channel(key.part[2]);
    clavis.Location(key.part[3]);
    clavis.Parameter(key.part[4]);
    clavis.Sensor(key.part[5]);
}

}  // namespace

CRunRelay::CRunRelay()
    : CRailwayStation(true, [this](CTrain const& train) {
          for (unsigned output = 0; output < OutputCount(); ++output)
              if (CtOutputWire* wire = OutWire(output))
                  wire->SendData(train);
      }) {}

void CRunFeeder::Send(CTrain const& train) {
    for (unsigned output = 0; output < OutputCount(); ++output)
        if (CtOutputWire* wire = OutWire(output))
            wire->SendData(train);
}

void CRunLearnFileDlg::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    SetClassName(L"CQLearnFileDlg");
}

void CRunLearnFileDlg::OnUserIfCommand(int command) {
    commands.push_back(command);
    CQEvLearnStore* store = CEvStoreServer<CQEvLearnStore>::Object().Store(-1);
    if (folder.empty() || store == nullptr || (command != 1 && command != 2))
        return;
    std::filesystem::path const file = folder / (platform::ToUtf8(CQtParamInstance().BaseType()) + ".learn");
    CString const path(file.wstring().c_str());
    if (command == 1 && std::filesystem::exists(file)) {
        CFile in(path, CFile::modeRead | CFile::typeBinary);
        EXPECT_TRUE(store->ReadAndTranslateLearnTables(in));
    } else if (command == 2) {
        CFile out(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        EXPECT_TRUE(store->WriteLearnTables(out));
    }
}

long CRunPackets::OnSpecialPostCreate() {
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CRunPackets::OnPacket), L"In", nullptr, false);
    return 0;
}

long CRunPackets::OnPacket(unsigned long, void const* data, wchar_t const*, void const*) {
    CSimpleParameterPacket const view(*static_cast<CSimpleDataPacket const*>(data));
    std::array<int, 10> ints{};
    for (unsigned i = 0; i < ints.size() && i < view.NInts(); ++i)
        ints[i] = view.IValue(i);
    packets.push_back(ints);
    return 1;
}

CMeasuringResultScalar MakeScalar(QClavis const& key, float value, int trigger, int64_t position) {
    CMeasuringResultScalar result;
    SetKey(result.clavis(), key);
    result.value() = value;
    result.trigger() = trigger;
    result.cell() = position;
    result.unit() = CMeasuringUnit(CMeasuringUnit::muPascal);
    return result;
}

CSignalieee32 MakeSpectrum(QClavis const& key, std::vector<float> const& values, int trigger, int64_t position) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(values.size()));
    description.X(0).delta(0.5f);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muHertz);
    description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal);
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (size_t i = 0; i < values.size(); ++i)
        signal.begin()[i] = values[i];
    SetKey(signal.clavis(), key);
    signal.trigger() = trigger;
    signal.cell() = position;
    return signal;
}

}  // namespace runtest
