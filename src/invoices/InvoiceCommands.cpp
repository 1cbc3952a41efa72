/*
 * Wires the invoice windows into the main window. It adds the captions of the four lists,
 * registers factories for the invoice window, the headings window and the logo window, and
 * connects two menu items. Creating an invoice from a work order first checks the user's rights.
 * It then shows the invoice window, starts a new invoice and copies the order into it, in that
 * order.
 */
#include "invoices/InvoiceCommands.h"

#include "common/Program.h"
#include "common/Rights.h"
#include "common/reports/ReportWindow.h"
#include "invoices/Form13.h"
#include "invoices/Form23.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoiceLogo.h"
#include "invoices/Keys.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "work_orders/WorkOrder.h"

#include <QAction>
#include <QPointer>

namespace {

Form13* invoiceWindow()
{
    // Yields null when the invoice window is not open, and focusInvoiceWindow then does nothing.
    return WindowRegistry::instance().find<Form13>(QStringLiteral("Form13"));
}

void focusInvoiceWindow()
{
    if (Form13* f = invoiceWindow())
        f->focusSink();
}

// Whether the user may work in the invoice window: those who cannot see its own menu item
// cannot reach it through the work order either.
bool mayUseInvoices(const MainContext& main)
{
    return !holdsBack(main.rights(), InvoicesRight);
}

} // namespace

void mnuCreateInvoice_Click(MainContext& main, const WorkOrder& order)
{
    if (!mayUseInvoices(main)) {
        Dialogs::instance().msgBox(QStringLiteral("You do not have the rights to create or change invoices."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Create Invoice"));
        main.focusSink();
        return;
    }
    auto* invoice = qobject_cast<Form13*>(WindowRegistry::instance().show(QStringLiteral("Form13")));
    // A null window, or one where a new invoice is already being typed, is left alone, so the
    // order never overwrites an invoice in progress.
    if (!invoice || invoice->isAdding())
        return;
    // The new invoice must be started before the order's values are copied into it.
    invoice->Command4_Click();
    invoice->takeWorkOrder(order);
}

void installInvoiceCommands(Form1& main)
{
    for (const InvoiceLists::Variant v : {InvoiceLists::Variant::All, InvoiceLists::Variant::AllPaid, InvoiceLists::Variant::Unpaid,
                                          InvoiceLists::Variant::Partial})
        ReportCaptions::add(InvoiceLists::design(v).caption, QStringLiteral("Form13"), QStringLiteral("Text70"), QString());

    WindowRegistry& windows = WindowRegistry::instance();
    // The guarded pointer turns null if the main window is destroyed. The invoice factory then
    // returns null instead of using a dead window.
    QPointer<Form1> window(&main);
    windows.registerWindow(QStringLiteral("Form13"), [window]() -> QWidget* { return window ? new Form13(*window) : nullptr; });
    windows.registerWindow(QStringLiteral("Form23"),
                           [window] { return new Form23(MainContext::backgroundOf(window), &focusInvoiceWindow); });
    windows.registerWindow(QStringLiteral("InvoiceLogo"),
                           [window] { return new InvoiceLogo(MainContext::backgroundOf(window), &focusInvoiceWindow); });

    if (QAction* a = main.action(QStringLiteral("mnuPrintInvoice")))
        QObject::connect(a, &QAction::triggered, &main, [] { WindowRegistry::instance().show(QStringLiteral("Form13")); });
    if (QAction* a = main.action(QStringLiteral("mnuCreateInvoice")))
        QObject::connect(a, &QAction::triggered, &main, [&main] { mnuCreateInvoice_Click(main, main.shownOrder()); });
}
