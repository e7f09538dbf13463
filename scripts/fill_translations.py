#!/usr/bin/env python3
"""Fills the English and Chinese tables from translations kept here.

Run after lupdate (ninja -C build brisalo_gui_lupdate), then run lupdate once
more so the files keep its layout. Every entry whose source text is listed
below gets its translation (and loses the "unfinished" mark); other entries
are left alone.
Counted texts give a list of forms (English: one, many; Chinese: one form).
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "resources" / "translations"

# source: (English, Chinese)
TEXTS = {
    # Run errors
    "リネーム実行中にエラーが発生しました（エラーコード: 10001）":
        ("An error occurred while renaming (error code: 10001)", "重命名时发生错误（错误代码：10001）"),
    "リネーム実行中にエラーが発生しました（エラーコード: 10002）":
        ("An error occurred while renaming (error code: 10002)", "重命名时发生错误（错误代码：10002）"),
    "不明なエラーが発生しました（エラーコード: -1）":
        ("An unknown error occurred (error code: -1)", "发生未知错误（错误代码：-1）"),
    "リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム対象リストをご確認ください。":
        ("A problem was found in the check just before renaming, so renaming was cancelled. Please check the list of items to rename.",
         "重命名前的检查发现问题，已取消重命名。请检查要重命名的项目列表。"),
    # Adding items
    "名前がUTF-8で表せないため、%n 個のアイテムを追加できませんでした。":
        (["%n item could not be added because its name is not valid UTF-8.",
          "%n items could not be added because their names are not valid UTF-8."],
         ["%n 个项目的名称无法以 UTF-8 表示，未能添加。"]),
    "%n 個のアイテムが見つからないため、追加できませんでした。":
        (["%n item could not be added because it was not found.",
          "%n items could not be added because they were not found."],
         ["找不到 %n 个项目，未能添加。"]),
    "%n 個のフォルダを読み込めないため、その中身を追加できませんでした。":
        (["The contents of %n folder could not be added because it could not be read.",
          "The contents of %n folders could not be added because they could not be read."],
         ["无法读取 %n 个文件夹，未能添加其中的内容。"]),
    # Item status
    "ボリュームのルートディレクトリはリネームできません":
        ("The root folder of a volume cannot be renamed", "无法重命名卷的根目录"),
    "アイテムが見つかりません": ("Item not found", "找不到项目"),
    "変更後と同じ名前のアイテムがすでに存在するのでリネームできません":
        ("Cannot rename because an item with the new name already exists",
         "已存在与新名称相同的项目，无法重命名"),
    "自身に含まれるアイテムが処理対象に存在するのでリネームできません":
        ("Cannot rename because items inside it are also in the list",
         "其中包含的项目也在处理列表中，无法重命名"),
    "名前の変更はありません": ("The name does not change", "名称没有变化"),
    "“.”（ドット）で始まる名前はシステムだけが使用できます。別の名前を指定してください。":
        ("Names that begin with “.” (a dot) are reserved for the system. Please choose another name.",
         "以“.”（点）开头的名称仅供系统使用。请指定其他名称。"),
    "“:”（コロン）を含む名前は使用できません。別の名前を使用してください。":
        ("Names cannot contain “:” (a colon). Please use another name.",
         "名称不能包含“:”（冒号）。请使用其他名称。"),
    "タブを含む名前は使用できません。別の名前を使用してください。":
        ("Names cannot contain a tab. Please use another name.", "名称不能包含制表符。请使用其他名称。"),
    "変更後の名前がありません。": ("The new name is empty.", "新名称为空。"),
    # Dropped data
    "NSItemProvider: データの読み込みに失敗しました":
        ("NSItemProvider: Failed to load the data", "NSItemProvider: 数据加载失败"),
    "NSItemProvider: ファイルURLの読み込みに失敗しました":
        ("NSItemProvider: Failed to load the file URL", "NSItemProvider: 文件 URL 加载失败"),
    # Rule kinds
    "連番": ("Sequence", "序号"),
    "連番を使ってリネームします": ("Rename with sequential numbers", "使用序号重命名"),
    "文字種変換": ("Convert Characters", "字符类型转换"),
    "文字種を変換します": ("Convert character types", "转换字符类型"),
    "正規表現": ("Regular Expression", "正则表达式"),
    "正規表現を使ってリネームします": ("Rename with a regular expression", "使用正则表达式重命名"),
    "文字列置換": ("Replace Text", "替换文本"),
    "文字列を置換します": ("Replace text in names", "替换名称中的文本"),
    "文字列追加": ("Add Text", "添加文本"),
    "文字列を追加します": ("Add text to names", "向名称添加文本"),
    "文字列削除": ("Delete Text", "删除文本"),
    "文字列を削除します": ("Delete text from names", "从名称中删除文本"),
    "拡張子": ("Extension", "扩展名"),
    "拡張子をリネームします": ("Rename the extension", "重命名扩展名"),
    "データ使用": ("Use Data", "使用数据"),
    "テキストデータを使ってリネームします": ("Rename with text data", "使用文本数据重命名"),
    "メタデータ": ("Metadata", "元数据"),
    "メタデータを使ってリネームします": ("Rename with metadata", "使用元数据重命名"),
    "親フォルダ名": ("Parent Folder Name", "父文件夹名称"),
    "親フォルダ名を使ってリネームします": ("Rename with the parent folder's name", "使用父文件夹名称重命名"),
    "リネームフロー": ("Rename Flow", "重命名流程"),
    "各リネームのルールを組み合わせてリネームします":
        ("Rename by combining several rename rules", "组合多个重命名规则进行重命名"),
    # Kit controls
    "ヘルプ": ("Help", "帮助"),
    # Encoding names (the text before the bracket names the picker's section)
    "日本語（Shift JIS）": ("Japanese (Shift JIS)", "日文（Shift JIS）"),
    "日本語（EUC）": ("Japanese (EUC)", "日文（EUC）"),
    "日本語（ISO 2022-JP）": ("Japanese (ISO 2022-JP)", "日文（ISO 2022-JP）"),
    "Unicode（UTF-8）": ("Unicode (UTF-8)", "Unicode（UTF-8）"),
    "Unicode（UTF-16）": ("Unicode (UTF-16)", "Unicode（UTF-16）"),
    "欧米（ASCII）": ("Western (ASCII)", "西欧（ASCII）"),
    "欧米（ISO Latin 1）": ("Western (ISO Latin 1)", "西欧（ISO Latin 1）"),
    "欧米（Windows Latin 1）": ("Western (Windows Latin 1)", "西欧（Windows Latin 1）"),
}


def fill(path: Path, column: int) -> int:
    tree = ET.parse(path)
    filled = 0
    for message in tree.getroot().iter("message"):
        source = message.findtext("source")
        if source not in TEXTS:
            continue
        text = TEXTS[source][column]
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.attrib.pop("type", None)
        for child in list(translation):
            translation.remove(child)
        if message.get("numerus") == "yes":
            forms = text if isinstance(text, list) else [text]
            translation.text = None
            for form in forms:
                ET.SubElement(translation, "numerusform").text = form
        else:
            translation.text = text
        filled += 1
    ET.indent(tree, space="    ")
    with open(path, "wb") as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="utf-8", xml_declaration=False)
        out.write(b"\n")
    return filled


if __name__ == "__main__":
    for name, column in (("brisalo_en.ts", 0), ("brisalo_zh_CN.ts", 1)):
        print(name, fill(ROOT / name, column), "filled", file=sys.stderr)
