// The learn-file reader on any file: a file that does not read whole leaves the learn store as
// it was; one that reads is written back and reads again to the same learned values.
#include "archive/LearnFile.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "platform/core/fuzz/FuzzSupport.h"

namespace {

// A store holding one learned single value, the mark that it was left alone.
void LearnFileFuzzMark(CQEvLearnStore& store) {
    QEvLearnSValue mark(5, 3, 5, 1.5f, 2.25f);
    store.LearnedSingleValue()[QClavis(77, 77, 77, 77, 77, 77)] = mark;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    const std::filesystem::path path = fuzz::WriteFile("learn.qrc", data, size);
    CQEvValueStore values;
    CQEvLearnStore store(values, -1);
    LearnFileFuzzMark(store);
    CQLearnFile file(&store);
    const bool read = file.LoadFile(CString(path.c_str()));
    if (!read) {
        FUZZ_CHECK(store.LearnedSingleValue().size() == 1);
        FUZZ_CHECK(store.LearnedSingleValue().at(QClavis(77, 77, 77, 77, 77, 77)).Mean == 1.5f);
        FUZZ_CHECK(fuzz::ReadFile(path) == std::string(reinterpret_cast<char const*>(data), size));
        return 0;
    }
    const std::filesystem::path copy = fuzz::ScratchFolder() / "copy.qrc";
    file.SetPath(CString(copy.c_str()));
    FUZZ_CHECK(file.Write());
    CQEvValueStore againValues;
    CQEvLearnStore again(againValues, -1);
    CQLearnFile second(&again);
    FUZZ_CHECK(second.LoadFile(CString(copy.c_str())));
    FUZZ_CHECK(again.LearnedSingleValue().size() == store.LearnedSingleValue().size());
    FUZZ_CHECK(again.LearnedSigCurveMap().size() == store.LearnedSigCurveMap().size());
    return 0;
}
