// The firmware rows of a box and the texts of their kinds.

#include "acquisition-box/FirmwareTable.h"

#include <iomanip>
#include <sstream>
#include <utility>

namespace {

using Table = std::initializer_list<std::pair<int, wchar_t const*>>;

std::wstring Find(Table table, int key) {
    for (auto const& [k, text] : table)
        if (k == key)
            return text;
    return L"Unknown";
}

wchar_t const* const kHeader[CFirmwareTable::kColumns] = {L"Box",         L"Module",  L"Element", L"Slot",
                                                          L"Kind of PIC", L"Version", L"(Hex)",   L"Date"};

}  // namespace

namespace fenwick {

std::wstring ElementKindText(int kind) {
    return Find({{0, L"(unknown)"}, {1, L"Control-PIC"}, {2, L"ACR-PIC"}, {3, L"FPGA"}, {4, L"FX2LP"}}, kind);
}

std::wstring ModuleKindText(int kind) {
    return Find({{0, L"Host interface"},
                 {1, L"digital"},
                 {2, L"analog other"},
                 {3, L"DAC"},
                 {4, L"ADC"},
                 {5, L"Pulse"},
                 {6, L"Dummy"}},
                kind);
}

std::wstring FirmwareKindText(int kind) {
    return Find({{0, L"USB"},
                 {1, L"Pwr Supply"},
                 {2, L"QRT 24"},
                 {10, L"QRT 25"},
                 {11, L"QRT 26"},
                 {3, L"VAD 96 Ctrl"},
                 {4, L"VAD 96 ACR"},
                 {5, L"Sorel Ctrl"},
                 {6, L"Sorel ACR"},
                 {7, L"VDA 96 Ctrl"},
                 {8, L"VDA 96 ACR"},
                 {9, L"Dummy Ctrl"},
                 {12, L"SPDIF Ctrl"},
                 {13, L"SPORX Ctrl"},
                 {14, L"ADS127LP Ctrl"},
                 {15, L"ADS127HE Ctrl"},
                 {242, L"VUI 07 FX2LP"},
                 {243, L"VYR28 FX2LP"},
                 {244, L"ROVavar FX2LP"},
                 {245, L"VYR48 FX2LP"}},
                kind);
}

}  // namespace fenwick

void CFirmwareTable::Reset() {
    m_rows.clear();
    m_info.clear();
    Row header;
    for (size_t i = 0; i < kColumns; ++i)
        header.cells[i] = kHeader[i];
    m_rows.push_back(std::move(header));
}

void CFirmwareTable::AddElement(CVyrBox const& box, std::wstring const& module, std::wstring const& slot,
                                unsigned address, fenwick::FirmwareRecord const& record) {
    if (record.elementKind == 0)
        return;
    Row row;
    row.cells[0] = box.Name().GetString();
    row.cells[1] = module;
    row.cells[2] = fenwick::ElementKindText(record.elementKind);
    row.cells[3] = slot;
    row.cells[4] = record.elementKind == 3 ? std::wstring(L"-") : fenwick::FirmwareKindText(record.firmwareKind);
    row.cells[5] = std::to_wstring(record.version);
    std::wostringstream hex;
    hex << std::uppercase << std::hex << std::setfill(L'0') << std::setw(2) << record.version;
    row.cells[6] = hex.str();
    std::wostringstream date;
    if (record.year != 0)
        date << record.year + 2000 << L"-" << std::setfill(L'0') << std::setw(2) << record.month << L"-" << std::setw(2)
             << record.day;
    else
        date << L"-";
    row.cells[7] = date.str();
    row.flashable = record.flashable;
    m_rows.push_back(std::move(row));
    m_info.push_back({box.Index(), address, &record});
}

void CFirmwareTable::AddBox(CVyrBox const& box) {
    if (m_rows.empty())
        Reset();
    fenwick::BoxFirmware const& firmware = box.Firmware();
    AddElement(box, L"Host interface", L"-", 0, firmware.host);
    AddElement(box, L"USB", L"-", 1, firmware.usb[0]);
    AddElement(box, L"USB", L"-", 1, firmware.usb[1]);
    AddElement(box, L"Power supply", L"-", 16, firmware.power);
    for (size_t i = 0; i < firmware.modules.size(); ++i) {
        fenwick::ModuleFirmware const& module = firmware.modules[i];
        size_t const slot = firmware.boxKind == 2 ? i : i + 1;
        for (fenwick::FirmwareRecord const& element : module.elements)
            AddElement(box, fenwick::ModuleKindText(module.moduleKind), std::to_wstring(slot), module.address, element);
    }
}

CFirmwareTable::RowInfo const* CFirmwareTable::GetRowInfo(size_t index) const {
    return index < m_info.size() ? &m_info[index] : nullptr;
}
