// Kinematic networks: connects against knetz_connect_model.py, the links each node kind is made
// with, node creation by class and by name (ids, messages, plain nodes), the registry and the
// store of networks.
#include "limit-editor/KNetz.h"

#include "SeaTestSupport.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Resolved once, during static initialisation before any test runs, so the model is found through
// the source tree and not through the working directory.
const std::string kConnectModel = platform::testing::TreePath(KESTRIM_TESTDATA "/knetz_connect_model.py");

// Cuts the five characters of "KNetz" only when the name starts with them, so "KNetzRotor" gives
// "Rotor" and any other name comes back whole. The kind must not be null.
std::string ShortKind(const CRuntimeClass* kind) {
    const std::string name = kind->m_lpszClassName;
    return name.rfind("KNetz", 0) == 0 ? name.substr(5) : name;
}

// Gives a node's position in creation order, which is how the model names nodes; ids would not do,
// as they start at 1. A node of another network gives -2, which shows up in the text as a number
// and so differs from the "-" of an empty link.
int IndexOf(const KNetzInstance& network, const KNetzKnoten* node) {
    for (size_t i = 0; i < network.Nodes().size(); ++i)
        if (network.Nodes()[i] == node)
            return static_cast<int>(i);
    return -2;
}

// The case "Kind,Kind;a-b,a-b" built and connected, its links in the model's form.
std::string RunConnectCase(const std::string& spec) {
    // A network of its own for each case, so positions count from 0 again and no link is carried
    // over.
    KNetzInstance network;
    // The spec needs its ';'. Without one, npos + 1 wraps to 0, the kinds are read again as pairs,
    // and std::stoul throws on the first name.
    const std::string nodes = spec.substr(0, spec.find(';'));
    std::stringstream kinds(nodes);
    for (std::string kind; std::getline(kinds, kind, ',');)
        network.CreateNodeByName(CString(CStringA(("KNetz" + kind).c_str())));
    std::stringstream pairs(spec.substr(spec.find(';') + 1));
    for (std::string pair; std::getline(pairs, pair, ',');) {
        // "0-2" splits into 0 and 2: node 0 is the one Connect is called on, node 2 its argument.
        // The cases "0-1" and "1-0" therefore test different sides. Both numbers index Nodes()
        // without a range check.
        const size_t dash = pair.find('-');
        network.Nodes()[std::stoul(pair.substr(0, dash))]->Connect(network.Nodes()[std::stoul(pair.substr(dash + 1))]);
    }
    std::string text;
    // Nodes are joined with " | " and a node's links with a blank, each as kind/required/position.
    // "Rotor/0/1" is an optional link for a rotor that holds node 1, and "Convertor/1/-" a
    // required one still empty. A node without links leaves its place between the bars empty, so
    // the places stay aligned.
    for (size_t n = 0; n < network.Nodes().size(); ++n) {
        if (n)
            text += " | ";
        const auto& links = network.Nodes()[n]->Links();
        for (size_t i = 0; i < links.Count(); ++i) {
            const KNetzVerknüpfung* link = links.At(i);
            text += (i ? " " : "") + ShortKind(link->m_kind) + "/" + (link->m_required ? "1" : "0") + "/" +
                    (link->m_node ? std::to_string(IndexOf(network, link->m_node)) : "-");
        }
    }
    return text;
}

TEST(KNetzConnect, LinksFollowTheModel) {
    // The order matters: the first two cases are compared with written-out texts at the end of the
    // test, so new ones belong after them.
    const std::vector<std::string> cases = {
        "Drehgeber,LosradRotor;0-1",      // the encoder's rotor link takes the idler rotor
        "LosradRotor,Ordnungsgeber;0-1",  // both required links fill each other
        "Ordnungsgeber,LosradRotor;0-1",  // the same from the other side
        "Drehgeber,Rotor;0-1,0-1,1-0",    // a second connect adds nothing
        "Rotor,Drehgeber;0-1",            // the rotor's own link takes the encoder
        "Drehgeber,Rotor,Rotor;0-1,0-2",  // the second rotor gets a new link
        "Verzahnung,Rotor,Rotor,Rotor;0-1,0-2,0-3",
        "Verzahnung,LosradRotor;1-0",  // the idler's required convertor link
        "Drehgeber,Drehgeber;0-1",     // no link accepts: a new link on both sides
        "Knoten,Rotor,Convertor;0-1,2-1,1-2",
        "Rotor;0-0",  // a node joined to itself
        "Ordnungsgeber,Drehgeber,LosradRotor;0-1,0-2",
    };
    // Every spec holds a ';', which the shell would take as the end of the command, so each has to
    // be quoted to arrive as one argument.
    std::vector<std::string> quoted;
    for (const std::string& c : cases)
        quoted.push_back(platform::testing::ShellQuoted(c));
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(kConnectModel);
    for (const std::string& q : quoted)
        command += " " + q;
    // The model runs once for all cases and prints one line for each, in the order of its
    // arguments.
    const std::vector<std::string> expected = platform::testing::CommandOutputLines(command);
    // Has to be an ASSERT: with fewer lines than cases, the loop below would read past the end of
    // expected.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(RunConnectCase(cases[i]), expected[i]) << cases[i];
    // The two reference cases spelled out, so a fault shared by model and code shows too.
    EXPECT_EQ(expected[0], "Rotor/0/1 | Convertor/1/- Drehgeber/0/0");
    // Each side had one required link made with it, and the single connect fills both: the idler's
    // convertor link holds node 1, the other's rotor link node 0. No link is added, so each node
    // still shows one.
    EXPECT_EQ(expected[1], "Convertor/1/1 | Rotor/1/0");
}

TEST(KNetzConnect, ConnectingIsSymmetricAndNullDoesNothing) {
    KNetzInstance network;
    KNetzKnoten* encoder = network.CreateNode(RUNTIME_CLASS(KNetzDrehgeber));
    KNetzKnoten* rotor = network.CreateNode(RUNTIME_CLASS(KNetzRotor));
    encoder->Connect(nullptr);
    // The one link is the empty rotor link the encoder is made with; a null argument neither fills
    // it nor adds another.
    EXPECT_EQ(encoder->Links().Count(), 1u);
    EXPECT_EQ(encoder->FindLinkTo(rotor), nullptr);
    // Called on the rotor this time, yet the encoder has to know the rotor afterwards as well:
    // Connect enters the pair on both nodes.
    rotor->Connect(encoder);
    ASSERT_NE(encoder->FindLinkTo(rotor), nullptr);
    ASSERT_NE(rotor->FindLinkTo(encoder), nullptr);
    // The link found is the one made with the encoder, so an empty link that accepts the node is
    // filled before a new one is added.
    EXPECT_EQ(encoder->FindLinkTo(rotor), encoder->Links().At(0));
}

// Each kind's links, its two per-kind numbers and its convertor fields as made.
TEST(KNetzKinds, NodesAreMadeWithTheirLinks) {
    // A slots value of -1 marks a kind that is no KNetzConvertor. Any other value is expected
    // three times: as the slots in use, as the open locations and as the open required links of a
    // fresh node.
    struct Case {
        const wchar_t* name;
        std::string links;
        int minLinks, maxLinks, slots;
    } cases[] = {
        {L"KNetzKnoten", "", 0, 1000, -1},
        {L"KNetzDrehgeber", "Rotor/0", 1, 1000, -1},
        {L"KNetzRotor", "Drehgeber/0", 0, 1000, -1},
        {L"KNetzLosradRotor", "Convertor/1", 1, 1, -1},
        {L"KNetzConvertor", "", 0, 1000, 0},
        {L"KNetzOrdnungsgeber", "Rotor/1", 1, 1, 1},
        {L"KNetzVerzahnung", "Rotor/1 Rotor/1", 2, 2, 2},
    };
    for (const Case& c : cases) {
        KNetzInstance network;
        KNetzKnoten* node = network.CreateNodeByName(c.name);
        // Checked first because an unknown name also yields a node, a plain KNetzKnoten; without
        // this line a lost registration would only show as odd links.
        EXPECT_EQ(CString(CStringA(node->GetRuntimeClass()->m_lpszClassName)), CString(c.name));
        std::string links;
        // Built in link order, so the text fixes the order as well as the kinds; two links of the
        // same kind, as in "Rotor/1 Rotor/1", stay two entries.
        for (size_t i = 0; i < node->Links().Count(); ++i)
            links += (i ? " " : "") + ShortKind(node->Links().At(i)->m_kind) + "/" +
                     (node->Links().At(i)->m_required ? "1" : "0");
        EXPECT_EQ(links, c.links) << CStringA(c.name).GetString();
        EXPECT_EQ(node->MinLinks(), c.minLinks);
        EXPECT_EQ(node->MaxLinks(), c.maxLinks);
        EXPECT_TRUE(node->Name().IsEmpty());
        auto* convertor = DYNAMIC_DOWNCAST(KNetzConvertor, node);
        // Works in both directions: the cast must succeed for the kinds with a slot count, 0
        // included, and must give null for the rest.
        ASSERT_EQ(convertor != nullptr, c.slots >= 0);
        if (!convertor)
            continue;
        EXPECT_EQ(convertor->m_slotsInUse, c.slots);
        // Runs over all kSlots entries and not only those in use, so the unused ones have to be
        // initialised too: -1 for no location and a factor of 1.
        for (int i = 0; i < KNetzConvertor::kSlots; ++i) {
            EXPECT_EQ(convertor->m_locations[i], -1);
            EXPECT_EQ(convertor->m_factors[i], 1.0f);
        }
        // Nothing is assigned or connected yet, so everything is open: 2 and 2 for
        // KNetzVerzahnung, 0 and 0 for KNetzConvertor.
        EXPECT_EQ(convertor->OpenLocationSlots(), c.slots);
        EXPECT_EQ(convertor->OpenRequiredLinks(), c.slots);
    }
    KNetzInstance network;
    auto* encoder = static_cast<KNetzDrehgeber*>(network.CreateNode(RUNTIME_CLASS(KNetzDrehgeber)));
    EXPECT_EQ(encoder->m_speedSourceId, -1);
    EXPECT_FALSE(encoder->m_fixedPoint);
    // The cast is unchecked and relies on KNetzLosradRotor deriving from KNetzRotor, which is
    // where the field is declared.
    EXPECT_EQ(static_cast<KNetzRotor*>(network.CreateNode(RUNTIME_CLASS(KNetzLosradRotor)))->m_locationId, -1);
}

TEST(KNetzKinds, OpenSlotsAndLinksCountDown) {
    KNetzInstance network;
    auto* mesh = static_cast<KNetzVerzahnung*>(network.CreateNode(RUNTIME_CLASS(KNetzVerzahnung)));
    KNetzKnoten* rotor = network.CreateNode(RUNTIME_CLASS(KNetzRotor));
    // The mesh is made with two required rotor links. One rotor fills one of them, not both, which
    // leaves 2 - 1 = 1 open.
    mesh->Connect(rotor);
    EXPECT_EQ(mesh->OpenRequiredLinks(), 1);
    // Any value other than -1 counts as assigned. Slot 1 now holds 4 and slot 0 still -1, so one
    // of the two slots is open.
    mesh->m_locations[1] = 4;
    EXPECT_EQ(mesh->OpenLocationSlots(), 1);
    // Slots beyond those in use do not count.
    mesh->m_slotsInUse = 1;
    // The number stays 1 but for a narrower reason: only slot 0 is looked at now, and it still
    // holds -1. Filling it next brings the count to 0.
    EXPECT_EQ(mesh->OpenLocationSlots(), 1);
    mesh->m_locations[0] = 3;
    EXPECT_EQ(mesh->OpenLocationSlots(), 0);
}

// GetLinks by filled state and requirement, appended to what the list holds.
TEST(KNetzKinds, GetLinksSelectsByStateAndRequirement) {
    KNetzInstance network;
    KNetzKnoten* source = network.CreateNode(RUNTIME_CLASS(KNetzOrdnungsgeber));
    KNetzKnoten* encoder = network.CreateNode(RUNTIME_CLASS(KNetzDrehgeber));
    // The source's own link wants a rotor and does not take the encoder. It now has two links: a
    // required one that is empty and an optional one that is filled, which is all the cases below
    // need.
    source->Connect(encoder);  // a new link that is not required
    // The last argument of GetLinks selects by requirement: 1 takes required links, -1 those that
    // are not, 0 both. With one link of each sort, {true, 1} and {false, -1} find nothing.
    struct Case {
        bool filled;
        int which;
        size_t count;
    } cases[] = {{true, 0, 1}, {false, 0, 1}, {false, 1, 1}, {true, 1, 0}, {true, -1, 1}, {false, -1, 0}};
    for (const Case& c : cases) {
        std::vector<KNetzVerknüpfung*> list;
        EXPECT_EQ(source->GetLinks(list, c.filled, c.which), static_cast<int>(c.count)) << c.filled << " " << c.which;
    }
    // The list starts with one entry, and the result is 2 although a single link matches: GetLinks
    // returns the size of the list after appending, not the number it added.
    std::vector<KNetzVerknüpfung*> list{nullptr};
    EXPECT_EQ(source->GetLinks(list, true, 0), 2);
    EXPECT_EQ(list[1]->m_node, encoder);
}

TEST(KNetzInstance, IdsStartAtOneAndAreNeverReused) {
    KNetzInstance network;
    EXPECT_EQ(network.PhysicalGearId(), -1);
    EXPECT_EQ(network.FamilyId(), 0);
    EXPECT_TRUE(network.IsEmpty());
    EXPECT_EQ(network.CreateNode(RUNTIME_CLASS(KNetzRotor))->Id(), 1);
    EXPECT_EQ(network.CreateNode(RUNTIME_CLASS(KNetzRotor))->Id(), 2);
    // With 1 and 2 handed out, an explicit 7 leaves a gap; 3 to 6 are not handed out by the
    // counter afterwards.
    KNetzKnoten* given = network.CreateNode(RUNTIME_CLASS(KNetzRotor), 7);
    EXPECT_EQ(given->Id(), 7);
    EXPECT_EQ(given->Network(), &network);
    // A given id moves the counter past it, so no later node gets it again.
    EXPECT_EQ(network.CreateNode(RUNTIME_CLASS(KNetzRotor))->Id(), 8);
    // An id below the counter is taken as it is and does not pull the counter back: the next node
    // gets 9, not 4.
    EXPECT_EQ(network.CreateNode(RUNTIME_CLASS(KNetzRotor), 3)->Id(), 3);
    EXPECT_EQ(network.CreateNode(RUNTIME_CLASS(KNetzRotor))->Id(), 9);
    network.SetRoot(given);
    // Reset drops the nodes and the root and takes the new gear and family ids, but leaves the
    // counter alone. The next node gets 10, so an id kept from before the reset cannot match a
    // later node.
    network.Reset(5, 2);
    EXPECT_TRUE(network.IsEmpty());
    EXPECT_EQ(network.Root(), nullptr);
    EXPECT_EQ(network.PhysicalGearId(), 5);
    EXPECT_EQ(network.FamilyId(), 2);
    EXPECT_EQ(network.CreateNode(RUNTIME_CLASS(KNetzRotor))->Id(), 10);
    EXPECT_EQ(network.Nodes().size(), 1u);
    // Copying a network onto itself reports success and copying from null reports failure; only
    // the two results are checked here.
    EXPECT_TRUE(network.CopyFrom(&network));
    EXPECT_FALSE(network.CopyFrom(nullptr));
}

// Names no entry has and classes that make no node: the message and a plain node.
TEST(KNetzInstance, UnknownKindsGiveTheMessageAndAPlainNode) {
    seatest::ReportRecorder reports;
    KNetzInstance network;
    // The lower-case name shows that the lookup minds case. The 500-character name has to appear
    // whole in the message, although the registry keeps no more than 99 characters of a name.
    struct Case {
        std::wstring name;
        std::wstring message;
    } cases[] = {
        {L"KNetzGetriebe", L"Konfigurations-Fehler: KNetzKnoten-Klasse \u2018KNetzGetriebe\u2019 nicht aufgelistet!\n"},
        {L"knetzrotor", L"Konfigurations-Fehler: KNetzKnoten-Klasse \u2018knetzrotor\u2019 nicht aufgelistet!\n"},
        {L"", L"Konfigurations-Fehler: KNetzKnoten-Klasse \u2018\u2019 nicht aufgelistet!\n"},
        {std::wstring(500, L'K'), L"Konfigurations-Fehler: KNetzKnoten-Klasse \u2018" + std::wstring(500, L'K') +
                                      L"\u2019 nicht aufgelistet!\n"},
    };
    for (const Case& c : cases) {
        // The recorder keeps the reports of the whole test, so the count before the call is needed
        // to prove that this call added exactly one.
        const size_t before = reports.Reports().size();
        KNetzKnoten* node = network.CreateNodeByName(c.name.c_str());
        EXPECT_EQ(node->GetRuntimeClass(), RUNTIME_CLASS(KNetzKnoten));
        const auto all = reports.Reports();
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_EQ(all.back().text, c.message);
        EXPECT_EQ(all.back().category, PrWin::CatInternal);
        EXPECT_EQ(all.back().style, PrWin::StyleAlarm);
    }
    // A class that is not creatable, one that is no node, and none at all.
    CRuntimeClass* kinds[] = {RUNTIME_CLASS(CObject), RUNTIME_CLASS(KNetzLocation), nullptr};
    // What the message names for each entry of kinds; for the null class the quotes stay empty.
    const wchar_t* names[] = {L"CObject", L"KNetzLocation", L""};
    for (size_t i = 0; i < 3; ++i) {
        KNetzKnoten* node = network.CreateNode(kinds[i]);
        EXPECT_EQ(node->GetRuntimeClass(), RUNTIME_CLASS(KNetzKnoten));
        // The three names differ, so a message left over from the turn before could not match the
        // last report here.
        const auto all = reports.Reports();
        EXPECT_EQ(all.back().text, std::wstring(L"Logischer Fehler: konnte keine Instanz der Klasse \u2018") +
                                       names[i] + L"\u2019 erzeugen!\n");
        EXPECT_EQ(all.back().style, PrWin::StyleAlarm);
    }
    // Each failed request still adds a node and uses up an id: four by name and three by class
    // make 7 nodes, the last with id 7.
    EXPECT_EQ(network.Nodes().size(), 7u);
    EXPECT_EQ(network.Nodes().back()->Id(), 7);
}

TEST(KNetzRegistry, SevenKindsInOrderAndNamesCutAt99) {
    std::vector<CString> names;
    for (const KNetzKlassenEintrag* entry = KNetzKlassenEintrag::First(); entry; entry = entry->Next()) {
        names.push_back(entry->Name());
        // An entry is registered under the name of its class, so a lookup by name and the class's
        // own name cannot drift apart.
        EXPECT_EQ(CString(CStringA(entry->Kind()->m_lpszClassName)), entry->Name());
    }
    // The comparison covers order as well as content, and the order is alphabetical. A kind added
    // to the registry has to be entered here and in the count at the end.
    const std::vector<CString> expected = {L"KNetzConvertor",   L"KNetzDrehgeber",     L"KNetzKnoten",
                                           L"KNetzLosradRotor", L"KNetzOrdnungsgeber", L"KNetzRotor",
                                           L"KNetzVerzahnung"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FindKNetzClass(L"KNetzVerzahnung"), RUNTIME_CLASS(KNetzVerzahnung));
    EXPECT_EQ(FindKNetzClass(L"KNetzverzahnung"), nullptr);
    EXPECT_EQ(FindKNetzClass(nullptr), nullptr);
    struct Case {
        size_t length;
        bool foundByWholeName;
    } cases[] = {{99, true}, {100, false}, {500, false}};
    for (const Case& c : cases) {
        const std::wstring name(c.length, L'R');
        // The entry joins the chain when constructed and leaves it at the end of each turn. If it
        // stayed, the chain would point at a dead local, and the next turn, whose first 99 letters
        // are the same, could find the wrong entry.
        KNetzKlassenEintrag entry(RUNTIME_CLASS(KNetzRotor), name.c_str());
        EXPECT_EQ(entry.Name().GetLength(), 99);
        // The stored name is cut to 99 characters but the one looked up is not, so 100 letters no
        // longer match their own entry while their first 99 do.
        EXPECT_EQ(FindKNetzClass(name.c_str()) != nullptr, c.foundByWholeName) << c.length;
        EXPECT_EQ(FindKNetzClass(name.substr(0, 99).c_str()), RUNTIME_CLASS(KNetzRotor));
        KNetzInstance network;
        EXPECT_EQ(network.CreateNodeByName(name.substr(0, 99).c_str())->GetRuntimeClass(), RUNTIME_CLASS(KNetzRotor));
    }
    // Each test entry left the chain with its scope.
    size_t count = 0;
    for (const KNetzKlassenEintrag* entry = KNetzKlassenEintrag::First(); entry; entry = entry->Next())
        ++count;
    EXPECT_EQ(count, 7u);
    // The name all three turns shared is unknown again, which shows that unlinking also reaches
    // the lookup.
    EXPECT_EQ(FindKNetzClass(std::wstring(99, L'R').c_str()), nullptr);
}

TEST(KNetzSammlung, FindOrCreateKeepsOneNetworkPerPair) {
    KNetzSammlung store;
    EXPECT_EQ(store.Find(1, 0), nullptr);
    KNetzInstance* first = store.FindOrCreate(1, 0);
    EXPECT_EQ(first->PhysicalGearId(), 1);
    EXPECT_EQ(first->FamilyId(), 0);
    // The same gear with another family is a network of its own: both numbers together form the
    // key.
    KNetzInstance* second = store.FindOrCreate(1, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(store.FindOrCreate(1, 0), first);
    EXPECT_EQ(store.Find(1, 2), second);
    EXPECT_EQ(store.Find(2, 0), nullptr);
    EXPECT_EQ(store.Networks().Count(), 2u);
    // Gives the network something to lose, so the check for emptiness after its reuse means
    // something.
    first->CreateNode(RUNTIME_CLASS(KNetzRotor));
    // Cleared networks are handed out again as new ones.
    store.Networks().Reset();
    KNetzInstance* again = store.FindOrCreate(4, 1);
    // The store keeps the objects when cleared and hands them out again from the first. A pointer
    // taken before the reset is still valid memory but now stands for the pair (4, 1).
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->IsEmpty());
    EXPECT_EQ(store.Find(1, 2), nullptr);

    // Id 3 is entered twice on purpose: the search has to return the first of the two, the entry
    // at position 0.
    for (int id : {3, 5, 3}) {
        KNetzLocation* source = store.SpeedSources().Add();
        source->m_id = id;
        source->m_name = L"Speed " + CString(std::to_wstring(id).c_str());
    }
    // Id 5 is now in both lists and 3 only among the speed sources, so the lookups below show that
    // each searches its own list.
    store.RotorLocations().Add()->m_id = 5;
    EXPECT_EQ(store.FindSpeedSource(3), store.SpeedSources().At(0));
    EXPECT_EQ(store.FindSpeedSource(5)->m_name, CString(L"Speed 5"));
    EXPECT_EQ(store.FindSpeedSource(7), nullptr);
    EXPECT_EQ(store.FindRotorLocation(5), store.RotorLocations().At(0));
    EXPECT_EQ(store.FindRotorLocation(3), nullptr);
    EXPECT_EQ(store.RotorLocations().At(0)->m_baseOrder, 0.0f);
}

}  // namespace
