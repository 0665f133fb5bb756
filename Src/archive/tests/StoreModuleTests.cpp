/*
 * Checks chunk modules against hand-built bytes: the hash that turns a module name into a magic,
 * the header rules, counted texts, and the reading and writing of nested chunks. The helpers lay
 * out headers without using the module's writer; only the magic of named chunks comes from its own
 * hash. Tests either write such bytes to a temporary file and let a module tree read them, or
 * write from the tree and compare the file with the bytes.
 */
#include "CairnelTestSupport.h"

#include "archive/StoreModule.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace cairnel_test;

namespace {

// A header is 16 bytes, little-endian: length at 0, sub at 4, magic at 8, type at 12. The length
// counts the header too. The type must offer four bytes; they are copied as they are, so an
// embedded zero survives.
std::vector<uint8_t> StoreTestHeader(uint32_t length, uint32_t sub, uint32_t magic, char const* type) {
    std::vector<uint8_t> bytes(16);
    platform::le::PutU32(bytes.data(), length);
    platform::le::PutU32(bytes.data() + 4, sub);
    platform::le::PutU32(bytes.data() + 8, magic);
    std::memcpy(bytes.data() + 12, type, 4);
    return bytes;
}

void StoreTestAppend(std::vector<uint8_t>& to, std::vector<uint8_t> const& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A parent chunk "PARE" (magic of "Parent") holding the given nested bytes.
std::vector<uint8_t> StoreTestParent(std::vector<uint8_t> const& nested) {
    // The sub field is the offset of the first nested chunk from the start of the header, and 0
    // when there is none. With 32 nested bytes this gives length 48 and sub 16.
    std::vector<uint8_t> bytes = StoreTestHeader(uint32_t(16 + nested.size()), nested.empty() ? 0 : 16,
                                                 uint32_t(CStoreModule::TextToMagic("Parent")), "PARE");
    StoreTestAppend(bytes, nested);
    return bytes;
}

// The children are added in the order first, second, and WriteChunk puts them into the file in
// that order. Reading finds them by magic, so there the order is free.
struct StoreTestTree {
    std::unique_ptr<CStoreModule> parent = std::make_unique<CStoreModule>("PARE");
    CStoreModule* first;
    CStoreModule* second;

    StoreTestTree() {
        parent->Create(L"Parent", nullptr);
        first = AddPlainChunk(parent.get(), L"FirstChild", "KID1");
        second = AddPlainChunk(parent.get(), L"SecondChild", "KID2");
    }
};

uint32_t StoreTestMagic(char const* name) { return uint32_t(CStoreModule::TextToMagic(name)); }

}  // namespace

// For each character the hash is shifted left by one and XORed with it: for VMC, 86 becomes 172 ^
// 77 = 225, then 450 ^ 67 = 385. Headers carry these values, so a changed hash would no longer
// recognise chunks already written.
TEST(StoreModule, MagicsOfTheStandardModuleNames) {
    struct Case {
        char const* name;
        unsigned long magic;
    };
    const Case cases[] = {{"MainChunkStore", 886221},
                          {"InfoStore", 28109},
                          {"ReportStore", 118829},
                          {"EzakeweStore", 216397},
                          {"ProtokollStore", 990125},
                          {"BerichtsStore", 414157},
                          {"MesskurvenStore", 1725485},
                          {"ValMonStore", 114989},
                          {"MCC", 497},
                          {"VMC", 385},
                          {"VMS", 401}};
    for (Case const& c : cases)
        EXPECT_EQ(CStoreModule::TextToMagic(c.name), c.magic) << c.name;
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(CStoreModule::TextToMagic("\xC3\xA4"), ((0xFFFFFFC3u << 1) ^ 0xFFFFFFA4u));
}

TEST(StoreModule, CreateRefusesNamesWhoseMagicNoReaderAccepts) {
    CStoreModule chunk("TEST");
    EXPECT_THROW(chunk.Create(L"AB", nullptr), std::invalid_argument);  // hash 0x82 ^ 0x42 = 194
    EXPECT_NO_THROW(chunk.Create(L"VMC", nullptr));
    EXPECT_EQ(chunk.Magic(), 385u);
    // The maker answers a refused name with a null pointer, where a direct Create throws.
    EXPECT_EQ(CModuleMaker::CreateModule(L"CGtrInfoStore", L"AB", L"", L"", 0, nullptr, nullptr), nullptr);
    std::unique_ptr<CModule> made(
        CModuleMaker::CreateModule(L"CGtrInfoStore", L"InfoStore", L"", L"", 0, nullptr, nullptr));
    ASSERT_NE(dynamic_cast<CGtrInfoStore*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<CStoreModule*>(made.get())->Magic(), 28109u);
}

TEST(StoreModule, HeaderSoundnessAndReadableTypes) {
    struct Case {
        uint32_t length, sub, magic;
        char type[5];
        bool sound;
    };
    // The cases mark the borders: sub must lie below length (31 of 32 passes, 32 does not), and
    // magic 385 passes where 384 fails. In the type, letters, digits, blank, '-', '.' and '/'
    // pass; a zero byte, an underscore or a byte above 0x7F does not.
    const Case cases[] = {
        {32, 16, 385, "Gtr ", true},  {32, 0, 385, "a-./", true},      {32, 16, 384, "Gtr ", false},
        {32, 32, 385, "Gtr ", false}, {0, 0, 385, "Gtr ", false},      {32, 16, 385, "Gt\0S", false},
        {32, 16, 385, "Gt_S", false}, {32, 16, 385, "Gt\xE4S", false}, {32, 31, 999, "9Zz0", true},
    };
    for (Case const& c : cases) {
        const auto path = TempPath("header.bin");
        WriteBytes(path, StoreTestHeader(c.length, c.sub, c.magic, c.type));
        CFile file(CString(path.c_str()), CFile::modeRead);
        EXPECT_EQ(CStoreModuleBase::IsClassicChunk(file, nullptr), c.sound)
            << c.length << " " << c.sub << " " << c.magic;
        // The probe has to leave the position alone, so that the same header can still be read
        // afterwards.
        EXPECT_EQ(file.GetPosition(), 0u);
    }
}

TEST(StoreModule, CountedTextsPaddingAndLimits) {
    const auto path = TempPath("texts.bin");
    {
        // The last argument of TextSchreiben is a minimum length in UTF-8 bytes: shorter texts are
        // padded with blanks, longer ones written whole. "ä€" takes 2 + 3 bytes and gets three
        // blanks to reach 8; "lang genug" keeps its 10 despite the 3.
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        CStoreModuleBase::TextSchreiben(L"", file, 5);
        CStoreModuleBase::TextSchreiben(L"ä€", file, 8);
        CStoreModuleBase::TextSchreiben(L"lang genug", file, 3);
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const std::vector<uint8_t> expected = {5, 0,    0,    0,    ' ',  ' ',  ' ', ' ', ' ', 8,   0,  0,
                                           0, 0xC3, 0xA4, 0xE2, 0x82, 0xAC, ' ', ' ', ' ', 10,  0,  0,
                                           0, 'l',  'a',  'n',  'g',  ' ',  'g', 'e', 'n', 'u', 'g'};
    EXPECT_EQ(bytes, expected);
    CStoreModule reader("TEST");
    CFile file(CString(path.c_str()), CFile::modeRead);
    CString text;
    EXPECT_EQ(reader.TextLesen(text, file, 65001), 5u);
    EXPECT_EQ(text, L"     ");
    // The array holds two characters and the terminator. The rest of the 8-byte text does not fit
    // but must be consumed all the same, or the next read would take blanks for a count.
    wchar_t small[3];
    EXPECT_EQ(reader.TextLesen(small, file, 3, 65001), 3u);
    EXPECT_STREQ(small, L"ä€");
    // Starting from null and capacity 0, TextLesenXp allocates the buffer, and the caller frees it
    // with delete[].
    wchar_t* buffer = nullptr;
    unsigned capacity = 0;
    EXPECT_EQ(reader.TextLesenXp(buffer, file, capacity), 10u);
    EXPECT_STREQ(buffer, L"lang genug");
    delete[] buffer;
    // At end of file: no text.
    EXPECT_EQ(reader.TextLesen(text, file, 65001), 0u);
}

TEST(StoreModule, CountedTextOfSixteenKilobytesIsRefused) {
    // The counts lie on either side of the limit: 16383 is read, 16384 refused. All the bytes are
    // present in the file, so the refusal comes from the count and not from an early end of file.
    for (uint32_t count : {0x3FFFu, 0x4000u}) {
        std::vector<uint8_t> bytes(4 + count, 'x');
        platform::le::PutU32(bytes.data(), count);
        const auto path = TempPath("long-text.bin");
        WriteBytes(path, bytes);
        CStoreModule reader("TEST");
        CFile file(CString(path.c_str()), CFile::modeRead);
        CString text;
        if (count == 0x3FFF) {
            EXPECT_EQ(reader.TextLesen(text, file, 65001), count);
            continue;
        }
        try {
            reader.TextLesen(text, file, 65001);
            ADD_FAILURE() << "no exception";
        } catch (CStorageException const& error) {
            EXPECT_EQ(error.m_code, CStorageException::FileError);
            EXPECT_EQ(error.m_message, L"Text in archive file has length 16384, exceeding 16K limit.");
        }
    }
}

// The parent's header fills bytes 0 to 15 and the stranger takes 20 bytes from 16, so the second
// child starts at 36, the first at 52 and the repeated one at 68. The children lie in the opposite
// order to the tree.
TEST(StoreModule, NestedChunksAreFoundByMagicAndUnknownOnesSkipped) {
    std::vector<uint8_t> nested;
    StoreTestAppend(nested, StoreTestHeader(20, 0, StoreTestMagic("Stranger"), "UNKN"));
    nested.resize(nested.size() + 4, 0xEE);
    StoreTestAppend(nested, StoreTestHeader(16, 0, StoreTestMagic("SecondChild"), "KID2"));
    StoreTestAppend(nested, StoreTestHeader(16, 0, StoreTestMagic("FirstChild"), "KID1"));
    // A second chunk for the first child: skipped, as the module took one already.
    StoreTestAppend(nested, StoreTestHeader(16, 0, StoreTestMagic("FirstChild"), "KID1"));
    const auto path = TempPath("nested.bin");
    WriteBytes(path, StoreTestParent(nested));
    StoreTestTree tree;
    CFile file(CString(path.c_str()), CFile::modeRead);
    EXPECT_EQ(tree.parent->ReadChunk(file), 1);
    // The parent must be consumed to its end at 84, skipped repeat included, or a chunk behind it
    // would be read from the wrong place.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    EXPECT_EQ(tree.second->StartImFile(), 36u);
    EXPECT_EQ(tree.first->StartImFile(), 52u);
}

TEST(StoreModule, WrittenTreeNestsExactly) {
    StoreTestTree tree;
    const auto path = TempPath("written.bin");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        tree.parent->WriteChunk(file, 1);
        tree.parent->EndChunk(file);
    }
    std::vector<uint8_t> expected;
    // 48 is the parent's header plus two children of 16 bytes each.
    StoreTestAppend(expected, StoreTestHeader(48, 16, StoreTestMagic("Parent"), "PARE"));
    StoreTestAppend(expected, StoreTestHeader(16, 0, StoreTestMagic("FirstChild"), "KID1"));
    StoreTestAppend(expected, StoreTestHeader(16, 0, StoreTestMagic("SecondChild"), "KID2"));
    EXPECT_EQ(ReadBytes(path), expected);
}

// InfoTextStand gives the text as last made, while InfoText makes it anew, here in English. The
// German text must therefore be checked before InfoText is called; afterwards both give the same.
TEST(StoreModule, EndChunkLeavesTheGermanInformationText) {
    StoreTestTree tree;
    tree.first->SetUserIfName(L"Erstes");
    const auto path = TempPath("info.bin");
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    tree.parent->WriteChunk(file, 1);
    tree.parent->EndChunk(file);
    // The nested chunk starts behind the parent's header and holds only its own.
    EXPECT_EQ(std::wstring(tree.first->InfoTextStand().GetString()),
              L"Erstes:\n\nKlasse: CStoreModule\nInstanz: FirstChild\n\nMagic: " +
                  std::to_wstring(StoreTestMagic("FirstChild")) +
                  L"\nD-Type: KID1\nChunkl\u00e4nge: 16\nStart im File: 16");
    const std::wstring english = tree.first->InfoText().GetString();
    EXPECT_EQ(english.substr(0, 8), L"Erstes (");
    EXPECT_NE(english.find(L"Chunk length: 16\nStart in file: 16"), std::wstring::npos);
    EXPECT_EQ(std::wstring(tree.first->InfoTextStand().GetString()), english);
}

// As written, the first child starts at 16 with length 16; in the second file it starts at 32 with
// length 24. Reading moves StartImFile to 32, yet the text made by EndChunk keeps the old numbers,
// also when asked for twice.
TEST(StoreModule, EndChunkTextKeepsTheChunkItEndedThroughALaterRead) {
    StoreTestTree tree;
    const auto written = TempPath("ended.bin");
    {
        CFile file(CString(written.c_str()), CFile::modeCreate | CFile::modeWrite);
        tree.parent->WriteChunk(file, 1);
        tree.parent->EndChunk(file);
    }
    // Read back from a file where the first child lies elsewhere and is longer.
    std::vector<uint8_t> nested;
    StoreTestAppend(nested, StoreTestHeader(16, 0, StoreTestMagic("SecondChild"), "KID2"));
    StoreTestAppend(nested, StoreTestHeader(24, 0, StoreTestMagic("FirstChild"), "KID1"));
    nested.resize(nested.size() + 8, 0xEE);
    const auto path = TempPath("elsewhere.bin");
    WriteBytes(path, StoreTestParent(nested));
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(tree.parent->ReadChunk(file), 1);
    ASSERT_EQ(tree.first->StartImFile(), 32u);
    const std::wstring text = tree.first->InfoTextStand().GetString();
    EXPECT_NE(text.find(L"\nChunkl\u00e4nge: 16\nStart im File: 16"), std::wstring::npos) << text;
    EXPECT_EQ(std::wstring(tree.first->InfoTextStand().GetString()), text);
}

// Each broken input is read with exceptions off, where ReadChunk returns 0, and on, where it
// throws the code of the case.
TEST(StoreModule, BadNestedHeadersFailWithTheirCodes) {
    struct Case {
        char const* what;
        std::vector<uint8_t> nested;
        int code;  // 0: refused without an exception
    };
    // Claims 64 bytes from offset 16, so up to 80, while the parent ends at 48.
    std::vector<uint8_t> tooLong = StoreTestHeader(64, 0, StoreTestMagic("FirstChild"), "KID1");
    tooLong.resize(32, 0);
    std::vector<uint8_t> shortOne = StoreTestHeader(16, 0, StoreTestMagic("FirstChild"), "KID1");
    // The first child is sound, so the reader gets as far as the second, whose length of 8 is less
    // than the 16 bytes of a header.
    StoreTestAppend(shortOne, StoreTestHeader(8, 0, StoreTestMagic("SecondChild"), "KID2"));
    std::vector<uint8_t> vyr = {'P', 'I', 'n', 'f', 'L', 'I', 'S', 'T', 1, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0};
    // The magic leads to the first child, which then refuses the type.
    std::vector<uint8_t> wrongType = StoreTestHeader(16, 0, StoreTestMagic("FirstChild"), "KIDX");
    const Case cases[] = {
        {"nested chunk longer than its parent", tooLong, CStorageException::FileError},
        {"nested chunk shorter than a header", shortOne, CStorageException::ShortSubchunk},
        {"Vyr chunk in a classic parent", vyr, CStorageException::UnknownVersion},
        {"wrong type", wrongType, CStorageException::TypeMismatch},
    };
    for (Case const& c : cases) {
        const auto path = TempPath("bad-nested.bin");
        WriteBytes(path, StoreTestParent(c.nested));
        for (bool exceptions : {false, true}) {
            // A new tree for each run, as a module that already took a chunk skips a second one.
            StoreTestTree tree;
            tree.parent->ExceptionsWerfen(exceptions);
            EXPECT_EQ(tree.first->ExceptionsWerfen(), exceptions);
            CFile file(CString(path.c_str()), CFile::modeRead);
            int code = 0;
            int result = -1;
            try {
                result = tree.parent->ReadChunk(file);
            } catch (CStorageException const& error) {
                code = error.m_code;
            }
            if (exceptions) {
                EXPECT_EQ(code, c.code) << c.what;
            } else {
                EXPECT_EQ(code, 0) << c.what;
                EXPECT_EQ(result, 0) << c.what;
            }
        }
    }
}

// No byte at all where a header could start gives 0 even with exceptions on. A header begun but
// cut off, here after 3 of its 16 bytes, is an error.
TEST(StoreModule, EndOfFileAtAHeaderIsNoError) {
    const auto path = TempPath("empty.bin");
    WriteBytes(path, {});
    CStoreModule chunk("PARE");
    chunk.Create(L"Parent", nullptr);
    chunk.ExceptionsWerfen(true);
    CFile file(CString(path.c_str()), CFile::modeRead);
    EXPECT_EQ(chunk.ReadChunk(file), 0);
    WriteBytes(path, {1, 2, 3});
    CFile cut(CString(path.c_str()), CFile::modeRead);
    try {
        chunk.ReadChunk(cut);
        ADD_FAILURE() << "no exception";
    } catch (CStorageException const& error) {
        EXPECT_EQ(error.m_code, CStorageException::UnexpectedEnd);
        EXPECT_EQ(error.m_message, L"Unexpected End of File in ReadChunkInfo");
        EXPECT_EQ(error.m_origin, L"CStoreModule Parent 'Parent'");
    }
}

TEST(StoreModule, TreeSearchesAndReset) {
    CStoreModuleTree tree;
    auto* root = new CStoreModule("PARE");
    root->Create(L"Parent", nullptr);
    tree.SetTopStoreModule(root);
    CStoreModule* child = AddPlainChunk(root, L"FirstChild", "KID1");
    CStoreModule* grandChild = AddPlainChunk(child, L"GrandChild", "KID3");
    EXPECT_EQ(tree.FindMagicModule(StoreTestMagic("GrandChild")), grandChild);
    EXPECT_EQ(tree.FindMagicModule(12345), nullptr);
    // Part of the class name is enough. All three modules match, and the root is the one returned.
    EXPECT_EQ(tree.FindModuleByClass(L"CStore"), root);
    EXPECT_EQ(tree.ResetContent(), 3);
    EXPECT_FALSE(root->DataToStore());
    // The accessor returns a reference to the flag. Data in a grandchild makes the root report
    // data too, and stops counting once the grandchild is out of use.
    grandChild->DatenErhaltenIntern() = true;
    EXPECT_TRUE(root->DataToStore());
    grandChild->SetInUse(false);
    EXPECT_FALSE(root->DataToStore());
}

// The maker must know each class name, and the object must report the same name through ClassName.
// The instance name SomeChunk needs a magic that Create accepts, or the maker would return null.
TEST(StoreModule, ChunkClassesAreMadeByClassName) {
    for (wchar_t const* name :
         {L"CChannelInfoChunk", L"CTrackInfoChunk", L"CGtrChunkStore", L"CGtrCurveStore", L"CGtrInfoStore",
          L"CGtrMCCStore", L"CGtrValMonStore", L"CGtrVMCStore", L"CGtrVMSStore", L"CSigNDChunkStore"}) {
        std::unique_ptr<CModule> made(CModuleMaker::CreateModule(name, L"SomeChunk", L"", L"", 0, nullptr, nullptr));
        ASSERT_NE(dynamic_cast<CStoreModule*>(made.get()), nullptr) << name;
        EXPECT_EQ(made->ClassName(), name);
    }
}
