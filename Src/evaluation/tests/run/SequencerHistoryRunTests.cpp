// The sequencer's history through the scripted runs: twenty objects of two types, the limits
// learned per type, the history files saved and loaded at type changes and read back by
// testdata/history_files.py, a restarted tree, and the "Project" back-up and restore.

#include "ScriptedRunFixture.h"

#include "HistoryTestSupport.h"

#include "module-framework/ProjectBackupInfo.h"

#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace runtest;
using namespace historytest;
namespace fs = std::filesystem;

// The scalar's stored values in the order they entered the history.
std::vector<float> ScalarHistory(CQEvValueStore const& values) {
    std::vector<float> out;
    for (auto const& [key, v] : values.SingleValueMapSectionHistory())
        if (QClavis(key.part[0], key.part[1], key.part[2], key.part[3], key.part[4], key.part[5]) == kRunScalar)
            out.push_back(v.Value);
    return out;
}

// The learn count of the scalar in the moving-average machine.
unsigned MachineCount(CQEvSequencer& sequencer) {
    auto const& table = sequencer.History().Machines().at(0).store->LearnedSingleValue();
    auto const found = table.find(kRunScalar);
    return found == table.end() ? 0u : found->second.LearnCount;
}

CString Wide(fs::path const& path) { return CString(path.wstring().c_str()); }

class SequencerHistoryRun : public ScriptedRun {
protected:
    void Configure(CResourceSea& sea) override {
        // History kept across inserts, five objects deep for final scalars; one endless machine.
        sea.SetLine(L"Sequencer-Params", L"0 0 xxx 0 5 0 0 0 0 1 1 50 1 0 0 0 1 0 1 1");
        CResourceList(&sea, CString(L"Sequencer-MA-Params")).AddLineTail()->SetSeaLine(L"\"MA endless\" 2");
        fs::create_directories(m_folder / "learn");
        // The scalar learns by procedure 4 (base count 2); the second type differs by its name.
        std::string lake = verdantest::ReadBytes(verdantest::Fixture("sequencer.lake"));
        std::string const procedure = "3 1001 1 5 150 1 1 1700000000";
        lake.replace(lake.find(procedure), procedure.size(), "3 1001 1 5 150 1 4 1700000000");
        verdantest::WriteBytes(m_folder / "GBX.lake", lake);
        std::string const base = "<QType><FBaseName>: GBX";
        lake.replace(lake.find(base), base.size(), "<QType><FBaseName>: GBY");
        verdantest::WriteBytes(m_folder / "GBY.lake", lake);
    }
    void SetUp() override {
        ScriptedRun::SetUp();
        AttachLearnFiles();
    }
    void AttachLearnFiles() {
        auto* dialog = dynamic_cast<CRunLearnFileDlg*>(m_manager.FindModule(L"LearnFile"));
        ASSERT_NE(dialog, nullptr);
        dialog->folder = m_folder / "learn";
    }

    // The type of the next objects.
    void UseType(std::string const& type) {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(m_folder.File((type + ".lake").c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        ASSERT_EQ(m_instance.BaseType(), CString(type.c_str()));
    }

    // One good object of the type with the scalar at the value.
    void RunObject(std::string const& type, float value) {
        UseType(type);
        m_goodScalar = value;
        Run(RunObject::Good);
        EXPECT_EQ(Shop().ResultRequest(-1), QuarnDefs::result_good) << type << " " << value;
    }

    // The shutdown saves the history; the new tree's sequencer has no type yet.
    void Restart() {
        m_states.reset();
        m_manager.DeleteModules();
        BuildTree();
        AttachLearnFiles();
    }

    fs::path HistoryFile(char const* name) const { return ProjectFolder() / "History" / name; }
    CQEvValueStore& Values() { return m_sequencer->ValueStore(); }
    QEvStoreSValue const& Scalar() { return Values().SingleValueMap().at(kRunScalar); }
    long Project(unsigned long flags) {
        return m_sequencer->CommandDispatcher()->ProcessCommand(L"Project", flags, &m_info, Wide(Backup()));
    }
    fs::path Backup() const { return m_folder / "backups" / "project"; }

    ProjectBackupInfo m_info{1, Wide(m_folder.Path()) + L"\\", Wide(m_folder / "backups") + L"\\",
                             Wide(m_folder / "backups" / "project")};
};

float ObjectValue(int k) { return 50.0f + static_cast<float>(k % 4); }

// Twenty objects: six of GBX, six of GBY, eight of GBX again.
TEST_F(SequencerHistoryRun, TwoTypesLearnPerTypeAndKeepTheirHistoryFilesAcrossTypeChangesAndRestarts) {
    std::string dhf;
    std::string ma;
    std::map<std::string, int> learned;  // objects of the type the learn file holds
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        std::string const type = k < 6 || k >= 12 ? "GBX" : "GBY";
        bool const typeChange = k == 6 || k == 12;
        if (typeChange) {
            dhf = ValueHistoryText(Values());
            ma = MachinesText(m_sequencer->History());
        }
        RunObject(type, ObjectValue(k));
        // Bounds (10 to 100) until the base count of 2 is learned, then the learned limit.
        if (learned[type] < 2) {
            EXPECT_FLOAT_EQ(Scalar().Limit, 100.0f);
        } else {
            EXPECT_GE(Scalar().Reference, 50.0f);
            EXPECT_LE(Scalar().Reference, 53.0f);
            EXPECT_GT(Scalar().Limit, Scalar().Reference);
            EXPECT_LT(Scalar().Limit, 65.0f);
        }
        ++learned[type];
        if (typeChange) {
            char const* const left = k == 6 ? "GBX" : "GBY";
            EXPECT_EQ(PythonDump("dhf", HistoryFile((std::string(left) + ".dhf").c_str())), dhf) << left;
            EXPECT_EQ(PythonDump("ma", HistoryFile((std::string(left) + ".ma").c_str())), ma) << left;
        }
        if (k == 6) {
            // No GBY files yet: the value history starts anew, the machine goes on as it was.
            EXPECT_EQ(ScalarHistory(Values()), (std::vector<float>{ObjectValue(6)}));
            EXPECT_EQ(MachineCount(*m_sequencer), 7u);
        }
        if (k == 12) {
            // GBX's files came back: objects 1 to 5 in the history, the machine at six.
            EXPECT_EQ(ScalarHistory(Values()), (std::vector<float>{ObjectValue(2), ObjectValue(3), ObjectValue(4),
                                                                   ObjectValue(5), ObjectValue(12)}));
            EXPECT_EQ(MachineCount(*m_sequencer), 7u);
        }
    }
    EXPECT_EQ(m_sequencer->Type(), L"GBX");
    EXPECT_FALSE(fs::exists(HistoryFile("GBX.dhf.unreadable")));

    dhf = ValueHistoryText(Values());
    ma = MachinesText(m_sequencer->History());
    Restart();
    EXPECT_EQ(PythonDump("dhf", HistoryFile("GBX.dhf")), dhf) << "saved at shutdown";
    EXPECT_EQ(PythonDump("ma", HistoryFile("GBX.ma")), ma);
    EXPECT_TRUE(m_sequencer->Type().IsEmpty());
    RunObject("GBX", 52.5f);
    EXPECT_LT(Scalar().Limit, 65.0f) << "learned";
    EXPECT_EQ(ScalarHistory(Values()),
              (std::vector<float>{ObjectValue(16), ObjectValue(17), ObjectValue(18), ObjectValue(19), 52.5f}));
    EXPECT_EQ(MachineCount(*m_sequencer), 15u);
}

TEST_F(SequencerHistoryRun, MachinesLearnWhateverTheErrorsOfTheStep) {
    RunObject("GBX", 50.0f);
    EXPECT_EQ(MachineCount(*m_sequencer), 1u);
    UseType("GBX");
    Run(RunObject::ScalarAboveBound);
    ASSERT_EQ(Shop().ResultRequest(-1), QuarnDefs::result_bad);
    EXPECT_EQ(MachineCount(*m_sequencer), 2u);
    EXPECT_EQ(m_sequencer->LearnStore().LearnedSingleValue().at(kRunScalar).LearnCount, 1u)
        << "the sequencer's own store learns only good steps";
}

TEST_F(SequencerHistoryRun, ProjectBackupAndRestoreGoThroughTheSequencer) {
    for (int k = 0; k < 3; ++k)
        RunObject("GBX", ObjectValue(k));
    RunObject("GBY", 55.0f);  // saves GBX
    Restart();                // saves GBY
    ASSERT_EQ(Project(4), 0);
    for (char const* name : {"GBX.dhf", "GBX.ma", "GBY.dhf", "GBY.ma"})
        EXPECT_EQ(verdantest::ReadBytes(Backup() / "History" / name), verdantest::ReadBytes(HistoryFile(name))) << name;

    // The history moves on after the back-up.
    RunObject("GBX", 52.75f);
    Restart();
    std::string const later = verdantest::ReadBytes(HistoryFile("GBX.dhf"));
    ASSERT_NE(later, verdantest::ReadBytes(Backup() / "History" / "GBX.dhf"));

    // The main program restores with 9 to the restarted project's modules.
    ASSERT_EQ(Project(9), 0);
    EXPECT_EQ(verdantest::ReadBytes(HistoryFile("GBX.dhf.bak")), later);
    EXPECT_EQ(verdantest::ReadBytes(HistoryFile("GBX.dhf")), verdantest::ReadBytes(Backup() / "History" / "GBX.dhf"));
    RunObject("GBX", 51.25f);
    EXPECT_EQ(ScalarHistory(Values()), (std::vector<float>{ObjectValue(0), ObjectValue(1), ObjectValue(2), 51.25f}))
        << "the restored history, without the object after the back-up";

    m_info.srcTopDir = Wide(m_folder / "elsewhere") + L"\\";
    EXPECT_EQ(Project(4), 1) << "a History folder outside the data folder";
    EXPECT_EQ(Project(1), 0) << "other flags do nothing";
}

}  // namespace
