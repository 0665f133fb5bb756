/*
 * Builds and tears down module trees for tests, collects received blocks under a lock, and makes
 * box serials that carry the process id. The fixture builds its tree from one list line, then
 * pumps until the thread head reports a worker thread id, so a test can queue inputs from its
 * first statement. The serial helpers all start from the same formatted string, so the UTF-16,
 * narrow and message forms of one base agree within a process.
 */
#include "LinkwellTestSupport.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace linkwelltest {

Tree::~Tree() { Destroy(); }

void Tree::Build(std::vector<std::pair<std::wstring, std::wstring>> const& lines) {
    // A failure returns from Build with m_built still false, so Destroy then leaves the manager
    // alone.
    ASSERT_TRUE(m_sea.Create());
    for (auto const& [key, line] : lines)
        m_sea.AddListLine(key.c_str(), line.c_str());
    m_manager.Create(&m_sea, L"Root.Modules");
    m_built = true;
}

void Tree::Destroy() {
    // m_built makes a second call harmless: ~UsbFixture destroys the tree first, and ~Tree calls
    // Destroy again.
    if (m_built && m_manager.RootModule() != nullptr)
        m_manager.DeleteModules();
    m_built = false;
}

void Blocks::Add(unsigned char const* bytes, uint32_t length) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_blocks.emplace_back(bytes, bytes + length);
}

std::vector<std::vector<uint8_t>> Blocks::All() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_blocks;
}

size_t Blocks::Count() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_blocks.size();
}

std::vector<uint8_t> Blocks::Joined() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<uint8_t> joined;
    for (auto const& block : m_blocks)
        joined.insert(joined.end(), block.begin(), block.end());
    return joined;
}

UsbFixture::UsbFixture() {
    m_tree.Build({{L"Root.Modules", L"CThreadHead Head Head"}});
    m_head = dynamic_cast<CThreadHead*>(m_tree.Find(L"Head"));
    EXPECT_NE(m_head, nullptr);
    // The null test comes first, so a failed cast ends in a failed expectation instead of a crash.
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return m_head != nullptr && m_head->WorkerThreadId() != 0; }));
}

UsbFixture::~UsbFixture() { m_tree.Destroy(); }

CString S(wchar_t const* base) {
    CString serial;
    // In process 4711, "Box" becomes "Box.4711".
    serial.Format(L"%s.%d", base, static_cast<int>(getpid()));
    return serial;
}

std::u16string U(wchar_t const* base) {
    CString const serial = S(base);
    std::wstring const wide(serial.GetString());
    return std::u16string(wide.begin(), wide.end());
}

std::string A(wchar_t const* base) { return platform::ToUtf8(S(base)); }

std::wstring NotAvailable(wchar_t const* base) {
    return L"VYR '" + std::wstring(S(base).GetString()) + L"' not available";
}

std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

std::u16string U16(std::string const& text) { return std::u16string(text.begin(), text.end()); }

std::vector<std::wstring> ReportTexts(seatest::ReportRecorder& reports, wchar_t const* fragment) {
    std::vector<std::wstring> texts;
    for (auto const& report : reports.Containing(fragment))
        texts.push_back(report.text);
    return texts;
}

}  // namespace linkwelltest
