#pragma once

#include "shell/Form1.h"

#include <QObject>
#include <QString>

// The rename menus of the field captions (Settings > Properties) and the double-click on the
// unit-number caption: each asks for the new caption and hands it to Form1::setLabelText.
class FieldLabels final : public QObject
{
    Q_OBJECT

public:
    explicit FieldLabels(Form1& main);

    // The longest caption each field keeps: 20 for the unit number, 25 for the others.
    static int limitOf(Form1::LabelField field);
    // A caption typed into a rename dialog: trimmed, then cut to its limit.
    static QString typedCaption(Form1::LabelField field, const QString& typed);

    void mnuChangeUnitNumberLabel_Click();
    // The priority, move-in, special-information and back-charge menus.
    void renameField(Form1::LabelField field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& m_main;
};

void installFieldLabels(Form1& main);
