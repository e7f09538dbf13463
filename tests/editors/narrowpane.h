#pragma once
// Editors shown as the rule pane shows them at its narrowest, in English
// (whose option texts are the longest), with a fixed text size so that the
// check does not hang on this machine's default font.

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

namespace narrowpane {

// The rule pane's least width, as the main window sets it.
constexpr int paneWidth = 380;

// The English table and a 14-pixel application font while it lives.
class English {
public:
    English()
        : m_font(QApplication::font())
    {
        m_loaded = m_table.load(QStringLiteral(":/i18n/brisalo_en.qm"));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_table);
        QFont font = m_font;
        font.setPixelSize(14);
        QApplication::setFont(font);
    }
    ~English()
    {
        QCoreApplication::removeTranslator(&m_table);
        QApplication::setFont(m_font);
    }
    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_table;
    QFont m_font;
    bool m_loaded = false;
};

// Lays `editor` out at the pane's least width; true once every scroll area
// in it has no sideways range (nothing sticks out past the pane).
inline bool fitsThePane(QWidget *editor)
{
    editor->resize(paneWidth, 700);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor))
        return false;
    return QTest::qWaitFor(
        [editor] {
            QApplication::processEvents();
            for (QScrollArea *area : editor->findChildren<QScrollArea *>()) {
                if (area->isVisible() && area->horizontalScrollBar()->maximum() > 0)
                    return false;
            }
            return true;
        },
        1000);
}

} // namespace narrowpane
