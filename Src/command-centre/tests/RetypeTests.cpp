// Retype: the PLC's "Retype" chooses the target type by severity, the centre's plug-in writes the
// archive under the old type first (a recording stand-in takes "Storage-WriteArchiveNow"),
// switches the type, re-labels or dismisses the errors and notes both types.

#include "CentreRig.h"
#include "SeaTestSupport.h"

#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/plugins/RetypePlugin.h"

#include "module-framework/TestRunState.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::CentreRig;

CString ArchiveNote(wchar_t const* name) {
    CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
    CResourceEntry* line = list.Status() > 0 ? list.GetLineByKey(name) : nullptr;
    return line != nullptr ? line->GetString(1) : CString(L"(none)");
}

// Stands for the storage module: keeps what an archive written now would carry.
class StorageStandIn : public CCommandDispatcherClient {
public:
    long OnWriteNow(unsigned long number, void const* data, wchar_t const* text, void const*) {
        CString line;
        line.Format(L"%lu %s %s kind %d note %s", number, data == nullptr ? L"-" : L"data",
                    text == nullptr ? L"-" : text, McGetArtDerMessung(), ArchiveNote(L"re-typed").GetString());
        archives.emplace_back(line.GetString());
        return 0;
    }
    std::vector<std::wstring> archives;
};

void ClearRetypeSettings() {
    for (wchar_t const* key : {L"RetypePlugin-AdditionalInfoName", L"RetypePlugin-AltesArchivSchreiben",
                               L"RetypePlugin-FehlerLoeschen", L"LongResultNameRetyped", L"RetypePlugin-SernrAendern"})
        CSeaBase::ApplicationSea()->Delete(key);
    CSeaBase::MessagesSea()->Delete(L"AdditionalArchiveInfos");
}

struct RetypeRig {
    explicit RetypeRig(bool withPlugin = true, bool withStorage = true)
        : rig(true, true, false, false, [&](CentreRig& r) {
              if (withPlugin)
                  plugin = r.Add<CCommandCenterPluginRetype>(*r.centre, L"Retype", L"Retype");
              dialect = r.Add<CVyrDecoderPluginRetype>(*r.decoder, L"RetypeDialect", L"RetypeDialect");
              if (withStorage)
                  r.dispatcher.AddClient(L"Storage-WriteArchiveNow", &storage,
                                         AsCommandHandler(&StorageStandIn::OnWriteNow), L"storage", nullptr);
          }) {
        ClearRetypeSettings();
        rig.shop.DismissErrors();
        McSetTestPropertyFlags(0);
    }
    ~RetypeRig() { ClearRetypeSettings(); }

    bool Insert(wchar_t const* type = L"SHIFT") {
        rig.shop.DismissErrors();
        return rig.Line(std::wstring(L"Insert:") + type) == std::vector<std::wstring>{L"1"} && rig.Settle();
    }

    StorageStandIn storage;
    CCommandCenterPluginRetype* plugin = nullptr;
    CVyrDecoderPluginRetype* dialect = nullptr;
    CentreRig rig;
};

TEST(PluvetRetype, TargetChosenBySeverityAndAllowedTypes) {
    // Retype table: XY up to severity 3, TB up to 5, TC up to 3, and type 23, which the database
    // does not name, up to 4.
    struct Case {
        int errorCode;  // 0: none
        wchar_t const* arguments;
        wchar_t const* reply;
        wchar_t const* shown;  // what the window shows
    } const cases[] = {
        {12, L"", L"XY", L"XY"},       {12, L"TC", L"TC", L"TC"}, {12, L"TB", L"TB", L"TB"},
        {12, L"TB\tTC", L"TC", L"TC"}, {6, L"", L"0", L"---"},    {0, L"Nobody TB", L"TB", L"TB"},
        {3, L"", L"XY", L"XY"},        {17, L"", L"0", L"---"},   {4, L"", L"0", L"xxx"},
        {4, L"TB", L"TB", L"TB"},
    };
    for (Case const& c : cases) {
        RetypeRig retype;
        ASSERT_TRUE(retype.Insert());
        if (c.errorCode != 0)
            retype.rig.shop.AddErrorEntry(QClavis(1, 2000, -1, -1, -1, -1), c.errorCode, 1, 1, 0, 0);
        seatest::ReportRecorder output;
        retype.dialect->SetDebugVerbose(true);
        EXPECT_EQ(retype.rig.Line(L"Retype:" + std::wstring(c.arguments)), std::vector<std::wstring>{c.reply})
            << c.errorCode << " " << c.arguments;
        bool const refused = std::wstring(c.reply) == L"0";
        EXPECT_EQ(std::wstring(McGetType().GetString()), refused ? L"SHIFT" : c.reply);
        EXPECT_EQ(std::wstring(retype.dialect->LastReply().GetString()), c.shown);
        if (refused) {
            EXPECT_EQ(output.Containing(L"Keine Umcodierung m\u00f6glich: aktuelle Severity 6 zu hoch.\n").size(),
                      c.errorCode == 6 ? 1u : 0u);
            EXPECT_EQ(McGetTestPropertyFlags(), 0);
        }
        if (std::wstring(c.arguments).find(L"Nobody") != std::wstring::npos) {
            EXPECT_EQ(output.Containing(L"Unknown type name 'Nobody' in Retype command!\n").size(), 1u);
        }
    }
}

TEST(PluvetRetype, ArchiveOfTheOldTypeGoesOutBeforeTheRetype) {
    RetypeRig retype;
    CSeaBase::ApplicationSea()->LookupSetBool(L"RetypePlugin-AltesArchivSchreiben", true, 0);
    ASSERT_TRUE(retype.Insert());
    McSetArtDerMessung(2);
    retype.rig.shop.AddErrorEntry(QClavis(1, 2000, -1, -1, -1, -1), 12, 1, 1, 0, 0);
    EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"XY"});
    // Written under the old type as "recoded", with the note of the new type; then restored.
    EXPECT_EQ(retype.storage.archives, std::vector<std::wstring>{L"0 - - kind 6 note to XY"});
    EXPECT_EQ(McGetArtDerMessung(), 2);
    EXPECT_EQ(ArchiveNote(L"re-typed"), CString(L"from SHIFT"));
    EXPECT_EQ(McGetTestPropertyFlags() & (16 | 128), 16 | 128);
    EXPECT_EQ(retype.rig.centre->Report().event, 27);
    // The severity groups up to the limit (3) are re-labelled, the others kept.
    auto const& groups = CQtParamInstance().SeverityProperty();
    for (int id : {0, 1, 2}) {
        auto const group = groups.find(QIdx1(id));
        ASSERT_NE(group, groups.end());
        EXPECT_EQ(group->second.Result, 1) << id;
        EXPECT_EQ(group->second.DisplayState, 6) << id;
        EXPECT_EQ(CString(group->second.ResultText), CString(L"re-typed")) << id;
    }
    EXPECT_EQ(CString(groups.find(QIdx1(7))->second.ResultText), CString(L"bad"));
    EXPECT_EQ(retype.rig.shop.ErrorList().size(), 1u);
}

TEST(PluvetRetype, SettingsNameTheNoteAndTheLabelOrDismissTheErrors) {
    RetypeRig retype;
    CSeaBase::ApplicationSea()->LookupSetString(L"RetypePlugin-AdditionalInfoName", L"Umcodiert", 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"LongResultNameRetyped", std::wstring(300, L'L').c_str(), 0);
    ASSERT_TRUE(retype.Insert());
    EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"XY"});
    EXPECT_TRUE(retype.storage.archives.empty());
    EXPECT_EQ(ArchiveNote(L"Umcodiert"), CString(L"from SHIFT"));
    EXPECT_EQ(CString(CQtParamInstance().SeverityProperty().find(QIdx1(0))->second.ResultText),
              CString(std::wstring(kNameSize - 1, L'L').c_str()));

    CSeaBase::ApplicationSea()->LookupSetBool(L"RetypePlugin-FehlerLoeschen", true, 0);
    ASSERT_TRUE(retype.Insert());
    McSetTestPropertyFlags(0);
    retype.rig.shop.AddErrorEntry(QClavis(1, 2000, -1, -1, -1, -1), 12, 1, 1, 0, 0);
    EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"XY"});
    EXPECT_TRUE(retype.rig.shop.ErrorList().empty());
    EXPECT_EQ(McGetTestPropertyFlags(), 128);
    EXPECT_EQ(CString(CQtParamInstance().SeverityProperty().find(QIdx1(0))->second.ResultText), CString(L"OK"));
}

TEST(PluvetRetype, SerialPatchedWithTheNewTypeName) {
    struct Case {
        wchar_t const* serial;
        int position;
        wchar_t const* type;
        wchar_t const* patched;
    } const cases[] = {
        {L"SN00417Q", 2, L"XY", L"SNXY417Q"},
        {L"SN00417Q", 10, L"XY", L"SN00417QXY"},
        {L"SN00417Q", 0, L"XY", L"XY00417Q"},
        {L"SN", 1, L"TYPE", L"STYPE"},
        {L"", 3, L"XY", L"XY"},
        {L"AB", -4, L"XY", L"XY"},
        {L"S\u00f59\u0006", -68, L"XY", L"XY9\u0006"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CVyrDecoderPluginRetype::PatchSerial(c.serial, c.position, c.type), CString(c.patched)) << c.patched;

    RetypeRig retype;
    CSeaBase::ApplicationSea()->LookupSetBool(L"RetypePlugin-SernrAendern", true, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"RetypePlugin-SernrAendern", 2, 1);
    // The stored setting holds until the window has shown it.
    EXPECT_TRUE(retype.dialect->ChangeSerial());
    EXPECT_EQ(retype.dialect->SerialPosition(), 2);
    ASSERT_TRUE(retype.Insert());
    EXPECT_EQ(retype.rig.Line(L"Serial:SN00417Q"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"XY"});
    EXPECT_EQ(McGetSerial(), CString(L"SNXY417Q"));
    // Once the window holds the option, its value counts, not the stored one.
    retype.dialect->HoldSerialOption(false, 0);
    EXPECT_FALSE(retype.dialect->ChangeSerial());
}

TEST(PluvetRetype, RefusalsAnswerZeroAndChangeNothing) {
    {
        // Without the centre's plug-in the centre reports code 27 as unhandled.
        RetypeRig retype(false);
        ASSERT_TRUE(retype.Insert());
        seatest::ReportRecorder output;
        EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"0"});
        EXPECT_EQ(retype.dialect->LastReply(), CString(L"xxx"));
        EXPECT_EQ(output.Containing(L"Umcodierung gescheitert! Fehlt das CommandCenterPluginRetype?\n").size(), 1u);
        EXPECT_EQ(McGetType(), CString(L"SHIFT"));
    }
    RetypeRig retype;
    // A type without retype definitions.
    ASSERT_TRUE(retype.Insert(L"GBX-200"));
    seatest::ReportRecorder output;
    EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"0"});
    EXPECT_EQ(retype.dialect->LastReply(), CString(L"---"));
    EXPECT_EQ(output.Containing(L"Cannot retype: no retype definitions in parameter data base.\n").size(), 1u);
    // A type id the database does not know: refused by the plug-in, the type stays.
    ASSERT_TRUE(retype.Insert());
    CCommandCenterPluginRetype::Request const unknown{77, 3};
    EXPECT_EQ(retype.rig.Flow(27, nullptr, reinterpret_cast<intptr_t>(&unknown)), 0);
    EXPECT_EQ(retype.rig.Flow(27, nullptr, 0), 0);
    EXPECT_EQ(McGetType(), CString(L"SHIFT"));
    EXPECT_EQ(McGetTestPropertyFlags(), 0);
    // After "Remove" nothing is answered.
    EXPECT_EQ(retype.rig.Line(L"Remove"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(retype.rig.Settle());
    output.Reports();
    EXPECT_TRUE(retype.rig.Line(L"Retype", 0).empty());
    EXPECT_EQ(output.Containing(L"Cannot retype: not inside test run (already 'Remove:' done?).\n").size(), 1u);
    EXPECT_EQ(output.Containing(L"Umcodieren nicht m\u00f6glich, da kein Typ eingelegt.\n").size(), 1u);
    // Outside a test run the centre leaves code 27 unhandled.
    CCommandCenterPluginRetype::Request const known{21, 5};
    EXPECT_EQ(retype.rig.Flow(27, nullptr, reinterpret_cast<intptr_t>(&known)), 0);
}

TEST(PluvetRetype, WithoutAStorageModuleTheOldArchiveIsReportedMissing) {
    RetypeRig retype(true, false);
    CSeaBase::ApplicationSea()->LookupSetBool(L"RetypePlugin-AltesArchivSchreiben", true, 0);
    ASSERT_TRUE(retype.Insert());
    seatest::ReportRecorder output;
    EXPECT_EQ(retype.rig.Line(L"Retype"), std::vector<std::wstring>{L"XY"});
    auto const lines = output.Containing(L"the archive of type SHIFT was not written");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].style, PrWin::StyleWarning);
}

}  // namespace
