/*
 * Checks that database connection settings, and named lists of them, are stored in the application
 * sea and read back the same, with the password always sealed when it is written. The keys are
 * made from the name of the settings object: "Db" gives "Db_UserName", and entry 0 of the list "L"
 * gives "L_0_UserName". The tests change values through one object and look at the sea, at its
 * saved file or at a second object of the same name. The last tests register a user store, which
 * takes the password out of the sea.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseConnectionData.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/CodePage.h"
#include "platform/secrets/SealedSecret.h"

#include <map>
#include <string>
#include <vector>

using namespace holletest;

namespace {

class Settings : public ::testing::Test {
protected:
    CResourceSea& Sea() { return *CSeaBase::ApplicationSea(); }
    // A key that does not exist gives "<missing>", so it cannot be mistaken for a stored empty
    // text.
    CString Text(const wchar_t* key) { return Sea().LookupGetString(key, 0, L"<missing>"); }
    // The application sea as it is written to its file.
    std::string SeaFile() {
        // The tests search the bytes of a really saved file, because what matters is what reaches
        // the disk and not only what the lookups return.
        const CString path = m_folder.File("App.sea");
        EXPECT_TRUE(Sea().SaveAs(path));
        return seatest::ReadBytes(path);
    }

    // The members are built in this order and destroyed in reverse, so the seas are there before
    // the others and outlast them.
    seatest::ScopedSeas m_seas;
    ScopedSecrets m_secrets;
    seatest::ReportRecorder m_reports;
    platform::testing::TempFolder m_folder{"hollet-settings"};
};

TEST_F(Settings, NewSettingsWriteTheirKeysWithTheDefaultLoginSealed) {
    CDatabaseConnectionData settings(L"Db");
    EXPECT_EQ(settings.UserName(), L"sa");
    EXPECT_EQ(settings.Password(), L"80716");
    EXPECT_EQ(settings.ConnectionTimeout(), 5);
    EXPECT_EQ(settings.CommandTimeout(), 30);
    EXPECT_EQ(Text(L"Db_Authentification"), L"0");
    EXPECT_EQ(Text(L"Db_ConnectionString"), CDatabaseConnectionData::DefaultConnectionString());
    EXPECT_NE(Text(L"Db_ConnectionString").Find(L"BrenloData_ProdDb"), -1);
    EXPECT_EQ(Text(L"Db_UserName"), L"sa");
    // Both timeouts share one key: column 0 holds the 5 of the connection and column 1 the 30 of
    // the command.
    EXPECT_EQ(Sea().LookupGetInt(L"Db_ConnectionAndCommandTimeout", 0, -1), 5);
    EXPECT_EQ(Sea().LookupGetInt(L"Db_ConnectionAndCommandTimeout", 1, -1), 30);
    const CString sealed = Text(L"Db_Password");
    EXPECT_TRUE(platform::secrets::IsSealed(sealed.GetString()));
    std::wstring plain, failure;
    EXPECT_EQ(platform::secrets::Open(sealed.GetString(), plain, failure), platform::secrets::OpenResult::Opened);
    EXPECT_EQ(plain, L"80716");
    const std::string file = SeaFile();
    // The key must be in the file; otherwise the missing clear text below could simply mean that
    // no password was saved.
    EXPECT_NE(file.find("Db_Password"), std::string::npos);
    EXPECT_EQ(file.find("80716"), std::string::npos);
}

TEST_F(Settings, AChangedPasswordNeverReachesTheSeaFile) {
    CDatabaseConnectionData settings(L"Db");
    settings.Password(L"Geheim-4711");
    settings.UserName(L"bench");
    const std::string file = SeaFile();
    EXPECT_EQ(file.find("Geheim"), std::string::npos);
    EXPECT_EQ(file.find("4711"), std::string::npos);
    // A second object of the same name has only the sea to read from, so it shows that the sealed
    // password can be opened again.
    CDatabaseConnectionData again(L"Db");
    EXPECT_EQ(again.Password(), L"Geheim-4711");
    EXPECT_EQ(again.UserName(), L"bench");
}

TEST_F(Settings, AClearPasswordOfAnOlderInstallationIsReadAndSealedAtTheNextChange) {
    Sea().LookupSetString(L"Db_Password", L"old-clear");
    CDatabaseConnectionData settings(L"Db");
    EXPECT_EQ(settings.Password(), L"old-clear");
    // Changing the timeout is enough: a setter writes the other values too, and the password is
    // sealed on the way.
    settings.CommandTimeout(60);
    EXPECT_TRUE(platform::secrets::IsSealed(Text(L"Db_Password").GetString()));
    EXPECT_EQ(Sea().LookupGetInt(L"Db_ConnectionAndCommandTimeout", 1, -1), 60);
    EXPECT_EQ(CDatabaseConnectionData(L"Db").Password(), L"old-clear");
}

TEST_F(Settings, ADamagedSealGivesOneMessageAndNoPassword) {
    // The prefix makes the value count as sealed, but what follows it cannot be opened. It must
    // not be taken for a clear password.
    Sea().LookupSetString(L"Db_Password", (std::wstring(platform::secrets::kSealedPrefix) + L"AAAA").c_str());
    CDatabaseConnectionData settings(L"Db");
    EXPECT_TRUE(settings.Password().IsEmpty());
    EXPECT_EQ(m_reports.Containing(L"cannot be read").size(), 1u);
}

TEST_F(Settings, AClearPasswordTooLongToSealIsRefusedAtReadingNamingItsLine) {
    Sea().LookupSetString(L"Db_Password", std::wstring(3027, L'x').c_str());
    CDatabaseConnectionData settings(L"Db");
    EXPECT_TRUE(settings.Password().IsEmpty());
    ASSERT_EQ(m_reports.Containing(L"'Db_Password' cannot be read: the clear value is too long to be sealed").size(),
              1u);
    // The message names the key but must not repeat any of the value, which is a password in clear
    // text.
    EXPECT_TRUE(m_reports.Containing(L"xxxxxxxx").empty());
    // The next change stores no password instead of failing to seal it.
    settings.CommandTimeout(60);
    EXPECT_EQ(m_reports.Containing(L"cannot be stored").size(), 0u);
}

TEST_F(Settings, StoredValuesReplaceTheInitialOnes) {
    // The values have to be in the sea before the object is made, because its constructor reads
    // them.
    Sea().LookupSetString(L"Db_UserName", L"reader");
    Sea().LookupSetInt(L"Db_ConnectionAndCommandTimeout", 7, 0);
    Sea().LookupSetInt(L"Db_ConnectionAndCommandTimeout", 9, 1);
    Sea().LookupSetInt(L"Db_Authentification", 2);
    CDatabaseConnectionData settings(L"Db");
    EXPECT_EQ(settings.UserName(), L"reader");
    EXPECT_EQ(settings.ConnectionTimeout(), 7);
    EXPECT_EQ(settings.CommandTimeout(), 9);
    EXPECT_EQ(settings.Authentification(), 2);
}

TEST_F(Settings, AnEmptyNameReadsAndWritesNothing) {
    const int before = Sea().NrEntries();
    CDatabaseConnectionData settings(nullptr);
    settings.UserName(L"x");
    // Without a name there are no keys to write to, yet the setter still counts as a change, as
    // the version shows.
    EXPECT_EQ(Sea().NrEntries(), before);
    EXPECT_EQ(settings.Version(), 1);
}

TEST_F(Settings, EverySetterWritesAndCountsAlsoForAnUnchangedValue) {
    CDatabaseConnectionData settings(L"Db");
    // With the key deleted, its return shows that the setter writes even though the object already
    // holds the value "sa".
    Sea().Delete(L"Db_UserName");
    settings.UserName(L"sa");
    EXPECT_EQ(settings.Version(), 1);
    EXPECT_EQ(Text(L"Db_UserName"), L"sa");
    // Touch raises the version without changing a value.
    settings.Touch();
    EXPECT_EQ(settings.Version(), 2);
}

TEST_F(Settings, AssignmentOfEqualSettingsKeepsTheVersion) {
    CDatabaseConnectionData a(L"A");
    CDatabaseConnectionData b(L"B");
    // Equality looks at the values only; the names and unique identifiers of the two differ.
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.UniqueIdentifier(), b.UniqueIdentifier());
    a = b;
    EXPECT_EQ(a.Version(), 0);
    b.UserName(L"other");
    a = b;
    // Taking over different values counts as one change. The target keeps its own name and writes
    // the values under its own keys.
    EXPECT_EQ(a.Version(), 1);
    EXPECT_EQ(a.Name(), L"A");
    EXPECT_EQ(Text(L"A_UserName"), L"other");
    // Unlike an assignment between two settings, a copy takes over the identifier and the version
    // of its source.
    CDatabaseConnectionData copy(a);
    EXPECT_EQ(copy.UniqueIdentifier(), a.UniqueIdentifier());
    EXPECT_EQ(copy.Version(), a.Version());
}

TEST_F(Settings, NewEntriesTakeTheNumberAfterTheLargest) {
    CDatabaseConnectionDataList list(L"SQL-DbConnectionList");
    ASSERT_NE(list.AddNewEntry(L"first"), nullptr);
    EXPECT_EQ(list.NumberOf(L"first"), 0);
    // Changes the stored lines behind the list's back: "first" goes from number 0 to 5, and a new
    // line "zero" with number 0 is put before it.
    CResourceList lines(&Sea(), L"SQL-DbConnectionList");
    lines.GotoHead();
    lines.GetCurrentLine()->SetInt(5, 1);
    CResourceEntry* zero = lines.AddLineHead();
    zero->SetString(L"zero", 0);
    zero->SetInt(0, 1);
    // A new list object is needed to read the changed lines. With the numbers 0 and 5 taken, the
    // next is 6: neither the count of entries, 2, nor the free number 1.
    CDatabaseConnectionDataList reread(L"SQL-DbConnectionList");
    CDatabaseConnectionData* added = reread.AddNewEntry(L"third");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(reread.NumberOf(L"third"), 6);
    EXPECT_EQ(added->Name(), L"SQL-DbConnectionList_6");
    EXPECT_EQ(SeaListLines(L"SQL-DbConnectionList"), (std::vector<std::wstring>{L"zero=0", L"first=5", L"third=6"}));
    EXPECT_EQ(Text(L"SQL-DbConnectionList_6_UserName"), L"sa");
    // A name already in the list is refused with a null pointer.
    EXPECT_EQ(reread.AddNewEntry(L"first"), nullptr);
}

TEST_F(Settings, RenamingTheCurrentEntryKeepsItCurrentRemovingItLeavesNone) {
    CDatabaseConnectionDataList list(L"L");
    list.AddNewEntry(L"a")->UserName(L"ua");
    list.AddNewEntry(L"b");
    ASSERT_TRUE(list.SetCurrent(L"a"));
    EXPECT_FALSE(list.SetCurrent(L"nobody"));
    // Renaming fails if the new name is taken or the old one does not exist, and the list stays as
    // it was.
    EXPECT_FALSE(list.RenameEntry(L"a", L"b"));
    EXPECT_FALSE(list.RenameEntry(L"missing", L"c"));
    ASSERT_TRUE(list.RenameEntry(L"a", L"c"));
    EXPECT_EQ(list.GetCurrentName(), L"c");
    EXPECT_EQ(Text(L"L_Current"), L"c");
    EXPECT_EQ(list.GetCurrent()->UserName(), L"ua");
    // The entry keeps its number when it is renamed, so its values stay under the same keys.
    EXPECT_EQ(list.NumberOf(L"c"), 0);
    ASSERT_TRUE(list.RemoveEntry(L"c"));
    EXPECT_FALSE(list.RemoveEntry(L"c"));
    EXPECT_EQ(list.GetCurrent(), nullptr);
    // After the removal the name of the current entry is still remembered, but GetCurrent finds no
    // entry for it and gives null.
    EXPECT_EQ(list.GetCurrentName(), L"c");
    EXPECT_EQ(SeaListLines(L"L"), (std::vector<std::wstring>{L"b=1"}));
}

TEST_F(Settings, RemovingAnEntryTakesItsKeysAndSealedPasswordFromTheSea) {
    CDatabaseConnectionDataList list(L"L");
    list.AddNewEntry(L"a")->Password(L"gone");
    // Makes sure the key existed, so that its absence after the removal means something.
    ASSERT_TRUE(Sea().HasEntry(L"L_0_Password"));
    ASSERT_TRUE(list.RemoveEntry(L"a"));
    for (const wchar_t* key : {L"L_0_Authentification", L"L_0_ConnectionString", L"L_0_UserName", L"L_0_Password",
                               L"L_0_ConnectionAndCommandTimeout"})
        EXPECT_FALSE(Sea().HasEntry(key)) << platform::WideToUtf8(key);
}

TEST_F(Settings, CopyEntryCopiesTheValuesUnderANewNumber) {
    CDatabaseConnectionDataList list(L"L");
    list.AddNewEntry(L"a")->ConnectionString(L"Driver=SQLite3;Database=/tmp/x.db;");
    CDatabaseConnectionData* copy = list.CopyEntry(L"a", L"b");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ConnectionString(), L"Driver=SQLite3;Database=/tmp/x.db;");
    // "a" has number 0 and the copy number 1, so the copied values are stored under keys of their
    // own.
    EXPECT_EQ(Text(L"L_1_ConnectionString"), L"Driver=SQLite3;Database=/tmp/x.db;");
    EXPECT_EQ(list.CopyEntry(L"a", L"b"), nullptr);
    EXPECT_EQ(list.CopyEntry(L"missing", L"c"), nullptr);
}

TEST_F(Settings, AListWrittenAndReadAgainIsTheSame) {
    {
        // This list is gone before the next one is made, so the second can know the entries only
        // from the sea.
        CDatabaseConnectionDataList list(L"L");
        list.AddNewEntry(L"x")->Password(L"px");
        list.AddNewEntry(L"y")->Password(L"py");
        // Frees number 0 while "y" holds 1. The next entry still gets 2, one more than the
        // largest, and not the free number.
        list.RemoveEntry(L"x");
        list.AddNewEntry(L"z")->UserName(L"uz");
        list.SetCurrent(L"z");
    }
    CDatabaseConnectionDataList list(L"L");
    std::vector<std::wstring> names;
    for (const CString& name : list)
        names.push_back(name.GetString());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"y", L"z"}));
    EXPECT_EQ(list.NumberOf(L"y"), 1);
    EXPECT_EQ(list.NumberOf(L"z"), 2);
    EXPECT_EQ(list.GetCurrentName(), L"z");
    EXPECT_EQ(list.GetCurrent()->UserName(), L"uz");
    EXPECT_EQ(list.GetEntry(L"y")->Password(), L"py");
}

}  // namespace

namespace {

// The user's own store of a program that keeps user-bound values apart, in memory.
class UserStore {
public:
    // Registers two functions that work on this object's map. They hold a pointer to the object,
    // so it must not be copied and must take them back when it is destroyed.
    UserStore() {
        CDatabaseConnectionData::UserValueStore store;
        store.read = [this](const CString& key, CString& value) {
            const auto found = m_values.find(key.GetString());
            // False tells the caller that there is no value under the key; value is left
            // untouched.
            if (found == m_values.end())
                return false;
            value = found->second.c_str();
            return true;
        };
        store.write = [this](const CString& key, const CString& value) {
            m_values[key.GetString()] = value.GetString();
            return true;
        };
        CDatabaseConnectionData::KeepUserValuesIn(std::move(store));
    }
    // An empty store ends the diversion; otherwise later tests would call functions of a destroyed
    // object.
    ~UserStore() { CDatabaseConnectionData::KeepUserValuesIn({}); }
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    std::map<std::wstring, std::wstring> m_values;
};

TEST_F(Settings, WithAUserStoreThePasswordAndTheDefaultConnectionStringStayOutOfTheSea) {
    UserStore user;
    CDatabaseConnectionData settings(L"Us");
    EXPECT_EQ(settings.Password(), L"80716");
    EXPECT_EQ(settings.ConnectionString(), CDatabaseConnectionData::DefaultConnectionString());
    EXPECT_EQ(Text(L"Us_UserName"), L"sa");
    EXPECT_FALSE(Sea().HasEntry(L"Us_Password"));
    EXPECT_FALSE(Sea().HasEntry(L"Us_ConnectionString"));
    // Default values alone put nothing into the user's store; it gets its first entry when a
    // password is set.
    EXPECT_TRUE(user.m_values.empty());

    settings.Password(L"Geheim-4711");
    ASSERT_EQ(user.m_values.count(L"Us_Password"), 1u);
    std::wstring plain, failure;
    // The store, too, receives the password sealed and not in clear text.
    EXPECT_EQ(platform::secrets::Open(user.m_values[L"Us_Password"], plain, failure),
              platform::secrets::OpenResult::Opened);
    EXPECT_EQ(plain, L"Geheim-4711");
    std::string file = SeaFile();
    EXPECT_EQ(file.find("Us_Password"), std::string::npos);
    EXPECT_EQ(file.find("sealed1:"), std::string::npos);
    EXPECT_EQ(file.find("BrenloData_ProdDb"), std::string::npos);
    EXPECT_EQ(CDatabaseConnectionData(L"Us").Password(), L"Geheim-4711");

    // A connection string of the project's own is the project's; the default goes again.
    settings.ConnectionString(L"Driver=PostgreSQL;Server=db.plant;Database=results;");
    EXPECT_EQ(Text(L"Us_ConnectionString"), L"Driver=PostgreSQL;Server=db.plant;Database=results;");
    EXPECT_EQ(CDatabaseConnectionData(L"Us").ConnectionString(), settings.ConnectionString());
    // Setting the default again must remove the project's key from the sea, not store the default
    // there.
    settings.ConnectionString(CDatabaseConnectionData::DefaultConnectionString());
    EXPECT_FALSE(Sea().HasEntry(L"Us_ConnectionString"));
    EXPECT_EQ(user.m_values.count(L"Us_ConnectionString"), 0u);
}

TEST_F(Settings, WithAUserStoreAnotherUsersSealedPasswordIsSaidOnceWithoutABoxAndKeptUntilAChange) {
    // Sealed under the key of another user.
    platform::testing::TempFolder other{"hollet-other-user"};
    // The key file is changed just for this one sealing and then put back, so the value is
    // properly sealed but cannot be opened with the key of the test.
    const std::wstring previous = platform::secrets::SetKeyFile(other.File("secret.key").GetString());
    std::wstring sealed, failure;
    ASSERT_TRUE(platform::secrets::Seal(L"theirs", sealed, failure)) << platform::ToUtf8(failure.c_str());
    platform::secrets::SetKeyFile(previous);
    Sea().LookupSetString(L"Ot_Password", sealed.c_str());
    const CString theirs = L"Driver=SQLite3;Database=/home/other/.local/share/sonvara/BrenloData_ProdDb;";
    Sea().LookupSetString(L"Ot_ConnectionString", theirs);

    UserStore user;
    CDatabaseConnectionData first(L"Ot");
    // A second object meets the same unreadable value, yet only one report may come of the two.
    CDatabaseConnectionData second(L"Ot");
    EXPECT_TRUE(first.Password().IsEmpty());
    EXPECT_TRUE(second.Password().IsEmpty());
    EXPECT_EQ(first.ConnectionString(), theirs);
    const auto said = m_reports.Containing(L"'Ot_Password' cannot be read");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].style & 0x3F, PrWin::StyleStandard);
    EXPECT_NE(said[0].style & PrWin::StyleShow, 0);
    // Reading must not destroy what it cannot open: the other user's sealed text stays in the sea
    // and nothing goes to the store.
    EXPECT_EQ(Text(L"Ot_Password"), CString(sealed.c_str()));
    EXPECT_TRUE(user.m_values.empty());

    // Only a password set by this user removes the foreign one from the sea; the new one goes to
    // the user's store.
    first.Password(L"mine");
    EXPECT_FALSE(Sea().HasEntry(L"Ot_Password"));
    EXPECT_EQ(user.m_values.count(L"Ot_Password"), 1u);
    EXPECT_EQ(CDatabaseConnectionData(L"Ot").Password(), L"mine");
}

}  // namespace
