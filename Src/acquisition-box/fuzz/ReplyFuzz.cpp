// Box replies of any length up to 64 bytes with any bytes: the classification stays within its
// outcomes and agrees with the checks it is made of, and the texts spell out exactly the bytes
// read (nothing beyond the reply). Bytes 0 and 1 of the input choose the expected module and
// register; the rest is the reply.
#include "acquisition-box/VyrMessage.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    size_t const length = std::min<size_t>(size - 2, CVyrMessage::kCapacity);
    CVyrRegisterReadbackMessage message(data[0], data[1]);
    // Bytes past the reply hold garbage, as a reused buffer would.
    std::fill_n(message.Data(), CVyrMessage::kCapacity, 0xA5);
    std::copy_n(data + 2, length, message.Data());
    message.SetLength(static_cast<int>(length));

    int const outcome = message.Check();
    FUZZ_CHECK(outcome >= 0 && outcome <= 4);
    FUZZ_CHECK((outcome == CVyrRegisterReadbackMessage::TimeOut) == (length == 0));
    if (outcome == CVyrRegisterReadbackMessage::Acknowledge)
        FUZZ_CHECK(message.IsAcknowledge() && length >= 4 && length <= 8);
    if (outcome == CVyrRegisterReadbackMessage::Readback)
        FUZZ_CHECK(message.IsExpectedReadback() && message.DataLength() >= 0);
    if (outcome == CVyrRegisterReadbackMessage::CommandError)
        FUZZ_CHECK(length == 6 && message.ErrorReplyCode() != 0);
    // Every byte as four characters and a blank.
    FUZZ_CHECK(message.RawText().size() == 11 + 5 * length);
    std::wstring const unexpected = message.UnexpectedReplyText();
    FUZZ_CHECK(length <= 5 || unexpected.find(L"and values are") != std::wstring::npos);
    FUZZ_CHECK(length > 3 || unexpected.find(L"Command is") == std::wstring::npos);
    FUZZ_CHECK(CVyrErrorMessage(message).ErrorText().rfind(L"Reported from '", 0) == 0);
    return 0;
}
