#include "app/Parts.h"

#include "alerts/AlertParts.h"
#include "reports/PrintWorkOrder.h"
#include "reports/ScreeningMenus.h"
#include "shell/CompanyWizard.h"
#include "shell/FieldLabels.h"
#include "shell/Form3.h"
#include "shell/Form1.h"
#include "shell/PropertyMode.h"
#include "work_orders/WorkOrderEntry.h"

void installParts()
{
    Form1::setExtension([](Form1& main) {
        WorkOrderEntry::install(main);
        installScreeningMenus(main);
        PrintWorkOrder::wire(main);
        installFieldLabels(main);
        installCompanyWizard(main);
        installPropertyMode(main);
        installUserAccounts(main);
        AlertParts::install(main);
    });
}
