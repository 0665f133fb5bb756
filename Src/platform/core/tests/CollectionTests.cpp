/*
 * Pins how the MFC-style arrays, lists and maps behave, including their typed pointer wrappers and
 * their creation by class name. The expected contents are written as standard containers, and
 * small helpers fill a collection or copy it out for comparison. Much of the weight lies on edge
 * cases: indexes outside the range, collections passed to themselves, and positions kept while
 * elements are removed. Bad indexes and null positions are expected to throw std::out_of_range,
 * whereas a failed search reports null or FALSE.
 */
#include "platform/core/Collections.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <class TYPE, class ARG_TYPE>
std::vector<TYPE> Contents(const CArray<TYPE, ARG_TYPE>& array) {
    return std::vector<TYPE>(array.begin(), array.end());
}

// GetNext returns the element at pos and moves pos on, leaving it null after the last one, so the
// loop needs no step of its own.
template <class TYPE, class ARG_TYPE>
std::vector<TYPE> Contents(const CList<TYPE, ARG_TYPE>& list) {
    std::vector<TYPE> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Walks from the tail. Comparing it with the forward walk shows a broken back link that the other
// direction would miss.
template <class TYPE, class ARG_TYPE>
std::vector<TYPE> ContentsBackwards(const CList<TYPE, ARG_TYPE>& list) {
    std::vector<TYPE> out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        out.push_back(list.GetPrev(pos));
    return out;
}

using IntArray = CArray<int, int>;
using IntList = CList<int, int>;
using Ints = std::vector<int>;

// Empties the target first, so a test can fill the same collection twice.
void Fill(IntArray& array, const Ints& values) {
    array.RemoveAll();
    for (int v : values)
        array.Add(v);
}

void Fill(IntList& list, const Ints& values) {
    list.RemoveAll();
    for (int v : values)
        list.AddTail(v);
}

}  // namespace

// ---- CArray ------------------------------------------------------------------------------------

TEST(CArray, SetSizeKeepsThePrefixAndZeroesNewElements) {
    IntArray array;
    Fill(array, {7, 8, 9});
    array.SetSize(6, 32);
    EXPECT_EQ(Contents(array), (Ints{7, 8, 9, 0, 0, 0}));
    EXPECT_EQ(array.GetUpperBound(), 5);
    // The 9 and the zeros go here, and growing again must produce zeros in their place.
    array.SetSize(2);
    EXPECT_EQ(Contents(array), (Ints{7, 8}));
    array.SetSize(4);
    EXPECT_EQ(Contents(array), (Ints{7, 8, 0, 0})) << "shrinking must not leave old values behind";
    array.SetSize(0);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.GetUpperBound(), -1);
    // Size 0 also gives up the buffer: the data pointer is null, not merely unused.
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_THROW(array.SetSize(-1), std::out_of_range);
}

TEST(CArray, InsertAtCoversMiddleEndAndBeyond) {
    struct Case {
        Ints start;
        INT_PTR index;
        int value;
        INT_PTR count;
        Ints expected;
    };
    // An index past the end first grows the array. For {1, 2, 3} with index 5 and count 2,
    // elements 3 and 4 become zero and the new values land at 5 and 6, for a size of 7. A count of
    // 0 changes nothing.
    const Case cases[] = {
        {{1, 2, 3}, 0, 9, 1, {9, 1, 2, 3}}, {{1, 2, 3}, 1, 9, 2, {1, 9, 9, 2, 3}},
        {{1, 2, 3}, 3, 9, 1, {1, 2, 3, 9}}, {{1, 2, 3}, 5, 9, 2, {1, 2, 3, 0, 0, 9, 9}},
        {{}, 0, 4, 3, {4, 4, 4}},           {{1, 2}, 1, 9, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        IntArray array;
        Fill(array, c.start);
        array.InsertAt(c.index, c.value, c.count);
        EXPECT_EQ(Contents(array), c.expected) << "index " << c.index << " count " << c.count;
    }
    IntArray array;
    EXPECT_THROW(array.InsertAt(-1, 5), std::out_of_range);
    EXPECT_THROW(array.InsertAt(0, 5, -1), std::out_of_range);
}

TEST(CArray, ElementsOfTheSameArrayCanBeInsertedAndAdded) {
    CStringArray array;
    array.Add(L"alpha");
    array.Add(L"beta");
    // The value must be secured before elements move, or the reference would point at a shifted or
    // freed one. Each round puts the last element in front, so after 20 rounds there are 22
    // elements, with alpha pushed to index 20.
    for (int i = 0; i < 20; ++i)  // forces reallocations while the argument refers into the array
        array.InsertAt(0, array[array.GetUpperBound()]);
    array.Add(array[0]);
    // The array has 23 elements at this point. Growing to 31 leaves 23 to 29 as empty strings, and
    // the argument again refers into the storage being replaced.
    array.SetAtGrow(30, array[1]);
    EXPECT_EQ(array.GetSize(), 31);
    EXPECT_EQ(array[0], CString(L"beta"));
    EXPECT_EQ(array[22], CString(L"beta"));
    EXPECT_EQ(array[29], CString(L""));
    EXPECT_EQ(array[30], CString(L"beta"));
    EXPECT_EQ(array[20], CString(L"alpha"));
}

TEST(CArray, InsertArrayAtAnIndex) {
    IntArray array, other;
    Fill(array, {1, 2, 3});
    Fill(other, {8, 9});
    array.InsertAt(1, &other);
    EXPECT_EQ(Contents(array), (Ints{1, 8, 9, 2, 3}));
    // Five elements and index 7 leave a gap of two zeros before the inserted ones.
    array.InsertAt(7, &other);
    EXPECT_EQ(Contents(array), (Ints{1, 8, 9, 2, 3, 0, 0, 8, 9}));
    // The source is also the target, so its 9 elements must be taken as they were before the
    // insertion. The old first element then sits at index 9.
    array.InsertAt(0, &array);
    EXPECT_EQ(array.GetSize(), 18);
    EXPECT_EQ(array[9], 1);
}

TEST(CArray, RemoveAtAcceptsExactlyTheRangesInside) {
    struct Case {
        INT_PTR index;
        INT_PTR count;
        Ints expected;
    };
    const Case cases[] = {
        {0, 1, {2, 3, 4}}, {3, 1, {1, 2, 3}}, {1, 3, {1}}, {0, 4, {}}, {2, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        IntArray array;
        Fill(array, {1, 2, 3, 4});
        array.RemoveAt(c.index, c.count);
        EXPECT_EQ(Contents(array), c.expected) << c.index << "," << c.count;
    }
    // Each pair reaches outside the four elements or has a negative part. The range is checked
    // before anything moves, which is why the contents are compared after the throw.
    const std::pair<INT_PTR, INT_PTR> outside[] = {{4, 1}, {3, 2}, {-1, 1}, {0, 5}, {0, -1}};
    for (auto [index, count] : outside) {
        IntArray array;
        Fill(array, {1, 2, 3, 4});
        EXPECT_THROW(array.RemoveAt(index, count), std::out_of_range) << index << "," << count;
        EXPECT_EQ(Contents(array), (Ints{1, 2, 3, 4}));
    }
}

TEST(CArray, AccessOutsideThrows) {
    IntArray array;
    Fill(array, {5, 6});
    EXPECT_THROW(array.GetAt(2), std::out_of_range);
    EXPECT_THROW(array.GetAt(-1), std::out_of_range);
    EXPECT_THROW(array.SetAt(2, 1), std::out_of_range);
    EXPECT_THROW(array[2], std::out_of_range);
    EXPECT_THROW(array.ElementAt(-1), std::out_of_range);
    // SetAtGrow extends the array upwards only, so a negative index is still an error.
    EXPECT_THROW(array.SetAtGrow(-1, 1), std::out_of_range);
    array.ElementAt(1) = 60;
    array.SetAt(0, 50);
    EXPECT_EQ(Contents(array), (Ints{50, 60}));
}

TEST(CArray, AddAppendAndCopy) {
    CDWordArray a;
    EXPECT_EQ(a.Add(10), 0);
    EXPECT_EQ(a.Add(11), 1);
    CDWordArray b;
    b.Add(20);
    // Append returns the index of the first appended element, which is the old size: 2 here and 3
    // on the next line.
    EXPECT_EQ(a.Append(b), 2);
    // Appending an array to itself must stop at the old size. 10, 11, 20 becomes 10, 11, 20, 10,
    // 11, 20.
    EXPECT_EQ(a.Append(a), 3);
    EXPECT_EQ(a.GetCount(), 6);
    EXPECT_EQ(a[5], 20u);
    b.Copy(a);
    // Emptying the source shows that b holds elements of its own.
    a.RemoveAll();
    EXPECT_EQ(b.GetSize(), 6);
    EXPECT_EQ(b[3], 10u);
    // Copying onto itself must not clear the elements before they are read.
    b.Copy(b);
    EXPECT_EQ(b.GetSize(), 6);
    // Giving back spare room may move the storage, but the values must survive it.
    b.FreeExtra();
    EXPECT_EQ(b.GetData()[4], 11u);
}

TEST(CArray, TypedPointerArrayCastsItsElements) {
    class CItem : public CObject {
    public:
        int id = 0;
    };
    CItem first, second;
    first.id = 1;
    second.id = 2;
    // The array stores pointers to objects that live on the stack, so it must not delete them. The
    // wrapper adds only the cast from the stored CObject pointer back to CItem.
    CTypedPtrArray<CObArray, CItem*> items;
    items.Add(&first);
    items.InsertAt(0, &second);
    EXPECT_EQ(items.GetAt(0)->id, 2);
    EXPECT_EQ(items[1]->id, 1);
    items.ElementAt(1) = &second;
    EXPECT_EQ(items.GetAt(1), &second);
    CTypedPtrArray<CPtrArray, int*> numbers;
    int value = 3;
    // Writing index 2 of an empty array creates slots 0 and 1 as null pointers.
    numbers.SetAtGrow(2, &value);
    EXPECT_EQ(numbers.GetAt(0), nullptr);
    EXPECT_EQ(*numbers[2], 3);
}

// ---- CList -------------------------------------------------------------------------------------

TEST(CList, RemovingDuringIterationKeepsOtherPositionsValid) {
    IntList list;
    Fill(list, {1, 2, 3, 4, 5, 6, 7, 8});
    const POSITION seven = list.Find(7);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // The position is saved because GetNext moves pos to the following node. Only then may the
        // current node go; removing it first would leave pos on a dead node.
        const POSITION current = pos;
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Contents(list), (Ints{1, 3, 5, 7}));
    EXPECT_EQ(ContentsBackwards(list), (Ints{7, 5, 3, 1}));
    EXPECT_EQ(list.GetCount(), 4);
    // This position was taken before four other nodes were removed and still leads to its own
    // element. It ends with the RemoveAt of the tail below.
    EXPECT_EQ(list.GetAt(seven), 7);
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(Contents(list), (Ints{3, 5}));
    EXPECT_EQ(list.GetHead(), 3);
    EXPECT_EQ(list.GetTail(), 5);
}

TEST(CList, InsertsAroundPositionsAndAtTheEnds) {
    IntList list;
    const POSITION two = list.AddTail(2);
    list.AddHead(1);
    list.InsertAfter(two, 4);
    list.InsertBefore(list.Find(4), 3);
    // A null position stands for the matching end: InsertBefore puts the element at the head and
    // InsertAfter puts it at the tail.
    list.InsertBefore(nullptr, 0);
    list.InsertAfter(nullptr, 5);
    EXPECT_EQ(Contents(list), (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ContentsBackwards(list), (Ints{5, 4, 3, 2, 1, 0}));
    // The position returned by AddTail is still good after the five insertions around it.
    list.SetAt(two, 20);
    EXPECT_EQ(list.RemoveHead(), 0);
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(Contents(list), (Ints{1, 20, 3, 4}));
}

TEST(CList, FindAndFindIndex) {
    IntList list;
    Fill(list, {4, 7, 4, 9});
    const POSITION first = list.Find(4);
    // The search begins after the given position, not at it; otherwise it would find the first 4
    // again.
    const POSITION second = list.Find(4, first);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find(4, second), nullptr);
    EXPECT_EQ(list.Find(5), nullptr);
    EXPECT_EQ(list.FindIndex(0), first);
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
    // Unlike access to an array element, an index outside the list gives null and does not throw.
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(CList, EmptyListAndNullPositionsThrowInsteadOfCrashing) {
    IntList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_THROW(list.RemoveHead(), std::out_of_range);
    EXPECT_THROW(list.RemoveTail(), std::out_of_range);
    EXPECT_THROW(list.GetHead(), std::out_of_range);
    POSITION none = nullptr;
    // GetNext takes its position by reference, so a variable is needed in place of a literal null.
    EXPECT_THROW(list.GetNext(none), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(nullptr), std::out_of_range);
    list.AddTail(1);
    // Removing the only element must reset the head as well, or the next walk would start at a
    // dead node.
    EXPECT_EQ(list.RemoveTail(), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CList, AppendsListsIncludingItself) {
    IntList list, other;
    Fill(list, {1, 2});
    Fill(other, {8, 9});
    // The added elements keep their order in front: 8, 9 and not 9, 8, as adding them one by one
    // at the head would give.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Contents(list), (Ints{8, 9, 1, 2, 8, 9}));
    Fill(list, {1, 2});
    // The walk over the source has to end at the old last element, since the list grows while it
    // is read and the loop would otherwise never finish. Two elements become four here and eight
    // after the next line.
    list.AddTail(&list);
    list.AddHead(&list);
    EXPECT_EQ(Contents(list), (Ints{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(CList, StringListFindsByText) {
    CStringList names;
    names.AddTail(L"Alpha");
    names.AddTail(CString(L"Beta"));
    names.AddHead(L"Zero");
    EXPECT_EQ(names.GetCount(), 3);
    // The search value is a different object from the stored one, so the match is made on the
    // text; case counts, as the next check shows.
    EXPECT_EQ(names.GetAt(names.Find(L"Beta")), CString(L"Beta"));
    EXPECT_EQ(names.Find(L"beta"), nullptr);
    EXPECT_EQ(names.GetHead(), CString(L"Zero"));
}

TEST(CList, TypedPointerListCastsItsElements) {
    int a = 1, b = 2;
    CTypedPtrList<CPtrList, int*> list;
    list.AddTail(&a);
    list.AddHead(&b);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(*list.GetNext(pos), 2);
    EXPECT_EQ(*list.GetNext(pos), 1);
    // Reading the last element leaves the position null, which is how a loop over the list ends.
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(list.RemoveTail(), &a);
    EXPECT_EQ(list.GetHead(), &b);
}

// ---- CMap --------------------------------------------------------------------------------------

TEST(CMap, IterationVisitsEveryPairOnceEvenWhileRemovingVisitedPairs) {
    CMap<int, int, int, int> map;
    for (int i = 0; i < 1000; ++i)
        map[i * 7] = i;
    // Takes out the 334 entries whose i is a multiple of 3, leaving 666 and gaps in the table for
    // the walk to step over.
    for (int i = 0; i < 1000; i += 3)
        map.RemoveKey(i * 7);
    std::map<int, int> expected;
    for (int i = 0; i < 1000; ++i) {
        if (i % 3 != 0)
            expected[i * 7] = i;
    }
    ASSERT_EQ(map.GetCount(), static_cast<INT_PTR>(expected.size()));

    std::map<int, int> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        int key = 0, value = 0;
        // GetNextAssoc moves pos to the next pair before it returns. Removing the pair just
        // delivered therefore leaves pos usable.
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.emplace(key, value).second) << "visited twice: " << key;
        if (key % 2 == 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(seen, expected);
    for (const auto& [key, value] : expected) {
        int found = -1;
        // The walk removed the even keys, so exactly the odd ones must still be found.
        EXPECT_EQ(map.Lookup(key, found) != FALSE, key % 2 != 0) << key;
    }
}

TEST(CMap, SetAtOverwritesAndOperatorIndexCreatesZeroValues) {
    CMap<CString, const CString&, int, int> map;
    map.SetAt(L"one", 1);
    map.SetAt(L"one", 11);
    EXPECT_EQ(map.GetCount(), 1);
    // Merely reading a missing key with the index operator adds it with the value 0, which is why
    // the count rises to 2. Lookup is the way to ask without adding.
    EXPECT_EQ(map[L"two"], 0);
    EXPECT_EQ(map.GetCount(), 2);
    map[L"two"] += 5;
    int value = 0;
    EXPECT_TRUE(map.Lookup(L"two", value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(map.Lookup(L"one", value));
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(map.Lookup(L"ONE", value));
    EXPECT_EQ(value, 11) << "a failed lookup leaves the value alone";
    EXPECT_FALSE(map.RemoveKey(L"three"));
    EXPECT_TRUE(map.RemoveKey(L"one"));
    // The second removal of the same key finds nothing and must not lower the count again.
    EXPECT_FALSE(map.RemoveKey(L"one"));
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMap, StringKeysFromBuffersAndLiteralsMatch) {
    CMapStringToString map;
    map.InitHashTable(101);
    CString key;
    // The key is put together at run time, so its characters lie elsewhere than those of the
    // literal used below. Hash and comparison must both work on the text and not on the address.
    key.Format(L"%s_%d", L"channel", 4);
    map.SetAt(key, L"Mic 4");
    CString found;
    EXPECT_TRUE(map.Lookup(L"channel_4", found));
    EXPECT_EQ(found, CString(L"Mic 4"));
    const CMapStringToString::CPair* pair = map.PLookup(L"channel_4");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->value, CString(L"Mic 4"));
    EXPECT_EQ(map.PLookup(L"channel_5"), nullptr);
    // PLookup points at the pair inside the map, not at a copy, so the assignment changes the
    // stored value.
    map.PLookup(L"channel_4")->value = L"Mic four";
    EXPECT_EQ(map[L"channel_4"], CString(L"Mic four"));
}

TEST(CMap, PairWalkVisitsAllPairs) {
    CMapWordToPtr map;
    int cells[4] = {};
    for (WORD i = 0; i < 4; ++i)
        map.SetAt(i, &cells[i]);
    std::set<WORD> keys;
    // The pair itself is the cursor here, with null after the last one. The keys are gathered in a
    // set because no order is expected of the walk.
    for (auto* pair = map.PGetFirstAssoc(); pair != nullptr; pair = map.PGetNextAssoc(pair)) {
        keys.insert(pair->key);
        EXPECT_EQ(pair->value, &cells[pair->key]);
    }
    EXPECT_EQ(keys, (std::set<WORD>{0, 1, 2, 3}));
}

TEST(CMap, TypedPointerMapCastsItsValues) {
    int a = 1, b = 2;
    CTypedPtrMap<CMapStringToPtr, CString, int*> map;
    map.SetAt(L"a", &a);
    // The index operator has to return something that can be assigned to, although the map below
    // the wrapper stores untyped pointers.
    map[L"b"] = &b;
    int* found = nullptr;
    EXPECT_TRUE(map.Lookup(L"b", found));
    EXPECT_EQ(found, &b);
    EXPECT_FALSE(map.Lookup(L"c", found));
    std::set<std::wstring> keys;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString key;
        int* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        keys.insert(key.GetString());
        EXPECT_EQ(*value, key == L"a" ? 1 : 2);
    }
    EXPECT_EQ(keys, (std::set<std::wstring>{L"a", L"b"}));
    EXPECT_TRUE(map.RemoveKey(L"a"));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(Collections, NamedCollectionsAreCreatableByName) {
    const char* names[] = {"CStringArray", "CObList", "CMapStringToString", "CPtrArray", "CMapWordToOb"};
    for (const char* name : names) {
        // CreateObject finds the class by its name at run time and returns a new object that the
        // caller owns. It is deleted through CObject, which calls for a virtual destructor there.
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    }
    CStringArray strings;
    EXPECT_TRUE(strings.IsKindOf(RUNTIME_CLASS(CStringArray)));
    // Both array classes derive from CObject but not from each other, so the check must follow the
    // base classes and not just a common root.
    EXPECT_FALSE(strings.IsKindOf(RUNTIME_CLASS(CObArray)));
}
