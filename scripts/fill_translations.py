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
    # Adding items and access
    "名前の変更中はアイテムを追加できません。":
        ("Items cannot be added while renaming.", "重命名期间无法添加项目。"),
    "指定されたオプションとリソース値で作成された URL のブックマークデータを作成できませんでした":
        ("Could not create bookmark data for the URL with the given options and resource values",
         "无法使用指定的选项和资源值为该 URL 创建书签数据"),
    "セキュリティスコープが取得できませんでした": ("Could not obtain the security scope", "无法获取安全范围"),
    "不明なエラーが発生しました。": ("An unknown error occurred.", "发生未知错误。"),
    # Position picker
    "先頭から": ("From the Start", "从开头"),
    "末尾から": ("From the End", "从末尾"),
    "位置": ("Position", "位置"),
    "文字目": ("characters in", "个字符处"),
    "起点の方向": ("Count From", "起点方向"),
    "起点と位置": ("Starting Point and Position", "起点和位置"),
    # Extension rule
    "拡張子を保持": ("Keep Extension", "保留扩展名"),
    "新しい拡張子": ("New Extension", "新扩展名"),
    "ここに拡張子を入力": ("Enter the extension here", "在此输入扩展名"),
    "元の拡張子を付加": ("Append the Original Extension", "附加原扩展名"),
    # Common editor options
    "拡張子を対象に含める": ("Include the Extension", "包含扩展名"),
    "アルファベットの大文字と小文字を無視": ("Ignore Letter Case", "忽略字母大小写"),
    "設定できる項目はありません": ("There are no options to set", "没有可设置的选项"),
    "未実装": ("Not implemented", "未实现"),
    # Delete text rule
    "削除する範囲": ("Range to Delete", "删除范围"),
    "文字数を指定": ("Number of Characters", "指定字符数"),
    "指定位置以降のすべて": ("Everything from the Position On", "指定位置及之后的全部"),
    "削除する文字数": ("Characters to Delete", "删除的字符数"),
    "削除の場所": ("Where to Delete", "删除位置"),
    "文字を削除": ("Delete Characters", "删除字符"),
    "文字": ("characters", "个字符"),
    # Parent folder name rule
    "挿入する場所": ("Where to Insert", "插入位置"),
    "区切り文字を追加": ("Add a Separator", "添加分隔符"),
    "親フォルダ名の前": ("Before the Parent Folder Name", "父文件夹名称之前"),
    "ここに区切り文字を入力": ("Enter the separator here", "在此输入分隔符"),
    "親フォルダ名の後": ("After the Parent Folder Name", "父文件夹名称之后"),
    # Rule pane
    "リネームルール選択なし": ("No Rename Rule Selected", "未选择重命名规则"),
    "左のサイドバーからリネームの種類を選択してください。":
        ("Choose a kind of rename in the sidebar on the left.", "请在左侧边栏中选择重命名类型。"),
    # CSV export
    "書き出すデータがありません。": ("There is no data to export.", "没有可导出的数据。"),
    "変更前": ("Original Name", "原名称"),
    "変更後": ("New Name", "新名称"),
    "作成日": ("Date Created", "创建日期"),
    "変更日": ("Date Modified", "修改日期"),
    "追加順": ("Order Added", "添加顺序"),
    "撮影日（読み込める場合）": ("Date Taken (If Readable)", "拍摄日期（如可读取）"),
    "パス": ("Path", "路径"),
    "サムネイル": ("Thumbnail", "缩略图"),
    "選択したテキストエンコーディングでは書き込めない文字が含まれているため、ファイルを作成できませんでした。":
        ("The file could not be created because it contains characters that cannot be written in the selected text encoding.",
         "由于包含无法以所选文本编码写入的字符，未能创建文件。"),
    "ヘッダー行": ("Header row", "标题行"),
    "%lld行目": ("Line %lld", "第 %lld 行"),
    "ほか %lld 件": ("and %lld more", "另有 %lld 处"),
    "%@で保存できない文字があります。\nUTF-8など別のテキストエンコーディングを選択してください。":
        ("Some characters cannot be saved in %@.\nPlease choose another text encoding, such as UTF-8.",
         "有些字符无法以 %@ 保存。\n请选择其他文本编码，例如 UTF-8。"),
    "書き出す列名（ドラッグで並び替え可）": ("Columns to export (drag to reorder)", "要导出的列（可拖动排序）"),
    "追加可能な列名（「入」にすると追加）": ("Columns you can add (turn on to add)", "可添加的列（打开即可添加）"),
    "%@列を書き出す": ("Export the %@ column", "导出“%@”列"),
    "CSVデータの生成に失敗しました。": ("Failed to generate the CSV data.", "生成 CSV 数据失败。"),
    "CSVデータの生成に失敗しました": ("Failed to Generate the CSV Data", "生成 CSV 数据失败"),
    "名称未設定リネーム結果": ("Untitled Rename Results", "未命名重命名结果"),
    "リネーム結果を書き出す": ("Export Rename Results", "导出重命名结果"),
    "列の設定": ("Columns", "列设置"),
    "オプション設定": ("Options", "选项设置"),
    "各列名を1行目に含める": ("Include the column names in the first row", "在第一行包含各列名称"),
    "キャンセル": ("Cancel", "取消"),
    "保存先を選択…": ("Choose Where to Save…", "选择保存位置…"),
    "CSVを生成中…": ("Generating CSV…", "正在生成 CSV…"),
    "OK": ("OK", "确定"),
    "CSVを書き出すにはテキストエンコーディングを変更する必要があります。":
        ("To export the CSV, you need to change the text encoding.", "要导出 CSV，需要更改文本编码。"),
    "UTF-8で書き出す…": ("Export as UTF-8…", "以 UTF-8 导出…"),
    "閉じる": ("Close", "关闭"),
    "CSVファイルを書き出せませんでした": ("Could Not Export the CSV File", "无法导出 CSV 文件"),
    "CSVを書き出しました": ("CSV Exported", "已导出 CSV"),
    "CSVファイルの書き出しが完了しました。": ("The CSV file has been exported.", "CSV 文件已导出。"),
    # Notifications
    "%@からの通知を許可するよう求められます。通知を許可すると、%@に関するニュースやアップデートの通知を受け取ることができます。":
        ("You will be asked to allow notifications from %@. If you allow them, you will receive news and update notifications about %@.",
         "系统将询问是否允许来自 %@ 的通知。允许通知后，您将收到有关 %@ 的新闻和更新通知。"),
    "%@からの通知を許可しますか？": ("Allow notifications from %@?", "允许来自 %@ 的通知吗？"),
    "許可": ("Allow", "允许"),
    "許可しない": ("Don't Allow", "不允许"),
    # Settings
    "ツールバー": ("Toolbar", "工具栏"),
    "主要な操作ボタンにラベルを表示": ("Show labels on the main action buttons", "在主要操作按钮上显示标签"),
    "アイコンとテキスト": ("Icon and Text", "图标和文本"),
    "アイコンのみ": ("Icon Only", "仅图标"),
    "全般": ("General", "通用"),
    "コントロール": ("Controls", "控件"),
    # Menus
    "ファイル": ("File", "文件"),
    "編集": ("Edit", "编辑"),
    "表示": ("View", "显示"),
    "ウインドウ": ("Window", "窗口"),
    "設定…": ("Settings…", "设置…"),
    "%@を終了": ("Quit %@", "退出 %@"),
    "しまう": ("Minimize", "最小化"),
    "取り消す": ("Undo", "撤销"),
    "やり直す": ("Redo", "重做"),
    "カット": ("Cut", "剪切"),
    "コピー": ("Copy", "复制"),
    "ペースト": ("Paste", "粘贴"),
    "すべてを選択": ("Select All", "全选"),
    "リネームの実行中は終了できません。完了までお待ちください。":
        ("You can't quit while renaming is in progress. Please wait until it finishes.",
         "正在重命名，无法退出。请等待重命名完成。"),
    # Item table
    "%@.%@": ("%@.%@", "%@.%@"),
    "-": ("-", "-"),
    "%lld": ("%lld", "%lld"),
    "潜在的な問題は検査されていません": ("Potential problems have not been checked", "尚未检查潜在问题"),
    "潜在的な問題はありません": ("No potential problems", "没有潜在问题"),
    "並べ替えなし": ("Not Sorted", "不排序"),
    "昇順": ("Ascending", "升序"),
    "降順": ("Descending", "降序"),
    "ファイルとフォルダのリスト": ("List of files and folders", "文件和文件夹列表"),
    "追加": ("Add", "添加"),
    "%lld項目": (["%lld item", "%lld items"], ["%lld 个项目"]),
    "除去する": ("Remove", "移除"),
    "このアイテムのリネームに関わる潜在的な問題は検査されていません":
        ("Potential problems with renaming this item have not been checked", "尚未检查与重命名此项目相关的潜在问题"),
    "潜在的な問題を検査しないままリネームを実行すると、リネーム処理が中断される可能性があります。検査には時間がかかりますが、ネームを実行する前には**潜在的な問題を常に検査**を「入」にして、問題を解消することをおすすめします。":
        ("If you rename without checking for potential problems, renaming may stop partway. Checking takes time, but before renaming we recommend turning on **Always check for potential problems** and resolving the problems found.",
         "如果在未检查潜在问题的情况下执行重命名，重命名可能会中断。检查需要一些时间，但建议在重命名前打开**始终检查潜在问题**并解决发现的问题。"),
    "フルパス": ("Full Path", "完整路径"),
    # Item list
    "ここにファイルまたはフォルダをドロップ": ("Drop files or folders here", "将文件或文件夹拖放到此处"),
    "処理対象がありません": ("No items to process", "没有要处理的项目"),
    "アイテム追加の準備中…": ("Preparing to add items…", "正在准备添加项目…"),
    "「変更前のアイテム名」でリスト内を検索": ("Search the list by original item name", "按原项目名称搜索列表"),
    "%lld項目中の%lld項目を選択": (["Of %lld item, %lld selected", "Of %lld items, %lld selected"],
                                 ["%lld 个项目中已选择 %lld 个"]),
    "%lld項目のアイテムを追加中…": (["Adding %lld item…", "Adding %lld items…"], ["正在添加 %lld 个项目…"]),
    # Open panel
    "ファイルまたはフォルダを選択して追加（⌘O）":
        ("Choose files or folders to add (Ctrl+O)", "选择要添加的文件或文件夹（Ctrl+O）"),
    "上のフォルダへ": ("Go to the Enclosing Folder", "转到上级文件夹"),
    "ファイルまたはフォルダを選択": ("Choose Files or Folders", "选择文件或文件夹"),
    "場所:": ("Location:", "位置："),
    "開く": ("Open", "打开"),
    "「%@」は見つかりません。": ("“%@” could not be found.", "找不到“%@”。"),
    # Access permission
    "アクセス許可について": ("About Access Permission", "关于访问权限"),
    "リネームをおこなうには対象ファイルの親フォルダへのアクセス許可が必要となります。":
        ("Renaming needs permission to access the parent folder of the files to rename.",
         "重命名需要获得对目标文件父文件夹的访问权限。"),
    "リネーム対象としてフォルダをドロップ操作で登録した場合は、そのフォルダ自身と内包しているフォルダ階層に対して自動的にアクセスが許可されます。\nmacOS のサンドボックス機能によって「システム設定 > プライバシーとセキュリティ > フルディスクアクセス」の設定は適用されません。そのため、フォルダ階層ごとに「アクセスを許可…」ボタンから許可操作をおこなう必要があります。\nアクセス許可がおこなえない場合は、アクセス許可できるフォルダ数の最大数に達した可能性があるため、アプリを一旦終了してから再度お試しください。\nMac 内のすべてのフォルダにアクセス許可がおこなえるわけではありません。":
        ("When you add a folder to rename by dropping it, access to that folder and the folders inside it is allowed automatically.\n"
         "Because of the macOS sandbox, the “System Settings > Privacy & Security > Full Disk Access” setting does not apply. You therefore need to allow access to each folder hierarchy with the “Allow Access…” button.\n"
         "If access cannot be allowed, the maximum number of folders that can be allowed may have been reached; quit the app and try again.\n"
         "Not every folder on the Mac can be allowed access.",
         "以拖放方式添加要重命名的文件夹时，会自动允许访问该文件夹及其包含的文件夹层级。\n"
         "由于 macOS 的沙盒功能，“系统设置 > 隐私与安全性 > 完全磁盘访问权限”的设置不适用。因此需要通过“允许访问…”按钮为每个文件夹层级授予访问权限。\n"
         "如果无法授予访问权限，可能已达到可授权文件夹数量的上限，请先退出应用再重试。\n"
         "并非 Mac 上的所有文件夹都能授予访问权限。"),
    "安全のためこのフォルダのアクセス許可は制限しています":
        ("For safety, access to this folder is restricted", "为安全起见，此文件夹的访问权限受到限制"),
    "アクセスを許可…": ("Allow Access…", "允许访问…"),
    "リネームをおこなうには、以下のフォルダへのアクセスを許可してください。**（初回のみ必要）**":
        ("To rename, please allow access to the following folders. **(Needed the first time only)**",
         "要进行重命名，请允许访问以下文件夹。**（仅首次需要）**"),
    "アクセス許可の手順": ("How to Allow Access", "授予访问权限的步骤"),
    "「アクセスを許可…」ボタンを選択\n表示されたダイアログの「開く」ボタンを選択":
        ("Click the “Allow Access…” button\nClick “Open” in the dialog that appears",
         "点击“允许访问…”按钮\n在出现的对话框中点击“打开”按钮"),
    "アクセス許可のヘルプを表示": ("Show Help on Access Permission", "显示访问权限帮助"),
    "「開く」ボタンを選択することで、このフォルダと内包しているフォルダ階層へのアクセス許可が適用できます。":
        ("Clicking “Open” allows access to this folder and the folders inside it.",
         "点击“打开”按钮即可授予对此文件夹及其包含的文件夹层级的访问权限。"),
    # Sidebar and flows
    "リネームルールをドラッグアンドドロップして、リネームフローの作成を開始します。":
        ("Drag and drop rename rules here to start building a rename flow.", "拖放重命名规则，开始创建重命名流程。"),
    "リネームルールの追加": ("Add Rename Rule", "添加重命名规则"),
    "リネームルールの削除": ("Delete Rename Rule", "删除重命名规则"),
    "リネームルールの並べ替え": ("Reorder Rename Rules", "重新排列重命名规则"),
    "上へ移動": ("Move Up", "上移"),
    "下へ移動": ("Move Down", "下移"),
    "削除": ("Delete", "删除"),
    "リネームフロー 編集用ビュー": ("Rename Flow Editor", "重命名流程编辑视图"),
    "リネームルールの説明を表示": ("Show Rename Rule Description", "显示重命名规则说明"),
    "フローに追加": ("Add to Flow", "添加到流程"),
    "リネーム ルール一覧": ("Rename Rules", "重命名规则列表"),
    # Convert characters rule
    "変換の種類": ("Conversion", "转换类型"),
    "変換方向": ("Direction", "转换方向"),
    "全角 → 半角（ＡＢ１２！？＊ → AB12!?*）":
        ("Full-width → Half-width (ＡＢ１２！？＊ → AB12!?*)", "全角 → 半角（ＡＢ１２！？＊ → AB12!?*）"),
    "半角 → 全角（AB12!?* → ＡＢ１２！？＊）":
        ("Half-width → Full-width (AB12!?* → ＡＢ１２！？＊)", "半角 → 全角（AB12!?* → ＡＢ１２！？＊）"),
    "全角 → 半角（カタカナ → ｶﾀｶﾅ）": ("Full-width → Half-width (カタカナ → ｶﾀｶﾅ)", "全角 → 半角（カタカナ → ｶﾀｶﾅ）"),
    "半角 → 全角（ｶﾀｶﾅ → カタカナ）": ("Half-width → Full-width (ｶﾀｶﾅ → カタカナ)", "半角 → 全角（ｶﾀｶﾅ → カタカナ）"),
    "大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）":
        ("Uppercase → Lowercase (ABCＡＢＣ → abcａｂｃ)", "大写 → 小写（ABCＡＢＣ → abcａｂｃ）"),
    "小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）":
        ("Lowercase → Uppercase (abcａｂｃ → ABCＡＢＣ)", "小写 → 大写（abcａｂｃ → ABCＡＢＣ）"),
    "ひらがな → カタカナ（ひらがな → ヒラガナ）":
        ("Hiragana → Katakana (ひらがな → ヒラガナ)", "平假名 → 片假名（ひらがな → ヒラガナ）"),
    "カタカナ → ひらがな（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）":
        ("Katakana → Hiragana (カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ)", "片假名 → 平假名（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）"),
    "アルファベット": ("Letters", "字母"),
    "アラビア数字": ("Arabic Numerals", "阿拉伯数字"),
    "記号類": ("Symbols", "符号"),
    "半角カタカナを対象に含む（ｶﾀｶﾅ → かたかな）":
        ("Include half-width katakana (ｶﾀｶﾅ → かたかな)", "包括半角片假名（ｶﾀｶﾅ → かたかな）"),
    "文字種": ("Character Types", "字符类型"),
    "マークや一般記号": ("Marks and General Symbols", "标记和一般符号"),
    "計算関連で使われる記号": ("Mathematical Symbols", "数学运算符号"),
    "対で使われる記号": ("Paired Symbols", "成对符号"),
    # Metadata rule
    "日時の種類": ("Date Type", "日期类型"),
    "撮影日": ("Date Taken", "拍摄日期"),
    "日時フォーマット": ("Date Format", "日期格式"),
    "%@の前": ("Before %@", "%@之前"),
    "日時": ("Date", "日期"),
    "%@の後": ("After %@", "%@之后"),
    "メタデータを含むアイテム名を新たに付与": ("Give new item names that include the metadata", "赋予包含元数据的新项目名称"),
    "日時フォーマットのクイックリファレンスを表示": ("Show the Date Format Quick Reference", "显示日期格式快速参考"),
    # Add text rule
    "文字列を追加": ("Add Text", "添加文本"),
    "ここに文字列を入力": ("Enter text here", "在此输入文本"),
    "区切り文字の前": ("Before the Separator", "分隔符之前"),
    "区切り文字の後": ("After the Separator", "分隔符之后"),
    # Sequence rule
    "開始番号": ("Start At", "起始编号"),
    "増分": ("Increment", "增量"),
    "桁揃え": ("Digits", "位数"),
    "各フォルダで連番を開始": ("Restart numbering in each folder", "在每个文件夹中重新开始编号"),
    "連番の前": ("Before the Number", "序号之前"),
    "連番の後": ("After the Number", "序号之后"),
    "連番を含むアイテム名を新たに付与": ("Give new item names that include the number", "赋予包含序号的新项目名称"),
    # Add text editors (the word put into "%@する文字列" is not translated, so
    # the English and Chinese titles stand without it)
    "追加する文字列": ("Text to Add", "要添加的文本"),
    "%@する文字列": ("Text to Add", "要添加的文本"),
    "追加文字列の前": ("Before the Added Text", "添加文本之前"),
    "追加文字列の後": ("After the Added Text", "添加文本之后"),
    "処理の種類": ("Operation", "处理类型"),
    # From-data editors
    "等倍フォントを使用": ("Use Monospaced Font", "使用等宽字体"),
    "フォントサイズ": ("Font Size", "字体大小"),
    "%lldポイント": ("%lld pt", "%lld 磅"),
    "検索アイテム名（完全一致）": ("Name to Find (Exact Match)", "要查找的项目名称（完全匹配）"),
    "置換アイテム名": ("Replacement Name", "替换后的项目名称"),
    "CSVデータ": ("CSV Data", "CSV 数据"),
    "テーブルの高さをCSVデータに合わせる": ("Fit the table height to the CSV data", "使表格高度适应 CSV 数据"),
    "読み込み時に1行目をスキップ": ("Skip the first row when loading", "读取时跳过第一行"),
    "例えば1行目がヘッダー行の場合に「入」にしておくことで、ヘッダー行が読み込まれなくなります":
        ("Turn this on when, for example, the first row is a header row, so that the header row is not loaded",
         "例如第一行是标题行时，打开此项即可不读取标题行"),
    "ここに CSV をドロップ\n（.csv）": ("Drop a CSV file here\n(.csv)", "将 CSV 文件拖放到此处\n（.csv）"),
    "CSVファイルを選択して読み込み": ("Choose a CSV file to load", "选择要读取的 CSV 文件"),
    "読み込み": ("Load", "读取"),
    "CSVデータを消去": ("Clear CSV Data", "清除 CSV 数据"),
    "同一の検索アイテム名が複数ある場合は、最初の検索アイテム名のみ有効となります。":
        ("If the same name to find appears more than once, only the first one is used.",
         "如果有多个相同的查找项目名称，仅第一个有效。"),
    "テキスト": ("Text", "文本"),
    "CSV": ("CSV", "CSV"),
    "データの種類": ("Data Type", "数据类型"),
    "テキストデータ": ("Text Data", "文本数据"),
    "エディタの高さをテキストデータに合わせる": ("Fit the editor height to the text data", "使编辑器高度适应文本数据"),
    "テキストファイルを選択して読み込み": ("Choose a text file to load", "选择要读取的文本文件"),
    "テキストデータを消去": ("Clear Text Data", "清除文本数据"),
    "1 行 1 アイテム名として新たに名付けられます":
        ("Each line becomes the new name of one item", "每一行作为一个项目的新名称"),
    "ここにテキストファイルをドロップ\n（ .txt `/` .csv `/` .rtf ）\nまたは\nテキストを入力":
        ("Drop a text file here\n( .txt `/` .csv `/` .rtf )\nor\nenter text",
         "将文本文件拖放到此处\n（ .txt `/` .csv `/` .rtf ）\n或\n输入文本"),
    "**.txt**: そのまま読み込まれます": ("**.txt**: loaded as is", "**.txt**：按原样读取"),
    "**.csv**: 区切り文字が除去されて読み込まれます":
        ("**.csv**: loaded with the delimiters removed", "**.csv**：去除分隔符后读取"),
    "**.rtf**: 装飾類が除去されて読み込まれます":
        ("**.rtf**: loaded with the formatting removed", "**.rtf**：去除格式后读取"),
    # Regular expression and replace editors
    "正規表現のクイックリファレンスを表示":
        ("Show the Regular Expression Quick Reference", "显示正则表达式快速参考"),
    "検索": ("Find", "查找"),
    "ここに正規表現を入力": ("Enter a regular expression here", "在此输入正则表达式"),
    "置換": ("Replace", "替换"),
    "置換の内容": ("Find and Replace", "替换内容"),
    "キャプチャグループ": ("Capture Groups", "捕获组"),
    "正規表現の検索で[キャプチャ](%@)がおこなわれると、その内容がここに表示されます。（表示する内容はリストの先頭のアイテム名を対象としています。「拡張子を含める」の設定に連動します）":
        ("When the regular expression search makes a [capture](%@), its contents are shown here. (They come from the first item name in the list and follow the “Include the Extension” setting.)",
         "正则表达式搜索进行[捕获](%@)时，其内容会显示在这里。（显示的内容取自列表中第一个项目名称，并随“包含扩展名”设置变化）"),
    "対象: 「%@」（リスト先頭のアイテム名）":
        ("Target: “%@” (the first item name in the list)", "对象：“%@”（列表中第一个项目名称）"),
    "$%lld": ("$%lld", "$%lld"),
    "通常（㈰、㈪、㈫… → ①、②、③…）": ("Normal (㈰, ㈪, ㈫… → ①, ②, ③…)", "普通（㈰、㈪、㈫… → ①、②、③…）"),
    "数字1桁（㈰、㈪、㈫… → 1、2、3…）": ("One digit (㈰, ㈪, ㈫… → 1, 2, 3…)", "1 位数字（㈰、㈪、㈫… → 1、2、3…）"),
    "数字2桁（㈰、㈪、㈫… → 01、02、03…）":
        ("Two digits (㈰, ㈪, ㈫… → 01, 02, 03…)", "2 位数字（㈰、㈪、㈫… → 01、02、03…）"),
    "全角と半角を無視": ("Ignore Full-width and Half-width", "忽略全角和半角"),
    "修正方法": ("How to Fix", "修复方式"),
    "通常": ("Normal", "普通"),
    "文字化けを修正": ("Fix Garbled Text", "修复乱码"),
    # Column chooser and toolbar
    "列のカスタマイズ": ("Customize Columns", "自定义列"),
    "チェックボックスで表示/非表示の切り替えを、列名をドラッグして表示列の順序を変更できます。":
        ("Use the checkboxes to show or hide columns, and drag column names to change the order of the shown columns.",
         "可通过复选框显示或隐藏列，拖动列名可更改显示列的顺序。"),
    "列名": ("Column", "列名"),
    "初期値に戻す": ("Restore Defaults", "恢复初始值"),
    "ツールバーを表示": ("Show Toolbar", "显示工具栏"),
    "ツールバーをカスタマイズ…": ("Customize Toolbar…", "自定义工具栏…"),
    "サイドバーを表示": ("Show Sidebar", "显示侧边栏"),
    "テキストのみ": ("Text Only", "仅文本"),
    "完了": ("Done", "完成"),
    # Commands
    "リネーム操作": ("Rename", "重命名操作"),
    "すべてリネーム": ("Rename All", "全部重命名"),
    "すべてリネーム（⌘R）": ("Rename All (Ctrl+R)", "全部重命名（Ctrl+R）"),
    "選択除去": ("Remove Selected", "移除所选"),
    "選択中のアイテムをリストから除去（⌫）":
        ("Remove the selected items from the list (Delete)", "从列表中移除所选项目（Delete）"),
    "すべて除去": ("Remove All", "全部移除"),
    "リストをすべて除去": ("Remove everything from the list", "清空列表"),
    "クイックルック": ("Quick Look", "快速查看"),
    "クイックルック（Space）": ("Quick Look (Space)", "快速查看（Space）"),
    "CSV書き出し…": ("Export CSV…", "导出 CSV…"),
    "リネーム内容を CSV で書き出す（⌘E）": ("Export the renames as CSV (Ctrl+E)", "将重命名内容导出为 CSV（Ctrl+E）"),
    # List options
    "潜在的な問題を常に検査": ("Always check for potential problems", "始终检查潜在问题"),
    "「入」にしているあいだは現在のリネーム処理内容によりリネームを阻害する要素がないかを検査し、常にリストへ反映します。検査処理によりアプリ動作が遅くなる場合があります（リネーム実行速度には影響ありません）。":
        ("While this is on, the current rename settings are checked for anything that would prevent renaming, and the results are always shown in the list. Checking may slow the app down (it does not affect renaming speed).",
         "打开时，会根据当前的重命名设置检查是否存在妨碍重命名的因素，并始终反映到列表中。检查可能会使应用运行变慢（不影响重命名的执行速度）。"),
    "リネーム後にリストを消去": ("Clear the list after renaming", "重命名后清空列表"),
    "「入」にしてリネームをおこなった場合はリネーム後に対象リストを空にします。":
        ("When this is on, the list is emptied after renaming.", "打开时，重命名完成后会清空列表。"),
    "ドラッグで並び替え": ("Reorder by dragging", "拖动排序"),
    "「入」にしている間はドラッグ操作による対象リスト項目の並び替えがおこなえます。":
        ("While this is on, you can reorder the items in the list by dragging.", "打开时，可通过拖动对列表中的项目排序。"),
    "リストの動作オプション": ("List Options", "列表行为选项"),
    "デフォルトに戻す": ("Restore Defaults", "恢复默认设置"),
    # Pickers
    "フォルダ追加時:": ("When adding a folder:", "添加文件夹时："),
    "そのフォルダ内のアイテムを取得しない": ("Don't add the items inside it", "不获取文件夹内的项目"),
    "第 %lld 階層までのアイテムを取得する": ("Add items down to level %lld", "获取至第 %lld 层的项目"),
    "すべての階層のアイテムを取得する": ("Add items at every level", "获取所有层级的项目"),
    "追加するフォルダ自身も取得": ("Also add the folder itself", "同时获取所添加的文件夹本身"),
    "処理の対象:": ("Apply to:", "处理对象："),
    "%@（%lld項目）": (["%@ (%lld item)", "%@ (%lld items)"], ["%@（%lld 个项目）"]),
    "%@%@": ("%@ %@", "%@%@"),
    "（%@）": ("(%@)", "（%@）"),
    "（拡張子で判断）": ("(by extension)", "（根据扩展名判断）"),
    "種類%@:": ("Type %@:", "类型%@："),
    "すべてのドキュメント種類": ("All Document Types", "所有文档类型"),
    # Quick look, run sheet, thumbnails
    "前へ": ("Previous", "上一个"),
    "次へ": ("Next", "下一个"),
    "Finderで表示": ("Show in Finder", "在访达中显示"),
    "%lld/%lld": ("%lld/%lld", "%lld/%lld"),
    "今すぐ実行": ("Run Now", "立即执行"),
    "サムネイルの高さ: %lldpx": ("Thumbnail height: %lldpx", "缩略图高度：%lldpx"),
    "サムネイルの高さを調整": ("Adjust Thumbnail Height", "调整缩略图高度"),
    "サムネイルの高さ": ("Thumbnail Height", "缩略图高度"),
    # The run's report: why a move failed, what the final check refused, and
    # where the run's own folder went
    "詳細": ("Details", "详细信息"),
    "同じ場所に別のマウントがあります（ディスクのマウントし直しなど）":
        ("another mount is there now (a disk mounted again, say)", "同一位置现在是另一个挂载（例如重新挂载了磁盘）"),
    "変更不可（immutable）に設定されています":
        ("is marked immutable", "被设置为不可更改（immutable）"),
    "追記のみ（append-only）に設定されています":
        ("is marked append-only", "被设置为仅追加（append-only）"),
    "“%@”は%@": ("“%@” %@", "“%@”%@"),
    "フォルダ“%@”は%@": ("the folder “%@” %@", "文件夹“%@”%@"),
    "“%@”は%@。名前を変更できないため、何も移動していません":
        ("“%@” %@, so its name cannot change; nothing was moved", "“%@”%@，无法更改其名称，因此未移动任何项目"),
    "この操作は許可されていません": ("the operation is not permitted", "不允许此操作"),
    "アクセス権がありません": ("permission denied", "没有访问权限"),
    "このファイルシステムはこの操作に対応していません":
        ("this file system does not support the operation", "此文件系统不支持此操作"),
    "このファイルシステムでは、この名前の変更ができません":
        ("this file system cannot make this rename", "此文件系统无法进行此重命名"),
    "読み出し専用のファイルシステムです": ("the file system is read-only", "文件系统为只读"),
    "ディスクの空き容量が足りません": ("there is not enough space on the disk", "磁盘空间不足"),
    "同じ名前の項目がすでにあります": ("an item with that name already exists", "已存在同名项目"),
    "フォルダが空ではありません": ("the folder is not empty", "文件夹不为空"),
    "項目が見つかりません": ("the item cannot be found", "找不到该项目"),
    "項目が使用中です": ("the item is in use", "该项目正在使用中"),
    "名前が長すぎます": ("the name is too long", "名称过长"),
    "リンクの数が上限に達しています": ("the item has too many links", "链接数已达上限"),
    "入出力エラーが発生しました": ("an input/output error occurred", "发生输入/输出错误"),
    "%@（エラー番号 %@）": ("%@ (error %@)", "%@（错误编号 %@）"),
    "このファイルシステムでは、フォルダの名前を既存の項目を置き換えずに変更することができません":
        ("this file system cannot rename a folder without replacing an existing item",
         "此文件系统无法在不替换现有项目的情况下重命名文件夹"),
    "その項目はリネーム用のフォルダに残しています（場所は最後に示します）":
        ("that entry was left in the run's own folder (its place is given at the end)",
         "该项目留在了重命名所用的文件夹中（其位置在最后列出）"),
    "その項目は現在“%@”にあります": ("that entry is now at “%@”", "该项目现在位于“%@”"),
    "“%@”を“%@”としてリンクしましたが、“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありませんでした。%@":
        ("“%@” was linked as “%@”, but when the run took the name “%@” away, what it named was %@, not the entry that was checked; %@",
         "已将“%@”链接为“%@”，但在移除名称“%@”时，该名称所指的是%@，而不是检查过的项目；%@"),
    "“%@”の名前を外したとき、そこにあったのは%@で、確認した項目ではありませんでした。%@":
        ("When the run took the name “%@” away, what it named was %@, not the entry that was checked; %@",
         "重命名移除名称“%@”时，该名称所指的是%@，而不是检查过的项目；%@"),
    "登録した“%@”は、場所がわからなくなったリネーム用のフォルダの中に“%@”という名前で残っています":
        ("The listed “%@” remains under the name “%@” in the run's own folder, whose place is no longer known",
         "列表中的“%@”以“%@”的名称留在了重命名所用的文件夹中，该文件夹现在的位置不明"),
    "“%@”には、場所がわからなくなったリネーム用のフォルダの中にも“%@”という名前が残っています":
        ("“%@” also keeps the name “%@” in the run's own folder, whose place is no longer known",
         "“%@”在重命名所用的文件夹中还保留着名称“%@”，该文件夹现在的位置不明"),
    "リネームに使ったフォルダ“%@”は別のプログラムに移動され、現在どこにあるかはわかりません":
        ("The folder the run worked in, “%@”, was moved by another program; where it is now is not known",
         "重命名所用的文件夹“%@”已被其他程序移走，现在的位置不明"),
    "リネームに使ったフォルダ“%@”は別のプログラムに“%@”へ移動されました":
        ("The folder the run worked in, “%@”, was moved by another program to “%@”",
         "重命名所用的文件夹“%@”已被其他程序移动到“%@”"),
    "場所がわからなくなったリネーム用のフォルダの中の“%@”にある%@はリネームの対象ではないため、そのまま残しています":
        ("In the run's own folder, whose place is no longer known, “%@” (%@) was not part of the rename and was left in place",
         "重命名所用的文件夹（位置不明）中的“%@”（%@）不在重命名范围内，已保留原样"),
    "空です": ("it is empty", "名称为空"),
    "「.」と「..」はフォルダ自身を指します": ("“.” and “..” name the folders themselves", "“.”和“..”指文件夹本身"),
    "NUL文字を含んでいます": ("it contains a NUL character", "包含 NUL 字符"),
    "「/」を含んでいます": ("it contains “/”", "包含“/”"),
    "対になっていないサロゲートを含んでいます": ("it contains an unpaired surrogate", "包含不成对的代理字符"),
    "%@バイトあり、%@バイトを超えています": ("it is %@ bytes long, more than %@ bytes", "长度为 %@ 字节，超过 %@ 字节"),
    "“%@”の現在の名前は使えません：%@": ("The current name of “%@” cannot be used: %@", "“%@”的当前名称无法使用：%@"),
    "“%@”の一時的な名前“%@”は使えません：%@":
        ("“%@” cannot take the temporary name “%@”: %@", "“%@”的临时名称“%@”无法使用：%@"),
    "“%@”の新しい名前“%@”は使えません：%@":
        ("“%@” cannot take the new name “%@”: %@", "“%@”的新名称“%@”无法使用：%@"),
    "フォルダ“%@”を開けません：%@": ("The folder “%@” cannot be opened: %@", "无法打开文件夹“%@”：%@"),
    "フォルダ“%@”の中身を読み取れません": ("The contents of the folder “%@” cannot be read", "无法读取文件夹“%@”的内容"),
    "フォルダ“%@”に書き込む権限がありません": ("There is no permission to write to the folder “%@”", "没有写入文件夹“%@”的权限"),
    "“%@”が見つかりません": ("“%@” cannot be found", "找不到“%@”"),
    "“%@”はオーバーレイ（overlay）上のフォルダで、このマウントでは下のレイヤーにあるフォルダの名前を変更できず（redirect_dirが無効）、このフォルダがどちらのレイヤーにあるかを確かめられないため、何も移動していません":
        ("“%@” is a folder on an overlay mount that cannot rename folders of its lower layers (redirect_dir is off), and which layer it lies in cannot be checked, so nothing was moved",
         "“%@”是覆盖（overlay）挂载上的文件夹，该挂载无法重命名下层中的文件夹（redirect_dir 未启用），且无法确认该文件夹位于哪一层，因此未移动任何项目"),
    "“%@”は、同じくリネームする“%@”の中にあります":
        ("“%@” lies inside “%@”, which is renamed too", "“%@”位于同样要重命名的“%@”之中"),
    "“%@”は、同じくリネームする“%@”を含んでいます":
        ("“%@” holds “%@”, which is renamed too", "“%@”包含同样要重命名的“%@”"),
    "“%@”は、同じ項目の別の名前と区別できません":
        ("“%@” cannot be told apart from another name of the same entry", "无法将“%@”与同一项目的另一个名称区分开"),
    "“%@”は“%@”と同じ項目で、2回登録されています":
        ("“%@” is the same entry as “%@”: it is listed twice", "“%@”与“%@”是同一项目，被登记了两次"),
    "既存の項目": ("an existing entry", "现有项目"),
    "自身の一時的な名前": ("its own temporary name", "其自身的临时名称"),
    "“%@”の一時的な名前": ("the temporary name of “%@”", "“%@”的临时名称"),
    "“%@”の新しい名前": ("the new name of “%@”", "“%@”的新名称"),
    "“%@”の一時的な名前“%@”は、%@がすでに使っています":
        ("“%@”: the temporary name “%@” is already taken by %@", "“%@”的临时名称“%@”已被%@占用"),
    "“%@”の新しい名前“%@”は、%@がすでに使っています":
        ("“%@”: the new name “%@” is already taken by %@", "“%@”的新名称“%@”已被%@占用"),
    # Quitting during a run, and the lines of a run's report that tell what
    # is at a path: the path is the entry itself, not a folder holding it.
    "終了できません": ("Can't Quit Now", "现在无法退出"),
    "“%@”にある%@はリネームの対象ではないため、そのまま残しています":
        ("“%@” is %@ that was not part of the rename; it was left in place",
         "位于“%@”的%@不是重命名的对象，已原样保留"),
    "“%@”にあるのは%@で、登録した項目ではありません。その項目が現在どこにあるかは不明です":
        ("At “%@” there is %@, not the entry that was listed; where that entry is now is unknown",
         "位于“%@”的是%@，而不是添加的项目；该项目现在的位置不明"),
    "“%@”を元に戻せませんでした：あるはずの“%@”にあるのは%@です。現在どこにあるかは不明です":
        ("“%@” could not be put back: at “%@”, where the run expected it, there is %@; where it is now is unknown",
         "无法将“%@”恢复原状：位于它应在的“%@”的是%@；它现在的位置不明"),
    # A line made before the undo whose names hold something else by the end:
    # what it said, as of then, and what is so now.
    "%@（以上はその時点のことです。現在は、%@）": ("%@ (so it was at the time; now %@)", "%@（以上为当时的情况；现在%@）"),
    "%@。%@": ("%@; %@", "%@；%@"),
    "“%@”には何もありません": ("nothing is at “%@”", "“%@”处没有任何项目"),
    "登録した“%@”は元の名前にあります": ("the listed “%@” is under its old name", "列表中的“%@”位于其原来的名称下"),
    "登録した“%@”が“%@”にあります": ("the listed “%@” is at “%@”", "列表中的“%@”位于“%@”"),
    "“%@”にあるのは%@です": ("at “%@” there is %@", "位于“%@”的是%@"),
    "“%@”を“%@”に移動しましたが、“%@”にあるのは%@で、“%@”で確認した項目ではありません。そのまま残しています":
        ("“%@” was moved to “%@”, but at “%@” there is now %@, not the entry that was checked at “%@”; it was left in place",
         "已将“%@”移动到“%@”，但位于“%@”的现在是%@，而不是在“%@”处检查过的项目；它被原样保留"),
    "“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した項目ではありませんでした。その項目は“%@”に残し、“%@”はそのままにしています":
        ("“%@” was linked as “%@”, but then at “%@” there was %@, not the entry that was checked; that entry is left at “%@”, and “%@” is left as it is",
         "已将“%@”链接为“%@”，但随后位于“%@”的是%@，而不是检查过的项目；该项目保留在“%@”，“%@”保持原样"),
    "“%@”を“%@”としてリンクしましたが、その後“%@”にあったのは%@で、確認した項目ではありませんでした。“%@”はその項目のまま削除しておらず、“%@”も削除していません":
        ("“%@” was linked as “%@”, but then at “%@” there was %@, not the entry that was checked; “%@” is still that entry and was not removed, and nothing was removed at “%@” either",
         "已将“%@”链接为“%@”，但随后位于“%@”的是%@，而不是检查过的项目；“%@”仍是该项目且未被删除，“%@”也未被删除"),
    "“%@”にあったのは%@で、確認した項目ではありませんでした（“%@”としてリンクした時点）。両方の名前をその項目に残しています":
        ("At “%@” there was %@, not the entry that was checked, when it was linked as “%@”; both names are left to it",
         "位于“%@”的是%@，而不是检查过的项目（在链接为“%@”时）；两个名称都留给了它"),
    "“%@”を“%@”としてリンクしましたが、その後どちらの名前も確認した項目ではありませんでした（“%@”：%@、“%@”：%@）。どちらの名前も削除していません":
        ("“%@” was linked as “%@”, but then neither name was the entry that was checked (at “%@” there was %@, at “%@” %@); neither name was removed",
         "已将“%@”链接为“%@”，但随后两个名称都不是检查过的项目（“%@”：%@，“%@”：%@）；两个名称都未被删除"),
    # What a file system refuses, found at the run's first move in a folder
    "このファイルシステムでは、既存の項目を置き換えずに名前を変更することができず、このファイルに2つ目の名前を付けることも許可されませんでした":
        ("this file system cannot rename without replacing an existing item, and giving this file a second name was not permitted",
         "此文件系统无法在不替换现有项目的情况下重命名，也不允许为此文件添加第二个名称"),
    "“%@”はフォルダで、%@":
        ("“%@” is a folder, and %@",
         "“%@”是文件夹，%@"),
    "“%@”は名前を変更できません：%@":
        ("“%@” cannot be renamed: %@",
         "“%@”无法重命名：%@"),
    "フォルダ“%@”の中のフォルダは名前を変更できません：%@":
        ("The folders in the folder “%@” cannot be renamed: %@",
         "文件夹“%@”中的文件夹无法重命名：%@"),
    "フォルダ“%@”の中の項目は名前を変更できません：%@":
        ("The items in the folder “%@” cannot be renamed: %@",
         "文件夹“%@”中的项目无法重命名：%@"),
    "%@。何も移動していません":
        ("%@; nothing was moved",
         "%@。未移动任何项目"),
    "このファイルシステムでは、既存の項目を置き換えずに名前を変更することも、ファイルに2つ目の名前を付けることもできません":
        ("this file system can neither rename without replacing an existing item nor give a file a second name",
         "此文件系统既无法在不替换现有项目的情况下重命名，也无法为文件添加第二个名称"),
}


def fill(path: Path, column: int) -> int:
    tree = ET.parse(path)
    filled = 0
    for message in tree.getroot().iter("message"):
        source = message.findtext("source")
        # A text with a disambiguating comment ("entry kind") is another
        # entry than the plain one, translated in the tables themselves.
        if source not in TEXTS or message.find("comment") is not None:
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
