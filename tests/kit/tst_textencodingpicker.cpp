/*
 * Tests TextEncodingPicker: the rows and sections of its list, what screen readers get from that
 * list, its grouping helper, and bindToSetting, which keeps an encoding choice in the user
 * defaults as an integer raw value. Binding reads the stored value at once, but an automatic value
 * is acted on only when the picker is shown. When exporting, that value is replaced by UTF-8 and
 * written back; when importing, it is left alone. init clears the export key before each test so
 * stored values do not carry over.
 */
#include "kit/textencodingpicker.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

// The picker's list as lines: "# title" for a section header, the row text
// otherwise.
QStringList rowsOf(const TextEncodingPicker &picker)
{
    QStringList out;
    // The combo's model holds header and encoding rows together, so one pass over it yields the
    // list as the user sees it.
    const QAbstractItemModel *model = picker.comboBox()->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i, 0);
        // A row with SectionTitleRole data is a section header; any other row is shown by its
        // display text.
        const QVariant section = index.data(TextEncodingPicker::SectionTitleRole);
        out.append(section.isValid() ? "# " + section.toString() : index.data().toString());
    }
    return out;
}

int rowOf(const TextEncodingPicker &picker, const QString &text)
{
    // Gives -1 when no row has that text, as QStringList::indexOf does.
    return rowsOf(picker).indexOf(text);
}

const QString exportKey = QStringLiteral("exportCsvTextEncoding");

} // namespace

class TestTextEncodingPicker : public QObject {
    Q_OBJECT

    SettingsStore &store() { return UserDefaults::standard(); }

private slots:
    // Runs before every test function and before every data row, so each starts with no stored
    // export encoding.
    void init() { store().remove(exportKey); }

    void rawValues()
    {
        // Raw value 0 means automatic; 8 round-trips as Shift JIS and 2 means nextstep, and the
        // later tests also rely on 4 for UTF-8 and 5 for Latin1.
        QVERIFY(TextEncodingPreference::fromRawValue(0).isAutomatic());
        const auto sjis = TextEncodingPreference::fromRawValue(8);
        QCOMPARE(sjis.encoding(), StringEncoding::shiftJIS);
        QCOMPARE(sjis.rawValue(), qint64(8));
        QCOMPARE(TextEncodingPreference::fromRawValue(2).encoding(), StringEncoding::nextstep);
    }

    void sectionsAndRows()
    {
        // The eight encodings offered for export, in the order they appear in the list.
        const QStringList eight { "Shift_JIS", "EUC-JP", "ISO-2022-JP", "UTF-8", "UTF-16", "ASCII",
            "Latin1", "Windows-1252" };
        // Importing puts the automatic row before the first section; exporting leaves that row
        // out.
        TextEncodingPicker importing(
            TextEncodingPicker::TextEncodingPurpose::importing, "Text Encoding:", "Automatic");
        // No tables are installed here, so the names are their Japanese keys.
        QCOMPARE(rowsOf(importing),
            (QStringList { "Automatic", "# 日本語", "Shift_JIS", "EUC-JP", "ISO-2022-JP",
                "# Unicode", "UTF-8", "UTF-16", "# 欧米", "ASCII", "Latin1", "Windows-1252" }));
        TextEncodingPicker exporting(
            TextEncodingPicker::TextEncodingPurpose::exporting, "Text Encoding:", "Automatic");
        QStringList exportRows = rowsOf(exporting);
        QVERIFY(!exportRows.contains("Automatic"));
        // Dropping the "# " header lines leaves only the encoding rows to compare.
        exportRows.removeIf([](const QString &row) { return row.startsWith("# "); });
        QCOMPARE(exportRows, eight);
        // Section headers cannot be chosen.
        const auto *model = qobject_cast<QStandardItemModel *>(importing.comboBox()->model());
        // Header items lack ItemIsSelectable, which is what keeps them from being chosen.
        QVERIFY(!(model->item(rowOf(importing, "# Unicode"))->flags() & Qt::ItemIsSelectable));
        QCOMPARE(
            importing.findChild<QLabel *>("textEncodingPickerTitle")->text(), "Text Encoding:");
    }

    // A screen reader hears the section titles as headings, the encodings
    // (and the automatic row) as the list's items.
    void accessibleRolesOfTheList()
    {
        TextEncodingPicker picker(
            TextEncodingPicker::TextEncodingPurpose::importing, "Text Encoding:", "Automatic");
        // Queries the accessibility interface of the combo's popup view, which holds the same rows
        // as the model.
        QAccessibleInterface *list
            = QAccessible::queryAccessibleInterface(picker.comboBox()->view());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QStringList heard;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *row = list->child(i);
            QVERIFY(row && row->isValid());
            // Each row must report its own index and the list as its parent, so that navigation in
            // both directions agrees.
            QCOMPARE(list->indexOfChild(row), i);
            QCOMPARE(row->parent(), list);
            QVERIFY(row->role() == QAccessible::Heading || row->role() == QAccessible::ListItem);
            const bool heading = row->role() == QAccessible::Heading;
            // Headings are reported as not selectable and items as selectable, matching the
            // model's flags.
            QCOMPARE(row->state().selectable, !heading);
            heard << (heading ? "# " : "") + row->text(QAccessible::Name);
        }
        QCOMPARE(heard,
            (QStringList { "Automatic", "# 日本語", "Shift_JIS", "EUC-JP", "ISO-2022-JP",
                "# Unicode", "UTF-8", "UTF-16", "# 欧米", "ASCII", "Latin1", "Windows-1252" }));
        // Asking for the child one past the end must give nullptr.
        QCOMPARE(list->child(list->childCount()), nullptr);
    }

    void grouping()
    {
        const QHash<StringEncoding, QString> names {
            { StringEncoding::shiftJIS, "Japanese (Shift JIS)" },
            { StringEncoding::utf8, "Unicode (UTF-8)" },
            { StringEncoding::japaneseEUC, "  Japanese  （EUC）" },
            { StringEncoding::ascii, "Plain" },
            { StringEncoding::isoLatin1, "" },
            { StringEncoding::utf16, "Unicode(UTF-16)" },
        };
        // Groups are named by the text before a parenthesis, with full-width parentheses, missing
        // spaces and extra spaces handled; a name without one forms its own group, and an empty
        // name gives an empty title.
        const auto groups = TextEncodingPicker::groupEncodings(
            { StringEncoding::shiftJIS, StringEncoding::utf8, StringEncoding::japaneseEUC,
                StringEncoding::ascii, StringEncoding::isoLatin1, StringEncoding::utf16 },
            [&](StringEncoding e) { return names.value(e); });
        using G = TextEncodingPicker::EncodingGroup;
        // Groups keep the order in which their first member appears, and members keep the order
        // they were given in.
        QCOMPARE(groups,
            (QList<G> { G { "Japanese", { StringEncoding::shiftJIS, StringEncoding::japaneseEUC } },
                G { "Unicode", { StringEncoding::utf8, StringEncoding::utf16 } },
                G { "Plain", { StringEncoding::ascii } },
                G { "", { StringEncoding::isoLatin1 } } }));
    }

    void exportingShownWithAutomaticWritesUtf8()
    {
        // Raw value 0 stores automatic, so the shiftJIS default given to bindToSetting below is
        // not used.
        UserDefaults::save(store(), exportKey, qint64(0));
        TextEncodingPicker picker(TextEncodingPicker::TextEncodingPurpose::exporting, "T", "A");
        picker.bindToSetting(
            store(), exportKey, TextEncodingPreference::specific(StringEncoding::shiftJIS));
        QVERIFY(picker.selection().isAutomatic());
        // Before the picker is shown, nothing is selected and the bound selection is still
        // automatic.
        QCOMPARE(picker.comboBox()->currentIndex(), -1);
        QSignalSpy changed(&picker, &TextEncodingPicker::selectionChanged);
        picker.show();
        // Showing an export picker replaces automatic with UTF-8, writes raw value 4, and emits
        // selectionChanged exactly once.
        QCOMPARE(UserDefaults::load<qint64>(store(), exportKey), qint64(4));
        QCOMPARE(picker.comboBox()->currentText(), "UTF-8");
        QCOMPARE(changed.count(), 1);
    }

    void importingShownWithAutomaticChangesNothing()
    {
        const QString key = "fromDataSelectedTextEncoding";
        store().remove(key);
        TextEncodingPicker picker(TextEncodingPicker::TextEncodingPurpose::importing, "T", "Auto");
        picker.bindToSetting(store(), key, TextEncodingPreference::automatic());
        picker.show();
        QCOMPARE(picker.comboBox()->currentText(), "Auto");
        // Showing an import picker selects its automatic row and leaves the key uncreated.
        QVERIFY(!store().contains(key));
    }

    void storedEncodingNotOfferedSelectsNothingAndStays_data()
    {
        QTest::addColumn<TextEncodingPicker::TextEncodingPurpose>("purpose");
        QTest::newRow("exporting") << TextEncodingPicker::TextEncodingPurpose::exporting;
        QTest::newRow("importing") << TextEncodingPicker::TextEncodingPurpose::importing;
    }
    // Raw value 2 (nextstep) is not among the offered encodings: for either purpose no row is
    // current, the selection keeps 2, the store is not rewritten and no signal fires.
    void storedEncodingNotOfferedSelectsNothingAndStays()
    {
        QFETCH(TextEncodingPicker::TextEncodingPurpose, purpose);
        UserDefaults::save(store(), exportKey, qint64(2));
        TextEncodingPicker picker(purpose, "T", "A");
        picker.bindToSetting(store(), exportKey, TextEncodingPreference::automatic());
        QSignalSpy changed(&picker, &TextEncodingPicker::selectionChanged);
        picker.show();
        QCOMPARE(picker.comboBox()->currentIndex(), -1);
        QCOMPARE(picker.selection().rawValue(), qint64(2));
        QCOMPARE(UserDefaults::load<qint64>(store(), exportKey), qint64(2));
        QCOMPARE(changed.count(), 0);
    }

    void storedValuesAndChoices()
    {
        UserDefaults::save(store(), exportKey, qint64(8));
        TextEncodingPicker picker(TextEncodingPicker::TextEncodingPurpose::exporting, "T", "A");
        picker.bindToSetting(store(), exportKey, TextEncodingPreference::automatic());
        picker.show();
        QCOMPARE(picker.comboBox()->currentText(), "Shift_JIS");
        QSignalSpy changed(&picker, &TextEncodingPicker::selectionChanged);
        const int latin1 = rowOf(picker, "Latin1");
        // setCurrentIndex on its own does not emit activated, so the test emits it as a user's
        // choice would; the picker then saves Latin1 as raw value 5 and emits once.
        picker.comboBox()->setCurrentIndex(latin1);
        emit picker.comboBox()->activated(latin1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(UserDefaults::load<qint64>(store(), exportKey), qint64(5));
    }

    void unreadableStoredValueGivesDefaultAndIsKept()
    {
        // A string where an integer is expected cannot be read, so the picker shows the bound
        // default Shift_JIS and leaves the string stored unchanged.
        UserDefaults::save(store(), exportKey, QStringLiteral("abc"));
        TextEncodingPicker picker(TextEncodingPicker::TextEncodingPurpose::exporting, "T", "A");
        picker.bindToSetting(
            store(), exportKey, TextEncodingPreference::specific(StringEncoding::shiftJIS));
        picker.show();
        QCOMPARE(picker.comboBox()->currentText(), "Shift_JIS");
        QCOMPARE(UserDefaults::load<QString>(store(), exportKey), QStringLiteral("abc"));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestTextEncodingPicker)
#include "tst_textencodingpicker.moc"
