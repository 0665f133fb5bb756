// What the kinematics dialog works on, over a fixture database widened with sqlite3: the
// candidate lists against queries of the same tables, the tree items of a network built action
// by action, the actions of every item type and the parameters of every action, the messages,
// and the base orders of a reference type.
#include "limit-editor/Kinematiker.h"

#include "KestrimTestSupport.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kestrimtest {
namespace {

using Item = KinematikerItem;

}  // namespace
}  // namespace kestrimtest

// Stands outside kestrimtest because gtest finds PrintTo by argument-dependent lookup, in the
// namespace of the type it prints. A failed comparison then shows a choice as (1, "Front") instead
// of raw bytes.
inline void PrintTo(const KinematikerChoice& choice, std::ostream* out) {
    *out << "(" << choice.id << ", \"" << kestrimtest::Narrow(choice.text) << "\")";
}

namespace kestrimtest {
namespace {

using K = CKinematiker;

// The signal rows try the filter for speed sources: 3 and 7 pass, since 2 & 2 and 3 & 2 are both
// 2, while the rows of id -1 and NULL must not appear. The families are inserted in descending
// order to test the sorting by id. The BaseOrder row gives type 3 at location 2 the value 4.5.
const char* const kKinematikWiden[] = {
    "CREATE TABLE Family (FamilyId INTEGER, Code NVARCHAR(8), Name NVARCHAR(64))",
    "INSERT INTO Family VALUES (2, 'G', 'Getriebe'), (1, 'M', 'Motor')",
    // Two speed sources (bit 1), one of them without a name; a row of id -1 and one of NULL.
    ("INSERT INTO AppSignalProperty VALUES (3, 2, 'rpm', 1, 0, 1), (7, 3, 'rpm', 1, 0, 1), (-1, 2, '', 1, 0, 1), "
     "(NULL, 2, '', 1, 0, 1)"),
    "INSERT INTO BaseOrder VALUES (3, 2, 4.5)",
};

// No window is involved: each test makes its own model over the document and calls it directly.
// The helpers turn lists, query rows and trees into plain values that can be compared and printed.
class KinematikerTest : public KestrimTest {
protected:
    // The tables are widened before the document opens the database, so that the model finds the
    // added rows.
    void SetUp() override {
        KestrimTest::SetUp();
        m_database = WriteFixture("current");
        for (const char* statement : kKinematikWiden)
            Rows(m_database, statement);
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(m_database)));
    }
    // (id, name) rows of a query, as choices.
    std::vector<KinematikerChoice> Query(const std::string& sql) {
        std::vector<KinematikerChoice> choices;
        for (const std::string& row : Rows(m_database, sql))
            choices.push_back({Wide(row.substr(row.find('|') + 1)), std::stoi(row.substr(0, row.find('|')))});
        return choices;
    }
    // Keeps the order of the list, so comparing the result also checks the order of the entries.
    static std::vector<KinematikerChoice> List(CPooledPtrArray<KNetzLocation>& list) {
        std::vector<KinematikerChoice> choices;
        for (size_t i = 0; i < list.Count(); ++i)
            choices.push_back({list.At(i)->m_name, list.At(i)->m_id});
        return choices;
    }
    // The tree as lines "depth type image id text".
    static void Lines(const std::vector<Item>& items, int depth, std::vector<std::string>& out) {
        for (const Item& item : items) {
            out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(item.type) + " " +
                          std::to_string(item.image) + " " + std::to_string(item.id) + " " + Narrow(item.text));
            Lines(item.children, depth + 1, out);
        }
    }
    std::vector<std::string> TreeLines(const K& model) {
        std::vector<std::string> out;
        Lines(model.Tree(), 0, out);
        return out;
    }
    // The item of the tree whose text starts with `text` (depth first).
    static const Item* Find(const std::vector<Item>& items, const CString& text) {
        for (const Item& item : items) {
            if (item.text.Left(text.GetLength()) == text)
                return &item;
            if (const Item* inner = Find(item.children, text))
                return inner;
        }
        return nullptr;
    }
    // Returns the codes in the order offered; selected receives the index of the preselected
    // action, or -1 if there is none.
    std::vector<int> Codes(const K& model, const Item* item, int& selected) {
        std::vector<int> codes;
        for (const KinematikerChoice& choice : model.Actions(item, selected))
            codes.push_back(choice.id);
        return codes;
    }
    // A network of gear 3, family 2: the encoder of source 3 with a rotor at "Front", a gear
    // mesh on it and an idler rotor on the mesh.
    void Build(K& model) {
        model.LoadLists();
        model.SelectPhysicalGear(3);
        model.SelectFamily(2);
        ASSERT_TRUE(model.Execute(K::NewNetwork, -1, false, nullptr).text.IsEmpty());
        // The parameter is the id of an entry, not its index: source 3 here, location 1 ("Front")
        // for the rotor, kind 1 for the gear mesh, and location 0 ("Freilauf") for the idler.
        ASSERT_TRUE(model.Execute(K::StartWithEncoder, 3, false, nullptr).text.IsEmpty());
        KNetzKnoten* encoder = model.Current()->Root();
        ASSERT_TRUE(model.Execute(K::LinkRotor, 1, true, encoder).text.IsEmpty());
        // Execute doesn't return the new node, so it is looked up in a fresh tree. The tree is a
        // temporary that ends with this statement; the node pointer copied from it stays usable
        // because the node belongs to the network.
        KNetzKnoten* rotor = Find(model.Tree(), L"Front (Rotor)")->node;
        ASSERT_TRUE(model.Execute(K::LinkConvertor, 1, true, rotor).text.IsEmpty());
        KNetzKnoten* mesh = Find(model.Tree(), L"Verzahnung")->node;
        ASSERT_TRUE(model.Execute(K::LinkRotor, 0, true, mesh).text.IsEmpty());
    }

    std::string m_database;
    CKestrimDoc m_document;
};

TEST_F(KinematikerTest, TheListsComeFromTheLocationTableAndTheDatabaseTables) {
    K model(&m_document);
    model.LoadLists();
    // Bit 0 of Properties marks a rotor location and bit 1 a convertor location. The idler entry
    // has no row in the table, so it is added to the expected list by hand, at the end and with id
    // 0.
    auto rotors = Query("SELECT l.LocationId, l.Name FROM Location l JOIN LocationProperty p USING (LocationId) "
                        "WHERE p.Properties & 1 ORDER BY l.rowid");
    rotors.push_back({L"Freilauf", 0});
    EXPECT_EQ(List(model.Store().RotorLocations()), rotors);
    EXPECT_EQ(List(model.Store().ConvertorLocations()),
              Query("SELECT l.LocationId, l.Name FROM Location l JOIN LocationProperty p USING (LocationId) "
                    "WHERE p.Properties & 2 ORDER BY l.rowid"));
    // The left join keeps source 7, which has no name, and gives it an empty text. The comparison
    // with -1 also drops the NULL row, because NULL <> -1 is not true in SQL.
    auto sources = Query("SELECT p.ApplicationSignalId, coalesce(s.Name, '') FROM AppSignalProperty p LEFT JOIN "
                         "ApplicationSignal s USING (ApplicationSignalId) WHERE p.SensorType & 2 AND "
                         "p.ApplicationSignalId <> -1 ORDER BY p.rowid");
    sources.push_back({L"(Fixpunkt)", 0});
    EXPECT_EQ(List(model.Store().SpeedSources()), sources);
    // Sources 3 and 7 and the "(Fixpunkt)" entry make three. This catches a widening that had no
    // effect, where the list and the query could still agree.
    ASSERT_EQ(sources.size(), 3u) << "3 named, 7 without a name";
    const auto map = [](const CVyrDbIdNameTable& table) {
        std::vector<KinematikerChoice> choices;
        for (const auto& [id, name] : table.TheMap())
            choices.push_back({name, id});
        return choices;
    };
    // The id/name tables' own rules name an entry without a name; the others keep theirs.
    const auto same = [](const std::vector<KinematikerChoice>& read, const std::vector<KinematikerChoice>& rows) {
        ASSERT_EQ(read.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(read[i].id, rows[i].id);
            if (!rows[i].text.IsEmpty()) {
                EXPECT_EQ(read[i].text, rows[i].text);
            }
        }
    };
    same(map(model.PhysicalGears()), Query("SELECT Id, Name FROM PhysMode ORDER BY Id"));
    same(map(model.Families()), Query("SELECT FamilyId, Name FROM Family ORDER BY FamilyId"));
    same(map(model.Types()), Query("SELECT Id, Name FROM Type ORDER BY Id"));
}

// This document is never opened. The idler still appears among the rotors because it doesn't come
// from a table, while the speed sources stay empty, even without the "(Fixpunkt)" entry.
TEST_F(KinematikerTest, WithoutADatabaseOnlyTheLocationsAndFreilaufAreThere) {
    CKestrimDoc closed;
    K model(&closed);
    model.LoadLists();
    EXPECT_EQ(List(model.Store().RotorLocations()), (std::vector<KinematikerChoice>{{L"Freilauf", 0}}));
    EXPECT_EQ(model.Store().SpeedSources().Count(), 0u);
    EXPECT_EQ(model.PhysicalGears().GetCount(), 0u);
}

TEST_F(KinematikerTest, TheTreeOfANetworkBuiltActionByAction) {
    K model(&m_document);
    model.LoadLists();
    // Loading the lists selects no gear and no family, so the tree is the single item for a
    // missing network: type 0, image 4, id -1.
    EXPECT_EQ(TreeLines(model),
              (std::vector<std::string>{"0 4 -1 (Kein Netz angelegt für diesen phys. Gang und Familie.)"}));
    model.SelectPhysicalGear(3);
    model.SelectFamily(2);
    ASSERT_TRUE(model.Execute(K::NewNetwork, -1, false, nullptr).text.IsEmpty());
    EXPECT_EQ(TreeLines(model),
              (std::vector<std::string>{"1 5 -1 (Das Netz für diesen phys. Gang und Familie. ist noch leer)"}));
    // Starts on the empty network made above, so its NewNetwork step meets a network that already
    // exists.
    Build(model);
    // Ids count from 1; the encoder's empty rotor link, the rotor's empty convertor link and the
    // mesh's open links follow their node's filled ones.
    const std::vector<std::string> expected{
        "4 19 1 Speed (Drehzahlquelle)",
        "  5 2 2 Front (Rotor)",
        "    6 1 3 Verzahnung, noch nicht fertig spezifiziert",
        "      5 2 4 Freilauf (Rotor)",
    };
    const std::vector<std::string> lines = TreeLines(model);
    // The tree also has lines for empty links, so the expected lines are looked for one by one and
    // not compared as a whole.
    ASSERT_GE(lines.size(), expected.size());
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // Every empty link shows its kind with the prefix of a required or a free link.
    for (const std::string& line : lines)
        if (line.find(" 3 ") != std::string::npos && line.find("(") != std::string::npos) {
            EXPECT_TRUE(line.find("\u203C\u2192(KNetz") != std::string::npos ||
                        line.find("\u2022\u2192(KNetz") != std::string::npos)
                << line;
        }
    // A second "new network" on gear 3 changes nothing.
    EXPECT_TRUE(model.Execute(K::NewNetwork, -1, false, nullptr).text.IsEmpty());
    EXPECT_EQ(TreeLines(model), lines);
    // Gear 4 has no network: the no-network item, and none is made.
    model.SelectPhysicalGear(4);
    EXPECT_EQ(TreeLines(model)[0].substr(0, 6), "0 4 -1");
    // Neither selecting a gear nor reading its tree may create a network.
    EXPECT_EQ(model.Store().Find(4, 2), nullptr);
    // Networks are kept per gear and family, so going back to gear 3 shows the same lines again.
    model.SelectPhysicalGear(3);
    EXPECT_EQ(TreeLines(model), lines);
}

TEST_F(KinematikerTest, TheIdlerRotorAndItsRequiredConvertorLink) {
    K model(&m_document);
    Build(model);
    // The tree is kept in a variable because idler points into it.
    const std::vector<Item> built = model.Tree();
    const Item* idler = Find(built, L"Freilauf (Rotor)");
    ASSERT_NE(idler, nullptr);
    // Location 0 gives a rotor of its own class, not just a rotor with another name.
    EXPECT_TRUE(idler->node->IsKindOf(RUNTIME_CLASS(KNetzLosradRotor)));
    EXPECT_EQ(static_cast<KNetzRotor*>(idler->node)->m_locationId, 0);
    // Its own link holds the mesh; a rotor of "Freilauf" on the encoder would show the required
    // convertor link as an empty item of id 6.
    KNetzKnoten* encoder = model.Current()->Root();
    ASSERT_TRUE(model.Execute(K::LinkRotor, 0, true, encoder).text.IsEmpty());
    const std::vector<Item> tree = model.Tree();
    const Item* hanging = nullptr;
    // Both idlers now have the same text, and Find would reach the one on the mesh first. Only the
    // direct children of the encoder are searched, so the new one is found.
    for (const Item& child : tree[0].children)
        if (child.text == L"Freilauf (Rotor)")
            hanging = &child;
    ASSERT_NE(hanging, nullptr);
    const Item* link = Find(hanging->children, L"\u203C\u2192(KNetzConvertor)");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->type, Item::EmptyLink);
    EXPECT_EQ(link->image, 4);
    // For an empty link, the id tells which kind of node belongs there, and the offered action
    // follows from it.
    EXPECT_EQ(link->id, Item::Convertor);
    int selected = -1;
    EXPECT_EQ(Codes(model, link, selected), std::vector<int>{K::LinkConvertor});
}

TEST_F(KinematikerTest, TheActionsOfEveryItemType) {
    K model(&m_document);
    Build(model);
    const std::vector<Item> tree = model.Tree();
    // These items have no node, so their actions can come only from the type and, for an empty
    // link, the id. With id -1 the link fits none of the known kinds and gets code 0.
    Item none{Item::NoNetwork, 4, -1, nullptr, L"", {}};
    Item empty{Item::EmptyNetwork, 4, -1, nullptr, L"", {}};
    Item plain{Item::PlainNode, 4, -1, nullptr, L"", {}};
    Item otherLink{Item::EmptyLink, 3, -1, nullptr, L"", {}};
    Item encoderLink{Item::EmptyLink, 3, Item::Encoder, nullptr, L"", {}};
    Item rotorLink{Item::EmptyLink, 3, Item::Rotor, nullptr, L"", {}};
    // A rotor hanging on a convertor: its encoder link is still empty.
    KNetzKnoten* mesh = Find(tree, L"Verzahnung")->node;
    // Location 1 is used a second time, so two items now read "Front (Rotor)": one on the encoder
    // and one on the mesh. The second is taken from the mesh's children, since Find would return
    // the first.
    ASSERT_TRUE(model.Execute(K::LinkRotor, 1, true, mesh).text.IsEmpty());
    // A new tree is needed to see the added rotor. The cases below point into it, so it has to
    // outlive them.
    const std::vector<Item> later = model.Tree();
    const Item* meshItem = Find(later, L"Verzahnung");
    const Item* onMesh = nullptr;
    for (const Item& child : meshItem->children)
        if (child.text == L"Front (Rotor)")
            onMesh = &child;
    ASSERT_NE(onMesh, nullptr);
    // The codes are compared in order, and selected is the index of the preselected one, -1 where
    // nothing is offered. The two Front rotors show the effect of an open link: the one on the
    // mesh has no encoder yet and also offers 5, the one on the encoder doesn't. The mesh no
    // longer offers 6, because its rotor link is filled.
    struct Case {
        const char* name;
        const Item* item;
        std::vector<int> codes;
        int selected;
    } cases[] = {
        {"no item", nullptr, {}, -1},
        {"no network", &none, {1, 2}, 0},
        {"empty network", &empty, {3, 2}, 0},
        {"plain node", &plain, {}, -1},
        {"link to an encoder", &encoderLink, {5}, 0},
        {"link to a rotor", &rotorLink, {6}, 0},
        {"link to any other", &otherLink, {0}, 0},
        {"encoder", &later[0], {6, 4}, 0},
        {"rotor on the encoder", Find(later, L"Front (Rotor)"), {7, 4}, 0},
        {"rotor on a mesh", onMesh, {7, 5, 4}, 0},
        {"idler rotor", Find(later, L"Freilauf (Rotor)"), {7, 4}, 0},
        {"gear mesh", meshItem, {8, 9, 4}, 0},
    };
    for (const Case& c : cases) {
        // Starts at -2, which is not an expected result, so a call that leaves it unset is noticed
        // even where -1 is expected.
        int selected = -2;
        EXPECT_EQ(Codes(model, c.item, selected), c.codes) << c.name;
        EXPECT_EQ(selected, c.selected) << c.name;
    }
    // The texts of the codes.
    const std::map<int, CString> texts{{0, L"(Keine Aktion möglich)"},      {1, L"Neues Kinematik-Netz anlegen"},
                                       {2, L"Kinematik-Netz kopieren"},     {3, L"Netz mit Drehgeber beginnen"},
                                       {4, L"Diesen Knoten löschen"},       {5, L"Drehgeber-Verknüpfung erstellen"},
                                       {6, L"Rotor-Verknüpfung erstellen"}, {7, L"Convertor-Verknüpfung erstellen"},
                                       {8, L"Location spezifizieren"},      {9, L"Location-Spezifikation löschen"}};
    for (const auto& [code, text] : texts)
        EXPECT_EQ(K::ActionText(code), text) << code;
}

// No gear, family or network is chosen here, so the parameter lists depend only on the action and
// the loaded lists.
TEST_F(KinematikerTest, TheParametersOfEveryAction) {
    K model(&m_document);
    model.LoadLists();
    std::vector<KinematikerChoice> gears;
    for (const auto& [id, name] : model.PhysicalGears().TheMap())
        gears.push_back({name, id});
    ASSERT_EQ(gears.size(), 2u);
    const std::vector<KinematikerChoice> sources = List(model.Store().SpeedSources());
    const std::vector<KinematikerChoice> rotors = List(model.Store().RotorLocations());
    const std::vector<KinematikerChoice> convertors = List(model.Store().ConvertorLocations());
    // The expected preselection for these kinds is index 1, the gear mesh; the other lists with
    // entries preselect index 0.
    const std::vector<KinematikerChoice> kinds{{L"einfacher Ordnungsgeber", 0}, {L"Standard-Verzahnung", 1}};
    struct Case {
        int action;
        std::vector<KinematikerChoice> choices;
        int selected;
    } cases[] = {
        {0, {}, -1},     {1, {}, -1},    {2, gears, 0}, {3, sources, 0},    {4, {}, -1},
        {5, sources, 0}, {6, rotors, 0}, {7, kinds, 1}, {8, convertors, 0}, {9, convertors, 0},
    };
    for (const Case& c : cases) {
        int selected = -2;
        EXPECT_EQ(model.Parameters(c.action, selected), c.choices) << c.action;
        EXPECT_EQ(selected, c.selected) << c.action;
    }
}

TEST_F(KinematikerTest, TheMessagesAndTheActionsThatChangeNothing) {
    K model(&m_document);
    model.LoadLists();
    // Nothing is selected yet. Actions 1 and 2 need a gear and a family and are refused with the
    // stop icon. Action 6 is passed no node either, but reports the missing network, so that check
    // comes before the one for the node. Action 0 stays silent.
    struct Case {
        int action;
        std::wstring text;
        unsigned icon;
    } before[] = {
        {1, L"Physikalischer Gang und Kinematik-Familie müssen ausgewählt sein.", MB_ICONSTOP},
        {2, L"Physikalischer Gang und Kinematik-Familie müssen ausgewählt sein.", MB_ICONSTOP},
        {3, L"Kein Kinematik-Netz aktiviert.", 0},
        {6, L"Kein Kinematik-Netz aktiviert.", 0},
        {0, L"", 0},
    };
    for (const Case& c : before) {
        const K::Message message = model.Execute(c.action, 3, false, nullptr);
        EXPECT_EQ(std::wstring(message.text.GetString()), c.text) << c.action;
        EXPECT_EQ(message.icon, c.icon) << c.action;
    }
    model.SelectPhysicalGear(3);
    model.SelectFamily(2);
    // Copying from a gear without a network.
    K::Message message = model.Execute(K::CopyNetwork, 4, false, nullptr);
    EXPECT_EQ(message.text, CString(L"Zum gewählten phys. Gang gibt es kein Netz, das kopiert werden kann."));
    EXPECT_EQ(message.icon, static_cast<unsigned>(MB_ICONSTOP));
    // The refused copy still leaves a network for the selected gear and family. The node actions
    // below depend on it: without a network they would give the other message.
    ASSERT_NE(model.Current(), nullptr);
    // Node actions without a node.
    for (int action : {4, 5, 6, 7, 8, 9}) {
        message = model.Execute(action, 1, false, nullptr);
        EXPECT_EQ(message.text, CString(L"Kein Kinematik-Knoten aktiviert.")) << action;
        EXPECT_EQ(message.icon, 0u);
    }
    // 4, 8 and 9 change nothing.
    Build(model);
    const std::vector<std::string> lines = TreeLines(model);
    const size_t nodes = model.Current()->Nodes().size();
    // Tries the three actions on each node, so encoder, rotors and mesh are all covered. The node
    // count is compared as well as the lines.
    for (KNetzKnoten* node : model.Current()->Nodes())
        for (int action : {4, 8, 9})
            EXPECT_TRUE(model.Execute(action, 2, true, node).text.IsEmpty());
    EXPECT_EQ(TreeLines(model), lines);
    EXPECT_EQ(model.Current()->Nodes().size(), nodes);
    // Copying from gear 3 to gear 4: the source exists, the copy carries nothing yet.
    model.SelectPhysicalGear(4);
    // An empty message means that the source was found; the network for gear 4 and family 2 must
    // exist afterwards.
    EXPECT_TRUE(model.Execute(K::CopyNetwork, 3, false, nullptr).text.IsEmpty());
    EXPECT_NE(model.Store().Find(4, 2), nullptr);
    // Execute records the action and the parameter it was given in the model.
    EXPECT_EQ(model.action, K::CopyNetwork);
    EXPECT_EQ(model.parameter, 3);
}

TEST_F(KinematikerTest, FixpunktAndASpeedSourceThatIsNotThere) {
    K model(&m_document);
    model.LoadLists();
    model.SelectPhysicalGear(3);
    model.SelectFamily(1);
    model.Execute(K::NewNetwork, -1, false, nullptr);
    // Id 0 is an entry of the source list, so the encoder is named after that entry like any other
    // source, and m_fixedPoint stays false.
    model.Execute(K::StartWithEncoder, 0, false, nullptr);
    auto* root = dynamic_cast<KNetzDrehgeber*>(model.Current()->Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), CString(L"(Fixpunkt) (Drehzahlquelle)"));
    EXPECT_FALSE(root->m_fixedPoint);
    EXPECT_EQ(root->Id(), 1);
    // An empty parameter list: -1.
    model.Execute(K::LinkEncoder, -1, true, root);
    std::vector<KNetzKnoten*> nodes = model.Current()->Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    // Nodes come in the order they were made, so the root is at 0 and the new encoder at 1.
    auto* fixed = dynamic_cast<KNetzDrehgeber*>(nodes[1]);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Name(), CString(L"Fixpunkt (Drehzahl = 0)"));
    EXPECT_TRUE(fixed->m_fixedPoint);
    EXPECT_EQ(fixed->Id(), 2);
    // A rotor at a location that is not a rotor location.
    model.Execute(K::LinkRotor, 99, true, root);
    EXPECT_EQ(model.Current()->Nodes().back()->Name(), CString(L"Symbolischer Rotor"));
    // A node's item shows its whole name, however long.
    const CString longName(std::wstring(120, L'L').c_str());
    KNetzLocation* front = model.Store().RotorLocations().At(0);
    // Changes the entry in the model's own list, so the next rotor at this location takes the long
    // name. With " (Rotor)" the item text has 128 characters.
    front->m_name = longName;
    model.Execute(K::LinkRotor, front->m_id, true, root);
    const std::vector<KinematikerItem> tree = model.Tree();
    ASSERT_EQ(tree.size(), 1u);
    bool whole = false;
    // The encoder has other children by now, so it is enough that one of them shows the full text.
    for (const KinematikerItem& item : tree[0].children)
        whole = whole || item.text == longName + L" (Rotor)";
    EXPECT_TRUE(whole);
}

TEST_F(KinematikerTest, AReferenceTypeGivesTheConvertorLocationsTheirBaseOrders) {
    K model(&m_document);
    model.LoadLists();
    // The fixture has a single convertor location, the one with id 2, so At(0) below is the
    // location that the query names.
    ASSERT_EQ(model.Store().ConvertorLocations().Count(), 1u);
    // Type 3 is chosen twice with type 4 between. Type 4 must put the 4.5 of type 3 back to 0, and
    // the second choice of type 3 must bring it back.
    for (const auto& [type, order] : std::vector<std::pair<int, float>>{{3, 4.5f}, {4, 0.0f}, {3, 4.5f}}) {
        model.SelectReferenceType(type);
        EXPECT_EQ(model.referenceType, type);
        EXPECT_FLOAT_EQ(model.Store().ConvertorLocations().At(0)->m_baseOrder, order) << type;
        // Checks the expected number itself against the database; a type without a row counts as
        // 0.
        EXPECT_FLOAT_EQ(order, std::stof(One(m_database, "SELECT coalesce((SELECT BaseOrder FROM BaseOrder WHERE "
                                                         "TypeId = " +
                                                             std::to_string(type) + " AND LocationId = 2), 0.0)")));
    }
}

}  // namespace
}  // namespace kestrimtest
