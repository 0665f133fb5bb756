/*
 * Clears one capability from the sets the process holds now, leaving the others as they were, then
 * sets the nice limit to zero.
 */
#include "platform/testing/Privileges.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

bool platform::testing::GiveUpRaisingPriorities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capability sets are arrays of 32-bit words: CAP_SYS_NICE is 23, so it is bit 23 of word 0.
    const unsigned word = CAP_SYS_NICE / 32;
    const unsigned bit = 1U << (CAP_SYS_NICE % 32);
    data[word].effective &= ~bit;
    data[word].permitted &= ~bit;
    data[word].inheritable &= ~bit;
    if (syscall(SYS_capset, &header, data) != 0)
        return false;
    const rlimit none{0, 0};
    return setrlimit(RLIMIT_NICE, &none) == 0;
}
