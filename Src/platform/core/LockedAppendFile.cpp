/*
 * Opens a file for appending, takes its lock without waiting and only then wraps the descriptor in
 * a buffered stream, which owns it from there on. m_file is set only after all of these succeed,
 * so a null m_file means closed for the other methods.
 */
#include "platform/core/LockedAppendFile.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

CLockedAppendFile::~CLockedAppendFile() { Close(); }

bool CLockedAppendFile::Open(const wchar_t* path) {
    Close();
    // O_CLOEXEC keeps the descriptor, and with it the lock, from passing to a program started
    // meanwhile. Nothing is truncated, so a refused open leaves the contents alone.
    const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Another writer holds the file: refused like a sharing violation.
        const int error = errno;
        ::close(fd);
        SetLastErrorFromErrno(error == EWOULDBLOCK ? EBUSY : error);
        return false;
    }
    m_file = ::fdopen(fd, "a");
    if (m_file == nullptr) {
        // errno is read before close, which may overwrite it.
        SetLastErrorFromErrno(errno);
        ::close(fd);
        return false;
    }
    return true;
}

bool CLockedAppendFile::Write(const wchar_t* text) {
    if (m_file == nullptr)
        return false;
    const std::string bytes = platform::ToUtf8(CStringW(text != nullptr ? text : L""));
    if (bytes.empty())
        return true;
    return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size() && std::ferror(m_file) == 0;
}

bool CLockedAppendFile::Flush() {
    if (m_file == nullptr)
        return false;
    if (std::fflush(m_file) != 0)
        return false;
    // fflush has to come first: fdatasync commits only what has already left the stream's buffer.
    return ::fdatasync(::fileno(m_file)) == 0;
}

bool CLockedAppendFile::Close() {
    if (m_file == nullptr)
        return true;
    // The file is closed even when this flush fails, so the lock is released either way.
    const bool flushed = std::fflush(m_file) == 0;
    // Closing the descriptor releases the lock.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return flushed && closed;
}

}  // namespace platform
