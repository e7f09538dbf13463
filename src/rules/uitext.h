#pragma once

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <climits>

// The user-visible texts. Every fixed text of the interface is its Japanese key,
// translated in one context so that one key has one translation wherever it
// is used:
//
//     UiText::tr("リネーム");
//     UiText::tr("%n 個のアイテム", nullptr, count);            // counted
//     UiText::format(UiText::tr("%@（%lld項目）"), name, count); // filled
//     UiText::format(UiText::tr("%lld項目", nullptr, UiText::count(n)), n);
//                                            // filled, with the plural form for n
//
// Keys with "%@" (a text) and "%lld" (an integer) are filled in order after
// translation; the inserted values are never translated.
class UiText {
    Q_DECLARE_TR_FUNCTIONS(UiText)

public:
    template <typename... Args> static QString format(const QString &pattern, const Args &...args)
    {
        QString out = pattern;
        qsizetype from = 0;
        (fillNext(out, from, toText(args)), ...);
        return out;
    }

    // Qt picks a plural form by an int; larger counts take the form of the
    // largest int, which is plural in every language we ship.
    static int count(qint64 n) { return int(std::clamp<qint64>(n, 0, INT_MAX)); }

private:
    static QString toText(const QString &s) { return s; }
    static QString toText(const char *s) { return QString::fromUtf8(s); }
    template <typename N>
    requires std::is_integral_v<N>
    static QString toText(N n) { return QString::number(n); }

    // Replaces the first "%@" or "%lld" at or after `from` with `value`.
    static void fillNext(QString &out, qsizetype &from, const QString &value)
    {
        const qsizetype at = out.indexOf(QLatin1Char('%'), from);
        for (qsizetype i = at; i >= 0; i = out.indexOf(QLatin1Char('%'), i + 1)) {
            const QStringView rest = QStringView(out).mid(i);
            const qsizetype len = rest.startsWith(u"%@") ? 2 : rest.startsWith(u"%lld") ? 4 : 0;
            if (len > 0) {
                out.replace(i, len, value);
                from = i + value.size();
                return;
            }
        }
    }
};
