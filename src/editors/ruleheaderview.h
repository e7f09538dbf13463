#pragma once
// The header above a sectioned editor: the rule's image in its kind's colour
// and its description (the rule's own, translated when it is a built-in
// template's, else the kind's), with a divider below.

#include "rules/ruleconfig.h"

#include <QWidget>

class QLabel;

class RuleHeaderView : public QWidget {
    Q_OBJECT

public:
    explicit RuleHeaderView(QWidget *parent = nullptr);
    void refresh(const RuleConfig &rule);

    QString descriptionText() const;
    // The symbol or bundle image name shown.
    QString imageName() const { return m_imageName; }

    // The text the header shows for `rule`.
    static QString descriptionFor(const RuleConfig &rule);

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintImage();

    QLabel *m_image;
    QLabel *m_description;
    QString m_imageName;
    QColor m_tint;
};
