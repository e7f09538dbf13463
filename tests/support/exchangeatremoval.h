#pragma once
// A file system without the no-replace rename, and another program that,
// once, puts a file of its own ("intruder", holding "intruder") into the
// folder a move by link sets names aside in, and exchanges it with the name
// the move is about to remove there (renameat2 with RENAME_EXCHANGE): the
// one exchange no check can close. The calls are installed while the object
// lives.

#include "platform/safemove.h"
#include "withoutnoreplace.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace testsupport {

class ExchangeAtRemoval {
public:
    ExchangeAtRemoval()
    {
        pending() = true;
        SafeMove::setCallsForTesting(renameWithoutNoReplace, unlinkAfterExchange);
    }
    ~ExchangeAtRemoval()
    {
        SafeMove::setCallsForTesting(nullptr, nullptr);
        pending() = false;
    }
    ExchangeAtRemoval(const ExchangeAtRemoval &) = delete;
    ExchangeAtRemoval &operator=(const ExchangeAtRemoval &) = delete;

    // Whether the exchange was made.
    bool made() const { return !pending(); }

private:
    static bool &pending()
    {
        static bool value = false;
        return value;
    }
    static int unlinkAfterExchange(int dirfd, const char *name, int flags)
    {
        // (A folder's removal, as of the run's own folder once empty, is not it.)
        if (pending() && !(flags & AT_REMOVEDIR)) {
            pending() = false;
            const int fd
                = ::openat(dirfd, "intruder", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, "intruder", 8);
                ::close(fd);
            }
            ::renameat2(dirfd, "intruder", dirfd, name, RENAME_EXCHANGE);
        }
        return ::unlinkat(dirfd, name, flags);
    }
};

} // namespace testsupport
