#include "app/Subsystems.h"

#include "alerts/AlertCommands.h"
#include "common/reports/ReportWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "reports/PrintWorkOrder.h"
#include "reports/ScreeningMenus.h"
#include "shell/CompanyWizard.h"
#include "shell/FieldLabels.h"
#include "shell/Form21.h"
#include "shell/Form3.h"
#include "shell/Form1.h"
#include "shell/PropertyMode.h"
#include "shell/PreferenceMenus.h"
#include "work_orders/EntryKeys.h"
#include "work_orders/Form32.h"
#include "work_orders/AttachmentCommands.h"
#include "work_orders/NoticeSender.h"
#include "work_orders/WorkOrderEntry.h"
#include "work_orders/WorkOrderTexts.h"

namespace {

// The lists of the subsystems still to come: their numbers are no work orders.
void addComingListCaptions()
{
    for (const char* caption : {"Complete list of ALL Invoices", "Complete list of All Paid Invoices",
                                "Complete list of ALL Unpaid Invoices", "Complete list of ALL Partial Payment Invoices"})
        ReportCaptions::add(QString::fromLatin1(caption), QStringLiteral("Form13"), QStringLiteral("Text70"), true);
    ReportCaptions::add(QStringLiteral("Complete list of All Inventory Items"), QStringLiteral("Form27"), QStringLiteral("Text9"));
    ReportCaptions::add(QStringLiteral("Complete list of All Inventory Parts"), QStringLiteral("Form31"), QStringLiteral("Text3"));
    ReportCaptions::add(QStringLiteral("Complete list of ALL Purchase Orders"), QStringLiteral("Form24"), QStringLiteral("Text89"));
    for (const char* name : {"frmChooseBackupDrive", "frmSDS", "frmTip"})
        WindowRegistry::instance().closeForSearch(QString::fromLatin1(name));
}

} // namespace

void installSubsystems()
{
    Form1::setExtension([](Form1& main) {
        addComingListCaptions();
        WindowRegistry::instance().closeForSearch(QStringLiteral("frmScreenForm"));
        WorkOrderEntry::install(main);
        WorkOrderTexts::install(main);
        EntryKeys::install(main);
        installScreeningMenus(main);
        PrintWorkOrder::wire(main);
        installFieldLabels(main);
        installCompanyWizard(main);
        installPropertyMode(main);
        installUserAccounts(main);
        installPropertyEditor(main);
        installPreferenceMenus(main);
        installNoticeSender(main);
        installAttachmentCommands(main);
        installCategoryWindow(main);
        AlertCommands::install(main);
    });
}
