#pragma once
// A file system without the no-replace rename, as NFS and many FUSE file
// systems are: renameat2 with RENAME_NOREPLACE fails with EINVAL, every
// other rename is made. The call is installed while the object lives, with
// an unlink of the test's own when one is given.

#include "platform/safemove.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>

namespace testsupport {

// The call itself, for a test that builds another stand-in on it.
inline int renameWithoutNoReplace(
    int olddirfd, const char *oldName, int newdirfd, const char *newName, unsigned int flags)
{
    if (flags & RENAME_NOREPLACE) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(olddirfd, oldName, newdirfd, newName, flags);
}

class WithoutNoReplace {
public:
    explicit WithoutNoReplace(SafeMove::UnlinkCall unlink = nullptr)
    {
        SafeMove::setCallsForTesting(renameWithoutNoReplace, unlink);
    }
    ~WithoutNoReplace() { SafeMove::setCallsForTesting(nullptr, nullptr); }
    WithoutNoReplace(const WithoutNoReplace &) = delete;
    WithoutNoReplace &operator=(const WithoutNoReplace &) = delete;
};

} // namespace testsupport
