/*
 * Collects additional information about a test as name and value pairs and carries them, with the
 * serial number, into and out of an archive chunk. FillDataContent gathers the pairs from the
 * resource seas through ZusatzInfosBeschaffen and ConfiguredInfos, WriteChunk writes them, and
 * ReadChunk brings them back in the same field order. Beside m_items, m_reserved holds a byte
 * width per name, which decides whether ZusatzInfoAendern may replace a value without the chunk
 * growing. A change to one map therefore has to consider the other.
 */
#include "archive/GtrInfoStore.h"

#include "archive/CairnelStrings.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/TestRunState.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <ctime>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CGtrInfoStore, CStoreModule)

namespace {

CString InfoStoreSeaText(CResourceSea* sea, wchar_t const* name) {
    return sea ? sea->LookupGetString(name, 0, CString()) : CString();
}

int InfoStoreSeaInt(CResourceSea* sea, wchar_t const* name, int fallback) {
    return sea ? sea->LookupGetInt(name, 0, fallback) : fallback;
}

size_t InfoStoreUtf8Size(CString const& text) { return platform::WideToUtf8(text.GetString()).size(); }

// The longest head of `text` whose UTF-8 form takes at most `bytes` bytes.
CString InfoStoreCutToBytes(CString const& text, size_t bytes) {
    // Counts character by character so that no UTF-8 sequence is cut: "aäöb" at 4 bytes keeps
    // "aä", which takes 3, because "ö" would make 5.
    int kept = 0;
    size_t used = 0;
    for (; kept < text.GetLength(); ++kept) {
        const size_t next = platform::WideToUtf8(std::wstring_view(text.GetString() + kept, 1)).size();
        if (used + next > bytes)
            break;
        used += next;
    }
    return text.Left(kept);
}

// Colons at both ends go, the others become full stops.
CString InfoStoreItemName(CString name) {
    // Trimming comes first, or the outer colons would turn into full stops: ":Motor:Typ:" has to
    // give "Motor.Typ".
    name.Trim(L":");
    name.Replace(L':', L'.');
    return name;
}

// The text of a sea entry without its enclosing double quotes.
CString InfoStoreUnquoted(CString text) {
    if (text.GetLength() > 2 && text[0] == L'"' && text[text.GetLength() - 1] == L'"')
        return text.Mid(1, text.GetLength() - 2);
    return text;
}

bool InfoStoreListFilled(CResourceSea* sea) {
    if (sea == nullptr || !sea->IsListEntry(L"AdditionalArchiveInfos"))
        return false;
    CResourceList list(sea, L"AdditionalArchiveInfos");
    return !list.IsEmpty();
}

// "-" is what ConfiguredInfos stores for an entry that was not found, so it weighs no more than an
// empty text.
bool InfoStoreNoValue(CString const& value) { return value.IsEmpty() || value == L"-"; }

}  // namespace

CGtrInfoStore::CGtrInfoStore() : CStoreModule("GtIS") {}

CGtrInfoStore::~CGtrInfoStore() = default;

void CGtrInfoStore::Create(CString const& name, CModule* parent) {
    CStoreModule::Create(name, parent);
    m_commentName = CairnelLoadString(cairnel_text::Comment);
    if (m_commentName.IsEmpty())
        m_commentName = L"Comment";
}

void CGtrInfoStore::ResetContent() { CStoreModule::ResetContent(); }

bool CGtrInfoStore::HatZusatzInfo(wchar_t const* name) const {
    CString value;
    return m_items.Lookup(name, value) != FALSE;
}

CString CGtrInfoStore::ZusatzInfo(wchar_t const* name) const {
    CString value;
    return m_items.Lookup(name, value) ? value : CString(L"-");
}

bool CGtrInfoStore::ZusatzInfoZu(wchar_t const* name, CString& value) const {
    return m_items.Lookup(name, value) != FALSE;
}

unsigned CGtrInfoStore::ReservedWidth(wchar_t const* name) const {
    const auto found = m_reserved.find(CString(name));
    return found == m_reserved.end() ? 0 : found->second;
}

void CGtrInfoStore::SetReservedWidth(wchar_t const* name, unsigned width) {
    if (width == 0)
        m_reserved.erase(CString(name));
    else
        m_reserved[CString(name)] = width;
}

// Sets a value without regard to the chunk size. A value wider than the reservation removes it, so
// callers that want a certain width set it after the value, as ZusatzInfosBeschaffen does.
void CGtrInfoStore::ZusatzInfoSetzen(wchar_t const* name, CString value) {
    const unsigned width = ReservedWidth(name);
    if (width != 0 && InfoStoreUtf8Size(value) > width)
        m_reserved.erase(CString(name));
    m_items.SetAt(name, value);
}

// Changes only an item that exists. With 5 bytes reserved, "Müller" takes 7: it is refused without
// cut and stored as "Müll" with it.
bool CGtrInfoStore::ZusatzInfoAendern(wchar_t const* name, CString const& value, bool cut) {
    if (!HatZusatzInfo(name))
        return false;
    const unsigned width = ReservedWidth(name);
    // Widths count bytes of the stored form, so a value that fits never grows the chunk; an
    // item without a reserved width takes only the empty value.
    if (InfoStoreUtf8Size(value) <= width) {
        m_items.SetAt(name, value);
        return true;
    }
    if (!cut || width == 0)
        return false;
    m_items.SetAt(name, InfoStoreCutToBytes(value, width));
    return true;
}

// The bias is the minutes to add to local time to reach UTC, so its sign is the reverse of the one
// shown: -60 gives "-60 (UTC +1h)", -330 gives "-330 (UTC +5½h)" and 210 gives "210 (UTC -3½h)".
CString CGtrInfoStore::TimeZoneText(int bias) {
    CString text;
    if (bias % 60 == 0) {
        text.Format(L"%d (UTC %+dh)", bias, -bias / 60);
        return text;
    }
    // The bias itself is written; the text gives the whole hours and the half.
    if (bias > 0)
        text.Format(L"%d (UTC -%d½h)", bias, bias / 60);
    else
        text.Format(L"%d (UTC +%d½h)", bias, -bias / 60);
    return text;
}

void CGtrInfoStore::ZusatzInfosBeschaffen() {
    CResourceSea* messages = CSeaBase::MessagesSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    ResetZusatzinfos();
    if (messages && messages->HasEntry(L"ArchiveInfosCommentName"))
        m_commentName = InfoStoreSeaText(messages, L"ArchiveInfosCommentName");
    const CString comment = InfoStoreSeaText(messages, L"ArchiveInfosComment");
    unsigned width = unsigned(std::max(0, InfoStoreSeaInt(messages, L"ArchiveInfosCommentReservedLen", 0)));
    if (!comment.IsEmpty()) {
        ZusatzInfoSetzen(m_commentName, comment);
        // At least one byte more than the comment needs is reserved: "abc" gets 4 without a
        // configured length and 20 with a configured length of 20.
        width = std::max<unsigned>(width, unsigned(InfoStoreUtf8Size(comment)) + 1);
    }
    if (width != 0)
        SetReservedWidth(m_commentName, width);
    ZusatzInfoSetzen(L"{SoftwareVersion}", L"Sonvara " + InfoStoreSeaText(application, L"Software-Version"));
    const CString boxSerial = InfoStoreSeaText(messages, L"VyrBoxSerial");
    if (!boxSerial.IsEmpty())
        ZusatzInfoSetzen(L"{VyrBoxSerial}", boxSerial);
    const int generalVersion = InfoStoreSeaInt(messages, L"GeneralDbVersion", -1);
    // A missing version reads as -1, and then neither database item is set. When only the
    // candidate version is missing, its item says -1.
    if (generalVersion >= 0) {
        CString number;
        number.Format(L"%d", generalVersion);
        ZusatzInfoSetzen(L"{GeneralDbVersion}", number);
        number.Format(L"%d", InfoStoreSeaInt(messages, L"CandidateDbVersion", -1));
        ZusatzInfoSetzen(L"{CandidateDbVersion}", number);
    }
    static wchar_t const* const controls[] = {L"ManualCC", L"ManualF5", L"WavePlayback"};
    const int control = McGetTestRunControl();
    if (control >= 1 && control <= 3)
        ZusatzInfoSetzen(L"{TestRunControlMode}", controls[control - 1]);
    ZusatzInfoSetzen(L"{LocalTimeZone}", TimeZoneText(platform::TimeZoneBiasMinutes(std::time(nullptr))));
    const CString projectSerial = InfoStoreSeaText(application, L"Brenlo.Project.Serial");
    if (!projectSerial.IsEmpty())
        ZusatzInfoSetzen(L"{Project.Serial}", projectSerial);
    if (InfoStoreListFilled(application) || InfoStoreListFilled(messages))
        ConfiguredInfos(application, messages);
}

// Keeps the configured lists from replacing the comment and the serial number. The names are
// compared without regard to case, in English and German, and so is the current comment name.
bool CGtrInfoStore::MayBeSet(CString const& name) const {
    for (wchar_t const* reserved : {L"Comment", L"Kommentar", L"Serial", L"Seriennummer"})
        if (name.CompareNoCase(reserved) == 0)
            return false;
    return name.CompareNoCase(m_commentName) != 0;
}

// Works through two lists. Entries of the application's list name a sea entry to look up and
// overwrite what is there, while entries of the messages' list bring their own value and give way
// to a different real one already set. Swapping the loops would change which list wins.
void CGtrInfoStore::ConfiguredInfos(CResourceSea* application, CResourceSea* messages) {
    if (application && application->IsListEntry(L"AdditionalArchiveInfos")) {
        CResourceList list(application, L"AdditionalArchiveInfos");
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            CResourceEntry& line = *list.GetCurrentLine();
            const CString name = InfoStoreItemName(line.GetStringFb(0, L""));
            const CString source = line.GetStringFb(1, L"Messages");
            if (!MayBeSet(name))
                continue;
            // The first letter chooses the sea: A the application's, S the status sea, anything
            // else the messages', which is also the default for a line without a source.
            CResourceSea* sea = source.Left(1) == L"A"   ? application
                                : source.Left(1) == L"S" ? CSeaBase::StatusSea()
                                                         : messages;
            CResourceEntry* entry = sea ? sea->FindEntry(name) : nullptr;
            CString value = L"-";
            if (entry) {
                entry->GetLineValuePart(value);
                value = InfoStoreUnquoted(value);
            }
            // A missing entry reserves the width of its "-"; an empty one reserves none.
            const unsigned width = entry ? unsigned(InfoStoreUtf8Size(value)) : 1u;
            // "{-}" stands for a value meant to be empty. The width was measured before, so the
            // item is stored empty but with 3 bytes reserved.
            ZusatzInfoSetzen(name, value == L"{-}" ? CString() : value);
            SetReservedWidth(name, width);
        }
    }
    if (messages && messages->IsListEntry(L"AdditionalArchiveInfos")) {
        CResourceList list(messages, L"AdditionalArchiveInfos");
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            CResourceEntry& line = *list.GetCurrentLine();
            const CString name = InfoStoreItemName(line.GetStringFb(0, L""));
            CString value = line.GetStringFb(1, L"");
            const int width = line.GetIntFb(2, 0);
            if (!MayBeSet(name))
                continue;
            if (value == L"{-}")
                value.Empty();
            CString existing;
            const bool exists = ZusatzInfoZu(name, existing);
            // A new name, an equal value, or a real value over an empty one or "-" is set. With
            // "A1" stored, "B2" is reported as a conflict and "A1" stays; "-" changes nothing and
            // is not reported.
            if (!exists || existing == value || (InfoStoreNoValue(existing) && !InfoStoreNoValue(value)))
                ZusatzInfoSetzen(name, value);
            else if (!InfoStoreNoValue(value))
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                              L"Additional Archive Infos: conflicting entries for '%s'!\n", name);
            // Widths only grow here, so a smaller request does not shrink the room reserved by the
            // application's list.
            if (width > 0 && unsigned(width) > ReservedWidth(name))
                SetReservedWidth(name, unsigned(width));
        }
    }
}

void CGtrInfoStore::FillDataContent() {
    HabeDatenErhalten(true);
    m_dataReceived = false;
    m_serial = McGetSerial();
    const CString passage = InfoStoreSeaText(CSeaBase::MessagesSea(), L"CandidatePassage");
    if (!passage.IsEmpty())
        m_serial += L"(" + passage + L")";
    m_freeData.clear();
    m_furtherData.clear();
    ZusatzInfosBeschaffen();
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        CResourceList list(messages, L"CollectedAdditionalArchiveInfos");
        // Emptied first, so that the list mirrors the items of this test alone and none of an
        // earlier one.
        list.RemoveAll();
        CString name, value;
        for (POSITION pos = m_items.GetStartPosition(); pos;) {
            m_items.GetNextAssoc(pos, name, value);
            if (CResourceEntry* line = list.AddLineTail()) {
                line->WertNeuSetzen(name, 0);
                line->WertNeuSetzen(value, 1);
            }
        }
    }
    m_infoLayout = kLayout;
}

// The order of the fields has to match ReadChunk: serial, two blocks with a length ahead of each,
// the item count, the pairs and last the comment name. Only the values are given a reserved width,
// as ZusatzInfoAendern changes them and leaves the names alone.
int CGtrInfoStore::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    TextSchreiben(m_serial, file, 0);
    uint8_t length[4];
    platform::le::PutU32(length, uint32_t(m_freeData.size()));
    file.Write(length, 4);
    if (!m_freeData.empty())
        file.Write(m_freeData.data(), UINT(m_freeData.size()));
    platform::le::PutU32(length, uint32_t(m_furtherData.size()));
    file.Write(length, 4);
    if (!m_furtherData.empty())
        file.Write(m_furtherData.data(), UINT(m_furtherData.size()));
    platform::le::PutU32(length, uint32_t(m_items.GetCount()));
    file.Write(length, 4);
    CString name, value;
    for (POSITION pos = m_items.GetStartPosition(); pos;) {
        m_items.GetNextAssoc(pos, name, value);
        TextSchreiben(name, file, 0);
        TextSchreiben(value, file, ReservedWidth(name));
    }
    // A chunk whose layout has no comment name is written back without one, so its fields stay as
    // they were.
    if (m_infoLayout > 1)
        TextSchreiben(m_commentName, file, 0);
    return withSubchunks ? WriteSubchunks(file) : 1;
}

// Compares the stored length with the bytes left before resizing, so a damaged length does not ask
// for a huge allocation. A length of 0 empties the block and succeeds.
bool CGtrInfoStore::ReadBlock(CFile& file, std::vector<uint8_t>& block) {
    uint32_t length = 0;
    if (!ReadU32(file, length) || BytesLeft(file) < length)
        return false;
    block.resize(length);
    return length == 0 || ReadOwn(file, block.data(), length);
}

bool CGtrInfoStore::ReadItems(CFile& file) {
    uint32_t count = 0;
    if (!ReadU32(file, count))
        return false;
    if (count == 0) {
        ResetZusatzinfos();
        return true;
    }
    // Each item takes at least its two counts.
    if (count > BytesLeft(file) / 8)
        return false;
    auto const* main = dynamic_cast<CMainChunkStore const*>(MainChunkStore());
    // From version 3 of the main chunk on, texts are read as UTF-8; with an older main chunk or
    // none, the code page given by CodePage() is used.
    const unsigned codePage = main && main->Version() >= 3 ? unsigned(CP_UTF8) : CodePage();
    std::set<CString> named;
    for (uint32_t i = 0; i < count; ++i) {
        CString name, value;
        if (!TextLesenGanz(name, file, codePage) || !TextLesenGanz(value, file, codePage))
            return false;
        name = name.Left(kMaxNameChars);
        if (name.GetLength() >= 2 && name[name.GetLength() - 1] == L':')
            name = name.Left(name.GetLength() - 1);
        value = value.Left(kMaxValueChars);
        m_items.SetAt(name, value);
        // Reserves just the bytes the value takes in UTF-8, so a later change through
        // ZusatzInfoAendern has to fit into them.
        SetReservedWidth(name, unsigned(InfoStoreUtf8Size(value)));
        named.insert(name);
    }
    CString name, value;
    // Removes items from before the read that this chunk does not name, from both maps. pos has
    // already moved on when an entry is removed, so the walk goes on from the next one.
    for (POSITION pos = m_items.GetStartPosition(); pos;) {
        m_items.GetNextAssoc(pos, name, value);
        if (!named.count(name)) {
            m_items.RemoveKey(name);
            m_reserved.erase(name);
        }
    }
    return true;
}

// When a text, block or item cannot be read whole, raises an exception if m_throwExceptions is
// set, and otherwise moves to the end and returns 0. With m_readAll unset only the serial is
// taken, and the items in memory stay as they were.
int CGtrInfoStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    if (!TextLesenGanz(m_serial, file, CP_UTF8)) {
        if (m_throwExceptions)
            Raise(CStorageException::UnexpectedEnd, L"Unexpected EOF in ReadChunkData");
        MoveToEnd(file);
        return 0;
    }
    if (!m_readAll) {
        MoveToEnd(file);
        return ReadSubchunks(file);
    }
    m_dataReceived = true;
    if (!ReadBlock(file, m_freeData) || !ReadBlock(file, m_furtherData) || !ReadItems(file)) {
        m_dataReceived = false;
        if (m_throwExceptions)
            Raise(CStorageException::UnexpectedEnd, L"Unexpected EOF in ReadChunkData");
        MoveToEnd(file);
        return 0;
    }
    // A comment name in the file is taken, and kept when the chunk is written back in place.
    if (m_infoLayout >= 2 || file.GetPosition() < OwnDataEnd()) {
        CString commentName;
        if (TextLesenGanz(commentName, file, CP_UTF8)) {
            m_commentName = commentName;
            m_infoLayout = kLayout;
        }
    } else
        m_commentName = CairnelLoadString(cairnel_text::Comment);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

void CGtrInfoStore::OnPopupDialog() {
    CString text;
    text.Format(L"%s Info:\nChunklänge: %lu, Start im File: %I64u\n\n", UserIfName(), (unsigned long)ChunkLength(),
                (unsigned long long)StartImFile());
    // The map can be empty although the chunk holds items, namely when it was read with m_readAll
    // unset.
    if (m_items.IsEmpty())
        text += L"Keine Daten in den Speicher geladen.";
    CString name, value, line;
    for (POSITION pos = m_items.GetStartPosition(); pos;) {
        m_items.GetNextAssoc(pos, name, value);
        line.Format(L"%s:  %s\n", name, value);
        text += line;
    }
    AfxMessageBox(text, MB_ICONINFORMATION);
}
