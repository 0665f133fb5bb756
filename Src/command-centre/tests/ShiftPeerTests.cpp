// Ratio and gear-shift tests driven by the PLC as a Python script on a pseudo-terminal, behind
// the serial text port: the verdicts come back on the line when the plug-ins report them.

#include "CentreRig.h"
#include "DialectPeer.h"
#include "PlexoTestSupport.h"

#include "command-centre/dialects/ShiftTestDialects.h"
#include "command-centre/plugins/RatioPlugin.h"
#include "command-centre/plugins/SgwEgwPlugin.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// This number opens the pseudo-terminal pair and is also written to the port setting below; the
// two must agree, or the centre would open another port than the one the script talks on.
constexpr int kShiftPeerPort = 14;

TEST(PluvetShiftPeer, RatioAndShiftVerdictsReachThePlc) {
    plexotest::PtyPair pty(kShiftPeerPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The application sea is shared by the whole process, so fields left by an earlier test are
    // removed before the port line is built up field by field.
    for (wchar_t const* key : {L"Port%ComSetting", L"Port%ComNewLine", L"Port%ComMonitor", L"Shift-Optionen"})
        application->Delete(key);
    application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
    // The third argument is the field index: the port line ends up with the text in field 0, port
    // 14 in field 1 and 0 in field 2.
    application->LookupSetInt(L"Port%ComSetting", kShiftPeerPort, 1);
    application->LookupSetInt(L"Port%ComSetting", 0, 2);
    application->LookupSetInt(L"Port%ComNewLine", 1, 0);
    CSeaBase::MessagesSea()->LookupSetString(L"ShiftingSection", L"", 0);
    CSeaBase::MessagesSea()->Delete(L"GassenLocId");
    {
        // The callback runs while the rig is being constructed and hangs two plug-ins under the
        // centre and two dialects under the decoder. The surrounding block ends the rig before the
        // section entry is reset at the end.
        pluvettest::CentreRig rig(true, true, false, true, [](pluvettest::CentreRig& r) {
            r.Add<CCommandCenterPluginRatio>(*r.centre, L"Ratio", L"Ratio");
            r.Add<CCommandCenterPluginSgwEgw>(*r.centre, L"Shift", L"Shift");
            r.Add<CVyrDecoderPluginUbersee>(*r.decoder, L"RatioDialect", L"RatioDialect");
            r.Add<CVyrDecoderPluginSgwEgw>(*r.decoder, L"ShiftDialect", L"ShiftDialect");
        });
        rig.shop.DismissErrors();
        // The process id in the name keeps test processes running at the same time from sharing
        // one table.
        std::string const table =
            (std::filesystem::temp_directory_path() / ("pluvet-shift-" + std::to_string(getpid()) + ".txt")).string();
        // Each row is a command, a tab and the expected answer. Row order matters: EGW occurs
        // twice and answers 2 the first time, 1 the second. The temporary stream closes at the end
        // of the statement, so the file is complete before the script starts.
        std::ofstream(table) << "Insert:SHIFT\t1\n"
                                "Mode:Run1\t1\n"
                                "StartRatioTest\t1\n"
                                "EndRatioTest\t1\n"
                                "EGW\t2\n"
                                "SGW:2\t0\n"
                                "SGW:2 3\t1\n"
                                "EGW\t1\n"
                                "RGW:-2\t1\n"
                                "Section:B\t1\n"
                                "Remove\t1\n";
        plexotest::PythonPeer peer("plc_peer.py", {std::to_string(pty.Master()), table});
        // A timeout is only an EXPECT failure, so the test goes on and still removes the table.
        EXPECT_TRUE(platform::testing::PumpUntil([&] { return !pluvettest::DoneLine(peer.Output()).empty(); }, 60s))
            << peer.Output();
        // Eleven is the number of rows in the table; a row added or removed there changes this
        // text too.
        EXPECT_EQ(pluvettest::DoneLine(peer.Output()), "DONE 11 0") << peer.Output();
        std::filesystem::remove(table);
    }
    CSeaBase::MessagesSea()->LookupSetString(L"ShiftingSection", L"", 0);
}

}  // namespace
