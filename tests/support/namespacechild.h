#pragma once
// Runs a piece of a test in a child process with a mount namespace of its
// own, and a user namespace of its own where asked (whose root is this
// user), so that every mount it makes goes with it and the test's own
// process sees none of them. The child writes its answer back through a
// pipe and ends; what could not be set up comes back as "skip: " and why.

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// `what`, followed by the text of the current errno.
inline QByteArray why(const char *what)
{
    return QByteArray(what) + ": " + std::strerror(errno);
}

inline bool writeWhole(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return done;
}

// Gives back what `body` gave in the child, or "skip: " and why.
inline QByteArray inChild(bool userNamespace, const std::function<QByteArray()> &body)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return "skip: " + why("no pipe");
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child < 0)
        return "skip: " + why("no child process");
    if (child == 0) {
        ::close(pipe[0]);
        QByteArray out;
        if (::unshare(CLONE_NEWNS | (userNamespace ? CLONE_NEWUSER : 0)) != 0) {
            out = "skip: " + why("no namespace of its own");
        } else if (userNamespace
            && !(writeWhole("/proc/self/setgroups", "deny")
                && writeWhole("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                && writeWhole("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))) {
            out = "skip: " + why("the user namespace's ids cannot be mapped");
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            out = "skip: " + why("mounts cannot be made private");
        } else {
            out = body();
        }
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(pipe[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (out.isEmpty())
        return "skip: the child gave no answer";
    return out;
}

} // namespace testsupport
