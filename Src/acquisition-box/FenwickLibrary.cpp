// The library's start-up and end, its module classes, its texts and its two hooks.

#include "acquisition-box/FenwickLibrary.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrContainer.h"
#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrSystemModule.h"
#include "acquisition-box/VyrSystemLink.h"

#include "Bellcove/PrWin.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

#include <iterator>

AFX_EXTENSION_MODULE FenwickDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_libraryLifetime(FenwickDLL, L"Fenwick.DLL Initializing!\n",
                                                   L"Fenwick.DLL Terminating!\n");

CModuleRegister g_vyrContainer(RUNTIME_CLASS(CVyrContainer), L"CVyrContainer");
CModuleRegister g_vyrDataToMux(RUNTIME_CLASS(CVyrDataToMux), L"CVyrDataToMux");
CModuleRegister g_vyrSystemModule(RUNTIME_CLASS(CVyrSystemModule), L"CVyrSystemModule");

wchar_t const* const kFlashResults[] = {L"Flashing succeeded",   L"Flashing cacelled", L"Flashing failed",
                                        L"Flash file not found", L"Wrong file type",   L"Flashing not supported"};

wchar_t const* const kSupplyErrors[] = {L"V_pwr < 3.6V", L"V_3V3 < 3.1V",  L"V_ref error",
                                        L"GND error",    L"V_rect < 5.3V", L"V_rect < 5.0V"};

wchar_t const* const kXmlNames[] = {L"Modules", L"VYR", L"touched", L"Kind", L"Address"};

wchar_t const* const kModuleSort =
    L"<?xml version=\"1.0\"?>\n"
    L"<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">\n"
    L"  <xsl:template match=\"Modules\">\n"
    L"    <xsl:copy>\n"
    L"      <xsl:apply-templates select=\"@*\"/>\n"
    L"      <xsl:apply-templates select=\"node()\">\n"
    L"        <xsl:sort select=\"@Id\"/>\n"
    L"      </xsl:apply-templates>\n"
    L"    </xsl:copy>\n"
    L"  </xsl:template>\n"
    L"  <xsl:template match=\"@*|node()\">\n"
    L"    <xsl:copy>\n"
    L"      <xsl:apply-templates select=\"@*|node()\"/>\n"
    L"    </xsl:copy>\n"
    L"  </xsl:template>\n"
    L"</xsl:stylesheet>\n";

template <size_t N>
wchar_t const* At(wchar_t const* const (&table)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? table[index] : L"";
}

fenwick::FenwickWindows* g_windows = nullptr;
fenwick::BoxSystemLink* g_boxSystem = nullptr;

}  // namespace

CString FenwickLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

namespace fenwick {

wchar_t const* FlashResultText(int code) { return At(kFlashResults, code); }
wchar_t const* SupplyErrorText(int bit) { return At(kSupplyErrors, bit); }
wchar_t const* XmlName(int code) { return At(kXmlNames, code); }
wchar_t const* ModuleSortStylesheet() { return kModuleSort; }

SettingsSheet::~SettingsSheet() = default;
FenwickWindows::~FenwickWindows() = default;
std::unique_ptr<FlashProgress> FenwickWindows::MakeFlashProgress() { return {}; }
int FenwickWindows::QueryBootSector() { return 2; }
FlashProgress::~FlashProgress() = default;
SystemDialog::~SystemDialog() = default;
DemuxDialog::~DemuxDialog() = default;

StatusDialog::~StatusDialog() = default;

ModuleStatusDialog::~ModuleStatusDialog() = default;

void SetFenwickWindows(FenwickWindows* windows) { g_windows = windows; }
FenwickWindows* GetFenwickWindows() { return g_windows; }

FenwickWindows* FenwickWindowsOrReport(wchar_t const* what) {
    if (g_windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: the box windows (FenwickUi) are not loaded.\n",
                      what);
    return g_windows;
}

void SetBoxSystemLink(BoxSystemLink* link) { g_boxSystem = link; }
BoxSystemLink* GetBoxSystemLink() { return g_boxSystem; }
CResourceSea* SystemConfigurationSea() { return g_boxSystem != nullptr ? g_boxSystem->ConfigurationSea() : nullptr; }
int SystemMasterFrequency() { return g_boxSystem != nullptr ? g_boxSystem->MasterSamplingFrequency() : 0; }
int SystemMaxClockFrequency() { return g_boxSystem != nullptr ? g_boxSystem->MaxClockFrequency() : 0; }

}  // namespace fenwick
