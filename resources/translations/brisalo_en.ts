<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BRZError</name>
    <message>
        <source>リネーム実行中にエラーが発生しました（エラーコード: 10001）</source>
        <translation>An error occurred while renaming (error code: 10001)</translation>
    </message>
    <message>
        <source>リネーム実行中にエラーが発生しました（エラーコード: 10002）</source>
        <translation>An error occurred while renaming (error code: 10002)</translation>
    </message>
    <message>
        <source>不明なエラーが発生しました（エラーコード: -1）</source>
        <translation>An unknown error occurred (error code: -1)</translation>
    </message>
    <message>
        <source>リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム対象リストをご確認ください。</source>
        <translation>A problem was found in the check just before renaming, so renaming was cancelled. Please check the list of items to rename.</translation>
    </message>
</context>
<context>
    <name>ItemListManager</name>
    <message numerus="yes">
        <source>名前がUTF-8で表せないため、%n 個のアイテムを追加できませんでした。</source>
        <translation>
            <numerusform>%n item could not be added because its name is not valid UTF-8.</numerusform>
            <numerusform>%n items could not be added because their names are not valid UTF-8.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のアイテムが見つからないため、追加できませんでした。</source>
        <translation>
            <numerusform>%n item could not be added because it was not found.</numerusform>
            <numerusform>%n items could not be added because they were not found.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のフォルダを読み込めないため、その中身を追加できませんでした。</source>
        <translation>
            <numerusform>The contents of %n folder could not be added because it could not be read.</numerusform>
            <numerusform>The contents of %n folders could not be added because they could not be read.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemStatus</name>
    <message>
        <source>ボリュームのルートディレクトリはリネームできません</source>
        <translation>The root folder of a volume cannot be renamed</translation>
    </message>
    <message>
        <source>アイテムが見つかりません</source>
        <translation>Item not found</translation>
    </message>
    <message>
        <source>変更後と同じ名前のアイテムがすでに存在するのでリネームできません</source>
        <translation>Cannot rename because an item with the new name already exists</translation>
    </message>
    <message>
        <source>自身に含まれるアイテムが処理対象に存在するのでリネームできません</source>
        <translation>Cannot rename because items inside it are also in the list</translation>
    </message>
    <message>
        <source>名前の変更はありません</source>
        <translation>The name does not change</translation>
    </message>
    <message>
        <source>“.”（ドット）で始まる名前はシステムだけが使用できます。別の名前を指定してください。</source>
        <translation>Names that begin with “.” (a dot) are reserved for the system. Please choose another name.</translation>
    </message>
    <message>
        <source>“:”（コロン）を含む名前は使用できません。別の名前を使用してください。</source>
        <translation>Names cannot contain “:” (a colon). Please use another name.</translation>
    </message>
    <message>
        <source>タブを含む名前は使用できません。別の名前を使用してください。</source>
        <translation>Names cannot contain a tab. Please use another name.</translation>
    </message>
    <message>
        <source>変更後の名前がありません。</source>
        <translation>The new name is empty.</translation>
    </message>
</context>
<context>
    <name>JQItemProviderError</name>
    <message>
        <source>NSItemProvider: データの読み込みに失敗しました</source>
        <translation>NSItemProvider: Failed to load the data</translation>
    </message>
    <message>
        <source>NSItemProvider: ファイルURLの読み込みに失敗しました</source>
        <translation>NSItemProvider: Failed to load the file URL</translation>
    </message>
</context>
<context>
    <name>RuleKind</name>
    <message>
        <source>連番</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>連番を使ってリネームします</source>
        <translation>Rename with sequential numbers</translation>
    </message>
    <message>
        <source>文字種変換</source>
        <translation>Convert Characters</translation>
    </message>
    <message>
        <source>文字種を変換します</source>
        <translation>Convert character types</translation>
    </message>
    <message>
        <source>正規表現</source>
        <translation>Regular Expression</translation>
    </message>
    <message>
        <source>正規表現を使ってリネームします</source>
        <translation>Rename with a regular expression</translation>
    </message>
    <message>
        <source>文字列置換</source>
        <translation>Replace Text</translation>
    </message>
    <message>
        <source>文字列を置換します</source>
        <translation>Replace text in names</translation>
    </message>
    <message>
        <source>文字列追加</source>
        <translation>Add Text</translation>
    </message>
    <message>
        <source>文字列を追加します</source>
        <translation>Add text to names</translation>
    </message>
    <message>
        <source>文字列削除</source>
        <translation>Delete Text</translation>
    </message>
    <message>
        <source>文字列を削除します</source>
        <translation>Delete text from names</translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>拡張子をリネームします</source>
        <translation>Rename the extension</translation>
    </message>
    <message>
        <source>データ使用</source>
        <translation>Use Data</translation>
    </message>
    <message>
        <source>テキストデータを使ってリネームします</source>
        <translation>Rename with text data</translation>
    </message>
    <message>
        <source>メタデータ</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>メタデータを使ってリネームします</source>
        <translation>Rename with metadata</translation>
    </message>
    <message>
        <source>親フォルダ名</source>
        <translation>Parent Folder Name</translation>
    </message>
    <message>
        <source>親フォルダ名を使ってリネームします</source>
        <translation>Rename with the parent folder&apos;s name</translation>
    </message>
    <message>
        <source>リネームフロー</source>
        <translation>Rename Flow</translation>
    </message>
    <message>
        <source>各リネームのルールを組み合わせてリネームします</source>
        <translation>Rename by combining several rename rules</translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>日本語（Shift JIS）</source>
        <translation>Japanese (Shift JIS)</translation>
    </message>
    <message>
        <source>日本語（EUC）</source>
        <translation>Japanese (EUC)</translation>
    </message>
    <message>
        <source>日本語（ISO 2022-JP）</source>
        <translation>Japanese (ISO 2022-JP)</translation>
    </message>
    <message>
        <source>Unicode（UTF-8）</source>
        <translation>Unicode (UTF-8)</translation>
    </message>
    <message>
        <source>Unicode（UTF-16）</source>
        <translation>Unicode (UTF-16)</translation>
    </message>
    <message>
        <source>欧米（ASCII）</source>
        <translation>Western (ASCII)</translation>
    </message>
    <message>
        <source>欧米（ISO Latin 1）</source>
        <translation>Western (ISO Latin 1)</translation>
    </message>
    <message>
        <source>欧米（Windows Latin 1）</source>
        <translation>Western (Windows Latin 1)</translation>
    </message>
</context>
</TS>
