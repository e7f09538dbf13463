/*
 * An exception for the two ways loading dropped data can fail, each kind with its own translated
 * message. raise and clone let QException rethrow it as its own type on another thread.
 */
#pragma once
// The error of loading dropped data.

#include "rules/uitext.h"

#include <QCoreApplication>
#include <QException>
#include <QString>

class JQItemProviderError : public QException {
public:
    enum class Kind { dataNotAvailable, fileURLNotAvailable };

    explicit JQItemProviderError(Kind kind)
        : m_kind(kind)
    {
    }

    static JQItemProviderError dataNotAvailable()
    {
        return JQItemProviderError(Kind::dataNotAvailable);
    }
    static JQItemProviderError fileURLNotAvailable()
    {
        return JQItemProviderError(Kind::fileURLNotAvailable);
    }

    Kind kind() const { return m_kind; }

    QString localizedDescription() const
    {
        switch (m_kind) {
        case Kind::dataNotAvailable:
            return UiText::tr("NSItemProvider: データの読み込みに失敗しました");
        case Kind::fileURLNotAvailable:
            return UiText::tr("NSItemProvider: ファイルURLの読み込みに失敗しました");
        }
        // Reached only for a value outside the two declared kinds.
        return QString();
    }

    // Throws a copy of the most derived type, so a catch of JQItemProviderError still matches
    // after the exception has crossed threads.
    void raise() const override { throw *this; }
    JQItemProviderError *clone() const override { return new JQItemProviderError(*this); }

private:
    Kind m_kind;
};
