#include "usb-interface/UsbEndpointList.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace linkwell {

wchar_t const* const kEndpointListComment =
    L"Endpoint-Idx / Transfer-Type / Direction / Queue-Len /Receiver-BlockLength /  Wire Name / Wire Type";

namespace {

wchar_t const* const kListName = L"UsbEndpoints";

// A whole column as a decimal integer within int; false otherwise.
bool ParseInt(wchar_t const* text, int& value) {
    if (text == nullptr)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    long const parsed = std::wcstol(text, &end, 10);
    while (end != nullptr && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    if (end == text || end == nullptr || *end != L'\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

wchar_t FirstLetter(wchar_t const* text) {
    if (text == nullptr)
        return L' ';
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[0])));
}

void Report(unsigned line, wchar_t const* what, wchar_t const* text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"CUsbInterfaceModule: \"UsbEndpoints\" line %u: %s '%s' kept as it was\n", line, what,
                  text != nullptr ? text : L"");
}

void ReadNumber(CResourceEntry& line, unsigned column, unsigned lineNumber, int& value) {
    wchar_t const* text = line.EintragText(column);
    if (text == nullptr)
        return;
    if (!ParseInt(text, value))
        Report(lineNumber, L"no integer", text);
}

void ReadLine(CResourceEntry& line, unsigned lineNumber, EndpointInfo& entry) {
    ReadNumber(line, 0, lineNumber, entry.number);
    ReadNumber(line, 1, lineNumber, entry.transferType);
    // A missing direction reads as a blank: out.
    wchar_t const direction = FirstLetter(line.EintragText(2));
    entry.direction = direction == L'C'   ? EndpointInfo::kControl
                      : direction == L'I' ? EndpointInfo::kIn
                                          : EndpointInfo::kOut;
    ReadNumber(line, 3, lineNumber, entry.queueLength);
    ReadNumber(line, 4, lineNumber, entry.blockLength);
    if (wchar_t const* wireName = line.EintragText(5))
        entry.wireName = wireName;
    wchar_t const* wireType = line.EintragText(6);
    switch (FirstLetter(wireType)) {
    case L'I': entry.wireType = EndpointInfo::kWireIn; break;
    case L'O': entry.wireType = EndpointInfo::kWireOut; break;
    case L'R': entry.wireType = EndpointInfo::kWireReadback; break;
    case L' ': break;
    default: Report(lineNumber, L"unknown wire type", wireType); break;
    }
    entry.opened = false;
    entry.wire = nullptr;
}

wchar_t const* DirectionText(int direction) {
    return direction == EndpointInfo::kControl ? L"Ctrl" : direction == EndpointInfo::kIn ? L"In" : L"Out";
}

wchar_t const* WireTypeText(int wireType) {
    switch (wireType) {
    case EndpointInfo::kWireIn: return L"In";
    case EndpointInfo::kWireOut: return L"Out";
    case EndpointInfo::kWireReadback: return L"Readback";
    default: return L"??";
    }
}

}  // namespace

CString EndpointInfo::Refusal() const {
    CString reason;
    if (direction != kOut && direction != kIn)
        reason = L"the control direction has no endpoint class";
    else if (wireType != kWireIn && wireType != kWireOut && wireType != kWireReadback)
        reason = L"the wire type is unknown";
    else if (queueLength < 0 || queueLength > kMaxQueueLength)
        reason.Format(L"the queue length is outside 0 to %d", kMaxQueueLength);
    else if (transferType < 1 || transferType > 3)
        reason = L"the transfer type is not 1, 2 or 3";
    else if (wireType != kWireOut && direction == kIn && queueLength > 0)
        reason = L"a queued input needs the wire type \"Out\"";
    else if (wireType == kWireOut && (direction != kIn || queueLength == 0))
        reason = L"the wire type \"Out\" needs a queued input";
    else if (wireType == kWireOut && (blockLength <= 0 || blockLength > kMaxBlockLength))
        reason.Format(L"the receiver block length is outside 1 to %d", kMaxBlockLength);
    return reason;
}

void ReadEndpointList(CResourceSea& sea, EndpointTable& table) {
    table.count = 0;
    CResourceList list(static_cast<CResourceSea const*>(&sea), kListName);
    if (list.Status() < 0)
        return;
    unsigned lineNumber = 0;
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        ++lineNumber;
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        if (table.count == EndpointTable::kEntries) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CUsbInterfaceModule: \"UsbEndpoints\" line %u: the table holds %u endpoints; the line "
                          L"is left out\n",
                          lineNumber, EndpointTable::kEntries);
            continue;
        }
        ReadLine(*line, lineNumber, table.entries[table.count]);
        ++table.count;
    }
}

void WriteEndpointList(CResourceSea& sea, EndpointTable const& table) {
    CResourceList list(&sea, kListName);
    list.RemoveAll();
    if (CResourceEntry* comment = list.AddLineHead())
        comment->SetToComment(kEndpointListComment);
    for (unsigned i = 0; i < table.count && i < EndpointTable::kEntries; ++i) {
        EndpointInfo const& entry = table.entries[i];
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            return;
        line->SetInt(entry.number, 0);
        line->SetInt(entry.transferType, 1);
        line->SetText(DirectionText(entry.direction), 2);
        line->SetInt(entry.queueLength, 3);
        line->SetInt(entry.blockLength, 4);
        line->SetText(entry.wireName, 5);
        line->SetText(WireTypeText(entry.wireType), 6);
    }
}

}  // namespace linkwell
