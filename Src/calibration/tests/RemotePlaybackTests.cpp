// The PLC made of a playback file: its lines go through the protocol decoder and its dialect to
// the calibrator; answers, staged results, the run that ends by itself and the written file
// against a Python model of the commands.

#include "CalibratorTestSupport.h"
#include "DecoderRig.h"
#include "MensorTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "calibration/CalibrationSea.h"

#include "command-centre/dialects/VyrCtrlDialect.h"
#include "plc-port/FilePortModule.h"

#include "Dunmere/QtParamInstance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace mensor_test;

// Collects one line per answer plus two closing lines about the record, and compares them with the
// lines the Python model prints for the same playback file.
TEST(RemotePlayback, MatchesTheModel) {
    CalibratorRig rig;
    rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
    rig.Generate(400);
    rig.Create();
    rig.Feed(0, 1);
    rig.calibrator->OnRegularCallback();

    std::string const playback = platform::testing::TreePath(MENSOR_TESTDATA "/remote_playback.txt");
    // The player's settings are replaced as a whole before the player is created, so entries left
    // from elsewhere cannot mix in.
    CSeaBase::ApplicationSea()->Delete(L"Player-Einstellungen");
    CSeaBase::ApplicationSea()->LookupSetString(L"Player-Einstellungen", CString(playback.c_str()), 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"Player-Einstellungen", L"", 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Player-Einstellungen", 0, 2);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Player-Einstellungen", 100, 3);
    CFilePortModule* player = nullptr;
    // Wires of the same name belong together: the player's output reaches the decoder's command
    // input through "Lines", and answers come back to the player through "Replies". The pointer to
    // the player is kept for stepping it below.
    pluvettest::DecoderRig decoder([&](pluvettest::DecoderRig& r) {
        r.Add<CVyrDecoderPluginVyrCtrl>(*r.decoder, L"VyrCtrl", L"VyrCtrl");
        r.Add<CModuleInputWire>(*r.decoder, L"CommandInput", L"Lines");
        player = r.Add<CFilePortModule>(r.root, L"Player", L"Player");
        r.Add<CModuleOutputWire>(*player, L"Output", L"Lines");
        r.Add<CModuleInputWire>(*player, L"Input", L"Replies");
    });
    ASSERT_TRUE(player->Start());

    std::vector<std::string> seen;
    unsigned pauses = 0;
    // Ends at the second pause; the limit of 100 steps keeps a player that never pauses from
    // hanging the test.
    for (int step = 0; step < 100 && pauses < 2; ++step) {
        // Emptied before each step, so an answer is noted once.
        decoder.sink->replies.clear();
        player->Step();
        // The record is read after the step, so several answers of one step carry the same result.
        for (std::wstring const& reply : decoder.sink->replies)
            seen.push_back("answer " + std::string(CStringA(reply.c_str()).GetString()) + " " +
                           std::to_string(rig.calibrator->Records().at(kAcc).result));
        if (!player->Paused())
            continue;
        ++pauses;
        // The first pause is while the run of the PLC goes: the blocks come, it ends by itself.
        if (pauses == 1) {
            EXPECT_TRUE(rig.RunUntilStopped(1, 399)) << "the run ends by itself";
        }
        // Done after the run has ended, so the playback lines after the first pause meet a
        // calibrator that is no longer busy.
        player->SetPaused(false);
    }
    // Read after the loop, when the commands up to the second pause have been carried out.
    SSignalInfo const acc = rig.calibrator->Records().at(kAcc);
    std::ostringstream record;
    record << "Acc " << acc.factor << " " << acc.dcOffset << " " << acc.result << " " << acc.markedForApplying;
    seen.push_back(record.str());
    seen.push_back("applied " + std::to_string(!acc.date.IsEmpty()));

    // numpy's accelerometer measures 0.1 (its factor run to 1 %).
    std::istringstream model(RunReference("remote_commands_model.py", {playback, "0.1"}));
    std::vector<std::string> expected;
    for (std::string line; std::getline(model, line);)
        expected.push_back(line);
    // Must stop the test on a difference, because the loop and the [-2] below index both lists by
    // the same positions.
    ASSERT_EQ(seen.size(), expected.size());
    // Leaves out the two closing lines, which are compared separately. Adding to i avoids an
    // unsigned subtraction.
    for (size_t i = 0; i + 2 < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << i;
    EXPECT_NEAR(acc.factor, 0.1f, 0.1f * 0.01f);
    EXPECT_FLOAT_EQ(acc.dcOffset, 0.01f);
    // The measured factor differs from the model's in its last digits, so it is cut out: the
    // search starts behind "Acc " and finds the blank after the factor. "Acc 0.1003 0.01 ..."
    // leaves " 0.01 ...", that is offset, result and mark.
    EXPECT_EQ(seen.end()[-2].substr(seen.end()[-2].find(' ', 4)),
              expected.end()[-2].substr(expected.end()[-2].find(' ', 4)));
    EXPECT_EQ(seen.back(), expected.back());

    // The written file and the protocol copy hold the applied values.
    CCalibrationSea file;
    ASSERT_TRUE(file.read(rig.folder.File("Calibration.xml")));
    SSignalInfo read;
    ASSERT_TRUE(read.ReadCalibration(file, kAcc, L"Acc"));
    EXPECT_NEAR(read.factor, acc.factor, acc.factor * 1e-6f) << "the file keeps 7 digits";
    EXPECT_FLOAT_EQ(read.dcOffset, 0.01f);
    size_t copies = 0;
    for (auto const& entry : std::filesystem::directory_iterator(rig.folder / "Calibration"))
        copies += entry.path().filename().string().rfind("Calibration_", 0) == 0;
    EXPECT_EQ(copies, 1u);
    CQtParamInstance params;
    // The tables, the record and the file must agree after applying.
    EXPECT_FLOAT_EQ(params.AppSignalProperty().find(QIdx1(kAcc))->second.CalibrationFactor, acc.factor);
    player->Stop();
    // Removes the settings again, so that tests running later do not find this playback file.
    CSeaBase::ApplicationSea()->Delete(L"Player-Einstellungen");
}

}  // namespace
