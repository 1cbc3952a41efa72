/*
 * Prints the work order shown in the main window and wires that window's printing menus, print
 * button and printer dialog. A print request first passes saveBeforePrinting. Then, depending on
 * the printer-dialog choice, it either opens the registered "Form12" dialog, whose print callback
 * prints the chosen number of copies, or prints one copy at once. printPage turns the shown
 * WorkOrder and the window's settings into a WorkOrderPrint Order and Preferences, builds a single
 * page and sends it as one job. The section, printer-dialog and ink-saver menus change state on
 * the main window and store it in Settings.
 */
#include "reports/PrintWorkOrder.h"

#include "platform/Environment.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "common/printing/Form12.h"
#include "common/printing/PageForm.h"
#include "reports/ThreeDayNotice.h"
#include "reports/WorkOrderPrint.h"
#include "shell/Form1.h"
#include "common/Keys.h"
#include "common/printing/PagePrint.h"
#include "work_orders/WorkOrder.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>

namespace PrintWorkOrder {

using WorkOrderPrint::Section;

namespace {

// Maps the stored section number to a Section: 2, 3 and 4 give top only, bottom only and
// contractor; any other value, 0 and 1 included, prints the entire order.
Section checkedSection(const Form1& main)
{
    switch (main.bytReportSection) {
    case 2: return Section::TopOnly;
    case 3: return Section::BottomOnly;
    case 4: return Section::Contractor;
    default: return Section::Entire;
    }
}

// Converts CRLF pairs before lone CRs so that each pair becomes one newline, not two. For example,
// "a\r\nb\rc" becomes "a\nb\nc".
QString lineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Declared here because saveBeforePrinting calls it before its definition below.
bool screenMatchesStoredOrder(const Form1& main);

// Saves the order shown before it is printed, when that is both needed and allowed: a new
// order is stored first; a stored order is saved only when the screen holds changes and the
// user may edit, so that printing alone never moves an order to the current property or mails
// its completion notice again. False when the save was refused: nothing is printed then.
bool saveBeforePrinting(Form1& main)
{
    // A new order must be stored before it can print; the result of the save decides whether
    // printing goes ahead.
    if (main.isAddMode())
        return main.cmdUpdateRecord_Click();
    // An unchanged stored order needs no save and prints as it is.
    if (screenMatchesStoredOrder(main))
        return true;
    // A user without the edit right cannot save. Printing then goes ahead from the screen only
    // when the browse recordset exists and sits on a record.
    if (!main.userHas(Form1::Right::Edit))
        return main.rsBrowse && !main.rsBrowse->bof() && !main.rsBrowse->eof();
    // The screen differs from the stored order and the user may edit, so the changes are saved; a
    // refused save stops the print.
    return main.cmdUpdateRecord_Click();
}

// Reports a failed print job in a critical message box, using the error text that Form12 supplies.
void showPrinterError()
{
    Dialogs::instance().msgBox(Form12::printerErrorText(), MsgButtons::OKOnly, MsgIcon::Critical,
                               QStringLiteral("Printer Error"));
}

// An order as the page reads it, with the field captions of the running program.
WorkOrderPrint::Order orderFor(const WorkOrder& shown, const Form1& context)
{
    // Mostly a field-by-field copy. The two long text fields get their line breaks normalized, and
    // the three caption fields pass through Widgets::shownCaption, so the printout uses the
    // captions the window shows.
    WorkOrderPrint::Order o;
    o.number = shown.orderId;
    o.unit = shown.unitNumber;
    o.callIn = shown.dateEntered;
    o.completed = shown.dateCompleted;
    o.tenantName = shown.tenantName;
    o.phone = shown.tenantPhone;
    o.assignedTo = shown.assignedTo;
    o.takenBy = shown.orderTakenBy;
    o.workToBeDone = lineBreaks(shown.workOrder);
    o.workCompleted = lineBreaks(shown.workDone);
    o.specialInfoCaption = Widgets::shownCaption(context.strSpecialInfoLabel);
    o.specialInfo = shown.specialInfo;
    o.backChargeCaption = Widgets::shownCaption(context.strBackChargeLabel);
    o.backCharge = shown.backCharge;
    o.costCaption = Widgets::shownCaption(context.fieldCaptions().cost);
    o.cost = shown.cost;
    o.totalManHours = shown.totalManHours;
    o.timeIn = shown.timeIn;
    o.timeOut = shown.timeOut;
    o.alertList = shown.alertChoice;
    o.alertDate = shown.alertDate;
    o.daysOpen = shown.daysOpen;
    o.priority = shown.priority;
    o.moveIn = shown.moveIn;
    o.moveInCaption = Widgets::shownCaption(context.strMoveInLabel);
    o.category = shown.category;
    return o;
}

WorkOrderPrint::Preferences preferences(const Form1& main)
{
    // A PhoneWithCompanyName choice that is unset counts as off. The customer-copy choice has
    // three states: unset prints neither label, true prints Customer and false prints Resident.
    WorkOrderPrint::Preferences p;
    p.section = checkedSection(main);
    p.inkSaver = main.inkSaverOn();
    p.boxOff = main.headerBoxOff();
    p.unitFontSize = main.unitFontSize();
    p.phoneWithCompanyName = main.choice(Form1::Choice::PhoneWithCompanyName).value_or(false);
    const std::optional<bool> customer = main.choice(Form1::Choice::CustomerCopy);
    p.copyLabel = !customer ? WorkOrderPrint::CopyLabel::Neither
                : *customer ? WorkOrderPrint::CopyLabel::Customer
                            : WorkOrderPrint::CopyLabel::Resident;
    p.addressMode = main.isAddressMode();
    p.unitLabel = main.strLoadUnitNumberLabel;
    p.priorityLabel = main.strPriorityWorkOrderLabel;
    // The company name, the work-order message and the contractor date format come from Settings;
    // the other company fields and the date format come from the main window.
    p.companyName = Settings::get(CommonKeys::CompanyName);
    p.companyAddress = main.strCompanyAddress;
    p.companyCity = main.strCompanyCity;
    p.companyState = main.strCompanyState;
    p.companyPhone = main.strCompanyPhone;
    p.workOrderMessage = Settings::get(CommonKeys::WorkOrderMessage);
    p.dateFormat = main.strDateFormat;
    p.contractorDateFormat = Settings::get(CommonKeys::DateFormat);
    p.poweredBy = WorkOrderPrint::poweredByLine(WorkOrderPrint::makerWebAddress(), WorkOrderPrint::makerEmailAddress());
    return p;
}

WorkOrderPrint::Page pageFor(const Form1& main)
{
    // Picks the page layout from the checked section and the unit label.
    return WorkOrderPrint::choosePage(checkedSection(main), main.strLoadUnitNumberLabel);
}

// Prints the page for `shown` on the current printer, `copies` times. Raises VbError 482 when
// the job cannot be printed.
void printPage(const WorkOrder& shown, const Form1& context, int copies)
{
    // Builds the page from the current time and sends it as one job, named after the unit, with
    // `copies` copies and an empty third field.
    const WorkOrderPrint::Order order = orderFor(shown, context);
    const PageForm form = WorkOrderPrint::buildPage(pageFor(context), order, preferences(context), Clock::now());
    printForms(Printing::PrintJob{WorkOrderPrint::jobName(order.unit), copies, QString()}, {form});
}

// Whether the screen shows the stored order unchanged (nothing to save).
bool screenMatchesStoredOrder(const Form1& main)
{
    // Reports a change in add mode or when no record is current, so that saveBeforePrinting goes
    // on to save. A VbError while the stored record is read also counts as a change.
    if (main.isAddMode() || !main.rsBrowse || main.rsBrowse->bof() || main.rsBrowse->eof())
        return false;
    try {
        return WorkOrderFields::matchesStored(main.shownOrder(), WorkOrderFields::fromRecord(*main.rsBrowse));
    } catch (const VbError&) {
        return false;
    }
}

void mnuPrintWorkOrder_Click(Form1& main)
{
    try {
        if (saveBeforePrinting(main)) {
            // The choice has three states. True opens the printer dialog, which prints through its
            // own callback. False prints directly. Unset matches neither comparison, so nothing is
            // printed.
            const std::optional<bool> dialogFirst = main.choice(Form1::Choice::PrinterDialogFirst);
            if (dialogFirst == true) {
                WindowRegistry::instance().showModal(QStringLiteral("Form12"));
            } else if (dialogFirst == false) {
                const Widgets::WaitCursor wait;
                // One copy: what an earlier dialog chose does not carry over to this job.
                printPage(main.shownOrder(), main, 1);
            }
        }
    } catch (const VbError& e) {
        // Only printer errors are reported. Any other VbError or std::exception is dropped without
        // a message.
        if (e.number() == VbError::PrinterError)
            showPrinterError();
    } catch (const std::exception&) {
    }
    // Focus returns to the sink on every path, whether or not anything was printed.
    main.focusSink();
}

void cmdPrint_Click(Form1& main)
{
    // Focus moves to the sink before printing starts.
    main.focusSink();
    mnuPrintWorkOrder_Click(main);
    // After the print, a named user who lacks the edit right has updating locked.
    if (!main.rights().user.isEmpty() && !main.rights().edit) {
        main.lockUpdate();
    }
}

void sectionMenu_Click(Form1& main, Section section)
{
    // Choosing the contractor layout shows its explanation on every click, before the choice is
    // stored.
    if (section == Section::Contractor) {
        Dialogs::instance().msgBox(
            QStringLiteral("This setting will not print a customer section allowing more text to appear on the printed "
                           "page. The first half will be Work Requested, and the botton half will be the Work "
                           "Completed."),
            MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Contractor Report"));
    }
    // The section's enum value is kept on the window and stored in Settings as text.
    const int number = int(section);
    main.setReportSection(number);
    Settings::put(CommonKeys::ReportSection, QString::number(number));
}

void mnuPrinterDialogYesNo_Click(Form1& main)
{
    // Toggles the choice: unset or false becomes true, and true becomes false. The value stored in
    // Settings is whatever setChoice returns.
    const bool dialogFirst = main.choice(Form1::Choice::PrinterDialogFirst) != true;
    Settings::put(CommonKeys::PrintWithoutDialog, main.setChoice(Form1::Choice::PrinterDialogFirst, dialogFirst));
}

void mnuInkSaver_Click(Form1& main)
{
    // Flips the ink saver and explains the new state to the user.
    const bool on = !main.inkSaverOn();
    main.setInkSaver(on);
    if (on) {
        Dialogs::instance().msgBox(
            QStringLiteral("You have enabled the Ink/Toner Saver Function.\r\n\r\nThis will print all Work Orders in "
                           "regular print with no Bold. You can further reduce Ink/Toner usage by turning off the Print "
                           "Box Around Header under the Properties menu option."),
            MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Ink/Toner Saver - ON"));
    } else {
        Dialogs::instance().msgBox(QStringLiteral("You have Disabled the Ink/Toner Saver Function.\r\n\r\nThis will "
                                                  "print all Work Orders with Some text in Bold."),
                                   MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Ink/Toner Saver - OFF"));
    }
    // Stores the menu caption for the new state. Turning the saver on stores the "Turn Ink/Toner
    // Saver OFF" caption.
    Settings::put(CommonKeys::InkSaver, QString::fromLatin1(on ? InkSaverOnCaption : InkSaverOffCaption));
    main.focusSink();
}

} // namespace

} // namespace PrintWorkOrder

void installWorkOrderPrint(Form1& main)
{
    using namespace PrintWorkOrder;
    // The QPointer lets the factory and callbacks find out whether the main window has been
    // destroyed. When it has, the factory returns nullptr and both callbacks do nothing.
    QPointer<Form1> window(&main);
    WindowRegistry::instance().registerWindow(QStringLiteral("Form12"), [window]() -> QWidget* {
        if (!window)
            return nullptr;
        return new Form12(Form12::workOrderDesign(
            window->backgroundColor,
            [window](Form12& dialog) {
                if (window) {
                    const Widgets::WaitCursor wait;
                    // Prints the shown order with the copy count the dialog holds in strNum.
                    printPage(window->shownOrder(), *window, dialog.strNum);
                }
            },
            [window] {
                // Runs when the dialog finishes without printing, returning focus to the main
                // window's sink.
                if (window)
                    window->focusSink();
            }));
    });

    // Connects a named action to its handler; a name with no action on the window is skipped.
    auto onAction = [&main](const char* name, auto handler) {
        if (QAction* a = main.action(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, &main, handler);
    };
    onAction("mnuPrintWorkOrder", [&main] { mnuPrintWorkOrder_Click(main); });
    onAction("mnuPrinterEntireReport", [&main] { sectionMenu_Click(main, Section::Entire); });
    onAction("mnuPrintTopSectionOnly", [&main] { sectionMenu_Click(main, Section::TopOnly); });
    onAction("mnuPrintBottomSectionOnly", [&main] { sectionMenu_Click(main, Section::BottomOnly); });
    onAction("mnContractorReport", [&main] { sectionMenu_Click(main, Section::Contractor); });
    onAction("mnuPrinterDialogYesNo", [&main] { mnuPrinterDialogYesNo_Click(main); });
    onAction("mnuInkSaver", [&main] { mnuInkSaver_Click(main); });
    // The notice is written for month-first dates only; its menu item is hidden otherwise.
    if (QAction* threeDay = main.action(QStringLiteral("mnu3day"))) {
        // The handler checks visibility on every trigger, so a trigger while the item is hidden
        // does nothing.
        QObject::connect(threeDay, &QAction::triggered, &main, [&main, threeDay] {
            if (threeDay->isVisible())
                ThreeDayNotice::mnu3day_Click(main);
        });
    }
    // The print button, when present, runs cmdPrint_Click, which adds the edit lock after
    // printing.
    if (QAbstractButton* button = main.printButton())
        QObject::connect(button, &QAbstractButton::clicked, &main, [&main] { cmdPrint_Click(main); });
}

