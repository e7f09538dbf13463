#pragma once
// The option sections several rule kinds share. Each shows the values it is
// given (set…) and reports the user's changes (…Edited); hidden rows keep
// their values.

#include "editors/forms/brzformsection.h"

class BRZNewExtensionTextField;
class QCheckBox;
class QLabel;

// "拡張子を保持"; while off, the new extension and "元の拡張子を付加".
class BRZSectionKeepExtension : public BRZFormSection {
    Q_OBJECT

public:
    explicit BRZSectionKeepExtension(QWidget *parent = nullptr);
    void setValues(bool isKeepOrgExt, bool isAddOrgExt, const QString &newExt);

    QCheckBox *keepToggle() const { return m_keep; }
    BRZNewExtensionTextField *newExtField() const { return m_newExt; }
    QCheckBox *addToggle() const { return m_add; }

signals:
    void isKeepOrgExtEdited(bool on);
    void isAddOrgExtEdited(bool on);
    void newExtEdited(const QString &text);

private:
    QCheckBox *m_keep;
    BRZNewExtensionTextField *m_newExt;
    QCheckBox *m_add;
};

// One toggle section: "拡張子を対象に含める".
class BRZSectionIncludesExtension : public BRZFormSection {
    Q_OBJECT

public:
    explicit BRZSectionIncludesExtension(QWidget *parent = nullptr);
    void setValue(bool isIncludesExt);
    QCheckBox *toggle() const { return m_toggle; }

signals:
    void isIncludesExtEdited(bool on);

private:
    QCheckBox *m_toggle;
};

// One toggle section: "アルファベットの大文字と小文字を無視".
class BRZSectionIgnoresCase : public BRZFormSection {
    Q_OBJECT

public:
    explicit BRZSectionIgnoresCase(QWidget *parent = nullptr);
    void setValue(bool ignoresCase);
    QCheckBox *toggle() const { return m_toggle; }

signals:
    void ignoresCaseEdited(bool on);

private:
    QCheckBox *m_toggle;
};

// A dimmed note that there is nothing to set.
class BRZSectionNoOptions : public BRZFormSection {
    Q_OBJECT

public:
    explicit BRZSectionNoOptions(QWidget *parent = nullptr);
};

// Sets a toggle's shown state without reporting it.
void showChecked(QCheckBox *toggle, bool on);
