/*
 * Registers the main window's extension: given a main window, it installs the work-order entry and
 * texts, the screening menus, work-order printing and the alert parts, in that order.
 */
#include "app/Parts.h"

#include "alerts/AlertParts.h"
#include "reports/PrintWorkOrder.h"
#include "reports/ScreeningMenus.h"
#include "shell/Form1.h"
#include "work_orders/WorkOrderEntry.h"
#include "work_orders/WorkOrderTexts.h"

void installParts()
{
    Form1::setExtension([](Form1& main) {
        WorkOrderEntry::install(main);
        WorkOrderTexts::install(main);
        installScreeningMenus(main);
        PrintWorkOrder::wire(main);
        AlertParts::install(main);
    });
}
