/*
 * Turns each error into a user-facing message translated under the "BRZError" context, with the
 * source text as the lookup key. A value outside the listed cases gives an empty string.
 */
#include "engine/brzerror.h"

#include <QCoreApplication>

QString brzerror::localizedDescription(BRZError error)
{
    switch (error) {
    case BRZError::runRename1:
        return QCoreApplication::translate("BRZError", "リネーム実行中にエラーが発生しました（エラーコード: 10001）");
    case BRZError::runRename2:
        return QCoreApplication::translate("BRZError", "リネーム実行中にエラーが発生しました（エラーコード: 10002）");
    case BRZError::unknownError:
        return QCoreApplication::translate("BRZError", "不明なエラーが発生しました（エラーコード: -1）");
    case BRZError::notReadyToRename:
        return QCoreApplication::translate(
            "BRZError",
            "リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム対象リストをご確認ください。");
    }
    return QString();
}
