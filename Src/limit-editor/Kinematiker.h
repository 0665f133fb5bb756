#pragma once
// What the kinematics dialog works on, without its window: the network store with its candidate
// lists and id/name tables read once from the parameter database, the stored selections, the
// items of the network tree, the action and parameter lists of a tree item, and the actions
// themselves. Networks live in memory only.
//
// Threads: the user-interface thread only.

#include "limit-editor/KNetz.h"

#include "databases/VyrDbIdNameTable.h"

#include "platform/core/CString.h"

#include <vector>

#include "limit-editor/KestrimEngineExport.h"

class CKestrimDoc;

// One item of the network tree.
struct KESTRIMENGINE_EXPORT KinematikerItem {
    enum Type : int {
        NoNetwork = 0,
        EmptyNetwork = 1,
        PlainNode = 2,
        EmptyLink = 3,
        Encoder = 4,
        Rotor = 5,
        Convertor = 6
    };
    int type = NoNetwork;
    int image = 4;
    int id = -1;
    // The node of a node item, the owner of the link of an empty-link item.
    KNetzKnoten* node = nullptr;
    CString text;
    std::vector<KinematikerItem> children;
};

// An entry of the action or parameter list: its text and its code or id.
struct KESTRIMENGINE_EXPORT KinematikerChoice {
    CString text;
    int id = -1;
    bool operator==(const KinematikerChoice& other) const { return text == other.text && id == other.id; }
};

class KESTRIMENGINE_EXPORT CKinematiker {
public:
    enum Action : int {
        NoAction = 0,
        NewNetwork = 1,
        CopyNetwork = 2,
        StartWithEncoder = 3,
        DeleteNode = 4,
        LinkEncoder = 5,
        LinkRotor = 6,
        LinkConvertor = 7,
        SpecifyLocation = 8,
        ClearLocation = 9
    };
    // A message the dialog shows after an action: its text and icon (0: none).
    struct Message {
        CString text;
        unsigned icon = 0;
        // Nothing changed: the tree stays as it is shown.
        bool unchanged = false;
    };

    explicit CKinematiker(CKestrimDoc* document);

    // The candidate lists and the three id/name tables; once per object.
    void LoadLists();

    // The text of an action code.
    static CString ActionText(int action);
    // The actions for a tree item (null: none), and which entry is selected.
    std::vector<KinematikerChoice> Actions(const KinematikerItem* item, int& selected) const;
    // The parameters of an action, and which entry is selected (-1: none).
    std::vector<KinematikerChoice> Parameters(int action, int& selected);
    // The items of the current network's tree.
    std::vector<KinematikerItem> Tree() const;

    // The selection of a physical gear or family: the stored network of the pair, or none.
    void SelectPhysicalGear(int id);
    void SelectFamily(int id);
    // The reference type: the convertor locations take its base orders.
    void SelectReferenceType(int id);
    // Runs the action with the parameter on the node of the selected item (`itemSelected`
    // false: none selected); the message to show, empty when there is none.
    Message Execute(int action, int parameter, bool itemSelected, KNetzKnoten* node);

    KNetzSammlung& Store() { return m_store; }
    KNetzInstance* Current() const { return m_current; }
    const CVyrDbIdNameTable& PhysicalGears() const { return m_physicalGears; }
    const CVyrDbIdNameTable& Families() const { return m_families; }
    const CVyrDbIdNameTable& Types() const { return m_types; }
    CKestrimDoc* Document() const { return m_document; }

    // The stored selections, kept while the window is closed.
    int physicalGear = -1;
    int family = -1;
    int referenceType = -1;
    int action = -1;
    int parameter = -1;

private:
    void InsertNode(std::vector<KinematikerItem>& into, KNetzKnoten* node, const KNetzKnoten* from) const;
    KNetzKnoten* NewEncoder(int speedSource);
    KNetzKnoten* NewRotor(int location);

    CKestrimDoc* m_document;
    KNetzSammlung m_store;
    KNetzInstance* m_current = nullptr;
    CVyrDbIdNameTable m_physicalGears;
    CVyrDbIdNameTable m_families;
    CVyrDbIdNameTable m_types;
};
