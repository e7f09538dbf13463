<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>NSItemProvider: データの読み込みに失敗しました</source>
        <translation>NSItemProvider: Failed to load the data</translation>
    </message>
    <message>
        <source>NSItemProvider: ファイルURLの読み込みに失敗しました</source>
        <translation>NSItemProvider: Failed to load the file URL</translation>
    </message>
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
    <message>
        <source>名前の変更中はアイテムを追加できません。</source>
        <translation>Items cannot be added while renaming.</translation>
    </message>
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
    <message>
        <source>指定されたオプションとリソース値で作成された URL のブックマークデータを作成できませんでした</source>
        <translation>Could not create bookmark data for the URL with the given options and resource values</translation>
    </message>
    <message>
        <source>セキュリティスコープが取得できませんでした</source>
        <translation>Could not obtain the security scope</translation>
    </message>
    <message>
        <source>不明なエラーが発生しました。</source>
        <translation>An unknown error occurred.</translation>
    </message>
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
    <message>
        <source>先頭から</source>
        <translation>From the Start</translation>
    </message>
    <message>
        <source>末尾から</source>
        <translation>From the End</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>文字目</source>
        <translation>characters in</translation>
    </message>
    <message>
        <source>起点の方向</source>
        <translation>Count From</translation>
    </message>
    <message>
        <source>拡張子を保持</source>
        <translation>Keep Extension</translation>
    </message>
    <message>
        <source>新しい拡張子</source>
        <translation>New Extension</translation>
    </message>
    <message>
        <source>ここに拡張子を入力</source>
        <translation>Enter the extension here</translation>
    </message>
    <message>
        <source>元の拡張子を付加</source>
        <translation>Append the Original Extension</translation>
    </message>
    <message>
        <source>拡張子を対象に含める</source>
        <translation>Include the Extension</translation>
    </message>
    <message>
        <source>アルファベットの大文字と小文字を無視</source>
        <translation>Ignore Letter Case</translation>
    </message>
    <message>
        <source>設定できる項目はありません</source>
        <translation>There are no options to set</translation>
    </message>
    <message>
        <source>削除する範囲</source>
        <translation>Range to Delete</translation>
    </message>
    <message>
        <source>文字数を指定</source>
        <translation>Number of Characters</translation>
    </message>
    <message>
        <source>指定位置以降のすべて</source>
        <translation>Everything from the Position On</translation>
    </message>
    <message>
        <source>起点と位置</source>
        <translation>Starting Point and Position</translation>
    </message>
    <message>
        <source>削除する文字数</source>
        <translation>Characters to Delete</translation>
    </message>
    <message>
        <source>削除の場所</source>
        <translation>Where to Delete</translation>
    </message>
    <message>
        <source>文字を削除</source>
        <translation>Delete Characters</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>挿入する場所</source>
        <translation>Where to Insert</translation>
    </message>
    <message>
        <source>区切り文字を追加</source>
        <translation>Add a Separator</translation>
    </message>
    <message>
        <source>親フォルダ名の前</source>
        <translation>Before the Parent Folder Name</translation>
    </message>
    <message>
        <source>ここに区切り文字を入力</source>
        <translation>Enter the separator here</translation>
    </message>
    <message>
        <source>親フォルダ名の後</source>
        <translation>After the Parent Folder Name</translation>
    </message>
    <message>
        <source>未実装</source>
        <translation>Not implemented</translation>
    </message>
    <message>
        <source>リネームルール選択なし</source>
        <translation>No Rename Rule Selected</translation>
    </message>
    <message>
        <source>左のサイドバーからリネームの種類を選択してください。</source>
        <translation>Choose a kind of rename in the sidebar on the left.</translation>
    </message>
    <message>
        <source>書き出すデータがありません。</source>
        <translation>There is no data to export.</translation>
    </message>
    <message>
        <source>作成日</source>
        <translation>Date Created</translation>
    </message>
    <message>
        <source>変更日</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>選択したテキストエンコーディングでは書き込めない文字が含まれているため、ファイルを作成できませんでした。</source>
        <translation>The file could not be created because it contains characters that cannot be written in the selected text encoding.</translation>
    </message>
    <message>
        <source>ヘッダー行</source>
        <translation>Header row</translation>
    </message>
    <message>
        <source>%lld行目</source>
        <translation>Line %lld</translation>
    </message>
    <message>
        <source>ほか %lld 件</source>
        <translation>and %lld more</translation>
    </message>
    <message>
        <source>%@で保存できない文字があります。
UTF-8など別のテキストエンコーディングを選択してください。</source>
        <translation>Some characters cannot be saved in %@.
Please choose another text encoding, such as UTF-8.</translation>
    </message>
    <message>
        <source>書き出す列名（ドラッグで並び替え可）</source>
        <translation>Columns to export (drag to reorder)</translation>
    </message>
    <message>
        <source>追加可能な列名（「入」にすると追加）</source>
        <translation>Columns you can add (turn on to add)</translation>
    </message>
    <message>
        <source>%@列を書き出す</source>
        <translation>Export the %@ column</translation>
    </message>
    <message>
        <source>CSVデータの生成に失敗しました。</source>
        <translation>Failed to generate the CSV data.</translation>
    </message>
    <message>
        <source>名称未設定リネーム結果</source>
        <translation>Untitled Rename Results</translation>
    </message>
    <message>
        <source>リネーム結果を書き出す</source>
        <translation>Export Rename Results</translation>
    </message>
    <message>
        <source>列の設定</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>オプション設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>各列名を1行目に含める</source>
        <translation>Include the column names in the first row</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存先を選択…</source>
        <translation>Choose Where to Save…</translation>
    </message>
    <message>
        <source>CSVを生成中…</source>
        <translation>Generating CSV…</translation>
    </message>
    <message>
        <source>CSVデータの生成に失敗しました</source>
        <translation>Failed to Generate the CSV Data</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CSVを書き出すにはテキストエンコーディングを変更する必要があります。</source>
        <translation>To export the CSV, you need to change the text encoding.</translation>
    </message>
    <message>
        <source>UTF-8で書き出す…</source>
        <translation>Export as UTF-8…</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>CSVファイルを書き出せませんでした</source>
        <translation>Could Not Export the CSV File</translation>
    </message>
    <message>
        <source>CSVを書き出しました</source>
        <translation>CSV Exported</translation>
    </message>
    <message>
        <source>CSVファイルの書き出しが完了しました。</source>
        <translation>The CSV file has been exported.</translation>
    </message>
    <message>
        <source>%@からの通知を許可するよう求められます。通知を許可すると、%@に関するニュースやアップデートの通知を受け取ることができます。</source>
        <translation>You will be asked to allow notifications from %@. If you allow them, you will receive news and update notifications about %@.</translation>
    </message>
    <message>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>主要な操作ボタンにラベルを表示</source>
        <translation>Show labels on the main action buttons</translation>
    </message>
    <message>
        <source>アイコンとテキスト</source>
        <translation>Icon and Text</translation>
    </message>
    <message>
        <source>アイコンのみ</source>
        <translation>Icon Only</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>コントロール</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>ウインドウ</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>設定…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>%@を終了</source>
        <translation>Quit %@</translation>
    </message>
    <message>
        <source>しまう</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>取り消す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>カット</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>ペースト</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>すべてを選択</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>リネームの実行中は終了できません。完了までお待ちください。</source>
        <translation>You can&apos;t quit while renaming is in progress. Please wait until it finishes.</translation>
    </message>
    <message>
        <source>%@からの通知を許可しますか？</source>
        <translation>Allow notifications from %@?</translation>
    </message>
    <message>
        <source>許可</source>
        <translation>Allow</translation>
    </message>
    <message>
        <source>許可しない</source>
        <translation>Don&apos;t Allow</translation>
    </message>
    <message>
        <source>%@.%@</source>
        <translation>%@.%@</translation>
    </message>
    <message>
        <source>潜在的な問題は検査されていません</source>
        <translation>Potential problems have not been checked</translation>
    </message>
    <message>
        <source>潜在的な問題はありません</source>
        <translation>No potential problems</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message>
        <source>並べ替えなし</source>
        <translation>Not Sorted</translation>
    </message>
    <message>
        <source>昇順</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>降順</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>ファイルとフォルダのリスト</source>
        <translation>List of files and folders</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message numerus="yes">
        <source>%lld項目</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>除去する</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>このアイテムのリネームに関わる潜在的な問題は検査されていません</source>
        <translation>Potential problems with renaming this item have not been checked</translation>
    </message>
    <message>
        <source>潜在的な問題を検査しないままリネームを実行すると、リネーム処理が中断される可能性があります。検査には時間がかかりますが、ネームを実行する前には**潜在的な問題を常に検査**を「入」にして、問題を解消することをおすすめします。</source>
        <translation>If you rename without checking for potential problems, renaming may stop partway. Checking takes time, but before renaming we recommend turning on **Always check for potential problems** and resolving the problems found.</translation>
    </message>
    <message>
        <source>フルパス</source>
        <translation>Full Path</translation>
    </message>
    <message>
        <source>ここにファイルまたはフォルダをドロップ</source>
        <translation>Drop files or folders here</translation>
    </message>
    <message>
        <source>処理対象がありません</source>
        <translation>No items to process</translation>
    </message>
    <message>
        <source>アイテム追加の準備中…</source>
        <translation>Preparing to add items…</translation>
    </message>
    <message>
        <source>「変更前のアイテム名」でリスト内を検索</source>
        <translation>Search the list by original item name</translation>
    </message>
    <message numerus="yes">
        <source>%lld項目中の%lld項目を選択</source>
        <translation>
            <numerusform>Of %lld item, %lld selected</numerusform>
            <numerusform>Of %lld items, %lld selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld項目のアイテムを追加中…</source>
        <translation>
            <numerusform>Adding %lld item…</numerusform>
            <numerusform>Adding %lld items…</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイルまたはフォルダを選択して追加（⌘O）</source>
        <translation>Choose files or folders to add (Ctrl+O)</translation>
    </message>
    <message>
        <source>上のフォルダへ</source>
        <translation>Go to the Enclosing Folder</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダを選択</source>
        <translation>Choose Files or Folders</translation>
    </message>
    <message>
        <source>場所:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>「%@」は見つかりません。</source>
        <translation>“%@” could not be found.</translation>
    </message>
    <message>
        <source>アクセス許可について</source>
        <translation>About Access Permission</translation>
    </message>
    <message>
        <source>リネームをおこなうには対象ファイルの親フォルダへのアクセス許可が必要となります。</source>
        <translation>Renaming needs permission to access the parent folder of the files to rename.</translation>
    </message>
    <message>
        <source>リネーム対象としてフォルダをドロップ操作で登録した場合は、そのフォルダ自身と内包しているフォルダ階層に対して自動的にアクセスが許可されます。
macOS のサンドボックス機能によって「システム設定 &gt; プライバシーとセキュリティ &gt; フルディスクアクセス」の設定は適用されません。そのため、フォルダ階層ごとに「アクセスを許可…」ボタンから許可操作をおこなう必要があります。
アクセス許可がおこなえない場合は、アクセス許可できるフォルダ数の最大数に達した可能性があるため、アプリを一旦終了してから再度お試しください。
Mac 内のすべてのフォルダにアクセス許可がおこなえるわけではありません。</source>
        <translation>When you add a folder to rename by dropping it, access to that folder and the folders inside it is allowed automatically.
Because of the macOS sandbox, the “System Settings &gt; Privacy &amp; Security &gt; Full Disk Access” setting does not apply. You therefore need to allow access to each folder hierarchy with the “Allow Access…” button.
If access cannot be allowed, the maximum number of folders that can be allowed may have been reached; quit the app and try again.
Not every folder on the Mac can be allowed access.</translation>
    </message>
    <message>
        <source>安全のためこのフォルダのアクセス許可は制限しています</source>
        <translation>For safety, access to this folder is restricted</translation>
    </message>
    <message>
        <source>アクセスを許可…</source>
        <translation>Allow Access…</translation>
    </message>
    <message>
        <source>リネームをおこなうには、以下のフォルダへのアクセスを許可してください。**（初回のみ必要）**</source>
        <translation>To rename, please allow access to the following folders. **(Needed the first time only)**</translation>
    </message>
    <message>
        <source>アクセス許可の手順</source>
        <translation>How to Allow Access</translation>
    </message>
    <message>
        <source>「アクセスを許可…」ボタンを選択
表示されたダイアログの「開く」ボタンを選択</source>
        <translation>Click the “Allow Access…” button
Click “Open” in the dialog that appears</translation>
    </message>
    <message>
        <source>アクセス許可のヘルプを表示</source>
        <translation>Show Help on Access Permission</translation>
    </message>
    <message>
        <source>「開く」ボタンを選択することで、このフォルダと内包しているフォルダ階層へのアクセス許可が適用できます。</source>
        <translation>Clicking “Open” allows access to this folder and the folders inside it.</translation>
    </message>
    <message>
        <source>リネームルールをドラッグアンドドロップして、リネームフローの作成を開始します。</source>
        <translation>Drag and drop rename rules here to start building a rename flow.</translation>
    </message>
    <message>
        <source>リネームルールの追加</source>
        <translation>Add Rename Rule</translation>
    </message>
    <message>
        <source>リネームルールの削除</source>
        <translation>Delete Rename Rule</translation>
    </message>
    <message>
        <source>リネームルールの並べ替え</source>
        <translation>Reorder Rename Rules</translation>
    </message>
    <message>
        <source>上へ移動</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下へ移動</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>リネームフロー 編集用ビュー</source>
        <translation>Rename Flow Editor</translation>
    </message>
    <message>
        <source>リネームルールの説明を表示</source>
        <translation>Show Rename Rule Description</translation>
    </message>
    <message>
        <source>フローに追加</source>
        <translation>Add to Flow</translation>
    </message>
    <message>
        <source>リネーム ルール一覧</source>
        <translation>Rename Rules</translation>
    </message>
    <message>
        <source>変換の種類</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>変換方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>全角 → 半角（ＡＢ１２！？＊ → AB12!?*）</source>
        <translation>Full-width → Half-width (ＡＢ１２！？＊ → AB12!?*)</translation>
    </message>
    <message>
        <source>半角 → 全角（AB12!?* → ＡＢ１２！？＊）</source>
        <translation>Half-width → Full-width (AB12!?* → ＡＢ１２！？＊)</translation>
    </message>
    <message>
        <source>全角 → 半角（カタカナ → ｶﾀｶﾅ）</source>
        <translation>Full-width → Half-width (カタカナ → ｶﾀｶﾅ)</translation>
    </message>
    <message>
        <source>半角 → 全角（ｶﾀｶﾅ → カタカナ）</source>
        <translation>Half-width → Full-width (ｶﾀｶﾅ → カタカナ)</translation>
    </message>
    <message>
        <source>大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）</source>
        <translation>Uppercase → Lowercase (ABCＡＢＣ → abcａｂｃ)</translation>
    </message>
    <message>
        <source>小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）</source>
        <translation>Lowercase → Uppercase (abcａｂｃ → ABCＡＢＣ)</translation>
    </message>
    <message>
        <source>ひらがな → カタカナ（ひらがな → ヒラガナ）</source>
        <translation>Hiragana → Katakana (ひらがな → ヒラガナ)</translation>
    </message>
    <message>
        <source>カタカナ → ひらがな（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）</source>
        <translation>Katakana → Hiragana (カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ)</translation>
    </message>
    <message>
        <source>アルファベット</source>
        <translation>Letters</translation>
    </message>
    <message>
        <source>アラビア数字</source>
        <translation>Arabic Numerals</translation>
    </message>
    <message>
        <source>記号類</source>
        <translation>Symbols</translation>
    </message>
    <message>
        <source>半角カタカナを対象に含む（ｶﾀｶﾅ → かたかな）</source>
        <translation>Include half-width katakana (ｶﾀｶﾅ → かたかな)</translation>
    </message>
    <message>
        <source>文字種</source>
        <translation>Character Types</translation>
    </message>
    <message>
        <source>マークや一般記号</source>
        <translation>Marks and General Symbols</translation>
    </message>
    <message>
        <source>計算関連で使われる記号</source>
        <translation>Mathematical Symbols</translation>
    </message>
    <message>
        <source>対で使われる記号</source>
        <translation>Paired Symbols</translation>
    </message>
    <message>
        <source>日時の種類</source>
        <translation>Date Type</translation>
    </message>
    <message>
        <source>撮影日</source>
        <translation>Date Taken</translation>
    </message>
    <message>
        <source>日時フォーマット</source>
        <translation>Date Format</translation>
    </message>
    <message>
        <source>%@の前</source>
        <translation>Before %@</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>%@の後</source>
        <translation>After %@</translation>
    </message>
    <message>
        <source>メタデータを含むアイテム名を新たに付与</source>
        <translation>Give new item names that include the metadata</translation>
    </message>
    <message>
        <source>日時フォーマットのクイックリファレンスを表示</source>
        <translation>Show the Date Format Quick Reference</translation>
    </message>
    <message>
        <source>文字列を追加</source>
        <translation>Add Text</translation>
    </message>
    <message>
        <source>ここに文字列を入力</source>
        <translation>Enter text here</translation>
    </message>
    <message>
        <source>区切り文字の前</source>
        <translation>Before the Separator</translation>
    </message>
    <message>
        <source>区切り文字の後</source>
        <translation>After the Separator</translation>
    </message>
    <message>
        <source>開始番号</source>
        <translation>Start At</translation>
    </message>
    <message>
        <source>増分</source>
        <translation>Increment</translation>
    </message>
    <message>
        <source>桁揃え</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>各フォルダで連番を開始</source>
        <translation>Restart numbering in each folder</translation>
    </message>
    <message>
        <source>連番の前</source>
        <translation>Before the Number</translation>
    </message>
    <message>
        <source>連番の後</source>
        <translation>After the Number</translation>
    </message>
    <message>
        <source>連番を含むアイテム名を新たに付与</source>
        <translation>Give new item names that include the number</translation>
    </message>
    <message>
        <source>追加する文字列</source>
        <translation>Text to Add</translation>
    </message>
    <message>
        <source>%@する文字列</source>
        <translation>Text to Add</translation>
    </message>
    <message>
        <source>追加文字列の前</source>
        <translation>Before the Added Text</translation>
    </message>
    <message>
        <source>追加文字列の後</source>
        <translation>After the Added Text</translation>
    </message>
    <message>
        <source>処理の種類</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>等倍フォントを使用</source>
        <translation>Use Monospaced Font</translation>
    </message>
    <message>
        <source>フォントサイズ</source>
        <translation>Font Size</translation>
    </message>
    <message>
        <source>%lldポイント</source>
        <translation>%lld pt</translation>
    </message>
    <message>
        <source>検索アイテム名（完全一致）</source>
        <translation>Name to Find (Exact Match)</translation>
    </message>
    <message>
        <source>置換アイテム名</source>
        <translation>Replacement Name</translation>
    </message>
    <message>
        <source>CSVデータ</source>
        <translation>CSV Data</translation>
    </message>
    <message>
        <source>テーブルの高さをCSVデータに合わせる</source>
        <translation>Fit the table height to the CSV data</translation>
    </message>
    <message>
        <source>読み込み時に1行目をスキップ</source>
        <translation>Skip the first row when loading</translation>
    </message>
    <message>
        <source>例えば1行目がヘッダー行の場合に「入」にしておくことで、ヘッダー行が読み込まれなくなります</source>
        <translation>Turn this on when, for example, the first row is a header row, so that the header row is not loaded</translation>
    </message>
    <message>
        <source>ここに CSV をドロップ
（.csv）</source>
        <translation>Drop a CSV file here
(.csv)</translation>
    </message>
    <message>
        <source>CSVファイルを選択して読み込み</source>
        <translation>Choose a CSV file to load</translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>CSVデータを消去</source>
        <translation>Clear CSV Data</translation>
    </message>
    <message>
        <source>同一の検索アイテム名が複数ある場合は、最初の検索アイテム名のみ有効となります。</source>
        <translation>If the same name to find appears more than once, only the first one is used.</translation>
    </message>
    <message>
        <source>テキスト</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>CSV</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>データの種類</source>
        <translation>Data Type</translation>
    </message>
    <message>
        <source>テキストデータ</source>
        <translation>Text Data</translation>
    </message>
    <message>
        <source>エディタの高さをテキストデータに合わせる</source>
        <translation>Fit the editor height to the text data</translation>
    </message>
    <message>
        <source>テキストファイルを選択して読み込み</source>
        <translation>Choose a text file to load</translation>
    </message>
    <message>
        <source>テキストデータを消去</source>
        <translation>Clear Text Data</translation>
    </message>
    <message>
        <source>1 行 1 アイテム名として新たに名付けられます</source>
        <translation>Each line becomes the new name of one item</translation>
    </message>
    <message>
        <source>ここにテキストファイルをドロップ
（ .txt `/` .csv `/` .rtf ）
または
テキストを入力</source>
        <translation>Drop a text file here
( .txt `/` .csv `/` .rtf )
or
enter text</translation>
    </message>
    <message>
        <source>**.txt**: そのまま読み込まれます</source>
        <translation>**.txt**: loaded as is</translation>
    </message>
    <message>
        <source>**.csv**: 区切り文字が除去されて読み込まれます</source>
        <translation>**.csv**: loaded with the delimiters removed</translation>
    </message>
    <message>
        <source>**.rtf**: 装飾類が除去されて読み込まれます</source>
        <translation>**.rtf**: loaded with the formatting removed</translation>
    </message>
    <message>
        <source>正規表現のクイックリファレンスを表示</source>
        <translation>Show the Regular Expression Quick Reference</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>ここに正規表現を入力</source>
        <translation>Enter a regular expression here</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>置換の内容</source>
        <translation>Find and Replace</translation>
    </message>
    <message>
        <source>キャプチャグループ</source>
        <translation>Capture Groups</translation>
    </message>
    <message>
        <source>正規表現の検索で[キャプチャ](%@)がおこなわれると、その内容がここに表示されます。（表示する内容はリストの先頭のアイテム名を対象としています。「拡張子を含める」の設定に連動します）</source>
        <translation>When the regular expression search makes a [capture](%@), its contents are shown here. (They come from the first item name in the list and follow the “Include the Extension” setting.)</translation>
    </message>
    <message>
        <source>対象: 「%@」（リスト先頭のアイテム名）</source>
        <translation>Target: “%@” (the first item name in the list)</translation>
    </message>
    <message>
        <source>$%lld</source>
        <translation>$%lld</translation>
    </message>
    <message>
        <source>通常（㈰、㈪、㈫… → ①、②、③…）</source>
        <translation>Normal (㈰, ㈪, ㈫… → ①, ②, ③…)</translation>
    </message>
    <message>
        <source>数字1桁（㈰、㈪、㈫… → 1、2、3…）</source>
        <translation>One digit (㈰, ㈪, ㈫… → 1, 2, 3…)</translation>
    </message>
    <message>
        <source>数字2桁（㈰、㈪、㈫… → 01、02、03…）</source>
        <translation>Two digits (㈰, ㈪, ㈫… → 01, 02, 03…)</translation>
    </message>
    <message>
        <source>全角と半角を無視</source>
        <translation>Ignore Full-width and Half-width</translation>
    </message>
    <message>
        <source>修正方法</source>
        <translation>How to Fix</translation>
    </message>
    <message>
        <source>通常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>文字化けを修正</source>
        <translation>Fix Garbled Text</translation>
    </message>
    <message>
        <source>列のカスタマイズ</source>
        <translation>Customize Columns</translation>
    </message>
    <message>
        <source>チェックボックスで表示/非表示の切り替えを、列名をドラッグして表示列の順序を変更できます。</source>
        <translation>Use the checkboxes to show or hide columns, and drag column names to change the order of the shown columns.</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>初期値に戻す</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>ツールバーを表示</source>
        <translation>Show Toolbar</translation>
    </message>
    <message>
        <source>リネーム操作</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>テキストのみ</source>
        <translation>Text Only</translation>
    </message>
    <message>
        <source>すべてリネーム</source>
        <translation>Rename All</translation>
    </message>
    <message>
        <source>すべてリネーム（⌘R）</source>
        <translation>Rename All (Ctrl+R)</translation>
    </message>
    <message>
        <source>選択除去</source>
        <translation>Remove Selected</translation>
    </message>
    <message>
        <source>選択中のアイテムをリストから除去（⌫）</source>
        <translation>Remove the selected items from the list (Delete)</translation>
    </message>
    <message>
        <source>すべて除去</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>リストをすべて除去</source>
        <translation>Remove everything from the list</translation>
    </message>
    <message>
        <source>クイックルック</source>
        <translation>Quick Look</translation>
    </message>
    <message>
        <source>クイックルック（Space）</source>
        <translation>Quick Look (Space)</translation>
    </message>
    <message>
        <source>CSV書き出し…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>リネーム内容を CSV で書き出す（⌘E）</source>
        <translation>Export the renames as CSV (Ctrl+E)</translation>
    </message>
    <message>
        <source>潜在的な問題を常に検査</source>
        <translation>Always check for potential problems</translation>
    </message>
    <message>
        <source>「入」にしているあいだは現在のリネーム処理内容によりリネームを阻害する要素がないかを検査し、常にリストへ反映します。検査処理によりアプリ動作が遅くなる場合があります（リネーム実行速度には影響ありません）。</source>
        <translation>While this is on, the current rename settings are checked for anything that would prevent renaming, and the results are always shown in the list. Checking may slow the app down (it does not affect renaming speed).</translation>
    </message>
    <message>
        <source>リネーム後にリストを消去</source>
        <translation>Clear the list after renaming</translation>
    </message>
    <message>
        <source>「入」にしてリネームをおこなった場合はリネーム後に対象リストを空にします。</source>
        <translation>When this is on, the list is emptied after renaming.</translation>
    </message>
    <message>
        <source>ドラッグで並び替え</source>
        <translation>Reorder by dragging</translation>
    </message>
    <message>
        <source>「入」にしている間はドラッグ操作による対象リスト項目の並び替えがおこなえます。</source>
        <translation>While this is on, you can reorder the items in the list by dragging.</translation>
    </message>
    <message>
        <source>リストの動作オプション</source>
        <translation>List Options</translation>
    </message>
    <message>
        <source>デフォルトに戻す</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>フォルダ追加時:</source>
        <translation>When adding a folder:</translation>
    </message>
    <message>
        <source>そのフォルダ内のアイテムを取得しない</source>
        <translation>Don&apos;t add the items inside it</translation>
    </message>
    <message>
        <source>第 %lld 階層までのアイテムを取得する</source>
        <translation>Add items down to level %lld</translation>
    </message>
    <message>
        <source>すべての階層のアイテムを取得する</source>
        <translation>Add items at every level</translation>
    </message>
    <message>
        <source>追加するフォルダ自身も取得</source>
        <translation>Also add the folder itself</translation>
    </message>
    <message>
        <source>処理の対象:</source>
        <translation>Apply to:</translation>
    </message>
    <message numerus="yes">
        <source>%@（%lld項目）</source>
        <translation>
            <numerusform>%@ (%lld item)</numerusform>
            <numerusform>%@ (%lld items)</numerusform>
        </translation>
    </message>
    <message>
        <source>%@%@</source>
        <translation>%@ %@</translation>
    </message>
    <message>
        <source>（%@）</source>
        <translation>(%@)</translation>
    </message>
    <message>
        <source>（拡張子で判断）</source>
        <translation>(by extension)</translation>
    </message>
    <message>
        <source>種類%@:</source>
        <translation>Type %@:</translation>
    </message>
    <message>
        <source>すべてのドキュメント種類</source>
        <translation>All Document Types</translation>
    </message>
    <message>
        <source>前へ</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>次へ</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Finderで表示</source>
        <translation>Show in Finder</translation>
    </message>
    <message>
        <source>%lld/%lld</source>
        <translation>%lld/%lld</translation>
    </message>
    <message>
        <source>今すぐ実行</source>
        <translation>Run Now</translation>
    </message>
    <message>
        <source>サムネイルの高さ: %lldpx</source>
        <translation>Thumbnail height: %lldpx</translation>
    </message>
    <message>
        <source>サムネイルの高さを調整</source>
        <translation>Adjust Thumbnail Height</translation>
    </message>
    <message>
        <source>サムネイルの高さ</source>
        <translation>Thumbnail Height</translation>
    </message>
    <message>
        <source>サイドバーを表示</source>
        <translation>Show Sidebar</translation>
    </message>
    <message>
        <source>名称未設定リネームフロー</source>
        <translation>Untitled Rename Flow</translation>
    </message>
    <message>
        <source>全角英数記号 </source>
        <translation>Full-Width Alphanumerics </translation>
    </message>
    <message>
        <source> 半角英数記号</source>
        <translation> Half-Width Alphanumerics</translation>
    </message>
    <message>
        <source>全角カタカナ </source>
        <translation>Full-Width Katakana </translation>
    </message>
    <message>
        <source> 半角カタカナ</source>
        <translation> Half-Width Katakana</translation>
    </message>
    <message>
        <source>大文字 </source>
        <translation>Uppercase </translation>
    </message>
    <message>
        <source> 小文字</source>
        <translation> Lowercase</translation>
    </message>
    <message>
        <source>タイトルケース</source>
        <translation>Title Case</translation>
    </message>
    <message>
        <source>ひらがな </source>
        <translation>Hiragana </translation>
    </message>
    <message>
        <source> カタカナ</source>
        <translation> Katakana</translation>
    </message>
    <message>
        <source>拡張子の変更と追加</source>
        <translation>Change or Add Extension</translation>
    </message>
    <message>
        <source>拡張子を削除</source>
        <translation>Remove Extension</translation>
    </message>
    <message>
        <source>連番を含むアイテム名へ変更</source>
        <translation>Rename with a Number</translation>
    </message>
    <message>
        <source>連番を含んだアイテム名を新たに付与します</source>
        <translation>Give items new names that include a sequential number</translation>
    </message>
    <message>
        <source>先頭に連番を追加</source>
        <translation>Add Number at Start</translation>
    </message>
    <message>
        <source>アイテム名の先頭に連番を追加します</source>
        <translation>Add a sequential number at the start of item names</translation>
    </message>
    <message>
        <source>末尾に連番を追加</source>
        <translation>Add Number at End</translation>
    </message>
    <message>
        <source>アイテム名の末尾に連番を追加します</source>
        <translation>Add a sequential number at the end of item names</translation>
    </message>
    <message>
        <source>指定箇所に連番を挿入</source>
        <translation>Insert Number at Position</translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に連番を挿入します</source>
        <translation>Insert a sequential number at a given position in item names</translation>
    </message>
    <message>
        <source>文字列を置換</source>
        <translation>Replace Text</translation>
    </message>
    <message>
        <source>指定の文字列を置換します</source>
        <translation>Replace a given text</translation>
    </message>
    <message>
        <source>Windows から受け取ったアイテム名の文字化けを修正します</source>
        <translation>Fix garbled characters in the names of items received from Windows</translation>
    </message>
    <message>
        <source>全角英数記号 &lt;-&gt; 半角英数記号</source>
        <translation>Full &lt;-&gt; Half Alphanumerics</translation>
    </message>
    <message>
        <source>アルファベットと数字、記号類の全角と半角を変換します</source>
        <translation>Convert letters, digits and symbols between full width and half width</translation>
    </message>
    <message>
        <source>全角カタカナ &lt;-&gt; 半角カタカナ</source>
        <translation>Full &lt;-&gt; Half-Width Katakana</translation>
    </message>
    <message>
        <source>片仮名の全角と半角を変換します</source>
        <translation>Convert katakana between full width and half width</translation>
    </message>
    <message>
        <source>大文字 &lt;-&gt; 小文字</source>
        <translation>Uppercase &lt;-&gt; Lowercase</translation>
    </message>
    <message>
        <source>アルファベットの大文字と小文字を変換します</source>
        <translation>Convert letters between uppercase and lowercase</translation>
    </message>
    <message>
        <source>タイトルケースに変換</source>
        <translation>Convert to Title Case</translation>
    </message>
    <message>
        <source>各単語の最初の文字を大文字に、残りを小文字に変換します</source>
        <translation>Capitalize the first letter of each word and make the rest lowercase</translation>
    </message>
    <message>
        <source>ひらがな &lt;-&gt; カタカナ</source>
        <translation>Hiragana &lt;-&gt; Katakana</translation>
    </message>
    <message>
        <source>ひらがなとカタカナを変換します</source>
        <translation>Convert between hiragana and katakana</translation>
    </message>
    <message>
        <source>テキストデータでリネーム</source>
        <translation>Rename from Text Data</translation>
    </message>
    <message>
        <source>テキストデータをもとにアイテム名を新たに付与します</source>
        <translation>Give items new names taken from text data</translation>
    </message>
    <message>
        <source>CSVでリネーム</source>
        <translation>Rename from CSV</translation>
    </message>
    <message>
        <source>CSVの1列目と同名のアイテムに対して、その2列目をアイテム名として新たに付与します</source>
        <translation>Give each item named in the first column of a CSV the name in its second column</translation>
    </message>
    <message>
        <source>拡張子の大文字と小文字を変換します</source>
        <translation>Convert extensions between uppercase and lowercase</translation>
    </message>
    <message>
        <source>拡張子を変更または追加します</source>
        <translation>Change the extension or add one</translation>
    </message>
    <message>
        <source>拡張子を削除します</source>
        <translation>Remove the extension</translation>
    </message>
    <message>
        <source>日時を含むアイテム名へ変更</source>
        <translation>Rename with a Date</translation>
    </message>
    <message>
        <source>日時を含んだアイテム名を新たに付与します</source>
        <translation>Give items new names that include a date and time</translation>
    </message>
    <message>
        <source>先頭に日時を追加</source>
        <translation>Add Date at Start</translation>
    </message>
    <message>
        <source>アイテム名の先頭に日時を追加します</source>
        <translation>Add a date and time at the start of item names</translation>
    </message>
    <message>
        <source>末尾に日時を追加</source>
        <translation>Add Date at End</translation>
    </message>
    <message>
        <source>アイテム名の末尾に日時を追加します</source>
        <translation>Add a date and time at the end of item names</translation>
    </message>
    <message>
        <source>指定箇所に日時を挿入</source>
        <translation>Insert Date at Position</translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に日時を挿入します</source>
        <translation>Insert a date and time at a given position in item names</translation>
    </message>
    <message>
        <source>先頭から指定文字数を削除</source>
        <translation>Delete Characters from Start</translation>
    </message>
    <message>
        <source>アイテム名の先頭から指定の文字数を削除します</source>
        <translation>Delete a given number of characters from the start of item names</translation>
    </message>
    <message>
        <source>末尾から指定文字数を削除</source>
        <translation>Delete Characters from End</translation>
    </message>
    <message>
        <source>アイテム名の末尾から指定の文字数を削除します</source>
        <translation>Delete a given number of characters from the end of item names</translation>
    </message>
    <message>
        <source>指定箇所の文字を削除</source>
        <translation>Delete Characters at Position</translation>
    </message>
    <message>
        <source>アイテム名の指定箇所から指定の文字数を削除します</source>
        <translation>Delete a given number of characters at a given position in item names</translation>
    </message>
    <message>
        <source>先頭に文字列を追加</source>
        <translation>Add Text at Start</translation>
    </message>
    <message>
        <source>アイテム名の先頭に文字列を追加します</source>
        <translation>Add text at the start of item names</translation>
    </message>
    <message>
        <source>末尾に文字列を追加</source>
        <translation>Add Text at End</translation>
    </message>
    <message>
        <source>アイテム名の末尾に文字列を追加します</source>
        <translation>Add text at the end of item names</translation>
    </message>
    <message>
        <source>指定箇所に文字列を挿入</source>
        <translation>Insert Text at Position</translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に文字列を挿入します</source>
        <translation>Insert text at a given position in item names</translation>
    </message>
    <message>
        <source>先頭に親フォルダ名を追加</source>
        <translation>Add Folder Name at Start</translation>
    </message>
    <message>
        <source>アイテム名の先頭に親のフォルダ名を追加します</source>
        <translation>Add the parent folder&apos;s name at the start of item names</translation>
    </message>
    <message>
        <source>末尾に親フォルダ名を追加</source>
        <translation>Add Folder Name at End</translation>
    </message>
    <message>
        <source>アイテム名の末尾に親のフォルダ名を追加します</source>
        <translation>Add the parent folder&apos;s name at the end of item names</translation>
    </message>
    <message>
        <source>指定箇所に親フォルダ名を挿入</source>
        <translation>Insert Folder Name at Position</translation>
    </message>
    <message>
        <source>アイテム名の指定箇所に親のフォルダ名を挿入します</source>
        <translation>Insert the parent folder&apos;s name at a given position in item names</translation>
    </message>
    <message>
        <source>安心して、すばやくリネームする</source>
        <translation>Rename Quickly and Safely</translation>
    </message>
    <message>
        <source>ファイルの追加処理と「潜在的な問題の検査」の処理速度を向上させ、数多くのアイテムも常に検査しながらこれまで以上に快適に操作できます。さらにリネームの実行直前にも最新の状態で再検査することで、思わぬ失敗を未然に防ぎます。</source>
        <translation>Adding files and “checking for potential problems” are faster, so even a long list stays checked all the time and is more comfortable to work with than ever. The list is also checked again in its latest state just before a rename runs, heading off unexpected failures.</translation>
    </message>
    <message>
        <source>新しいデザインを楽しむ</source>
        <translation>Enjoy the New Design</translation>
    </message>
    <message>
        <source>新しい UI スタイルを含めた macOS 26 への初期対応をおこないました。</source>
        <translation>Initial support for macOS 26, including its new UI style.</translation>
    </message>
    <message>
        <source>アクセス権に悩まない</source>
        <translation>No More Worries About Access Rights</translation>
    </message>
    <message>
        <source>リネーム対象としてフォルダを追加した場合は必要なアクセス権を自動的に取得するので、スムーズにリネームが実行できます。</source>
        <translation>When you add a folder to rename, the access it needs is obtained automatically, so renames run smoothly.</translation>
    </message>
    <message>
        <source>リストを自分好みにする</source>
        <translation>Make the List Your Own</translation>
    </message>
    <message>
        <source>新たに列のカスタマイズ用のウインドウを追加し、列の並び順や表示/非表示を直感的に切り替えられるようになりました。また新しい「追加順」の列で、アイテムを追加した順番でも並べ替えられます。（列のカスタマイズは、リストのヘッダーで右クリックで表示できます）</source>
        <translation>A new window for customizing the columns lets you reorder them and show or hide them intuitively. The new “Order Added” column also sorts items in the order you added them. (To customize the columns, right-click the list&apos;s header.)</translation>
    </message>
    <message>
        <source>%@を取り消す</source>
        <translation>Undo %@</translation>
    </message>
    <message>
        <source>%@をやり直す</source>
        <translation>Redo %@</translation>
    </message>
    <message>
        <source>選択項目をクイックルック</source>
        <translation>Quick Look the Selected Items</translation>
    </message>
    <message>
        <source>%@の記号一覧</source>
        <translation>List of %@</translation>
    </message>
    <message>
        <source>ツールバーをカスタマイズ…</source>
        <translation>Customize Toolbar…</translation>
    </message>
    <message>
        <source>“%@”は登録したときのフォルダではなくなっています：%@。何も移動していません</source>
        <translation>“%@” is no longer the folder that was listed: %@; nothing was moved</translation>
    </message>
    <message>
        <source>“%@”はリネーム前に確認されていないため、何も移動しませんでした</source>
        <translation>“%@” was not checked before the run; nothing was moved</translation>
    </message>
    <message>
        <source>“%@”は、リネームで項目を移動したフォルダを指さなくなっています：%@</source>
        <translation>“%@” no longer leads to the folder the run moved its entries in: %@</translation>
    </message>
    <message>
        <source>“%@”を元に戻せませんでした：現在“%@”にあります</source>
        <translation>“%@” could not be put back: it remains at “%@”</translation>
    </message>
    <message>
        <source>“%@”にあるのは%@で、登録した項目ではありません。その項目が現在どこにあるかは不明です</source>
        <translation>At “%@” there is %@, not the entry that was listed; where that entry is now is unknown</translation>
    </message>
    <message>
        <source>“%@”を元に戻せませんでした：あるはずの“%@”にあるのは%@です。現在どこにあるかは不明です</source>
        <translation>“%@” could not be put back: at “%@”, where the run expected it, there is %@; where it is now is unknown</translation>
    </message>
    <message>
        <source>“%@”は追加したときは%@でしたが、現在は%@です</source>
        <translation>“%@” was %@ when it was added and is now %@</translation>
    </message>
    <message>
        <source>“%@”は、項目を追加したフォルダを指さなくなっています：%@</source>
        <translation>“%@” no longer leads to the folder whose items were added: %@</translation>
    </message>
    <message>
        <source>現在は%@へのシンボリックリンクです</source>
        <translation>it is now a symbolic link to %@</translation>
    </message>
    <message>
        <source>ファイル</source>
        <comment>entry kind</comment>
        <translation>a file</translation>
    </message>
    <message>
        <source>別のファイル</source>
        <comment>entry kind</comment>
        <translation>another file</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <comment>entry kind</comment>
        <translation>a folder</translation>
    </message>
    <message>
        <source>別のフォルダ</source>
        <comment>entry kind</comment>
        <translation>another folder</translation>
    </message>
    <message>
        <source>シンボリックリンク</source>
        <comment>entry kind</comment>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>別のシンボリックリンク</source>
        <comment>entry kind</comment>
        <translation>another symbolic link</translation>
    </message>
    <message>
        <source>パイプ</source>
        <comment>entry kind</comment>
        <translation>a pipe</translation>
    </message>
    <message>
        <source>別のパイプ</source>
        <comment>entry kind</comment>
        <translation>another pipe</translation>
    </message>
    <message>
        <source>ソケット</source>
        <comment>entry kind</comment>
        <translation>a socket</translation>
    </message>
    <message>
        <source>別のソケット</source>
        <comment>entry kind</comment>
        <translation>another socket</translation>
    </message>
    <message>
        <source>デバイス</source>
        <comment>entry kind</comment>
        <translation>a device</translation>
    </message>
    <message>
        <source>別のデバイス</source>
        <comment>entry kind</comment>
        <translation>another device</translation>
    </message>
    <message>
        <source>種類不明の項目</source>
        <comment>entry kind</comment>
        <translation>an entry of unknown type</translation>
    </message>
    <message>
        <source>種類不明の別の項目</source>
        <comment>entry kind</comment>
        <translation>another entry of unknown type</translation>
    </message>
    <message>
        <source>項目なし</source>
        <translation>no entry</translation>
    </message>
    <message>
        <source>なくなっています</source>
        <translation>it is gone</translation>
    </message>
    <message>
        <source>%@でしたが、現在は%@です</source>
        <translation>it was %@ and is now %@</translation>
    </message>
    <message>
        <source>代わりに%@が置かれています</source>
        <translation>%@ was put in its place</translation>
    </message>
    <message>
        <source>“%@”は移動前に確認されていないため、移動しませんでした</source>
        <translation>“%@” was not moved: it was not checked before the move</translation>
    </message>
    <message>
        <source>“%@”は移動しませんでした：なくなっています（%@）</source>
        <translation>“%@” was not moved: it is gone (%@)</translation>
    </message>
    <message>
        <source>“%@”は移動しませんでした：%@</source>
        <translation>“%@” was not moved: %@</translation>
    </message>
    <message>
        <source>“%@”を“%@”に移動しましたが、“%@”にあるのは%@で、“%@”で確認した項目ではありません。そのまま残しています</source>
        <translation>“%@” was moved to “%@”, but at “%@” there is now %@, not the entry that was checked at “%@”; it was left in place</translation>
    </message>
    <message>
        <source>“%@”には“%@”という名前も残っており、削除できませんでした</source>
        <translation>“%@” also has the name “%@”, which could not be removed</translation>
    </message>
    <message>
        <source>“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下のレイヤーにあるフォルダの名前を変更できないため（redirect_dirが無効）、何も移動していません</source>
        <translation>“%@” is a folder on an overlay mount that cannot rename folders of its lower layer (redirect_dir is off), so nothing was moved</translation>
    </message>
    <message>
        <source>フォルダ“%@”は変更不可（immutable）に設定されているため、中の項目の名前を変更できません。何も移動していません</source>
        <translation>The folder “%@” is marked immutable, so nothing in it can be renamed. Nothing was moved</translation>
    </message>
    <message>
        <source>フォルダ“%@”は追記のみ（append-only）に設定されているため、中の項目の名前を変更できません。何も移動していません</source>
        <translation>The folder “%@” is marked append-only, so nothing in it can be renamed. Nothing was moved</translation>
    </message>
    <message>
        <source>“%@”にある%@はリネームの対象ではないため、そのまま残しています</source>
        <translation>“%@” is %@ that was not part of the rename; it was left in place</translation>
    </message>
    <message>
        <source>リネームに使ったフォルダ“%@”を削除できませんでした：%@</source>
        <translation>The folder the run worked in, “%@”, could not be removed: %@</translation>
    </message>
    <message>
        <source>登録した“%@”は“%@”にあります</source>
        <translation>The listed “%@” is at “%@”</translation>
    </message>
    <message>
        <source>“%@”を“%@”に移動できませんでした（フォルダ“%@”）：%@。このファイルには“%@”という名前も残っており、削除できませんでした：%@</source>
        <translation>“%@” couldn&apos;t be moved to “%@” in “%@”: %@; the file also keeps the name “%@”, which could not be removed: %@</translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した項目ではありませんでした。その項目は“%@”に残し、“%@”はそのままにしています</source>
        <translation>“%@” was linked as “%@”, but then at “%@” there was %@, not the entry that was checked; that entry is left at “%@”, and “%@” is left as it is</translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した項目ではありませんでした。“%@”はその項目のまま削除しておらず、“%@”も削除していません</source>
        <translation>“%@” was linked as “%@”, but then at “%@” there was %@, not the entry that was checked; “%@” is still that entry and was not removed, and nothing was removed at “%@” either</translation>
    </message>
    <message>
        <source>“%@”にあったのは%@で、確認した項目ではありませんでした（“%@”としてリンクした時点）。両方の名前をその項目に残しています</source>
        <translation>At “%@” there was %@, not the entry that was checked, when it was linked as “%@”; both names are left to it</translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、その後どちらの名前も確認した項目ではありませんでした（“%@”：%@、“%@”：%@）。どちらの名前も削除していません</source>
        <translation>“%@” was linked as “%@”, but then neither name was the entry that was checked (at “%@” there was %@, at “%@” %@); neither name was removed</translation>
    </message>
    <message>
        <source>“%@”を“%@”に移動できませんでした（フォルダ“%@”）：%@</source>
        <translation>“%@” couldn&apos;t be moved to “%@” in “%@”: %@</translation>
    </message>
    <message>
        <source>登録した“%@”は、場所がわからなくなったリネーム用のフォルダの中に“%@”という名前で残っています</source>
        <translation>The listed “%@” remains under the name “%@” in the run&apos;s own folder, whose place is no longer known</translation>
    </message>
    <message>
        <source>“%@”には、場所がわからなくなったリネーム用のフォルダの中にも“%@”という名前が残っています</source>
        <translation>“%@” also keeps the name “%@” in the run&apos;s own folder, whose place is no longer known</translation>
    </message>
    <message>
        <source>リネームに使ったフォルダ“%@”は別のプログラムに移動され、現在どこにあるかはわかりません</source>
        <translation>The folder the run worked in, “%@”, was moved by another program; where it is now is not known</translation>
    </message>
    <message>
        <source>リネームに使ったフォルダ“%@”は別のプログラムに“%@”へ移動されました</source>
        <translation>The folder the run worked in, “%@”, was moved by another program to “%@”</translation>
    </message>
    <message>
        <source>場所がわからなくなったリネーム用のフォルダの中の“%@”にある%@はリネームの対象ではないため、そのまま残しています</source>
        <translation>In the run&apos;s own folder, whose place is no longer known, “%@” (%@) was not part of the rename and was left in place</translation>
    </message>
    <message>
        <source>空です</source>
        <translation>it is empty</translation>
    </message>
    <message>
        <source>「.」と「..」はフォルダ自身を指します</source>
        <translation>“.” and “..” name the folders themselves</translation>
    </message>
    <message>
        <source>NUL文字を含んでいます</source>
        <translation>it contains a NUL character</translation>
    </message>
    <message>
        <source>「/」を含んでいます</source>
        <translation>it contains “/”</translation>
    </message>
    <message>
        <source>対になっていないサロゲートを含んでいます</source>
        <translation>it contains an unpaired surrogate</translation>
    </message>
    <message>
        <source>%@バイトあり、%@バイトを超えています</source>
        <translation>it is %@ bytes long, more than %@ bytes</translation>
    </message>
    <message>
        <source>“%@”の現在の名前は使えません：%@</source>
        <translation>The current name of “%@” cannot be used: %@</translation>
    </message>
    <message>
        <source>“%@”の一時的な名前“%@”は使えません：%@</source>
        <translation>“%@” cannot take the temporary name “%@”: %@</translation>
    </message>
    <message>
        <source>“%@”の新しい名前“%@”は使えません：%@</source>
        <translation>“%@” cannot take the new name “%@”: %@</translation>
    </message>
    <message>
        <source>フォルダ“%@”を開けません：%@</source>
        <translation>The folder “%@” cannot be opened: %@</translation>
    </message>
    <message>
        <source>フォルダ“%@”の中身を読み取れません</source>
        <translation>The contents of the folder “%@” cannot be read</translation>
    </message>
    <message>
        <source>フォルダ“%@”に書き込む権限がありません</source>
        <translation>There is no permission to write to the folder “%@”</translation>
    </message>
    <message>
        <source>“%@”が見つかりません</source>
        <translation>“%@” cannot be found</translation>
    </message>
    <message>
        <source>“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下のレイヤーにあるフォルダの名前を変更できず（redirect_dirが無効）、このフォルダがどちらのレイヤーにあるかを確かめられないため、何も移動していません</source>
        <translation>“%@” is a folder on an overlay mount that cannot rename folders of its lower layers (redirect_dir is off), and which layer it lies in cannot be checked, so nothing was moved</translation>
    </message>
    <message>
        <source>“%@”は、同じくリネームする“%@”の中にあります</source>
        <translation>“%@” lies inside “%@”, which is renamed too</translation>
    </message>
    <message>
        <source>“%@”は、同じくリネームする“%@”を含んでいます</source>
        <translation>“%@” holds “%@”, which is renamed too</translation>
    </message>
    <message>
        <source>既存の項目</source>
        <translation>an existing entry</translation>
    </message>
    <message>
        <source>自身の一時的な名前</source>
        <translation>its own temporary name</translation>
    </message>
    <message>
        <source>“%@”の一時的な名前</source>
        <translation>the temporary name of “%@”</translation>
    </message>
    <message>
        <source>“%@”の新しい名前</source>
        <translation>the new name of “%@”</translation>
    </message>
    <message>
        <source>“%@”は、同じ項目の別の名前と区別できません</source>
        <translation>“%@” cannot be told apart from another name of the same entry</translation>
    </message>
    <message>
        <source>“%@”は“%@”と同じ項目で、2回登録されています</source>
        <translation>“%@” is the same entry as “%@”: it is listed twice</translation>
    </message>
    <message>
        <source>“%@”の一時的な名前“%@”は、%@がすでに使っています</source>
        <translation>“%@”: the temporary name “%@” is already taken by %@</translation>
    </message>
    <message>
        <source>“%@”の新しい名前“%@”は、%@がすでに使っています</source>
        <translation>“%@”: the new name “%@” is already taken by %@</translation>
    </message>
    <message>
        <source>“%@”は%@。名前を変更できないため、何も移動していません</source>
        <translation>“%@” %@, so its name cannot change; nothing was moved</translation>
    </message>
    <message>
        <source>同じ場所に別のマウントがあります（ディスクのマウントし直しなど）</source>
        <translation>another mount is there now (a disk mounted again, say)</translation>
    </message>
    <message>
        <source>変更不可（immutable）に設定されています</source>
        <translation>is marked immutable</translation>
    </message>
    <message>
        <source>追記のみ（append-only）に設定されています</source>
        <translation>is marked append-only</translation>
    </message>
    <message>
        <source>この操作は許可されていません</source>
        <translation>the operation is not permitted</translation>
    </message>
    <message>
        <source>アクセス権がありません</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>このファイルシステムはこの操作に対応していません</source>
        <translation>this file system does not support the operation</translation>
    </message>
    <message>
        <source>このファイルシステムでは、この名前の変更ができません</source>
        <translation>this file system cannot make this rename</translation>
    </message>
    <message>
        <source>読み出し専用のファイルシステムです</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>there is not enough space on the disk</translation>
    </message>
    <message>
        <source>同じ名前の項目がすでにあります</source>
        <translation>an item with that name already exists</translation>
    </message>
    <message>
        <source>フォルダが空ではありません</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>項目が見つかりません</source>
        <translation>the item cannot be found</translation>
    </message>
    <message>
        <source>項目が使用中です</source>
        <translation>the item is in use</translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>リンクの数が上限に達しています</source>
        <translation>the item has too many links</translation>
    </message>
    <message>
        <source>入出力エラーが発生しました</source>
        <translation>an input/output error occurred</translation>
    </message>
    <message>
        <source>%@（エラー番号 %@）</source>
        <translation>%@ (error %@)</translation>
    </message>
    <message>
        <source>“%@”は%@</source>
        <translation>“%@” %@</translation>
    </message>
    <message>
        <source>フォルダ“%@”は%@</source>
        <translation>the folder “%@” %@</translation>
    </message>
    <message>
        <source>“%@”を“%@”としてリンクしましたが、“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありませんでした。%@</source>
        <translation>“%@” was linked as “%@”, but when the run took the name “%@” away, what it named was %@, not the entry that was checked; %@</translation>
    </message>
    <message>
        <source>“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありませんでした。%@</source>
        <translation>When the run took the name “%@” away, what it named was %@, not the entry that was checked; %@</translation>
    </message>
    <message>
        <source>その項目はリネーム用のフォルダに残しています（場所は最後に示します）</source>
        <translation>that entry was left in the run&apos;s own folder (its place is given at the end)</translation>
    </message>
    <message>
        <source>その項目は現在“%@”にあります</source>
        <translation>that entry is now at “%@”</translation>
    </message>
    <message>
        <source>このファイルシステムでは、フォルダの名前を既存の項目を置き換えずに変更することができません</source>
        <translation>this file system cannot rename a folder without replacing an existing item</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>終了できません</source>
        <translation>Can&apos;t Quit Now</translation>
    </message>
    <message>
        <source>登録した“%@”は元の名前にあります</source>
        <translation>the listed “%@” is under its old name</translation>
    </message>
    <message>
        <source>登録した“%@”が“%@”にあります</source>
        <translation>the listed “%@” is at “%@”</translation>
    </message>
    <message>
        <source>%@。%@</source>
        <translation>%@; %@</translation>
    </message>
    <message>
        <source>%@（以上はその時点のことです。現在は、%@）</source>
        <translation>%@ (so it was at the time; now %@)</translation>
    </message>
    <message>
        <source>“%@”には何もありません</source>
        <translation>nothing is at “%@”</translation>
    </message>
    <message>
        <source>“%@”にあるのは%@です</source>
        <translation>at “%@” there is %@</translation>
    </message>
    <message>
        <source>このファイルシステムでは、既存の項目を置き換えずに名前を変更することも、ファイルに2つ目の名前を付けることもできません</source>
        <translation>this file system can neither rename without replacing an existing item nor give a file a second name</translation>
    </message>
    <message>
        <source>このファイルシステムでは、既存の項目を置き換えずに名前を変更することができず、このファイルに2つ目の名前を付けることも許可されませんでした</source>
        <translation>this file system cannot rename without replacing an existing item, and giving this file a second name was not permitted</translation>
    </message>
    <message>
        <source>“%@”はフォルダで、%@</source>
        <translation>“%@” is a folder, and %@</translation>
    </message>
    <message>
        <source>“%@”は名前を変更できません：%@</source>
        <translation>“%@” cannot be renamed: %@</translation>
    </message>
    <message>
        <source>フォルダ“%@”の中のフォルダは名前を変更できません：%@</source>
        <translation>The folders in the folder “%@” cannot be renamed: %@</translation>
    </message>
    <message>
        <source>フォルダ“%@”の中の項目は名前を変更できません：%@</source>
        <translation>The items in the folder “%@” cannot be renamed: %@</translation>
    </message>
    <message>
        <source>%@。何も移動していません</source>
        <translation>%@; nothing was moved</translation>
    </message>
</context>
</TS>
