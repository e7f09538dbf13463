/*
 * Implements the text editor of a fromData rule. Ordinary texts are shown in a plain text edit;
 * large ones are shown in a read-only list view over a line model that keeps the text whole.
 * Typing goes through onEdited() straight into the rule's text. refresh() shows the rule's text
 * only when it differs from m_shownText, so the editor's own write, coming back, leaves the cursor
 * and undo steps alone. A file load runs fromdata::loadTextFile on a worker thread through
 * m_watcher, between beginLoad() and endLoad(). onLoaded() then stores the result only when the
 * rule's text is still empty.
 */
#include "editors/fromdata/fromdatatexteditor.h"

#include "editors/fromdata/fromdatabottombar.h"
#include "editors/fromdata/fromdataviewsettings.h"
#include "engine/items/filefacts.h"
#include "kit/buttonfileimporter.h"
#include "kit/divider.h"
#include "kit/fontroles.h"
#include "kit/symbols.h"
#include "kit/textencodingpicker.h"
#include "kit/themecolors.h"
#include "platform/settingsstore.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// One local file among several URLs is enough to refuse the whole drop or paste; a null source
// gives false.
bool holdsLocalFiles(const QMimeData *source)
{
    if (!source || !source->hasUrls())
        return false;
    for (const QUrl &url : source->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

// Works on its own copy of the color; alpha runs from 0 to 1, as setAlphaF expects.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

QString FromDataPlainTextEdit::storedText() const
{
    // toPlainText() would turn no-break spaces into spaces.
    QString text = document()->toRawText();
    // The raw text separates blocks with U+2029; turning each one into LF gives the stored form,
    // so a two-line edit stores "a\nb".
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// Declining here makes the edit refuse a drag of local files, so the drag is never offered to the
// edit.
bool FromDataPlainTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    if (holdsLocalFiles(source))
        return false;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void FromDataPlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    // A copied file pastes as its path; that is never a name list.
    if (holdsLocalFiles(source))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

FromDataLinesModel::FromDataLinesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Indexes the start of every line: 0, then the position after each LF. For example, "ab\ncd" gives
// starts 0 and 3 and two rows; "ab\n" also gives 0 and 3, so a trailing LF shows an empty last
// row; an empty text gives no rows.
void FromDataLinesModel::setText(const QString &text)
{
    // The reset wraps the whole swap, so no view reads the new starts against the old text.
    beginResetModel();
    m_text = text;
    m_starts.clear();
    if (!text.isEmpty()) {
        m_starts.append(0);
        for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
            m_starts.append(at + 1);
    }
    endResetModel();
}

int FromDataLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_starts.size());
}

QVariant FromDataLinesModel::data(const QModelIndex &index, int role) const
{
    // A row past the current count gives an empty value rather than reading out of range.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_starts.size())
        return {};
    const qsizetype start = m_starts.at(index.row());
    // A line ends at the position of the LF that comes before the next start, and the last line
    // ends at the end of the text. For example, "ab\r\ncd" gives starts 0 and 4, so row 0 ends at
    // 3; the CR at 2 is dropped, which gives "ab".
    qsizetype end
        = index.row() + 1 < m_starts.size() ? m_starts.at(index.row() + 1) - 1 : m_text.size();
    if (end > start && m_text.at(end - 1) == u'\r')
        --end;
    return m_text.mid(start, end - start);
}

FromDataTextEditor::FromDataTextEditor(
    RuleBindingPtr binding, bool inFlowRow, SettingsStore *store, QWidget *parent)
    : FromDataFrame(
        std::move(binding), inFlowRow, FromDataViewSettings::Kind::textEditor, store, parent)
{
    setObjectName(QStringLiteral("fromDataTextEditor"));
    addHeader(UiText::tr("テキストデータ"), UiText::tr("エディタの高さをテキストデータに合わせる"));
    // The connection is made only when the header has a fit toggle.
    if (fitHeightToggle())
        connect(fitHeightToggle(), &QCheckBox::toggled, this, [this] { updateHeight(); });

    m_edit = new FromDataPlainTextEdit(dataArea());
    m_edit->setObjectName(QStringLiteral("fromDataTextEdit"));
    m_edit->setAccessibleName(UiText::tr("テキストデータ"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setMinimumHeight(120);
    // A text of many lines is shown by a list of its lines, which shows any
    // length at once; laying it out as editable blocks would take seconds.
    m_lines = new FromDataLinesModel(this);
    m_linesView = new QListView(dataArea());
    m_linesView->setObjectName(QStringLiteral("largeTextView"));
    m_linesView->setAccessibleName(UiText::tr("テキストデータ"));
    m_linesView->setModel(m_lines);
    m_linesView->setUniformItemSizes(true);
    m_linesView->setFrameShape(QFrame::NoFrame);
    m_linesView->setSelectionMode(QAbstractItemView::NoSelection);
    m_linesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_linesView->setMinimumHeight(120);
    // The line list starts hidden; showText() switches between it and the edit.
    m_linesView->hide();
    // Catches the edit's font changes, so the fitted height follows them (see eventFilter).
    m_edit->installEventFilter(this);

    DataBarSetup setup;
    setup.mimeTypes = { QStringLiteral("text/plain"), QStringLiteral("text/csv"),
        QStringLiteral("application/rtf") };
    setup.loadToolTip = UiText::tr("テキストファイルを選択して読み込み");
    setup.clearTitle = UiText::tr("テキストデータを消去");
    setup.loadFile = [this](const QString &path) { loadTextFile(path); };
    // Clearing writes an empty text to the rule and changes no widget here.
    setup.clear = [this] {
        this->binding()->update([](RuleConfig &r) { r.fromDataTextDataContents.clear(); });
    };
    QVBoxLayout *box = addDataViews({ m_edit, m_linesView }, makeHint(), m_edit->viewport(), setup);
    // The footnote about one name per line appears only outside a flow row.
    if (!inFlowRow) {
        auto *note = new QLabel(UiText::tr("1 行 1 アイテム名として新たに名付けられます"), this);
        makeFootnote(note, QStringLiteral("lineNote"), ThemeColors::secondaryText());
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->addSpacing(4);
        box->addWidget(note);
    }
    addMessage();

    m_largeNote = new QLabel(
        localizedText(QStringLiteral("大きなテキストのため、読み取り専用で表示しています。編集する"
                                     "には消去してから読み込み直すか、入力してください。"),
            QStringLiteral("This large text is shown read-only. To edit, clear it and load or type "
                           "a shorter text.")),
        this);
    makeFootnote(m_largeNote, QStringLiteral("largeTextNote"), ThemeColors::secondaryText());
    m_largeNote->setWordWrap(true);
    m_largeNote->hide();
    column()->addWidget(m_largeNote);

    // The signal blocker in showText() keeps this slot to the user's own edits, so a text being
    // shown is never written back to the rule.
    connect(m_edit, &QPlainTextEdit::textChanged, this, &FromDataTextEditor::onEdited);
    connect(&m_watcher, &QFutureWatcher<fromdata::TextLoad>::finished, this,
        &FromDataTextEditor::onLoaded);
    start();
}

QWidget *FromDataTextEditor::makeHint()
{
    auto *hint = new QWidget(dataArea());
    hint->setObjectName(QStringLiteral("textHint"));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(hint);
    column->setAlignment(Qt::AlignCenter);
    const QString key = UiText::tr(
        "ここにテキストファイルをドロップ\n（ .txt `/` .csv `/` .rtf ）\nまたは\nテキストを入力");
    // The hint is set in a smaller font inside a flow row, where the type list below is left out.
    column->addWidget(
        makeHintLabel(key, roleFont(inFlowRow() ? FontRole::Callout : FontRole::Title3), hint), 0,
        Qt::AlignHCenter);
    if (inFlowRow())
        return hint;
    Divider *divider = makeDivider(hint);
    divider->setMaximumWidth(200);
    divider->setColor(withAlpha(palette().color(QPalette::WindowText), 0.15f));
    column->addWidget(divider, 0, Qt::AlignHCenter);
    struct Row {
        const char *mime;
        const char *key;
    };
    // The keys are only marked with QT_TRANSLATE_NOOP; UiText::tr translates each one when its
    // label is built.
    static const Row rows[] = {
        { "text/plain", QT_TRANSLATE_NOOP("UiText", "**.txt**: そのまま読み込まれます") },
        { "text/csv",
            QT_TRANSLATE_NOOP("UiText", "**.csv**: 区切り文字が除去されて読み込まれます") },
        { "application/rtf",
            QT_TRANSLATE_NOOP("UiText", "**.rtf**: 装飾類が除去されて読み込まれます") },
    };
    auto *list = new QVBoxLayout;
    list->setContentsMargins(8, 8, 8, 8);
    for (const Row &row : rows) {
        auto *line = new QHBoxLayout;
        auto *icon = new QLabel(hint);
        // A type that has no icon shows the generic document symbol.
        QIcon typeIcon = FileFacts::cachedIconForType(QString::fromLatin1(row.mime));
        if (typeIcon.isNull())
            typeIcon = Symbols::icon(QStringLiteral("doc.text"));
        icon->setPixmap(typeIcon.pixmap(QSize(20, 20)));
        auto *label = new QLabel(hintMarkupToHtml(UiText::tr(row.key)), hint);
        label->setTextFormat(Qt::RichText);
        label->setFont(roleFont(FontRole::Subheadline));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, ThemeColors::secondaryText());
        label->setPalette(p);
        line->addWidget(icon);
        line->addWidget(label, 1);
        list->addLayout(line);
    }
    column->addLayout(list);
    return hint;
}

void FromDataTextEditor::refresh(const RuleConfig &rule)
{
    const QString &text = rule.fromDataTextDataContents;
    // Same storage: the text the editor holds already (no copy compared).
    const bool same
        = (text.constData() == m_shownText.constData() && text.size() == m_shownText.size())
        || text == m_shownText;
    // The same text skips showText, so the cursor and undo steps survive, but the empty state is
    // set on every refresh.
    if (!same)
        showText(text);
    setEmpty(text.isEmpty());
}

void FromDataTextEditor::showText(const QString &text)
{
    m_shownText = text;
    const bool large = isLargeText(text);
    {
        const QSignalBlocker blocker(m_edit);
        // A large text goes only to the line model, and the edit is emptied, so the edit never
        // lays out the large text; the blocker keeps setPlainText from running onEdited and
        // writing the rule.
        m_edit->setPlainText(large ? QString() : text);
    }
    m_lines->setText(large ? text : QString());
    m_edit->setVisible(!large);
    m_linesView->setVisible(large);
    m_largeNote->setVisible(large);
    updateHeight();
}

bool FromDataTextEditor::isLargeText(const QString &text)
{
    // For example, a text of 500,000 characters with 20,000 LFs is large because of its lines, and
    // one of 1,100,000 characters on a single line is large because of its size.
    if (text.size() > kLargeTextChars)
        return true;
    return text.count(u'\n') >= kLargeTextLines;
}

void FromDataTextEditor::onEdited()
{
    // m_shownText is set before the write, so when this text comes back through refresh() it
    // matches and the edit is left alone; the whole text is stored on every change.
    m_shownText = m_edit->storedText();
    setEmpty(m_shownText.isEmpty());
    updateHeight();
    const QString text = m_shownText;
    binding()->update([text](RuleConfig &r) { r.fromDataTextDataContents = text; });
}

void FromDataTextEditor::updateStates()
{
    FromDataFrame::updateStates();
    // The chosen encoding is used only by a load, and a load takes an empty editor, so the picker
    // follows the empty state.
    encodingPicker()->setEnabled(isEmpty());
}

void FromDataTextEditor::applyFont()
{
    m_edit->setFont(fromDataFont(settings()->fontSize(), settings()->useMonospace()));
    // The list takes the edit's resolved font, so switching between the two views keeps the same
    // look.
    m_linesView->setFont(m_edit->font());
    updateHeight();
}

void FromDataTextEditor::updateHeight()
{
    // Outside a flow row, the edit keeps its 120-pixel minimum and grows with the layout; the fit
    // toggle plays no part.
    if (!inFlowRow()) {
        m_edit->setMinimumHeight(120);
        m_edit->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const bool fit = fitHeightToggle() && fitHeightToggle()->isChecked();
    const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_edit->setVerticalScrollBarPolicy(policy);
    m_edit->setHorizontalScrollBarPolicy(policy);
    // When not fitted, the edit is 120 to 200 pixels high and scrolls inside that.
    if (!fit) {
        m_edit->setMinimumHeight(120);
        m_edit->setMaximumHeight(200);
        return;
    }
    // The plain-text layout measures its document in lines.
    const qreal lines = m_edit->document()->documentLayout()->documentSize().height();
    // For example, 10 lines at a line spacing of 17 px, with a document margin of 4 and no
    // contents margins, give ceil(170 + 8) + 0 + 0 + 2 = 180.
    const int height = qCeil(lines * m_edit->fontMetrics().lineSpacing()
                           + 2 * m_edit->document()->documentMargin())
        + m_edit->contentsMargins().top() + m_edit->contentsMargins().bottom() + 2;
    // The fitted height becomes the minimum, never below 120, and the maximum is lifted so the
    // layout can grant that height.
    m_edit->setMinimumHeight(qMax(120, height));
    m_edit->setMaximumHeight(QWIDGETSIZE_MAX);
}

void FromDataTextEditor::loadTextFile(const QString &path)
{
    // The request is dropped when beginLoad() refuses it.
    if (!beginLoad())
        return;
    // The encoding is read on this thread and copied into the task, so the worker never touches
    // the settings.
    const TextEncodingPreference encoding = settings()->encoding();
    m_watcher.setFuture(
        QtConcurrent::run([path, encoding] { return fromdata::loadTextFile(path, encoding); }));
}

void FromDataTextEditor::onLoaded()
{
    // Runs on the GUI thread, through the watcher's finished signal, once the task is done.
    fromdata::TextLoad load = m_watcher.result();
    bool stored = false;
    if (load.error) {
        fromdata::reportLoadFailure(*load.error);
        showMessage(*load.error);
    } else {
        // The fallback changes the shared encoding setting for every text editor of this store,
        // even when the text is not stored below.
        if (load.fellBackToAutomatic)
            settings()->setEncoding(TextEncodingPreference::automatic());
        // An empty text, whether from a passed-over type or an empty file, stores nothing, and the
        // load ends as not stored.
        if (load.text && !load.text->isEmpty()) {
            const std::optional<RuleConfig> rule = binding()->get();
            // The user may have typed while the file was read: keep their text.
            if (rule && rule->fromDataTextDataContents.isEmpty()) {
                const QString text = *load.text;
                binding()->update([text](RuleConfig &r) { r.fromDataTextDataContents = text; });
                stored = true;
            }
        }
    }
    // Runs on every path, the error path included, and is told whether the rule took the text.
    endLoad(stored);
}

bool FromDataTextEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Any font change of the edit measures the fitted height again.
    if (watched == m_edit && event->type() == QEvent::FontChange)
        updateHeight();
    return FromDataFrame::eventFilter(watched, event);
}
