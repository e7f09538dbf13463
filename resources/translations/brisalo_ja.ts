<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="ja">
<context>
    <name>BRZError</name>
    <message>
        <source>リネーム実行中にエラーが発生しました（エラーコード: 10001）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム実行中にエラーが発生しました（エラーコード: 10002）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不明なエラーが発生しました（エラーコード: -1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム対象リストをご確認ください。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ItemListManager</name>
    <message numerus="yes">
        <source>名前がUTF-8で表せないため、%n 個のアイテムを追加できませんでした。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のアイテムが見つからないため、追加できませんでした。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のフォルダを読み込めないため、その中身を追加できませんでした。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemStatus</name>
    <message>
        <source>ボリュームのルートディレクトリはリネームできません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテムが見つかりません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更後と同じ名前のアイテムがすでに存在するのでリネームできません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自身に含まれるアイテムが処理対象に存在するのでリネームできません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前の変更はありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“.”（ドット）で始まる名前はシステムだけが使用できます。別の名前を指定してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“:”（コロン）を含む名前は使用できません。別の名前を使用してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タブを含む名前は使用できません。別の名前を使用してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更後の名前がありません。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JQItemProviderError</name>
    <message>
        <source>NSItemProvider: データの読み込みに失敗しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NSItemProvider: ファイルURLの読み込みに失敗しました</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RuleKind</name>
    <message>
        <source>連番</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番を使ってリネームします</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字種変換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字種を変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正規表現</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正規表現を使ってリネームします</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列置換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列を置換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子をリネームします</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>データ使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストデータを使ってリネームします</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メタデータ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メタデータを使ってリネームします</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>親フォルダ名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>親フォルダ名を使ってリネームします</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームフロー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各リネームのルールを組み合わせてリネームします</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>日本語（Shift JIS）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日本語（EUC）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日本語（ISO 2022-JP）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unicode（UTF-8）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unicode（UTF-16）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欧米（ASCII）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欧米（ISO Latin 1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欧米（Windows Latin 1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
