#pragma once
// The rows that the sequence and the date editors share around the piece
// they put into a name: "文字列を追加" with its two texts, "区切り文字を追加"
// with its two separators, and the keep-extension section. The rule fields
// they write are given as members, so both kinds bind the same controls to
// their own fields.
//
// While separators are in use the added texts stand outside them, so the
// titles of the added-text rows name the separators instead of the piece.

#include "editors/rulebinding.h"

#include <QObject>

class BRZFormSection;
class BRZItemNameTextField;
class BRZSectionKeepExtension;
class QCheckBox;
class QWidget;

using EditorUpdate = std::function<void(const RuleBinding::Change &)>;

struct PieceTextFields {
    bool RuleConfig::*isUseAddText;
    QString RuleConfig::*prefixText;
    QString RuleConfig::*suffixText;
    bool RuleConfig::*isUseSeparatorText;
    QString RuleConfig::*prefixSeparator;
    QString RuleConfig::*suffixSeparator;
};

struct KeepExtensionFields {
    bool RuleConfig::*isKeepOrgExt;
    bool RuleConfig::*isAddOrgExt;
    QString RuleConfig::*newExt;
};

class PieceTextSections : public QObject {
    Q_OBJECT

public:
    // `pieceBefore`/`pieceAfter` are the translated titles that name the
    // piece ("連番の前", "連番の後").
    PieceTextSections(QWidget *owner, const PieceTextFields &fields, const QString &pieceBefore,
        const QString &pieceAfter, EditorUpdate update);
    void refresh(const RuleConfig &rule);
    void setGrouped(bool grouped);

    // The row title shown beside a field of one of the two sections.
    QString rowTitle(QWidget *field) const;

    BRZFormSection *addTextSection;
    QCheckBox *useAddText;
    BRZItemNameTextField *prefixText;
    BRZItemNameTextField *suffixText;
    BRZFormSection *separatorSection;
    QCheckBox *useSeparator;
    BRZItemNameTextField *prefixSeparator;
    BRZItemNameTextField *suffixSeparator;

private:
    void setRowTitle(BRZFormSection *section, QWidget *field, const QString &title);

    PieceTextFields m_fields;
    QString m_pieceBefore;
    QString m_pieceAfter;
};

// Wires a keep-extension section to three fields of the rule.
void bindKeepExtension(BRZSectionKeepExtension *section, const KeepExtensionFields &fields,
    const EditorUpdate &update);
void showKeepExtension(
    BRZSectionKeepExtension *section, const KeepExtensionFields &fields, const RuleConfig &rule);
