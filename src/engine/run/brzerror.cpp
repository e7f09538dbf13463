/*
 * Maps each rename error to its case name, the code shown in its message and its untranslated
 * message through one table; all four functions read that table, so a new case needs a row there
 * to get its own name, code and text.
 */
#include "engine/run/brzerror.h"

#include "rules/uitext.h"

#include <QCoreApplication>

#include <array>

namespace {

struct BRZErrorInfo {
    BRZError error;
    const char *name;
    // nullopt where the message carries no code, as for notReadyToRename.
    std::optional<int> code;
    const char *message;
};

// Declaration order.
const std::array<BRZErrorInfo, 4> kErrors { {
    { BRZError::runRename1, "runRename1", 10001,
        QT_TRANSLATE_NOOP(
            "UiText", "リネーム実行中にエラーが発生しました（エラーコード: 10001）") },
    { BRZError::runRename2, "runRename2", 10002,
        QT_TRANSLATE_NOOP(
            "UiText", "リネーム実行中にエラーが発生しました（エラーコード: 10002）") },
    { BRZError::unknownError, "unknownError", -1,
        QT_TRANSLATE_NOOP("UiText", "不明なエラーが発生しました（エラーコード: -1）") },
    { BRZError::notReadyToRename, "notReadyToRename", std::nullopt,
        QT_TRANSLATE_NOOP("UiText",
            "リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。"
            "リネーム対象リストをご確認ください。") },
} };

const BRZErrorInfo &info(BRZError error)
{
    for (const BRZErrorInfo &i : kErrors) {
        if (i.error == error)
            return i;
    }
    // A value with no row falls back to the unknownError row, index 2 in declaration order.
    return kErrors[2];
}

} // namespace

QString brzErrorName(BRZError error)
{
    return QString::fromLatin1(info(error).name);
}

std::optional<BRZError> brzErrorFromName(const QString &name)
{
    for (const BRZErrorInfo &i : kErrors) {
        // Exact, case-sensitive match against the case names: "RunRename1" gives nullopt.
        if (name == QLatin1String(i.name))
            return i.error;
    }
    return std::nullopt;
}

std::optional<int> brzErrorCode(BRZError error)
{
    return info(error).code;
}

QString brzErrorMessage(BRZError error)
{
    // Translated at each call under the UiText context the table's QT_TRANSLATE_NOOP marks gave
    // the strings.
    return UiText::tr(info(error).message);
}
