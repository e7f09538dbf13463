#pragma once
// The position of a piece in a name: the edge counted from ("先頭から" /
// "末尾から") and the character position (1 = at that edge). Compact: one
// row of a pop-up and the number (flow cards). Sectioned: a form section
// headed by the title, with a radio group "起点の方向" and the number
// "位置". Both write the same two values; neither touches the other value
// when one changes.

#include "editors/editorlayout.h"
#include "rules/horizontaledge.h"

#include <QWidget>

class BRZFormSection;
class BRZStepper;
class QButtonGroup;
class QComboBox;
class QRadioButton;

class BRZPickerPosition : public QWidget {
    Q_OBJECT

public:
    // `title` is given translated.
    BRZPickerPosition(
        const QString &title, EditorLayout editorLayout, QWidget *parent = nullptr);

    void setPosition(HorizontalEdge position);
    void setInsertIndex(qint64 index);
    HorizontalEdge position() const { return m_position; }
    EditorLayout editorLayout() const
    {
        return m_section ? EditorLayout::sectioned : EditorLayout::compact;
    }

    // Compact layout only.
    QComboBox *positionPopUp() const { return m_popUp; }
    // Sectioned layout only.
    BRZFormSection *section() const { return m_section; }
    QRadioButton *radioButton(HorizontalEdge edge) const;
    BRZStepper *indexStepper() const { return m_index; }

signals:
    void positionEdited(HorizontalEdge position);
    void insertIndexEdited(qint64 index);

private:
    HorizontalEdge m_position = HorizontalEdge::leading;
    QComboBox *m_popUp = nullptr;
    BRZFormSection *m_section = nullptr;
    QButtonGroup *m_radios = nullptr;
    BRZStepper *m_index = nullptr;
};
