#include "work_orders/CategoryBox.h"

#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "shell/Form1.h"
#include "common/Program.h"
#include "work_orders/EntryRules.h"
#include "work_orders/Keys.h"

#include <QAbstractButton>
#include <QComboBox>

CategoryBox::CategoryBox(Form1& main)
    : QObject(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("CategoryBox"));
    if (auto* box = m_main.control<QComboBox>(QStringLiteral("cmbCategory")))
        connect(box, &QComboBox::editTextChanged, this, &CategoryBox::cmbCategory_Change);
    if (auto* button = m_main.control<QAbstractButton>(QStringLiteral("Command2")))
        connect(button, &QAbstractButton::clicked, this, &CategoryBox::Command2_Click);
    // The map button belongs to Address mode: it goes with Category mode and comes back with an address.
    connect(&m_main.changes(), &ContextSignals::categoryModeChanged, this, [this](bool address) {
        m_main.setShown(QStringLiteral("Command2"), address && EntryRules::mapButtonShown(true, m_main.caption(QStringLiteral("cmbCategory"))));
    });
}

CategoryBox& CategoryBox::install(Form1& main)
{
    return *new CategoryBox(main);
}

bool CategoryBox::addressMode(const Form1& main)
{
    return main.isAddressMode();
}

void CategoryBox::cmbCategory_Change()
{
    if (addressMode(m_main))
        m_main.setShown(QStringLiteral("Command2"), EntryRules::mapButtonShown(true, m_main.caption(QStringLiteral("cmbCategory"))));
}

void CategoryBox::Command2_Click()
{
    const QString text = m_main.caption(QStringLiteral("cmbCategory"));
    if (text.isEmpty())
        return;
    const QString base = Settings::get(WorkOrderKeys::MapServiceAddress);
    const QUrl url = EntryRules::mapAddress(base, text);
    if (!url.isValid()) {
        Dialogs::instance().msgBox(QStringLiteral("The map service address (") + base
                                       + QStringLiteral(") is not an https address, so the map was not opened."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, Program::title());
        return;
    }
    Shell::open(QString::fromLatin1(url.toEncoded()));
}
