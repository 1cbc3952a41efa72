/*
 * Registers the main window's extension, which hands the window to each subsystem in turn so that
 * each adds its own commands. The order matters where one call feeds another: the work-order entry
 * made first is passed on to the notice sender. The maintenance part also receives the check it
 * uses on database files.
 */
#include "app/Subsystems.h"

#include "alerts/AlertCommands.h"
#include "maintenance/MaintenanceCommands.h"
#include "shell/FileMirror.h"
#include "phonebook/PhoneBookCommands.h"
#include "deposits/DepositCommands.h"
#include "invoices/InvoiceCommands.h"
#include "knowledgebase/KnowledgeBase.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/PurchasingCommands.h"
#include "reports/PrintWorkOrder.h"
#include "reports/ScreeningMenus.h"
#include "shell/CompanyWizard.h"
#include "shell/FieldLabels.h"
#include "shell/Form21.h"
#include "shell/Form3.h"
#include "shell/Form1.h"
#include "shell/PropertyMode.h"
#include "shell/PreferenceMenus.h"
#include "shell/TipCommands.h"
#include "work_orders/Form32.h"
#include "work_orders/AttachmentCommands.h"
#include "work_orders/NoticeSender.h"
#include "work_orders/WorkOrderEntry.h"

void installSubsystems()
{
    Form1::setExtension([](Form1& main) {
        WindowRegistry::instance().closeForSearch(QStringLiteral("frmScreenForm"));
        // The returned entry is needed by installNoticeSender below, so work orders must be
        // installed before it.
        WorkOrderEntry& entry = installWorkOrders(main);
        installScreeningMenus(main);
        installWorkOrderPrint(main);
        installFieldLabels(main);
        installCompanyWizard(main);
        installPropertyMode(main);
        installUserAccounts(main);
        installPropertyEditor(main);
        installPreferenceMenus(main);
        installNoticeSender(main, entry);
        installAttachmentCommands(main);
        installCategoryWindow(main);
        installAlerts(main);
        installPhoneBook(main);
        installDeposits(main);
        // The maintenance tools get a path check against work.mdb: an empty string means the file
        // passed, and any other result is the check's reason.
        installMaintenance(main, Backup::DatabaseTools{[](const QString& path) {
                               const FileMirror::Check c = FileMirror::check(path, QStringLiteral("work.mdb"));
                               return c.sound() ? QString() : c.reason;
                           }});
        installInvoiceCommands(main);
        installKnowledgeBase(main);
        installPurchasingCommands(main);
        installTipsAndStatistics(main);
    });
}
