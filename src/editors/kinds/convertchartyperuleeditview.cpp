/*
 * Builds the two convertCharType rule editors and the label helpers they share.
 * ConvertCharTypeControls owns the target checkboxes, the per-symbol selector and the extension
 * and no-options sections, and binds each to one RuleConfig field through the given update
 * callback. The compact view adds a kind combo box and a direction combo box whose item texts
 * refresh rewrites from convertDirectionLabels. The legacy view shows the direction as two radio
 * buttons and lays the controls out as BRZForm sections. In both, refresh writes values into the
 * view's own widgets, then calls the shared refresh, then sets visibility from the kind.
 */
#include "editors/kinds/convertchartyperuleeditview.h"

#include "editors/forms/brzformsection.h"
#include "editors/forms/brzsections.h"
#include "editors/forms/eachsymbolselector.h"
#include "kit/divider.h"
#include "kit/optionbuttons.h"
#include "rules/uitext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using Kind = RuleConfig::CharConvertKind;

// Order of the kinds in the compact combo box. Each item carries the kind's int value as data, so
// refresh finds the row by data rather than by position.
constexpr Kind kinds[] = { Kind::widthOfEisu, Kind::widthOfKatakana, Kind::caseSize,
    Kind::titleCase, Kind::hiraganaToKatakana };

// The height of a direction option on one line; a long one wraps onto more.
constexpr int directionLabelHeight = 20;

QString kindTitle()
{
    return UiText::tr("変換の種類");
}
QString directionTitle()
{
    return UiText::tr("変換方向");
}

} // namespace

QStringList convertDirectionLabels(RuleConfig::CharConvertKind kind)
{
    switch (kind) {
    case Kind::widthOfEisu:
        return { UiText::tr("全角 → 半角（ＡＢ１２！？＊ → AB12!?*）"),
            UiText::tr("半角 → 全角（AB12!?* → ＡＢ１２！？＊）") };
    case Kind::widthOfKatakana:
        return { UiText::tr("全角 → 半角（カタカナ → ｶﾀｶﾅ）"),
            UiText::tr("半角 → 全角（ｶﾀｶﾅ → カタカナ）") };
    case Kind::caseSize:
        return { UiText::tr("大文字 → 小文字（ABCＡＢＣ → abcａｂｃ）"),
            UiText::tr("小文字 → 大文字（abcａｂｃ → ABCＡＢＣ）") };
    case Kind::titleCase:
        // An empty list makes both views hide the direction control.
        return {};
    case Kind::hiraganaToKatakana:
        return { UiText::tr("ひらがな → カタカナ（ひらがな → ヒラガナ）"),
            UiText::tr("カタカナ → ひらがな（カタカナｶﾀｶﾅ → かたかなｶﾀｶﾅ）") };
    }
    // Reached only when kind holds a value outside the listed enumerators; it yields no labels,
    // like title case.
    return {};
}

QString convertKindLabel(RuleConfig::CharConvertKind kind)
{
    // A pop-up row holds text only: the arrows symbol stands in the text as
    // the arrows character it depicts.
    const RuleConfig::ImageTitle title = RuleConfig::title(kind);
    // The before and after texts are converted to UTF-8 and passed through UiText::tr, so they are
    // looked up as translation keys.
    QString label = UiText::tr(title.before.toUtf8().constData());
    if (!title.systemImage.isEmpty())
        label += QStringLiteral("⇄");
    // A title without an after text ends the label at the arrow, or at the before text when there
    // is no image either.
    if (!title.after.isEmpty())
        label += UiText::tr(title.after.toUtf8().constData());
    return label;
}

// Every widget starts as a child of the editor. The selector receives update itself and sends its
// own changes, while the checkboxes are connected below.
ConvertCharTypeControls::ConvertCharTypeControls(
    RuleEditView *editor, const std::function<void(const RuleBinding::Change &)> &update)
    : QObject(editor)
    , alphabets(new OptionCheckBox(UiText::tr("アルファベット"), editor))
    , digits(new OptionCheckBox(UiText::tr("アラビア数字"), editor))
    , symbols(new OptionCheckBox(UiText::tr("記号類"), editor))
    , selector(new EachSymbolSelector(update, editor))
    , halfKatakana(
          new OptionCheckBox(UiText::tr("半角カタカナを対象に含む（ｶﾀｶﾅ → かたかな）"), editor))
    , includesExtension(new BRZSectionIncludesExtension(editor))
    , noOptions(new BRZSectionNoOptions(editor))
{
    alphabets->setObjectName(QStringLiteral("isIncludesAlphabets"));
    digits->setObjectName(QStringLiteral("isIncludesDigits"));
    symbols->setObjectName(QStringLiteral("isIncludesSymbols"));
    halfKatakana->setObjectName(QStringLiteral("isIncludesHalfKatakana"));

    // bindToggle takes a pointer to a bool member of RuleConfig, so each checkbox sets only its
    // own field; the change applies the captured member pointer with r.*field.
    const auto bindToggle = [this, update](QCheckBox *toggle, bool RuleConfig::*field) {
        connect(toggle, &QCheckBox::clicked, this,
            [update, field](bool on) { update([field, on](RuleConfig &r) { r.*field = on; }); });
    };
    bindToggle(alphabets, &RuleConfig::convertCharTypeIsIncludesAlphabets);
    bindToggle(digits, &RuleConfig::convertCharTypeIsIncludesDigits);
    bindToggle(symbols, &RuleConfig::convertCharTypeIsIncludesSymbols);
    bindToggle(halfKatakana, &RuleConfig::convertCharTypeIsIncludesHalfKatakana);
    connect(includesExtension, &BRZSectionIncludesExtension::isIncludesExtEdited, this,
        [update](
            bool on) { update([on](RuleConfig &r) { r.convertCharTypeIsIncludesExt = on; }); });
}

void ConvertCharTypeControls::refresh(const RuleConfig &rule)
{
    showChecked(alphabets, rule.convertCharTypeIsIncludesAlphabets);
    showChecked(digits, rule.convertCharTypeIsIncludesDigits);
    showChecked(symbols, rule.convertCharTypeIsIncludesSymbols);
    showChecked(halfKatakana, rule.convertCharTypeIsIncludesHalfKatakana);
    selector->refresh(rule);
    includesExtension->setValue(rule.convertCharTypeIsIncludesExt);
    const Kind kind = rule.convertCharTypeConvertKind;
    // The extension section shows only for widthOfEisu and caseSize, and the no-options note only
    // for titleCase, so widthOfKatakana and hiraganaToKatakana show neither.
    includesExtension->setVisible(kind == Kind::widthOfEisu || kind == Kind::caseSize);
    noOptions->setVisible(kind == Kind::titleCase);
}

// The member initializers run in declaration order, with m_form before m_direction, so m_form
// already exists when it becomes the direction box's parent.
ConvertCharTypeRuleEditView::ConvertCharTypeRuleEditView(RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_kind(new QComboBox(this))
    , m_form(new BRZFormSection(this))
    , m_direction(new QComboBox(m_form))
{
    setObjectName(QStringLiteral("convertCharTypeRuleEditView"));
    m_kind->setObjectName(QStringLiteral("convertKind"));
    m_kind->setAccessibleName(kindTitle());
    for (Kind kind : kinds)
        m_kind->addItem(convertKindLabel(kind), int(kind));
    m_direction->setObjectName(QStringLiteral("direction"));
    m_direction->setAccessibleName(directionTitle());
    // Two items with empty text, carrying false and then true as data. Refresh fills in the texts
    // for the current kind, so the item count stays two for every kind.
    m_direction->addItem(QString(), false);
    m_direction->addItem(QString(), true);
    m_controls = new ConvertCharTypeControls(
        this, [this](const RuleBinding::Change &change) { update(change); });

    auto *kindSection = new BRZFormSection(this);
    kindSection->setObjectName(QStringLiteral("kindSection"));
    kindSection->setGrouped(false);
    kindSection->addRow(kindTitle(), m_kind);

    m_form->setObjectName(QStringLiteral("convertForm"));
    m_form->setGrouped(false);
    m_form->addRow(directionTitle(), m_direction);
    m_form->addRow(m_controls->alphabets);
    m_form->addRow(m_controls->digits);
    m_form->addRow(m_controls->symbols);
    m_form->addRow(m_controls->selector);
    m_form->addRow(m_controls->halfKatakana);
    m_controls->includesExtension->setGrouped(false);
    m_controls->noOptions->setGrouped(false);
    // The note takes the whole width of the card, centred.
    m_controls->noOptions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The note is looked up by object name; when no child with that name exists, its alignment is
    // left as it was.
    if (auto *note = m_controls->noOptions->findChild<QLabel *>(QStringLiteral("noOptionsNote")))
        note->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(kindSection);
    column->addWidget(makeDivider(this));
    column->addWidget(m_form);
    column->addWidget(m_controls->includesExtension);
    column->addWidget(m_controls->noOptions);

    // Only the kind changes: the direction and targets keep their values and
    // take the meaning of the new kind.
    connect(m_kind, &QComboBox::activated, this, [this](int row) {
        // The row's data is the kind's int value, converted back to the enum.
        const auto kind = Kind(m_kind->itemData(row).toInt());
        update([kind](RuleConfig &r) { r.convertCharTypeConvertKind = kind; });
    });
    connect(m_direction, &QComboBox::activated, this, [this](int row) {
        // Row 0 carries false and row 1 true, so the chosen row maps straight to
        // convertCharTypeIsReverse.
        const bool reverse = m_direction->itemData(row).toBool();
        update([reverse](RuleConfig &r) { r.convertCharTypeIsReverse = reverse; });
    });
    refreshFromBinding();
}

void ConvertCharTypeRuleEditView::refresh(const RuleConfig &rule)
{
    const Kind kind = rule.convertCharTypeConvertKind;
    const QStringList directions = convertDirectionLabels(kind);
    {
        // Both combo boxes are set inside one scope with their signals blocked. The blockers are
        // released at the closing brace, before the shared controls refresh.
        const QSignalBlocker kindBlocker(m_kind);
        m_kind->setCurrentIndex(m_kind->findData(int(kind)));
        const QSignalBlocker directionBlocker(m_direction);
        // For title case the list is empty, so both items keep the previous kind's texts; the form
        // is hidden below in that case.
        for (int i = 0; i < directions.size(); ++i)
            m_direction->setItemText(i, directions.at(i));
        // The row is chosen from the stored bool rather than by findData; this depends on row 0
        // being false and row 1 true.
        m_direction->setCurrentIndex(rule.convertCharTypeIsReverse ? 1 : 0);
    }
    m_controls->refresh(rule);

    const bool eisu = kind == Kind::widthOfEisu;
    // Title case hides the whole form, so the per-row visibility below matters only for the other
    // kinds.
    m_form->setVisible(kind != Kind::titleCase);
    m_form->setRowVisible(m_direction, !directions.isEmpty());
    m_form->setRowVisible(m_controls->alphabets, eisu);
    m_form->setRowVisible(m_controls->digits, eisu);
    m_form->setRowVisible(m_controls->symbols, eisu);
    // The per-symbol selector shows only for widthOfEisu with symbols included. For example,
    // widthOfEisu with symbols off hides it without changing the rule.
    m_form->setRowVisible(m_controls->selector, eisu && rule.convertCharTypeIsIncludesSymbols);
    m_form->setRowVisible(m_controls->halfKatakana, kind == Kind::hiraganaToKatakana);
}

// There is no kind picker here. The direction is a QButtonGroup of two radio buttons with ids 0
// for forward and 1 for reverse.
ConvertCharTypeRuleLegacyEditView::ConvertCharTypeRuleLegacyEditView(
    RuleBindingPtr binding, QWidget *parent)
    : RuleEditView(std::move(binding), parent)
    , m_directionSection(new BRZFormSection(this))
    , m_direction(new QButtonGroup(this))
    , m_halfKatakanaSection(new BRZFormSection(this))
    , m_charKinds(new BRZFormSection(this))
{
    setObjectName(QStringLiteral("convertCharTypeRuleLegacyEditView"));
    m_controls = new ConvertCharTypeControls(
        this, [this](const RuleBinding::Change &change) { update(change); });

    m_directionSection->setObjectName(QStringLiteral("directionSection"));
    auto *radios = new QWidget(m_directionSection);
    radios->setObjectName(QStringLiteral("direction"));
    radios->setAccessibleName(directionTitle());
    auto *radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    // The loop index serves as both the button id and the reverse flag. The buttons start without
    // text, and refresh supplies it.
    for (int reverse = 0; reverse < 2; ++reverse) {
        auto *button = new OptionRadioButton(radios);
        button->setObjectName(
            reverse ? QStringLiteral("directionReverse") : QStringLiteral("directionForward"));
        button->setSingleLineHeight(directionLabelHeight);
        m_direction->addButton(button, reverse);
        radioColumn->addWidget(button);
    }
    m_directionSection->addRow(directionTitle(), radios);

    m_halfKatakanaSection->setObjectName(QStringLiteral("halfKatakanaSection"));
    m_halfKatakanaSection->addRow(m_controls->halfKatakana);

    m_charKinds->setObjectName(QStringLiteral("charKindsSection"));
    m_charKinds->setHeader(UiText::tr("文字種"));
    m_charKinds->addRow(m_controls->alphabets);
    m_charKinds->addRow(m_controls->digits);
    m_charKinds->addRow(m_controls->symbols);
    m_charKinds->addRow(m_controls->selector);

    auto *form = new BRZForm(this);
    form->addSection(m_directionSection);
    form->addSection(m_halfKatakanaSection);
    form->addSection(m_charKinds);
    form->addSection(m_controls->includesExtension);
    form->addSection(m_controls->noOptions);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);

    // idClicked reports the id given in addButton, so id 1 means reverse.
    connect(m_direction, &QButtonGroup::idClicked, this, [this](int id) {
        const bool reverse = id == 1;
        update([reverse](RuleConfig &r) { r.convertCharTypeIsReverse = reverse; });
    });
    refreshFromBinding();
}

QRadioButton *ConvertCharTypeRuleLegacyEditView::directionButton(bool isReverse) const
{
    return qobject_cast<QRadioButton *>(m_direction->button(isReverse ? 1 : 0));
}

void ConvertCharTypeRuleLegacyEditView::refresh(const RuleConfig &rule)
{
    const Kind kind = rule.convertCharTypeConvertKind;
    const QStringList directions = convertDirectionLabels(kind);
    // For title case the loop does nothing and the radio texts stay as before; the direction
    // section is hidden below.
    for (int i = 0; i < directions.size(); ++i)
        directionButton(i == 1)->setText(directions.at(i));
    // setChecked does not emit idClicked, and the group is exclusive, so checking one button
    // unchecks the other without sending a change back.
    directionButton(rule.convertCharTypeIsReverse)->setChecked(true);
    m_controls->refresh(rule);

    // The kind is the preset's; the template number is not read.
    m_directionSection->setVisible(!directions.isEmpty());
    m_halfKatakanaSection->setVisible(kind == Kind::hiraganaToKatakana);
    m_charKinds->setVisible(kind == Kind::widthOfEisu);
    // The selector row follows the symbols flag, inside a section that shows only for widthOfEisu.
    m_charKinds->setRowVisible(m_controls->selector, rule.convertCharTypeIsIncludesSymbols);
}
