/*
 * Builds a small running module tree around a process image, so that a test can play the PLC:
 * write inputs, step a cycle, then read outputs and the commands issued. The Rig constructor
 * writes the configuration file and publishes its path before it starts the tree. Flow-control
 * commands travel through the dispatcher to the recording centre, where they gather until
 * TakeCalls removes them. The plug-in handle and the test clock are shared by the whole process;
 * the Rig destructor hands the clock back.
 */
#include "PluvarRig.h"
#include "platform/testing/BuildPaths.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "parallel-plc/ExtControl.h"

#include "evaluation/QEvStoreServer.h"
#include "parallel-plc/ParIoStatus.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace pluvartest {

long CRecordingCentre::OnFlowControl(unsigned long code, void const* data, wchar_t const* text, void const*) {
    // Sampled first, so that neither the callback nor the answer can influence it. Until the rig
    // has set image, busy is false.
    bool const busy =
        image != nullptr && image->GetBit(static_cast<int>(busyPlace.x), static_cast<int>(busyPlace.y)) != 0;
    // A null text gets a mark of its own, which keeps it apart from an empty one.
    calls.push_back({code, text != nullptr ? text : L"<null>", busy});
    // Runs before the answer is looked up, so the callback can still change what this very call
    // returns.
    if (during)
        during(code);
    if (code == 22 && data != nullptr) {
        auto const* record = static_cast<CExtCmdRecord const*>(data);
        externalArguments.emplace_back(record->arguments != nullptr ? record->arguments : L"");
        // Copies no more than the record holds. An answer of 5 characters with capacity 8 gets its
        // zero at index 5; with capacity 5 it fills the record and no zero is added.
        std::size_t const n = std::min<std::size_t>(externalAnswer.size(), static_cast<std::size_t>(record->capacity));
        std::copy_n(externalAnswer.begin(), n, record->answer);
        if (n < static_cast<std::size_t>(record->capacity))
            record->answer[n] = 0;
    }
    auto const found = answers.find(code);
    return found != answers.end() ? found->second : 0;
}

ShopWithCodes::ShopWithCodes(std::vector<int> const& codes) : m_shop(std::make_unique<CResultShop>()) {
    int location = 1;
    // The rising location gives each entry its own key, even when a code is repeated.
    for (int code : codes)
        m_shop->AddErrorEntry(QClavis(1, 1001, 1, location++, 150, -1), code, 2.0f, 1.0f, 0.5f, 100.0f);
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, m_shop.get());
    m_shop->FehlercodesHolen(listed, -1);
}

// The destructor body runs before m_shop is destroyed, so Release comes while the shop still
// exists.
ShopWithCodes::~ShopWithCodes() { CEvStoreServer<CResultShop>::Object().Release(-1); }

void LoadPlugin() {
    // The static keeps this to one load per process, and RTLD_NOW makes an unresolved function
    // show up here instead of at its first call.
    static void* const plugin = dlopen(platform::testing::BinPath(PLUVAR_PLUGIN).c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
}

std::string Hex(std::string const& bytes) {
    std::string hex;
    for (char c : bytes) {
        char two[3];
        // Without the cast a negative char would be sign-extended and print as eight digits; byte
        // e4 must give "e4".
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        hex += two;
    }
    return hex;
}

std::string Unhex(std::string const& hex) {
    std::string bytes;
    // Takes whole pairs only: "4a4b" gives two bytes, and a single digit left at the end is
    // dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string Testdata(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return std::string(folder != nullptr ? folder : "testdata") + "/" + name;
}

std::vector<std::string> With(std::vector<std::string> lines, std::vector<std::string> const& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

namespace {
DWORD g_time = 0;
DWORD TestTime() { return g_time; }
}  // namespace

// Time stands still between calls. The tick source is installed anew each time because the
// destructor of an earlier rig has removed it.
void SetTime(DWORD milliseconds) {
    g_time = milliseconds;
    CParIoStatus::SetTickSource(&TestTime);
}

DWORD Time() { return g_time; }

std::vector<std::string> List(std::string const& name, std::vector<std::string> const& lines) {
    std::vector<std::string> entry{name + ": {"};
    for (std::string const& line : lines)
        entry.push_back("\t" + line);
    entry.push_back("} \t;-- " + name);
    return entry;
}

Rig::Rig(std::vector<std::string> const& modules, std::vector<std::string> const& settings, int inputs, int outputs,
         std::function<void(CModule& root, CBufferManager& image)> const& extra)
    : folder("pluvar-tests") {
    LoadPlugin();
    std::filesystem::path const file = folder / "ParIoConf.sea";
    {
        // Binary mode keeps the written line ends as they are; the block closes the file before
        // the image can read it.
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF";
        out << "Image_BufferParams: " << inputs << " " << outputs << "\r\n";
        for (std::string const& line : List("Image_IoModules", modules))
            out << line << "\r\n";
        for (std::string const& line : settings)
            out << line << "\r\n";
    }
    CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString(file.c_str()));
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    centre = new CRecordingCentre;
    centre->SetUserIfName(L"Centre");
    centre->Create(L"Centre", &root);
    root.AddModule(centre);
    dispatcher.AddClient(mcAblaufsteuerKommando, centre, AsCommandHandler(&CRecordingCentre::OnFlowControl), L"Centre",
                         nullptr);
    image = new CBufferManager;
    image->SetUserIfName(L"Image");
    image->Create(L"Image", &root);
    root.AddModule(image);
    centre->image = image;
    // Runs before the start commands, so added modules go through the same start as the image.
    if (extra)
        extra(root, *image);
    dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    root.PostCreate();
    dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
}

Rig::~Rig() {
    // Shutdown goes out first, while the tree, the path entry and the test clock are still in
    // place.
    dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    CSeaBase::ApplicationSea()->Delete(L"Image-ParIoFile");
    CParIoStatus::SetTickSource(nullptr);
}

std::string Rig::Area(int start, int length) {
    std::string bytes(static_cast<std::size_t>(length), 0);
    image->ReadArea(start, length, bytes.data());
    return bytes;
}

long Rig::Broadcast(wchar_t const* command, wchar_t const* text, unsigned long number, void const* data) {
    return dispatcher.ProcessCommand(command, number, data, text);
}

// Gives null when the image has no tree, the name is unknown or the module is of another family.
CParIoModule* Rig::Object(wchar_t const* name) {
    CModuleTreeManager* tree = image->IoModuleTree();
    return tree != nullptr ? dynamic_cast<CParIoModule*>(tree->FindModule(name)) : nullptr;
}

std::vector<std::wstring> Rig::Messages(wchar_t const* fragment) {
    std::vector<std::wstring> texts;
    for (auto const& report : reports.Containing(fragment))
        texts.push_back(report.text);
    return texts;
}

std::vector<Call> Rig::TakeCalls() {
    std::vector<Call> taken = std::move(centre->calls);
    // A moved-from vector has no guaranteed content, so clear makes sure the next take starts
    // empty.
    centre->calls.clear();
    return taken;
}

}  // namespace pluvartest
