#pragma once
// The texts our desktop supplies on other systems and that we therefore write
// ourselves: the standard menus and their items, the question that stands in
// for the system's notification prompt, and the message of a refused quit.
// Listed together so their translations are kept in one place.

#include "rules/uitext.h"

namespace StandardTexts {

inline QString fileMenu()
{
    return UiText::tr("ファイル");
}
inline QString editMenu()
{
    return UiText::tr("編集");
}
inline QString viewMenu()
{
    return UiText::tr("表示");
}
inline QString windowMenu()
{
    return UiText::tr("ウインドウ");
}
inline QString helpMenu()
{
    return UiText::tr("ヘルプ");
}

inline QString settingsItem()
{
    return UiText::tr("設定…");
}
inline QString quitItem()
{
    return UiText::tr("%@を終了");
}
inline QString closeWindowItem()
{
    return UiText::tr("閉じる");
}
inline QString minimizeItem()
{
    return UiText::tr("しまう");
}
// The Edit menu's undo and redo items, naming the step when there is one
// ("リネームルールの追加を取り消す").
inline QString undoItem(const QString &step = {})
{
    return step.isEmpty() ? UiText::tr("取り消す")
                          : UiText::format(UiText::tr("%@を取り消す"), step);
}
inline QString redoItem(const QString &step = {})
{
    return step.isEmpty() ? UiText::tr("やり直す")
                          : UiText::format(UiText::tr("%@をやり直す"), step);
}
inline QString cutItem()
{
    return UiText::tr("カット");
}
inline QString copyItem()
{
    return UiText::tr("コピー");
}
inline QString pasteItem()
{
    return UiText::tr("ペースト");
}
inline QString selectAllItem()
{
    return UiText::tr("すべてを選択");
}

// Closing the main window or quitting while a rename run is under way: the
// message's title and its text.
inline QString quitRefusedTitle()
{
    return UiText::tr("終了できません");
}
inline QString quitRefusedDuringRun()
{
    return UiText::tr("リネームの実行中は終了できません。完了までお待ちください。");
}

// Asked after the notification sheet, where other systems show their own
// permission prompt.
inline QString notificationQuestion()
{
    return UiText::tr("%@からの通知を許可しますか？");
}
inline QString notificationAllow()
{
    return UiText::tr("許可");
}
inline QString notificationDontAllow()
{
    return UiText::tr("許可しない");
}

} // namespace StandardTexts
