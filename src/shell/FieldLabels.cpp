/*
 * Ties the caption-rename menu items and a double-click on the unit-number caption to input
 * dialogs, and passes each non-empty trimmed caption to the main window's setLabelText. The
 * constructor connects the actions it finds by name. The unit-number path asks for confirmation
 * before the input box, while the other four go straight to it. Every path ends with focusSink,
 * whether or not a caption was set.
 */
#include "shell/FieldLabels.h"

#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace {

const QString Crlf2 = QStringLiteral("\r\n\r\n");

} // namespace

FieldLabels::FieldLabels(Form1& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("FieldLabels"));
    using F = Form1::LabelField;
    // A menu item the window does not have is skipped, and nothing is connected for it.
    if (QAction* a = main.action(QStringLiteral("mnuChangeUnitNumberLabel")))
        connect(a, &QAction::triggered, this, &FieldLabels::mnuChangeUnitNumberLabel_Click);
    const std::pair<const char*, F> others[] = {
        {"mnuChangePriorityWorkOrderLabel", F::Priority},
        {"MnuChangeMoveInInspectionLabel", F::MoveIn},
        {"mnuChangeSpecialInfoFieldLabel", F::SpecialInfo},
        {"mnuChangeBackChargeLabel", F::BackCharge},
    };
    for (const auto& [name, field] : others) {
        if (QAction* a = main.action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, f = field] { renameField(f); });
    }
    // Filtering this label lets eventFilter catch the double-click on the unit-number caption.
    if (QWidget* label = main.fieldLabel(Form1::LabelField::UnitNumber))
        label->installEventFilter(this);
}

int FieldLabels::limitOf(Form1::LabelField field)
{
    // For example, "Apartment Number and Building" becomes "Apartment Number and" for the unit
    // number (20 characters), while the other fields keep up to 25.
    return field == Form1::LabelField::UnitNumber ? 20 : 25;
}

QString FieldLabels::typedCaption(Form1::LabelField field, const QString& typed)
{
    return typed.trimmed().left(limitOf(field));
}

void FieldLabels::mnuChangeUnitNumberLabel_Click()
{
    using F = Form1::LabelField;
    // The current caption is read first so that both dialogs name it.
    const QString L = m_main.strLoadUnitNumberLabel;
    Dialogs& dialogs = Dialogs::instance();
    const QString question = QStringLiteral("You can change the text in the ") + L +
                             QStringLiteral(" label to suit your companies needs. It will also change in the report menus.") + Crlf2 +
                             QStringLiteral("To continue click OK. To exit click Cancel.");
    const MsgAnswer go =
        dialogs.msgBox(question, MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Change ") + L + QStringLiteral(" Label and Text?"));
    if (go == MsgAnswer::vbOK) {
        const QString typed = dialogs.inputBox(
            QStringLiteral("Enter the text you would like to appear in this label. There is limited room so it's your responsibility to "
                           "ensure it fits. The name of the Find By ") +
                L + QStringLiteral(" button will also be changed, but maybe truncated."),
            QStringLiteral("Enter New ") + L + QStringLiteral(" Label Text"));
        const QString caption = typedCaption(F::UnitNumber, typed);
        // An empty or all-blank answer leaves the caption as it was.
        if (caption.isEmpty()) {
            m_main.focusSink();
            return;
        }
        m_main.setLabelText(F::UnitNumber, caption);   // the menu item names it too
    }
    m_main.focusSink();
}

void FieldLabels::renameField(Form1::LabelField field)
{
    using F = Form1::LabelField;
    const QString L = m_main.labelText(field);
    // Only the two data-field captions get " field" in the prompt.
    const bool isField = field == F::SpecialInfo || field == F::BackCharge;
    const QString typed = Dialogs::instance().inputBox(
        QStringLiteral("Please input a New label name for the ") + L + (isField ? QStringLiteral(" field") : QString()) +
            QStringLiteral(". This will also change the menu reports to this new text. There is limited room so it's your "
                           "responsibility to ensure it fits."),
        QStringLiteral("Enter New ") + L + QStringLiteral(" Label Text"));
    const QString caption = typedCaption(field, typed);
    if (!caption.isEmpty())
        m_main.setLabelText(field, caption);
    m_main.focusSink();
}

bool FieldLabels::eventFilter(QObject* watched, QEvent* event)
{
    // In add mode the double-click is passed on untouched; otherwise it is consumed after the
    // rename chain runs.
    if (event->type() == QEvent::MouseButtonDblClick && !m_main.isAddMode()) {
        mnuChangeUnitNumberLabel_Click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void installFieldLabels(Form1& main)
{
    // Calling this again adds nothing, because the first FieldLabels is a direct child of main
    // through its QObject parent.
    if (!main.findChild<FieldLabels*>(QString(), Qt::FindDirectChildrenOnly))
        new FieldLabels(main);
}
