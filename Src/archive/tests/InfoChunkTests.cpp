/*
 * Checks two information chunks: one turns an order definition into texts of values and band
 * centres, the other holds a rotor's ratio, type and wheels. Chunks are filled by their setters or
 * from bytes built by hand, go through a file in the temporary folder and are compared by their
 * getters. The byte offsets checked in those files count a chunk header of 16 bytes in front of
 * the body. A file has to be closed before it is opened again, which the scopes of the CFile
 * objects take care of. The last test takes the longer way through a whole archive tree.
 */
#include "CairnelTestSupport.h"

#include "archive/InfoChunks.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

using namespace cairnel_test;

namespace {

// The local CFile closes on return, so the caller can open the returned path at once. A second
// call with the same name replaces the earlier file.
std::filesystem::path InfoChunkWrite(CStoreModule& chunk, char const* name) {
    const auto path = TempPath(name);
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    chunk.WriteChunk(file, 1);
    chunk.EndChunk(file);
    return path;
}

}  // namespace

TEST(TrackInfoChunk, OrderDefinitions) {
    struct Case {
        wchar_t const* definition;
        float base;
        wchar_t const* values;
        wchar_t const* centres;
    };
    // The factor behind H is multiplied by the base order, the offset behind O is added unscaled:
    // "H2+O0.3" at base 1.5 gives 2 * 1.5 + 0.3 = 3.30, and "  O0.25" stays 0.25 at base 3.
    // Several items are paired into bands, so "H1-O0.5;H1+O0.5" at base 2 gives 1.50 to 2.50 with
    // the centre 2.00, and the third item of "H1;H2;H3" finds no partner and drops out. Hx stands
    // for a series of factors, 0 to 5 when alone and 1 to 6 in the pair with offsets.
    const Case cases[] = {
        {L"", 2.0f, L"H1 =  2.0", L"H1 =  2.0"},
        {L"H1", 2.0f, L" 2.00", L" 2.00"},
        {L"Hx", 1.0f, L" 0.00;  1.00;  2.00;  3.00;  4.00;  5.00; ", L" 0.00;  1.00;  2.00;  3.00;  4.00;  5.00; "},
        {L"H1-O0.5;H1+O0.5", 2.0f, L"[ 1.50;  2.50] ", L" 2.00; "},
        {L"H2+O0.3", 1.5f, L" 3.30", L" 3.30"},
        // An offset letter right behind the factor is passed as its sign: no offset.
        {L"H1O0.5", 1.0f, L" 1.00", L" 1.00"},
        {L"  O0.25", 3.0f, L" 0.25", L" 0.25"},
        {L"Hx-O0.1;Hx+O0.1", 1.0f,
         L"[ 0.90;  1.10] [ 1.90;  2.10] [ 2.90;  3.10] [ 3.90;  4.10] [ 4.90;  5.10] [ 5.90;  6.10] ",
         L" 1.00;  2.00;  3.00;  4.00;  5.00;  6.00; "},
        {L"H1;H2;H3", 1.0f, L"[ 1.00;  2.00] ", L" 1.50; "},
    };
    for (Case const& c : cases) {
        CTrackInfoChunk info;
        info.SetOrderSource(L"Rotor", c.base, c.definition, false, L"data");
        EXPECT_EQ(info.OrderValues(), c.values) << c.definition;
        EXPECT_EQ(info.OrderValuesIK(), c.centres) << c.definition;
    }
    // 25 items: the 25th (an odd one) is not used; 24 give 12 bands.
    std::wstring many;
    for (int i = 1; i <= 25; ++i)
        many += L"H" + std::to_wstring(i) + L";";
    CTrackInfoChunk info;
    info.SetOrderSource(L"Rotor", 1.0f, many.c_str(), false, L"");
    // A band's text opens with one bracket, so counting brackets counts bands. At base 1 the
    // values equal the factors, and the last band ends at 24.00.
    EXPECT_EQ(std::count(info.OrderValues().GetString(),
                         info.OrderValues().GetString() + info.OrderValues().GetLength(), L'['),
              12);
    EXPECT_EQ(info.OrderValues().Find(L"25.00"), -1);
    EXPECT_NE(info.OrderValues().Find(L"24.00"), -1);
}

TEST(TrackInfoChunk, RoundTripWithTriggerAndAbsoluteBaseOrder) {
    struct Case {
        float triggerStart, triggerEnd;
        uint16_t version;
    };
    // A trigger start of 5 is enough for version 2 even though the end stays 0; with both at 0 the
    // chunk is written as version 1.
    for (Case const c : {Case{0, 0, 1}, Case{5, 0, 2}}) {
        CTrackInfoChunk written;
        written.Create(L"VMC-TrackInfo", nullptr);
        EXPECT_EQ(written.Magic(), 402115u);
        written.SetOrderSource(L"Welle", 2.0f, L"H1-O0.5;H1+O0.5", true, L"Ch1 Max");
        written.SetTrigger(c.triggerStart, c.triggerEnd);
        // Order and rotor differ from the 2.0 and "Welle" given above, so the checks after reading
        // show that BaseOderAbsolute and RefRotor return these values and not those of the order
        // source.
        written.SetAbsoluteBaseOrder(2.5f, L"Motor");
        const auto path = InfoChunkWrite(written, "track-info.bin");
        const std::vector<uint8_t> bytes = ReadBytes(path);
        // The version is the first 16-bit word of the body, right behind the header.
        EXPECT_EQ(platform::le::GetU16(bytes.data() + 16), c.version);

        CTrackInfoChunk read;
        read.Create(L"VMC-TrackInfo", nullptr);
        CFile file(CString(path.c_str()), CFile::modeRead);
        ASSERT_EQ(read.ReadChunk(file), 1);
        EXPECT_EQ(read.OrderValuesIK(), written.OrderValuesIK());
        EXPECT_EQ(read.BaseOderAbsolute(), 2.5f);
        EXPECT_EQ(read.RefRotor(), L"Motor");
        EXPECT_EQ(read.OrderDef(), L"H1-O0.5;H1+O0.5");
        EXPECT_TRUE(read.AlsIntervalle());
        EXPECT_EQ(read.TriggerStart(), c.triggerStart);
        EXPECT_EQ(read.DataName(), L"Ch1 Max");
        EXPECT_EQ(read.BitmapId(), 66);
        // The interval flag, passed as true to SetOrderSource, also shows as a mark in the
        // readable text.
        EXPECT_NE(read.InfoLines().Find(L" [I]"), -1);
    }
}

// Builds the file form byte by byte, so that reading is checked against a fixed layout and not
// merely against the chunk's own writing.
TEST(ChannelInfoChunk, FileFormAndDefaults) {
    CChannelInfoChunk info;
    info.Create(L"MCC-ChannelInfo", nullptr);
    EXPECT_EQ(info.Magic(), 2089139u);
    // Before anything has been read, the text says so instead of showing default numbers.
    EXPECT_EQ(info.InfoLines(), L"Keine Rotor-Information geladen.");
    // Version 1, reserved 7, two floats (the second skipped), type 'M', rotor, two wheels.
    std::vector<uint8_t> body = {1, 0, 7, 0, 2, 0};
    auto f32 = [&body](float v) {
        uint8_t b[4];
        platform::le::PutF32(b, v);
        body.insert(body.end(), b, b + 4);
    };
    // Texts are stored as a 32-bit byte count followed by the bytes, without a terminating zero.
    auto text = [&body](char const* t) {
        const uint32_t n = uint32_t(std::strlen(t));
        uint8_t b[4];
        platform::le::PutU32(b, n);
        body.insert(body.end(), b, b + 4);
        body.insert(body.end(), t, t + n);
    };
    f32(0.5f);
    f32(9.0f);
    body.push_back('M');
    text("Welle 2");
    // The number of wheels is a 16-bit word, low byte first; a name and an order follow for each
    // wheel.
    body.push_back(2);
    body.push_back(0);
    text("Rad A");
    f32(17.0f);
    text("Rad B");
    f32(23.0f);
    std::vector<uint8_t> bytes(16);
    // The length at the start counts the header too. The chunk's number stands at offset 8 and its
    // four-letter tag at 12; the bytes between length and number stay zero.
    platform::le::PutU32(bytes.data(), uint32_t(16 + body.size()));
    platform::le::PutU32(bytes.data() + 8, 2089139);
    std::memcpy(bytes.data() + 12, "ChnI", 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    const auto path = TempPath("channel-info.bin");
    WriteBytes(path, bytes);
    {
        // The block closes the file before the same path is written again further down.
        CFile file(CString(path.c_str()), CFile::modeRead);
        ASSERT_EQ(info.ReadChunk(file), 1);
    }
    EXPECT_EQ(info.Ratio(), 0.5f);
    // Derived from the ratio: 1 / 0.5 = 2. The skipped 9.0 must not show up here.
    EXPECT_EQ(info.InvRatio(), 2.0f);
    EXPECT_TRUE(info.IsMix());
    EXPECT_EQ(info.NumRaeder(), 2u);
    EXPECT_EQ(info.RadName(1), L"Rad B");
    EXPECT_EQ(info.RadOrdnung(0), 17.0f);
    EXPECT_EQ(info.InfoLines(), L"Welle 2: Ratio  0.500, 2 Räder\n      Rad A (17.000)\n      Rad B (23.000)");
    // Written again: one float, the reserved word kept.
    const auto again = InfoChunkWrite(info, "channel-info-again.bin");
    const std::vector<uint8_t> rewritten = ReadBytes(again);
    // Offsets 18 and 20 are the second and third words of the body: the reserved word and the
    // count of floats. With one float instead of two the file is four bytes shorter.
    EXPECT_EQ(platform::le::GetU16(rewritten.data() + 18), 7);
    EXPECT_EQ(platform::le::GetU16(rewritten.data() + 20), 1);
    EXPECT_EQ(rewritten.size(), bytes.size() - 4);

    // A newer version is refused whatever the throw switch says.
    bytes[16] = 2;
    WriteBytes(path, bytes);
    CFile file(CString(path.c_str()), CFile::modeRead);
    EXPECT_THROW(info.ReadChunk(file), CStorageException);
}

TEST(ChannelInfoChunk, EndSpectraCarryTheirChannelInfo) {
    ArchiveTree written;
    CSigCurveExt spectrum(64);
    spectrum.SetVIMinMax(0, 63);
    // The third name, the location, is the one that serves as the rotor name.
    CGtrMCCStore* mcc = written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Unknown rotor", L"I", L"P", L"");
    ASSERT_TRUE(mcc->HatChannelInfo());
    mcc->FillDataContent(&spectrum, nullptr);
    // Names the parameter database does not know leave the defaults and the rotor name.
    EXPECT_EQ(mcc->ChanRotorName(), L"Unknown rotor");
    EXPECT_EQ(mcc->ChanRatio(), 1.0f);
    EXPECT_FALSE(mcc->ChanIsSync() || mcc->ChanIsMix() || mcc->ChanIsFx());
    const auto path = TempPath("with-channel-info.mzq");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(written, file);
    }
    ArchiveTree read;
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(read.main->ReadChunk(file), 1);
    POSITION pos = read.spectra->StartMCCs();
    CGtrMCCStore* back = read.spectra->NaechstesMCC(pos);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ChanRotorName(), L"Unknown rotor");
    // The question mark is the type of a rotor that was not found; like the name, it has to
    // survive writing and reading.
    EXPECT_EQ(back->ChannelInfo()->RotorTyp(), '?');
    // No wheels are known for this rotor, and asking for one gives zero.
    EXPECT_EQ(back->ChanRadH1(3), 0.0f);
}
