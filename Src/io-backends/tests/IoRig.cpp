#include "IoRig.h"

#include "io-backends/common/FieldbusPortModule.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace iotest {

void LoadPlugins() {
    static bool const loaded = [] {
        for (char const* plugin : {TOLVAR_PLUGIN, TOLVIX_PLUGIN, FIELDOR_PLUGIN, FIELDANE_PLUGIN})
            if (dlopen(plugin, RTLD_NOW | RTLD_GLOBAL) == nullptr) {
                ADD_FAILURE() << dlerror();
                return false;
            }
        return true;
    }();
    ASSERT_TRUE(loaded);
}

CardNamespace::CardNamespace() {
    static int counter = 0;
    m_name = "t" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    setenv("SONVARA_SIMCARD", m_name.c_str(), 1);
}

CardNamespace::~CardNamespace() { unsetenv("SONVARA_SIMCARD"); }

Rig::Rig() {
    LoadPlugins();
    simcard::ClearLog();
    simcard::ClearFailures();
}

Rig::~Rig() {
    End();
    simcard::ClearFailures();
}

void Rig::End() {
    tree.root.SubModules().DeleteAllModules();
    tree.decoder = nullptr;
}

simcard::Card& Rig::Plug(simcard::Family family, int board, uint32_t inputs, uint32_t outputs) {
    std::string reason;
    plugged.push_back(simcard::Card::Create(family, board, inputs, outputs, &reason));
    EXPECT_NE(plugged.back(), nullptr) << reason;
    return *plugged.back();
}

void Rig::Set(std::wstring const& key, std::wstring const& value) {
    CSeaBase::ApplicationSea()->LookupSetString(key.c_str(), CString(value.c_str()));
}

std::wstring Rig::Setting(std::wstring const& key) {
    CString value = L"<none>";
    CSeaBase::ApplicationSea()->LookupString(lookup::readonly, key.c_str(), value);
    return value.GetString();
}

CBufferManager* Rig::AddImage(wchar_t const* className, int inputs, int outputs) {
    std::filesystem::path const file = folder.Path() / "ParIoConf.sea";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF";
        if (inputs >= 0 && outputs >= 0)
            out << "Image_BufferParams: " << inputs << " " << outputs << "\r\n";
    }
    Set(L"Image-ParIoFile", file.wstring());
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    EXPECT_NE(runtimeClass, nullptr) << "class not registered";
    if (runtimeClass == nullptr)
        return nullptr;
    auto* image = dynamic_cast<CBufferManager*>(runtimeClass->CreateObject());
    return tree.Add<CBufferManager>(tree.root, L"Image", L"Image", image);
}

CFieldbusPortModule* Rig::AddPort(wchar_t const* className) {
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    EXPECT_NE(runtimeClass, nullptr) << "class not registered";
    if (runtimeClass == nullptr)
        return nullptr;
    auto* port = dynamic_cast<CFieldbusPortModule*>(runtimeClass->CreateObject());
    tree.Add<CModule>(tree.root, L"Port", L"PlcText", port);
    tree.Add<CModuleOutputWire>(*port, L"Output", L"Lines");
    tree.Add<CModuleInputWire>(*port, L"Input", L"Answers");
    tree.decoder = tree.Add<plexotest::RecordingDecoder>(tree.root, L"Decoder", L"Decoder");
    tree.Add<CModuleInputWire>(*tree.decoder, L"In", L"Lines");
    tree.Add<CModuleOutputWire>(*tree.decoder, L"Out", L"Answers");
    return port;
}

std::vector<std::wstring> Rig::Messages(wchar_t const* fragment) {
    std::vector<std::wstring> texts;
    for (auto const& report : reports.Containing(fragment))
        texts.push_back(report.text);
    return texts;
}

}  // namespace iotest
