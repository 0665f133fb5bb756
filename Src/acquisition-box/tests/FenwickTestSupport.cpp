// The box library's shared test set-up.

#include "FenwickTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/SeaBase.h"

#include <cstdio>
#include <memory>
#include <string>

namespace fenwicktest {

BoxSystemStandIn::BoxSystemStandIn() { fenwick::SetBoxSystemLink(this); }

BoxSystemStandIn::~BoxSystemStandIn() {
    if (fenwick::GetBoxSystemLink() == this)
        fenwick::SetBoxSystemLink(nullptr);
}

CVyrBox* BoxSystemStandIn::Box(unsigned index) { return index == 0 ? box.get() : nullptr; }

CVyrBox* BoxSystemStandIn::GetBox0() {
    calls.push_back(L"GetBox0");
    if (!box && makesBox)
        box = std::make_unique<CVyrBox>(0);
    return box.get();
}

void BoxSystemStandIn::DeleteBox0() {
    calls.push_back(L"DeleteBox0");
    box.reset();
}

bool BoxSystemStandIn::ConfigureBox(CVyrBox& configured, CVyrBoxModuleInterface&) {
    calls.push_back(L"ConfigureBox");
    configured.SetIdentification(modelCode, masterVersion);
    return configures;
}

bool BoxSystemStandIn::StartConversion() {
    calls.push_back(L"StartConversion");
    return true;
}

bool BoxSystemStandIn::StopConversion() {
    calls.push_back(L"StopConversion");
    return true;
}

boxsim::BoxDescription BoxFixture::StandardBox() {
    boxsim::BoxDescription description;
    description.modules = {{0x41, 2, 1, 12}, {0x80, 4, 2, 3}};
    return description;
}

BoxFixture::BoxFixture(boxsim::BoxDescription const& description) : m_description(description) {
    m_device = m_bus->Plug(linkwelltest::U(L"S1"));
    m_interpreter = std::make_unique<boxsim::BoxCommandInterpreter>(m_device, description);
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    sea.AddListLine(L"UsbEndpoints", L"1 2 Out 4 1024 Cmd In");
    sea.AddListLine(L"UsbEndpoints", L"1 2 In 0 1024 Reply Readback");
}

BoxFixture::~BoxFixture() {
    m_tree.Destroy();
    m_interpreter.reset();
}

void BoxFixture::Unplug() { m_bus->Unplug(m_device); }

void BoxFixture::Replug() {
    m_interpreter.reset();
    m_device = m_bus->Plug(linkwelltest::U(L"S1"), [this](std::shared_ptr<boxsim::SimulatedBox> const& device) {
        m_interpreter = std::make_unique<boxsim::BoxCommandInterpreter>(device, m_description);
    });
}

void BoxFixture::Build(std::vector<std::pair<std::wstring, std::wstring>> const& extra) {
    std::vector<std::pair<std::wstring, std::wstring>> lines = {{L"Root.Modules", L"CVyrContainer Box Box"},
                                                                {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"}};
    lines.insert(lines.end(), extra.begin(), extra.end());
    m_tree.Build(lines);
    m_container = dynamic_cast<CVyrContainer*>(m_tree.Find(L"Box"));
    m_usb = dynamic_cast<CUsbInterfaceModule*>(m_tree.Find(L"Usb"));
}

void BoxFixture::BuildTree(std::vector<std::pair<std::wstring, std::wstring>> const& lines) {
    m_tree.Build(lines);
    m_container = dynamic_cast<CVyrContainer*>(m_tree.Find(L"Box"));
    m_usb = dynamic_cast<CUsbInterfaceModule*>(m_tree.Find(L"Usb"));
}

void BoxFixture::OpenCommands() {
    m_usb->open_usb_device();
    m_usb->open_endpoints(1u << 1);
    m_usb->start_io();
}

namespace {

class ProgressRecorder : public fenwick::FlashProgress {
public:
    explicit ProgressRecorder(std::vector<std::wstring>& events) : m_events(events) {}
    void Caption(CString const& text) override { m_events.push_back(L"caption " + std::wstring(text.GetString())); }
    void Range(int maximum) override { m_events.push_back(L"range " + std::to_wstring(maximum)); }
    void Show() override { m_events.push_back(L"show"); }
    void Position(int position) override { m_events.push_back(L"at " + std::to_wstring(position)); }
    void Advance(int steps) override { m_events.push_back(L"+" + std::to_wstring(steps)); }

private:
    std::vector<std::wstring>& m_events;
};

}  // namespace

FileChooser::FileChooser() : m_previous(fenwick::GetFenwickWindows()) { fenwick::SetFenwickWindows(this); }
FileChooser::~FileChooser() { fenwick::SetFenwickWindows(m_previous); }

CString FileChooser::ChooseFile(CString const& title, wchar_t const* filter, CString const& folder) {
    asked.push_back(
        {std::wstring(title.GetString()), std::wstring(filter ? filter : L""), std::wstring(folder.GetString())});
    return answer;
}

std::unique_ptr<fenwick::FlashProgress> FileChooser::MakeFlashProgress() {
    return std::make_unique<ProgressRecorder>(events);
}

void FileChooser::Wait(CVyrContainer& container) {
    container.SetFlashWait([this](unsigned ms) { events.push_back(L"wait " + std::to_wstring(ms)); });
}

std::string Hex(std::vector<boxsim::Record> const& records) {
    std::string text;
    for (boxsim::Record const& record : records) {
        if (!text.empty())
            text += ' ';
        for (uint8_t byte : record) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", byte);
            text += digits;
        }
    }
    return text;
}

std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : platform::testing::TreePath(FENWICK_TESTDATA);
}

}  // namespace fenwicktest
