<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="ja">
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
    <message>
        <source>ヘルプ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NSItemProvider: データの読み込みに失敗しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NSItemProvider: ファイルURLの読み込みに失敗しました</source>
        <translation type="unfinished"></translation>
    </message>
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
    <message>
        <source>名前の変更中はアイテムを追加できません。</source>
        <translation type="unfinished"></translation>
    </message>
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
        <source>作成日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更日</source>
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
    <message>
        <source>%@からの通知を許可するよう求められます。通知を許可すると、%@に関するニュースやアップデートの通知を受け取ることができます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ツールバー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主要な操作ボタンにラベルを表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイコンとテキスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイコンのみ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全般</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コントロール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ウインドウ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@を終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>しまう</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取り消す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ペースト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべてを選択</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームの実行中は終了できません。完了までお待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@からの通知を許可しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>許可</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>許可しない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@.%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>潜在的な問題は検査されていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>潜在的な問題はありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>並べ替えなし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>昇順</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>降順</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルとフォルダのリスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld項目</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>除去する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このアイテムのリネームに関わる潜在的な問題は検査されていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>潜在的な問題を検査しないままリネームを実行すると、リネーム処理が中断される可能性があります。検査には時間がかかりますが、ネームを実行する前には**潜在的な問題を常に検査**を「入」にして、問題を解消することをおすすめします。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フルパス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここにファイルまたはフォルダをドロップ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>処理対象がありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム追加の準備中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「変更前のアイテム名」でリスト内を検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%lld項目中の%lld項目を選択</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld項目のアイテムを追加中…</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>ファイルまたはフォルダを選択して追加（⌘O）</source>
        <translation>ファイルまたはフォルダを選択して追加（Ctrl+O）</translation>
    </message>
    <message>
        <source>上のフォルダへ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルまたはフォルダを選択</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場所:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開く</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%@」は見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アクセス許可について</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームをおこなうには対象ファイルの親フォルダへのアクセス許可が必要となります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム対象としてフォルダをドロップ操作で登録した場合は、そのフォルダ自身と内包しているフォルダ階層に対して自動的にアクセスが許可されます。
macOS のサンドボックス機能によって「システム設定 &gt; プライバシーとセキュリティ &gt; フルディスクアクセス」の設定は適用されません。そのため、フォルダ階層ごとに「アクセスを許可…」ボタンから許可操作をおこなう必要があります。
アクセス許可がおこなえない場合は、アクセス許可できるフォルダ数の最大数に達した可能性があるため、アプリを一旦終了してから再度お試しください。
Mac 内のすべてのフォルダにアクセス許可がおこなえるわけではありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>安全のためこのフォルダのアクセス許可は制限しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アクセスを許可…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームをおこなうには、以下のフォルダへのアクセスを許可してください。**（初回のみ必要）**</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アクセス許可の手順</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「アクセスを許可…」ボタンを選択
表示されたダイアログの「開く」ボタンを選択</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アクセス許可のヘルプを表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「開く」ボタンを選択することで、このフォルダと内包しているフォルダ階層へのアクセス許可が適用できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームルールをドラッグアンドドロップして、リネームフローの作成を開始します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームルールの追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームルールの削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームルールの並べ替え</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上へ移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下へ移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームフロー 編集用ビュー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームルールの説明を表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フローに追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム ルール一覧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変換の種類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変換方向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角 → 半角（ＡＢ１２！？＊ → AB12!?*）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>半角 → 全角（AB12!?* → ＡＢ１２！？＊）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角 → 半角（カタカナ → ｶﾀｶﾅ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>半角 → 全角（ｶﾀｶﾅ → カタカナ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ひらがな → カタカナ（ひらがな → ヒラガナ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カタカナ → ひらがな（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アルファベット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アラビア数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>記号類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>半角カタカナを対象に含む（ｶﾀｶﾅ → かたかな）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字種</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マークや一般記号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>計算関連で使われる記号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対で使われる記号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日時の種類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撮影日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日時フォーマット</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@の前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日時</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@の後</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メタデータを含むアイテム名を新たに付与</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日時フォーマットのクイックリファレンスを表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに文字列を入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>区切り文字の前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>区切り文字の後</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開始番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>増分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>桁揃え</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各フォルダで連番を開始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番の前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番の後</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番を含むアイテム名を新たに付与</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加する文字列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@する文字列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加文字列の前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加文字列の後</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>処理の種類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等倍フォントを使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォントサイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lldポイント</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索アイテム名（完全一致）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>置換アイテム名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVデータ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テーブルの高さをCSVデータに合わせる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込み時に1行目をスキップ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>例えば1行目がヘッダー行の場合に「入」にしておくことで、ヘッダー行が読み込まれなくなります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに CSV をドロップ
（.csv）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVファイルを選択して読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVデータを消去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同一の検索アイテム名が複数ある場合は、最初の検索アイテム名のみ有効となります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>データの種類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストデータ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エディタの高さをテキストデータに合わせる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストファイルを選択して読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストデータを消去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 行 1 アイテム名として新たに名付けられます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここにテキストファイルをドロップ
（ .txt `/` .csv `/` .rtf ）
または
テキストを入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>**.txt**: そのまま読み込まれます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>**.csv**: 区切り文字が除去されて読み込まれます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>**.rtf**: 装飾類が除去されて読み込まれます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正規表現のクイックリファレンスを表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに正規表現を入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>置換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>置換の内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャプチャグループ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正規表現の検索で[キャプチャ](%@)がおこなわれると、その内容がここに表示されます。（表示する内容はリストの先頭のアイテム名を対象としています。「拡張子を含める」の設定に連動します）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対象: 「%@」（リスト先頭のアイテム名）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>$%lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通常（㈰、㈪、㈫… → ①、②、③…）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数字1桁（㈰、㈪、㈫… → 1、2、3…）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数字2桁（㈰、㈪、㈫… → 01、02、03…）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角と半角を無視</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修正方法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字化けを修正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列のカスタマイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チェックボックスで表示/非表示の切り替えを、列名をドラッグして表示列の順序を変更できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>初期値に戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ツールバーを表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストのみ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべてリネーム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべてリネーム（⌘R）</source>
        <translation>すべてリネーム（Ctrl+R）</translation>
    </message>
    <message>
        <source>選択除去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択中のアイテムをリストから除去（⌫）</source>
        <translation>選択中のアイテムをリストから除去（Delete）</translation>
    </message>
    <message>
        <source>すべて除去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リストをすべて除去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クイックルック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クイックルック（Space）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV書き出し…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム内容を CSV で書き出す（⌘E）</source>
        <translation>リネーム内容を CSV で書き出す（Ctrl+E）</translation>
    </message>
    <message>
        <source>潜在的な問題を常に検査</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「入」にしているあいだは現在のリネーム処理内容によりリネームを阻害する要素がないかを検査し、常にリストへ反映します。検査処理によりアプリ動作が遅くなる場合があります（リネーム実行速度には影響ありません）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム後にリストを消去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「入」にしてリネームをおこなった場合はリネーム後に対象リストを空にします。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ドラッグで並び替え</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「入」にしている間はドラッグ操作による対象リスト項目の並び替えがおこなえます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リストの動作オプション</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デフォルトに戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ追加時:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>そのフォルダ内のアイテムを取得しない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %lld 階層までのアイテムを取得する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべての階層のアイテムを取得する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加するフォルダ自身も取得</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>処理の対象:</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%@（%lld項目）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%@%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（%@）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（拡張子で判断）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>種類%@:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべてのドキュメント種類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finderで表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld/%lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>今すぐ実行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サムネイルの高さ: %lldpx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サムネイルの高さを調整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サムネイルの高さ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サイドバーを表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称未設定リネームフロー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角英数記号 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 半角英数記号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角カタカナ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 半角カタカナ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大文字 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 小文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトルケース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ひらがな </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> カタカナ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子の変更と追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番を含むアイテム名へ変更</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番を含んだアイテム名を新たに付与します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先頭に連番を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の先頭に連番を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末尾に連番を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の末尾に連番を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定箇所に連番を挿入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に連番を挿入します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字列を置換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定の文字列を置換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows から受け取ったアイテム名の文字化けを修正します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角英数記号 &lt;-&gt; 半角英数記号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アルファベットと数字、記号類の全角と半角を変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角カタカナ &lt;-&gt; 半角カタカナ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>片仮名の全角と半角を変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大文字 &lt;-&gt; 小文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アルファベットの大文字と小文字を変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトルケースに変換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各単語の最初の文字を大文字に、残りを小文字に変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ひらがな &lt;-&gt; カタカナ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ひらがなとカタカナを変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストデータでリネーム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストデータをもとにアイテム名を新たに付与します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVでリネーム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVの1列目と同名のアイテムに対して、その2列目をアイテム名として新たに付与します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子の大文字と小文字を変換します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子を変更または追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拡張子を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日時を含むアイテム名へ変更</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日時を含んだアイテム名を新たに付与します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先頭に日時を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の先頭に日時を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末尾に日時を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の末尾に日時を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定箇所に日時を挿入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に日時を挿入します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先頭から指定文字数を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の先頭から指定の文字数を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末尾から指定文字数を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の末尾から指定の文字数を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定箇所の文字を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の指定箇所から指定の文字数を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先頭に文字列を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の先頭に文字列を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末尾に文字列を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の末尾に文字列を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定箇所に文字列を挿入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に文字列を挿入します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先頭に親フォルダ名を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の先頭に親のフォルダ名を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>末尾に親フォルダ名を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の末尾に親のフォルダ名を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定箇所に親フォルダ名を挿入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に親のフォルダ名を挿入します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>安心して、すばやくリネームする</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの追加処理と「潜在的な問題の検査」の処理速度を向上させ、数多くのアイテムも常に検査しながらこれまで以上に快適に操作できます。さらにリネームの実行直前にも最新の状態で再検査することで、思わぬ失敗を未然に防ぎます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しいデザインを楽しむ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しい UI スタイルを含めた macOS 26 への初期対応をおこないました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アクセス権に悩まない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネーム対象としてフォルダを追加した場合は必要なアクセス権を自動的に取得するので、スムーズにリネームが実行できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リストを自分好みにする</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新たに列のカスタマイズ用のウインドウを追加し、列の並び順や表示/非表示を直感的に切り替えられるようになりました。また新しい「追加順」の列で、アイテムを追加した順番でも並べ替えられます。（列のカスタマイズは、リストのヘッダーで右クリックで表示できます）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@を取り消す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@をやり直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択項目をクイックルック</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@の記号一覧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ツールバーをカスタマイズ…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は登録したときのフォルダではなくなっています：%@。何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”はリネーム前に確認されていないため、何も移動しませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は、リネームで項目を移動したフォルダを指さなくなっています：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を元に戻せませんでした：現在“%@”にあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”にあるのは%@で、登録した項目ではありません。その項目が現在どこにあるかは不明です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を元に戻せませんでした：あるはずの“%@”にあるのは%@です。現在どこにあるかは不明です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は追加したときは%@でしたが、現在は%@です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は、項目を追加したフォルダを指さなくなっています：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>現在は%@へのシンボリックリンクです</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別のファイル</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別のフォルダ</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンボリックリンク</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別のシンボリックリンク</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>パイプ</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別のパイプ</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ソケット</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別のソケット</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デバイス</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別のデバイス</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>種類不明の項目</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>種類不明の別の項目</source>
        <comment>entry kind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>項目なし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>なくなっています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@でしたが、現在は%@です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>代わりに%@が置かれています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は移動前に確認されていないため、移動しませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は移動しませんでした：なくなっています（%@）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は移動しませんでした：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”に移動しましたが、“%@”にあるのは%@で、“%@”で確認した項目ではありません。そのまま残しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”には“%@”という名前も残っており、削除できませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下のレイヤーにあるフォルダの名前を変更できないため（redirect_dirが無効）、何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”は変更不可（immutable）に設定されているため、中の項目の名前を変更できません。何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”は追記のみ（append-only）に設定されているため、中の項目の名前を変更できません。何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”にある%@はリネームの対象ではないため、そのまま残しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームに使ったフォルダ“%@”を削除できませんでした：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録した“%@”は“%@”にあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”に移動できませんでした（フォルダ“%@”）：%@。このファイルには“%@”という名前も残っており、削除できませんでした：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した項目ではありませんでした。その項目は“%@”に残し、“%@”はそのままにしています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した項目ではありませんでした。“%@”はその項目のまま削除しておらず、“%@”も削除していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”にあったのは%@で、確認した項目ではありませんでした（“%@”としてリンクした時点）。両方の名前をその項目に残しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、その後どちらの名前も確認した項目ではありませんでした（“%@”：%@、“%@”：%@）。どちらの名前も削除していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”に移動できませんでした（フォルダ“%@”）：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録した“%@”は、場所がわからなくなったリネーム用のフォルダの中に“%@”という名前で残っています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”には、場所がわからなくなったリネーム用のフォルダの中にも“%@”という名前が残っています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームに使ったフォルダ“%@”は別のプログラムに移動され、現在どこにあるかはわかりません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リネームに使ったフォルダ“%@”は別のプログラムに“%@”へ移動されました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場所がわからなくなったリネーム用のフォルダの中の“%@”にある%@はリネームの対象ではないため、そのまま残しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「.」と「..」はフォルダ自身を指します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUL文字を含んでいます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「/」を含んでいます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対になっていないサロゲートを含んでいます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@バイトあり、%@バイトを超えています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の現在の名前は使えません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の一時的な名前“%@”は使えません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の新しい名前“%@”は使えません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”を開けません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”の中身を読み取れません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”に書き込む権限がありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”が見つかりません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下のレイヤーにあるフォルダの名前を変更できず（redirect_dirが無効）、このフォルダがどちらのレイヤーにあるかを確かめられないため、何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は、同じくリネームする“%@”の中にあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は、同じくリネームする“%@”を含んでいます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>既存の項目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自身の一時的な名前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の一時的な名前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の新しい名前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は、同じ項目の別の名前と区別できません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は“%@”と同じ項目で、2回登録されています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の一時的な名前“%@”は、%@がすでに使っています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の新しい名前“%@”は、%@がすでに使っています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は%@。名前を変更できないため、何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ場所に別のマウントがあります（ディスクのマウントし直しなど）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更不可（immutable）に設定されています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追記のみ（append-only）に設定されています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この操作は許可されていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アクセス権がありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルシステムはこの操作に対応していません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルシステムでは、この名前の変更ができません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み出し専用のファイルシステムです</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ名前の項目がすでにあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダが空ではありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>項目が見つかりません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>項目が使用中です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リンクの数が上限に達しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入出力エラーが発生しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@（エラー番号 %@）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”は%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありませんでした。%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありませんでした。%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>その項目はリネーム用のフォルダに残しています（場所は最後に示します）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>その項目は現在“%@”にあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルシステムでは、フォルダの名前を既存の項目を置き換えずに変更することができません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>詳細</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了できません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録した“%@”は元の名前にあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録した“%@”が“%@”にあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@。%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@（以上はその時点のことです。現在は、%@）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”には何もありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”にあるのは%@です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルシステムでは、既存の項目を置き換えずに名前を変更することも、ファイルに2つ目の名前を付けることもできません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルシステムでは、既存の項目を置き換えずに名前を変更することができず、このファイルに2つ目の名前を付けることも許可されませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”はフォルダで、%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%@”は名前を変更できません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”の中のフォルダは名前を変更できません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ“%@”の中の項目は名前を変更できません：%@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@。何も移動していません</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
