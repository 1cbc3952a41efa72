/*
 * Ties the category box to its map button. While Address mode is on, the button is shown only when
 * EntryRules::mapButtonShown accepts the box's text, and a click opens a web map search for that
 * text. The constructor connects the box's edits, the button's click and the context's mode
 * change; either widget may be null.
 */
#include "work_orders/CategoryBox.h"

#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "common/MainContext.h"
#include "common/Program.h"
#include "work_orders/EntryRules.h"
#include "work_orders/Keys.h"

#include <QAbstractButton>
#include <QComboBox>

CategoryBox::CategoryBox(MainContext& main, QComboBox* box, QAbstractButton* mapButton, QObject* parent)
    : QObject(parent)
    , m_main(main)
    , m_box(box)
    , m_mapButton(mapButton)
{
    setObjectName(QStringLiteral("CategoryBox"));
    if (m_box)
        connect(m_box, &QComboBox::editTextChanged, this, &CategoryBox::cmbCategory_Change);
    // Without a button there is nothing to show, hide or click, so only the box's edits are
    // followed.
    if (!m_mapButton)
        return;
    connect(m_mapButton, &QAbstractButton::clicked, this, &CategoryBox::Command2_Click);
    // The map button belongs to Address mode: it goes with Category mode and comes back with an address.
    connect(&m_main.changes(), &ContextSignals::categoryModeChanged, this,
            [this](bool address) { m_mapButton->setVisible(address && EntryRules::mapButtonShown(true, text())); });
}

QString CategoryBox::text() const
{
    return m_box ? m_box->currentText() : QString();
}

void CategoryBox::cmbCategory_Change()
{
    // Outside Address mode an edit leaves the button as the mode change set it.
    if (m_main.isAddressMode() && m_mapButton)
        m_mapButton->setVisible(EntryRules::mapButtonShown(true, text()));
}

void CategoryBox::Command2_Click()
{
    const QString text = this->text();
    if (text.isEmpty())
        return;
    const QString base = Settings::get(WorkOrderKeys::MapServiceAddress);
    // An invalid url is reported as a setting that is not an https address, and nothing is opened.
    const QUrl url = EntryRules::mapAddress(base, text);
    if (!url.isValid()) {
        Dialogs::instance().msgBox(QStringLiteral("The map service address (") + base
                                       + QStringLiteral(") is not an https address, so the map was not opened."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, Program::title());
        return;
    }
    // The encoded form is plain ASCII with the category text percent-encoded, so reading it as
    // Latin-1 loses nothing.
    Shell::open(QString::fromLatin1(url.toEncoded()));
}
