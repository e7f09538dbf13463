#pragma once
// Single-line text inputs of the rule editors. BRZStringTextField writes the
// text as typed; BRZItemNameTextField drops tabs and colons (text that
// becomes part of an item name); BRZNewExtensionTextField keeps a leading
// "." on every non-empty text. A correction is applied to the field at once,
// with the cursor kept where the user was typing.
//
// setText() is for showing the stored text (it emits nothing and keeps the
// cursor and the undo steps when the text is already shown); textEdited()
// reports the user's change after correction.

#include <QLineEdit>

#include <optional>

class BRZStringTextField : public QLineEdit {
    Q_OBJECT

public:
    // Texts are given translated; the title names the field for screen readers.
    BRZStringTextField(const QString &title, const std::optional<QString> &prompt = std::nullopt,
        bool isMonospaced = false, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setText(const QString &text);

signals:
    // After a correction, the corrected text.
    void textEditedCorrected(const QString &text);

protected:
    virtual QString corrected(const QString &text) const { return text; }
    void dropEvent(QDropEvent *event) override;

private:
    void onTextEdited(const QString &text);

    QString m_title;
};

class BRZItemNameTextField : public BRZStringTextField {
    Q_OBJECT

public:
    BRZItemNameTextField(const QString &title, const std::optional<QString> &prompt = std::nullopt,
        QWidget *parent = nullptr);

    // Every whole character but a tab and a colon, in order.
    static QString dropForbiddenCharacters(const QString &text);

protected:
    QString corrected(const QString &text) const override { return dropForbiddenCharacters(text); }
};

class BRZNewExtensionTextField : public BRZStringTextField {
    Q_OBJECT

public:
    BRZNewExtensionTextField(const QString &title,
        const std::optional<QString> &prompt = std::nullopt, QWidget *parent = nullptr);

    // Empty stays empty; a text starting with "." stays; any other gets "." in front.
    static QString ensureLeadingDot(const QString &text);

protected:
    QString corrected(const QString &text) const override { return ensureLeadingDot(text); }
};
