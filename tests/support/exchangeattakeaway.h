#pragma once
// Another program exchanging a name of a folder with "decoy" (renameat2 with
// RENAME_EXCHANGE), once, just before a move by link takes that name away,
// after the move checked both names. The hook is installed while the object
// lives.

#include "platform/safemove.h"

#include <QByteArray>

#include <fcntl.h>
#include <stdio.h>

namespace testsupport {

class ExchangeAtTakeAway {
public:
    explicit ExchangeAtTakeAway(const QByteArray &name)
    {
        pending() = name;
        SafeMove::setBeforeTakeAwayForTesting(exchange);
    }
    ~ExchangeAtTakeAway()
    {
        SafeMove::setBeforeTakeAwayForTesting(nullptr);
        pending().clear();
    }
    ExchangeAtTakeAway(const ExchangeAtTakeAway &) = delete;
    ExchangeAtTakeAway &operator=(const ExchangeAtTakeAway &) = delete;

    // Whether the exchange was made.
    bool made() const { return pending().isEmpty(); }

private:
    static QByteArray &pending()
    {
        static QByteArray name;
        return name;
    }
    static void exchange(int dirfd, const char *name)
    {
        if (pending().isEmpty() || pending() != name)
            return;
        pending().clear();
        ::renameat2(dirfd, name, dirfd, "decoy", RENAME_EXCHANGE);
    }
};

} // namespace testsupport
