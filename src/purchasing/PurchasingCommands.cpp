/*
 * Wires the purchasing windows into a main window. It registers each list's title with the window
 * and box the focus goes back to, registers how Form24, Form27 and Form31 are created, and
 * connects the menu items that show them. The factories and handlers keep a reference to main.
 */
#include "purchasing/PurchasingCommands.h"

#include "common/reports/ReportWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/Form24.h"
#include "purchasing/Form27.h"
#include "purchasing/Form31.h"
#include "purchasing/Inventory.h"
#include "purchasing/PartsStock.h"
#include "purchasing/PurchaseOrders.h"
#include "shell/Form1.h"

#include <QAction>

namespace {

void connectItem(Form1& main, const char* item, const std::function<void()>& open)
{
    // A menu item that main does not have is skipped without error. main is the connection's
    // context, so the handler goes away with it.
    if (QAction* a = main.action(QString::fromLatin1(item)))
        QObject::connect(a, &QAction::triggered, &main, open);
}

} // namespace

void installPurchasingCommands(Form1& main)
{
    ReportCaptions::add(Inventory::ListTitle, QStringLiteral("Form27"), QStringLiteral("Text9"));
    ReportCaptions::add(PartsStock::ListCaption, QStringLiteral("Form31"), QStringLiteral("Text3"));
    ReportCaptions::add(PurchaseOrders::ListTitle, QStringLiteral("Form24"), QStringLiteral("Text89"));

    WindowRegistry& windows = WindowRegistry::instance();
    windows.registerWindow(QStringLiteral("Form24"), [&main] { return new Form24(main); });
    windows.registerWindow(QStringLiteral("Form27"), [&main] { return new Form27(main); });
    windows.registerWindow(QStringLiteral("Form31"), [&main] { return new Form31(main); });

    // Both menu items open the same purchase-order window.
    for (const char* item : {"mnuPurchaseOrder", "mnuPurchaseOrderTallix2"})
        connectItem(main, item, [] { WindowRegistry::instance().show(QStringLiteral("Form24")); });

    const QString register_ = QStringLiteral("Form27");
    connectItem(main, "mnuInventoryTallix", [&main, register_] {
        main.focusSink();
        WindowRegistry::instance().show(register_);
    });
    // mnuInventoryTallix always shows Form27 modeless. This item opens it modal unless it is
    // already open and visible.
    connectItem(main, "mnuInvTallix", [&main, register_] {
        main.focusSink();
        WindowRegistry& w = WindowRegistry::instance();
        // An open register is brought to the front rather than opened a second time.
        if (QWidget* open = w.find(register_); open && open->isVisible())
            w.show(register_);
        else
            w.showModal(register_);
    });
    connectItem(main, "mnuInventoryReduction", [&main] {
        main.focusSink();
        WindowRegistry::instance().show(QStringLiteral("Form31"));
    });
}
