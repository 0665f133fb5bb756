/*
 * Exercises the shared, copy-on-write records behind the info handles, using a minimal server,
 * record and handle derived from the library's base classes. Handles write through operator[] and
 * the tests then compare record addresses, IDs and reference counts to see whether a record was
 * shared, cloned or recycled. A second group checks how stored text reads back as numbers and
 * which error each failed conversion gives. The last test runs the same operations from four
 * threads on one server.
 */
#include "legacy/InfoObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class Record : public CInfoObject {
public:
    explicit Record(CInfoObjectServerBase& server) : CInfoObject(server) {}
};

class Server : public CInfoObjectServerBase {
public:
    Server() = default;
    ~Server() override = default;
    // Hands out 101, 102 and so on, so it stays clear of the 0 that a new record carries. The
    // counter is atomic because the thread test writes through handles of one server concurrently.
    unsigned long nextID() override { return ++m_next; }

protected:
    CInfoObject* createInfoObject() override { return new Record(*this); }

private:
    std::atomic<unsigned long> m_next{100};
};

class Handle : public CInfoHandleBase {
public:
    explicit Handle(CInfoObjectServerBase& server) : CInfoHandleBase(server) {}
    Handle(Handle const& other, bool deep) : CInfoHandleBase(other, deep) {}
    Handle(Handle const& other) : CInfoHandleBase(other) {}
    ~Handle() = default;
    bool Copy(Handle const& other, bool deep) { return copy(other, deep); }
    // Record() is the accessor inherited from the handle base, which hides the class Record above;
    // that class has no default constructor.
    unsigned long Id() const { return Record().ID(); }
    CInfoObject const* Address() const { return &Record(); }
};

CString const kKey = L"Typ";
CString const kOther = L"Serie";

// Runs f and turns the two expected exception types into their message, so a test can compare
// errors as strings. An exception of another type passes through and fails the test.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (std::domain_error const& e) {
        return e.what();
    } catch (std::out_of_range const& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(InfoObject, WritingThroughASharedHandleGivesTheWriterItsOwnRecord) {
    Server server;
    Handle a(server);
    a[kKey] = CString(L"alt");
    Handle b(a);
    EXPECT_EQ(a.RefCount(), 2u);
    // ID and address are noted before the write, since the write through b is what separates the
    // two records.
    unsigned long before = a.Id();
    CInfoObject const* shared = a.Address();
    b[kKey] = CString(L"neu");
    EXPECT_EQ(static_cast<CString>(a[kKey]), CString(L"alt"));
    EXPECT_EQ(static_cast<CString>(b[kKey]), CString(L"neu"));
    // b moved to a record of its own, while a kept the old one with its ID and is its only holder
    // again.
    EXPECT_NE(b.Address(), shared);
    EXPECT_NE(b.Id(), before);
    EXPECT_EQ(a.Id(), before);
    EXPECT_EQ(a.RefCount(), 1u);
    EXPECT_EQ(b.RefCount(), 1u);
}

TEST(InfoObject, WritingThroughTheOnlyHandleChangesTheRecordInPlace) {
    Server server;
    Handle a(server);
    CInfoObject const* record = a.Address();
    EXPECT_EQ(a.Id(), 0u) << "a new record starts with ID 0";
    a[kKey] = CString(L"x");
    unsigned long first = a.Id();
    a[kKey] = 2.0;
    EXPECT_EQ(a.Address(), record);
    EXPECT_NE(first, 0u);
    // Every write renews the ID even though the record stays in place; deep copies compare IDs to
    // tell whether the contents differ.
    EXPECT_NE(a.Id(), first);
}

TEST(InfoObject, TheLastReleasedRecordComesBackEmpty) {
    Server server;
    CInfoObject const* record = nullptr;
    {
        Handle a(server);
        a[kKey] = CString(L"x");
        // Kept for its address only: after the block the record belongs to no handle, and the
        // pointer is compared but not dereferenced.
        record = a.Address();
    }
    Handle b(server);
    EXPECT_EQ(b.Address(), record);
    EXPECT_FALSE(b[kKey].exists());
    EXPECT_EQ(b.RefCount(), 1u);
}

TEST(InfoObject, MissingKeysAndTextsThatAreNoNumbers) {
    Server server;
    Handle a(server);
    EXPECT_EQ(ErrorOf([&] { (void)static_cast<int>(a[kKey]); }), "Not a number");
    EXPECT_EQ(ErrorOf([&] { (void)static_cast<double>(a[kKey]); }), "Not a number");
    // A missing key reads as an empty text, while reading it as a number throws.
    EXPECT_EQ(static_cast<CString>(a[kKey]), CString());
    EXPECT_FALSE(a[kKey].exists());
    EXPECT_TRUE(!a[kKey]);
    a[kKey] = CString(L"zwölf");
    EXPECT_EQ(ErrorOf([&] { (void)static_cast<float>(a[kKey]); }), "Not a number");
    a[kKey] = CString(L"12abc");
    // Reading stops at the first character that is no digit, so a numeric start is enough; "zwölf"
    // has none and is refused.
    EXPECT_EQ(static_cast<int>(a[kKey]), 12);
    EXPECT_TRUE(a[kKey] == CString(L"12abc"));
    EXPECT_TRUE(a[kKey] != CString(L"12ABC"));
}

TEST(InfoObject, NumbersATypeCannotHoldAreRefusedNotChanged) {
    struct Case {
        const wchar_t* text;
        const char* asInt;  // the error, or null when it reads
        const char* asFloat;
        const char* asDouble;
    };
    // A float ends near 3.4e38 and its smallest positive value is about 1.4e-45, so 1e39 and 1e-50
    // fail there but fit a double. 1e400 and 1e-400 lie beyond the double as well. As an int these
    // texts raise no error, in line with "12abc" above, where the leading digits are read.
    const Case cases[] = {
        {L"99999999999", "Out of range", nullptr, nullptr},   {L"2147483647", nullptr, nullptr, nullptr},
        {L"2147483648", "Out of range", nullptr, nullptr},    {L"-2147483648", nullptr, nullptr, nullptr},
        {L"-2147483649", "Out of range", nullptr, nullptr},   {L"1e39", nullptr, "Out of range", nullptr},
        {L"1e-50", nullptr, "Out of range", nullptr},         {L"1e400", nullptr, "Out of range", "Out of range"},
        {L"-1e400", nullptr, "Out of range", "Out of range"}, {L"1e-400", nullptr, "Out of range", "Out of range"},
    };
    Server server;
    Handle a(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text)));
        a[kKey] = CString(c.text);
        EXPECT_EQ(ErrorOf([&] { (void)static_cast<int>(a[kKey]); }), c.asInt ? c.asInt : "no error");
        EXPECT_EQ(ErrorOf([&] { (void)static_cast<float>(a[kKey]); }), c.asFloat ? c.asFloat : "no error");
        EXPECT_EQ(ErrorOf([&] { (void)static_cast<double>(a[kKey]); }), c.asDouble ? c.asDouble : "no error");
    }
    a[kKey] = CString(L"2147483647");
    EXPECT_EQ(static_cast<int>(a[kKey]), 2147483647);
    a[kKey] = CString(L"-2147483648");
    // Written as a difference because 2147483648 does not fit an int, so its negation would not be
    // an int literal.
    EXPECT_EQ(static_cast<int>(a[kKey]), -2147483647 - 1);
}

TEST(InfoObject, NumbersAreStoredAsText) {
    Server server;
    Handle a(server);
    a[kKey] = 0.5;
    EXPECT_EQ(static_cast<CString>(a[kKey]), CString(L"0.5"));
    // 0.5 has an exact binary form, so the way through the text can be compared without a
    // tolerance.
    EXPECT_EQ(static_cast<double>(a[kKey]), 0.5);
    EXPECT_EQ(static_cast<float>(a[kKey]), 0.5f);
    EXPECT_EQ(static_cast<int>(a[kKey]), 0);
}

TEST(InfoObject, NonFiniteNumbersAreWrittenAndReadBack) {
    Server server;
    Handle a(server);
    a[kKey] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(static_cast<CString>(a[kKey]), CString(L"inf"));
    EXPECT_EQ(static_cast<double>(a[kKey]), std::numeric_limits<double>::infinity());
    // A stored infinity passes into a float as infinity, unlike the finite 1e39, which is out of
    // range.
    EXPECT_EQ(static_cast<float>(a[kKey]), std::numeric_limits<float>::infinity());
    a[kKey] = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(static_cast<CString>(a[kKey]), CString(L"-inf"));
    EXPECT_EQ(static_cast<double>(a[kKey]), -std::numeric_limits<double>::infinity());
    a[kKey] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(static_cast<double>(a[kKey])));
    EXPECT_TRUE(std::isnan(static_cast<float>(a[kKey])));
    // Not numbers of an int.
    EXPECT_EQ(ErrorOf([&] { (void)static_cast<int>(a[kKey]); }), "Not a number");
}

TEST(InfoObject, DeepCopyOfEqualIdsChangesNothingAndCopyOntoItselfIsRefused) {
    Server server;
    Handle a(server);
    a[kKey] = CString(L"x");
    // The deep copy gets its own record but takes over the ID, which marks both as having equal
    // contents.
    Handle b(a, true);
    EXPECT_NE(b.Address(), a.Address());
    EXPECT_EQ(b.Id(), a.Id());
    CInfoObject const* kept = b.Address();
    // Equal IDs make this a success without work: b keeps the very record it had.
    EXPECT_TRUE(b.Copy(a, true));
    EXPECT_EQ(b.Address(), kept);
    EXPECT_FALSE(a.Copy(a, true));
    EXPECT_FALSE(a.Copy(a, false));
}

TEST(InfoObject, CopiesShareOrCloneTheOtherRecord) {
    Server server;
    Handle a(server);
    a[kKey] = CString(L"x");
    Handle b(server);
    b[kOther] = CString(L"y");
    // The shallow copy makes b give up its own record and hold a's, which raises the count to 2.
    EXPECT_TRUE(b.Copy(a, false));
    EXPECT_EQ(b.Address(), a.Address());
    EXPECT_EQ(a.RefCount(), 2u);
    Handle c(server);
    c[kOther] = CString(L"z");
    EXPECT_TRUE(c.Copy(a, true));
    EXPECT_NE(c.Address(), a.Address());
    EXPECT_EQ(static_cast<CString>(c[kKey]), CString(L"x"));
    // The deep copy replaces the contents rather than merging them, so the key c had before is
    // gone.
    EXPECT_FALSE(c[kOther].exists());
}

// A recycled record must not pass for equal to a clone of what it held before its release.
TEST(InfoObject, DeepCopyOntoARecycledRecordTakesTheContents) {
    Server server;
    // Held by pointer so that the test decides when the record is released, while the clone lives
    // on.
    auto a = std::make_unique<Handle>(server);
    (*a)[kKey] = CString(L"alt");
    Handle clone(*a, true);
    CInfoObject const* released = a->Address();
    a.reset();
    Handle fresh(server);
    // The premise of the test: only if the server returns the same record could a leftover ID
    // match the clone's and make the copy below skip the contents.
    ASSERT_EQ(fresh.Address(), released);
    EXPECT_TRUE(fresh.Copy(clone, true));
    EXPECT_EQ(static_cast<CString>(fresh[kKey]), CString(L"alt"));
}

// Records taken and released from four threads on one server, and handles of one record copied,
// written through and dropped on all of them.
TEST(InfoObject, FourThreadsShareOneServer) {
    Server server;
    Handle base(server);
    base[kKey] = CString(L"gemeinsam");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run; the
        // rest is shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                Handle own(server);
                // i stays below 500, so the values of different threads never coincide: thread 3
                // writes 3000 to 3499.
                own[kOther] = static_cast<double>(t * 1000 + i);
                Handle shared(base);
                if (!(shared[kKey] == CString(L"gemeinsam")))
                    ++wrong;
                // This write must detach the handle from base; otherwise the key would turn up in
                // base, or another thread's number would be read below.
                shared[kOther] = static_cast<double>(i);
                Handle deep(own, true);
                if (static_cast<int>(deep[kOther]) != t * 1000 + i || static_cast<int>(shared[kOther]) != i)
                    ++wrong;
            }
        });
    }
    // All threads must end before the results are read and before the locals they refer to are
    // destroyed.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The 2000 copies made by the threads have all been dropped, so base is the only holder left.
    EXPECT_EQ(base.RefCount(), 1u);
    EXPECT_EQ(static_cast<CString>(base[kKey]), CString(L"gemeinsam"));
    EXPECT_FALSE(base[kOther].exists());
}
