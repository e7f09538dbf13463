<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ja">
<context>
    <name>UiText</name>
    <message>
        <source>日本語（Shift JIS）</source>
        <translation>日文（Shift JIS）</translation>
    </message>
    <message>
        <source>日本語（EUC）</source>
        <translation>日文（EUC）</translation>
    </message>
    <message>
        <source>日本語（ISO 2022-JP）</source>
        <translation>日文（ISO 2022-JP）</translation>
    </message>
    <message>
        <source>Unicode（UTF-8）</source>
        <translation>Unicode（UTF-8）</translation>
    </message>
    <message>
        <source>Unicode（UTF-16）</source>
        <translation>Unicode（UTF-16）</translation>
    </message>
    <message>
        <source>欧米（ASCII）</source>
        <translation>西欧（ASCII）</translation>
    </message>
    <message>
        <source>欧米（ISO Latin 1）</source>
        <translation>西欧（ISO Latin 1）</translation>
    </message>
    <message>
        <source>欧米（Windows Latin 1）</source>
        <translation>西欧（Windows Latin 1）</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>NSItemProvider: データの読み込みに失敗しました</source>
        <translation>NSItemProvider: 数据加载失败</translation>
    </message>
    <message>
        <source>NSItemProvider: ファイルURLの読み込みに失敗しました</source>
        <translation>NSItemProvider: 文件 URL 加载失败</translation>
    </message>
    <message>
        <source>連番</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>連番を使ってリネームします</source>
        <translation>使用序号重命名</translation>
    </message>
    <message>
        <source>文字種変換</source>
        <translation>字符类型转换</translation>
    </message>
    <message>
        <source>文字種を変換します</source>
        <translation>转换字符类型</translation>
    </message>
    <message>
        <source>正規表現</source>
        <translation>正则表达式</translation>
    </message>
    <message>
        <source>正規表現を使ってリネームします</source>
        <translation>使用正则表达式重命名</translation>
    </message>
    <message>
        <source>文字列置換</source>
        <translation>替换文本</translation>
    </message>
    <message>
        <source>文字列を置換します</source>
        <translation>替换名称中的文本</translation>
    </message>
    <message>
        <source>文字列追加</source>
        <translation>添加文本</translation>
    </message>
    <message>
        <source>文字列を追加します</source>
        <translation>向名称添加文本</translation>
    </message>
    <message>
        <source>文字列削除</source>
        <translation>删除文本</translation>
    </message>
    <message>
        <source>文字列を削除します</source>
        <translation>从名称中删除文本</translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation>扩展名</translation>
    </message>
    <message>
        <source>拡張子をリネームします</source>
        <translation>重命名扩展名</translation>
    </message>
    <message>
        <source>データ使用</source>
        <translation>使用数据</translation>
    </message>
    <message>
        <source>テキストデータを使ってリネームします</source>
        <translation>使用文本数据重命名</translation>
    </message>
    <message>
        <source>メタデータ</source>
        <translation>元数据</translation>
    </message>
    <message>
        <source>メタデータを使ってリネームします</source>
        <translation>使用元数据重命名</translation>
    </message>
    <message>
        <source>親フォルダ名</source>
        <translation>父文件夹名称</translation>
    </message>
    <message>
        <source>親フォルダ名を使ってリネームします</source>
        <translation>使用父文件夹名称重命名</translation>
    </message>
    <message>
        <source>リネームフロー</source>
        <translation>重命名流程</translation>
    </message>
    <message>
        <source>各リネームのルールを組み合わせてリネームします</source>
        <translation>组合多个重命名规则进行重命名</translation>
    </message>
    <message numerus="yes">
        <source>名前がUTF-8で表せないため、%n 個のアイテムを追加できませんでした。</source>
        <translation>
            <numerusform>%n 个项目的名称无法以 UTF-8 表示，未能添加。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のアイテムが見つからないため、追加できませんでした。</source>
        <translation>
            <numerusform>找不到 %n 个项目，未能添加。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のフォルダを読み込めないため、その中身を追加できませんでした。</source>
        <translation>
            <numerusform>无法读取 %n 个文件夹，未能添加其中的内容。</numerusform>
        </translation>
    </message>
    <message>
        <source>名前の変更中はアイテムを追加できません。</source>
        <translation>正在重命名时无法添加项目。</translation>
    </message>
    <message>
        <source>ボリュームのルートディレクトリはリネームできません</source>
        <translation>无法重命名卷的根目录</translation>
    </message>
    <message>
        <source>アイテムが見つかりません</source>
        <translation>找不到项目</translation>
    </message>
    <message>
        <source>変更後と同じ名前のアイテムがすでに存在するのでリネームできません</source>
        <translation>已存在与新名称相同的项目，无法重命名</translation>
    </message>
    <message>
        <source>自身に含まれるアイテムが処理対象に存在するのでリネームできません</source>
        <translation>其中包含的项目也在处理列表中，无法重命名</translation>
    </message>
    <message>
        <source>名前の変更はありません</source>
        <translation>名称没有变化</translation>
    </message>
    <message>
        <source>“.”（ドット）で始まる名前はシステムだけが使用できます。別の名前を指定してください。</source>
        <translation>以“.”（点）开头的名称仅供系统使用。请指定其他名称。</translation>
    </message>
    <message>
        <source>“:”（コロン）を含む名前は使用できません。別の名前を使用してください。</source>
        <translation>名称不能包含“:”（冒号）。请使用其他名称。</translation>
    </message>
    <message>
        <source>タブを含む名前は使用できません。別の名前を使用してください。</source>
        <translation>名称不能包含制表符。请使用其他名称。</translation>
    </message>
    <message>
        <source>変更後の名前がありません。</source>
        <translation>新名称为空。</translation>
    </message>
    <message>
        <source>指定されたオプションとリソース値で作成された URL のブックマークデータを作成できませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>セキュリティスコープが取得できませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不明なエラーが発生しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム実行中にエラーが発生しました（エラーコード: 10001）</source>
        <translation>重命名时发生错误（错误代码：10001）</translation>
    </message>
    <message>
        <source>リネーム実行中にエラーが発生しました（エラーコード: 10002）</source>
        <translation>重命名时发生错误（错误代码：10002）</translation>
    </message>
    <message>
        <source>不明なエラーが発生しました（エラーコード: -1）</source>
        <translation>发生未知错误（错误代码：-1）</translation>
    </message>
    <message>
        <source>リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム対象リストをご確認ください。</source>
        <translation>重命名前的检查发现问题，已取消重命名。请检查要重命名的项目列表。</translation>
    </message>
    <message>
        <source>先頭から</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末尾から</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起点の方向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子を保持</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しい拡張子</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに拡張子を入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元の拡張子を付加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子を対象に含める</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アルファベットの大文字と小文字を無視</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定できる項目はありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除する範囲</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字数を指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定位置以降のすべて</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起点と位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除する文字数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除の場所</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>挿入する場所</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>区切り文字を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>親フォルダ名の前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに区切り文字を入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>親フォルダ名の後</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未実装</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームルール選択なし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左のサイドバーからリネームの種類を選択してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書き出すデータがありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更後</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作成日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加順</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撮影日（読み込める場合）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>パス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サムネイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択したテキストエンコーディングでは書き込めない文字が含まれているため、ファイルを作成できませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘッダー行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld行目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほか %lld 件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@で保存できない文字があります。
UTF-8など別のテキストエンコーディングを選択してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書き出す列名（ドラッグで並び替え可）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加可能な列名（「入」にすると追加）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@列を書き出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVデータの生成に失敗しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称未設定リネーム結果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム結果を書き出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列の設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>オプション設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各列名を1行目に含める</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存先を選択…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVを生成中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVデータの生成に失敗しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVを書き出すにはテキストエンコーディングを変更する必要があります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-8で書き出す…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVファイルを書き出せませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVを書き出しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVファイルの書き出しが完了しました。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
