/*
 * Runs the three-day notice quick print. The menu handler calls run, which reloads the company
 * values in the main context from settings and stops with a message if any printed company value
 * still equals its setting's default. It then checks for a printer, has the user confirm the
 * posting month, and asks in separate input boxes for the server, address, unit, amount, name,
 * posting day and ending day. An empty answer ends the run, and an unreadable day asks again. The
 * filled Notice goes to print, which lays out the lines from noticeLines on a single page. A
 * printer error raised inside run is caught by the handler and reported; other exceptions end the
 * click without a message.
 */
#include "reports/ThreeDayNotice.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "common/printing/Form12.h"
#include "reports/Keys.h"
#include "common/MainContext.h"
#include "common/Keys.h"
#include "common/Program.h"

#include <QAction>
#include <QPainter>

namespace ThreeDayNotice {

namespace {


// FocusSink makes mnu3day_Click move focus to the main window's focus sink. StayPut leaves focus
// where it is, and run returns it only when the ending-day box is cancelled.
enum class End { FocusSink, StayPut };

// An input box's answer as the notice uses it: trimmed, and in capitals where asked.
QString ask(const QString& prompt, const QString& title, const QString& proposal = QString(), bool capitals = true)
{
    // Trimming happens before the capitals test, so an answer of only spaces comes back empty, and
    // every caller treats that as a cancel.
    const QString typed = Dialogs::instance().inputBox(prompt, title, proposal).trimmed();
    return capitals ? typed.toUpper() : typed;
}

// An OK-only critical message titled "Error" unless a title is given; the same-day check passes
// "Day Error".
void error(const QString& text, const QString& title = QStringLiteral("Error"))
{
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, title);
}

// The company values the notice prints: the settings' values replace the main window's.
bool companyIsSetUp(MainContext& main)
{
    // Each entry pairs a main-window member with the settings key it is reloaded from and the word
    // used in the "Company ... Missing" message.
    struct Field {
        QString* member;
        const Settings::Key* key;
        const char* word;
    };
    const Field fields[] = {
        {&main.strCompanyName, &CommonKeys::CompanyName, "Name"},
        {&main.strCompanyAddress, &CommonKeys::CompanyAddress, "Address"},
        {&main.strCompanyCity, &CommonKeys::CompanyCity, "City"},
        {&main.strCompanyState, &CommonKeys::CompanyState, "State"},
        {&main.strCompanyZip, &CommonKeys::CompanyZip, "Zip"},
    };
    // The five address fields are overwritten from settings before the check, so the notice prints
    // the settings' values rather than what the main window held before.
    for (const Field& f : fields)
        *f.member = Settings::get(*f.key);
    // The county and the state's full name are printed on the notice as well; a placeholder
    // there would stand on a legal document. They keep what the load read.
    const Field printedToo[] = {
        {&main.strCompanyCounty, &CommonKeys::CompanyCounty, "County"},
        {&main.strCompanyStateFull, &CommonKeys::CompanyStateFull, "State"},
    };
    // A field counts as missing when its value is exactly its key's default, so a value left at
    // the default stops the notice.
    auto missing = [](const Field& f) { return *f.member == Settings::defaultOf(*f.key); };
    // Only the first missing field is named. The order is Name, Address, City, State, Zip, then
    // County and the full state name.
    const Field* unset = nullptr;
    for (const Field& f : fields)
        if (!unset && missing(f))
            unset = &f;
    for (const Field& f : printedToo)
        if (!unset && missing(f))
            unset = &f;
    // Phone and fax are not checked here; the notice prints them as the main window holds them.
    if (!unset)
        return true;
    Dialogs::instance().msgBox(QStringLiteral("You have not setup your Company Information - Company ")
                                   + QLatin1String(unset->word)
                                   + QStringLiteral(" Missing. To do so click Settings, Properties, then Change "
                                                    "Company/Owner Information and follow the directions. You can't "
                                                    "print a Three Day Notice until this is done."),
                               MsgButtons::OKOnly, MsgIcon::None, Program::title());
    return false;
}

End run(MainContext& main)
{
    // The saved server name is read up front and offered later as the proposal in the server-name
    // box.
    QString server = Settings::get(ReportsKeys::ServerNameSaved);
    if (!companyIsSetUp(main))
        return End::FocusSink;

    // Today's date fixes the posting month and year for the whole run, which is why the
    // confirmation below tells the user to change the system month to post for another month.
    const QDate today = Clock::today();
    const QString month = monthName(today.month());
    const QString year = QString::number(today.year());
    // raiseVbError leaves run at once; mnu3day_Click catches PrinterError, moves focus and shows
    // the printer-error text.
    if (!Printing::hasPrinter())
        raiseVbError(VbError::PrinterError, QStringLiteral("There is no printer."));
    const MsgAnswer confirmed = Dialogs::instance().msgBox(
        QStringLiteral("Velmora Software assumes that your current Posting month is (") + month
            + QStringLiteral("). If you need to print for a different posting month click cancel and close Velmora "
                             "Software, change system month and restart Velmora Software. If your ending date will go "
                             "into a new month you will be prompted with that choice. Current Printer is (")
            + Printing::currentPrinter() + QStringLiteral(")."),
        MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Velmora Software"));
    // Cancelling or closing the confirmation ends the run before any question is asked.
    if (confirmed != MsgAnswer::vbOK)
        return End::FocusSink;

    Notice n;
    // The answer is stored back to settings right away, before any later question, so the name is
    // kept even if a later box is cancelled.
    n.serverName = ask(QStringLiteral("Enter The Servers Full Name. The servers name will be saved for the next Three Day."),
                       QStringLiteral("ENTER SERVERS NAME"), server);
    if (n.serverName.isEmpty())
        return End::FocusSink;
    Settings::put(ReportsKeys::ServerNameSaved, n.serverName);

    n.residentAddress = ask(QStringLiteral("Enter The Tenants Street Address Including Unit Number. Don't include city, "
                                           "state or zip this information will come from your Company information."),
                            QStringLiteral("Enter Tenants Address"));
    if (n.residentAddress.isEmpty())
        return End::FocusSink;
    n.unit = ask(QStringLiteral("Enter only The unit number."), QStringLiteral("Enter Unit Number"));
    if (n.unit.isEmpty())
        return End::FocusSink;

    // The amount check runs on the text produced by Vb::format with "##,###.#0", not on what was
    // typed. An empty result ends the run; a non-numeric result asks again. The answer is not
    // capitalised.
    for (;;) {
        const QString typed = ask(QStringLiteral("Enter The dollar amount owed with or without the $ sign, and include "
                                                 "decimal point if applicable, Example #,###.##"),
                                  QStringLiteral("Enter Dollar Amount"), QString(), false);
        n.amount = Vb::format(typed, QStringLiteral("##,###.#0")).trimmed();
        if (n.amount.isEmpty())
            return End::FocusSink;
        if (Vb::isNumeric(n.amount))
            break;
    }

    // The name is capitalised and trimmed, then cut to its first 40 characters; text past the 40th
    // character is dropped without warning.
    n.residentName = ask(QStringLiteral("Enter The Full Name. Only a maximum of 40 characters will be excepted."),
                         QStringLiteral("Enter Name"))
                         .left(40);
    if (n.residentName.isEmpty())
        return End::FocusSink;

    // The month's length bounds the posting day. For example, in a 30-day month the prompt says
    // 1-30, and 31 is refused with a message naming the month and year.
    const int daysInMonth = today.daysInMonth();
    int posting = 0;
    for (;;) {
        n.postingEntry = ask(QStringLiteral("Enter The Posting Day. Enter a number from 1-") + QString::number(daysInMonth)
                                 + QStringLiteral(" only. Today date has been inputted for you. Remember to always "
                                                  "check your court holidays. Don't post on Sundays or Court Holidays. "
                                                  "Don't count the posting day, a weekend day, or a court holiday as "
                                                  "one of the Three Days."),
                             QStringLiteral("Enter Posting Day"), QString::number(today.day()), false);
        // Only an empty box ends the run here; each bad entry below shows an error and the
        // question repeats.
        if (n.postingEntry.isEmpty())
            return End::FocusSink;
        // Only a whole day of the month makes a date: "2.5" does not.
        const std::optional<int> day = dayNumber(n.postingEntry);
        // dayNumber accepts one to four digits, so "0" passes it and reaches the less-than-1
        // message, while "-3" fails it and gets the plain message.
        if (!day)
            error(QStringLiteral("You entered an incorrect Posting day please try again."));
        else if (*day < 1)
            error(QStringLiteral("You entered an incorrect Posting day please try again. Your posting day was less than 1."));
        else if (*day > daysInMonth)
            error(QStringLiteral("You entered an incorrect Posting day please try again. Your entered (") + n.postingEntry
                  + QStringLiteral(") as a posting day. There are only (") + QString::number(daysInMonth)
                  + QStringLiteral(") days in ") + month + QStringLiteral(", ") + year + QLatin1Char('.'));
        else {
            // posting keeps the number for the comparisons, while n.postingEntry keeps the text as
            // typed (for example "05"), which is what the notice prints.
            posting = *day;
            break;
        }
    }

    // The proposal is computed once from today, not from the posting day entered, and is offered
    // again on each round of the ending-day loop.
    const QString proposal = QString::number(proposedEndingDay(today));
    // postingMonth is day 1 of the current month; endingMonth counts the next month from it.
    n.postingMonth = QDate(today.year(), today.month(), 1);
    // The outer loop repeats the whole ending-day question when the day does not exist in the
    // month it lands in. The inner loop repeats only for text that is not a day from 1 to 31.
    for (;;) {
        int ending = 0;
        for (;;) {
            n.endingEntry = ask(QStringLiteral("Enter The Ending Day. Enter a number from 1-31 only. Click cancel to "
                                               "exit. The default ending day that has been inputted for you is just a "
                                               "guide. If your ending date goes into a new month Velmora Software will "
                                               "print the proper new month for you. Always check your court holidays."),
                                QStringLiteral("Enter Ending Day"), proposal, false);
            // Cancelling the ending day is the only exit that returns StayPut, so focus is not
            // moved to the sink.
            if (n.endingEntry.isEmpty())
                return End::StayPut;
            const std::optional<int> day = dayNumber(n.endingEntry);
            if (day && *day >= 1 && *day <= 31) {
                ending = *day;
                break;
            }
            error(QStringLiteral("You entered an incorrect Ending day please try again."));
        }
        // Days compare as numbers: "05" is the fifth as much as "5" is.
        if (ending == posting) {
            // Equal days end the run outright instead of asking again; the comparison is numeric,
            // so "05" and "5" are equal.
            error(QStringLiteral("The Posting day and Ending day are the same day. Please try again. Three Day Tallix "
                                 "will now be closed."),
                  QStringLiteral("Day Error"));
            return End::FocusSink;
        }
        bool nextMonth = false;
        // An ending day before the posting day can only fall in a later month. With OK, for
        // example, posting 28 and ending 2 in month 12 give month 1 of the next year through
        // endingMonth.
        if (ending < posting) {
            const MsgAnswer answer = Dialogs::instance().msgBox(
                QStringLiteral("The Ending day is before the Posting day. You entered for Posting day (") + n.postingEntry
                    + QStringLiteral(") and a Ending day (") + n.endingEntry
                    + QStringLiteral("). If this is an error click Cancel now to start over. If the Ending day is going "
                                     "into a new month and possibly a new year click Ok to increment the Ending month "
                                     "and possibly the year if the current month is December."),
                MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Check Your Days"));
            if (answer != MsgAnswer::vbOK)
                return End::FocusSink;
            nextMonth = true;
        }
        // This is recomputed on each pass from postingMonth. An ending day after the posting day
        // stays in the posting month.
        n.ending = endingMonth(n.postingMonth, nextMonth);
        // The day must exist in the month it falls in: no 30th of February on a notice.
        const int endingMonthDays = QDate(n.ending.year, n.ending.month, 1).daysInMonth();
        // For example, posting day 31 of January with ending 30 moves to February, which has 28 or
        // 29 days. The error then names February, and the question starts over, including the
        // next-month confirmation.
        if (ending <= endingMonthDays)
            break;
        error(QStringLiteral("You entered an incorrect Ending day please try again. Your entered (") + n.endingEntry
              + QStringLiteral(") as a ending day. There are only (") + QString::number(endingMonthDays)
              + QStringLiteral(") days in ") + monthName(n.ending.month) + QStringLiteral(", ")
              + QString::number(n.ending.year) + QLatin1Char('.'));
    }

    // The company values are copied at the end, after companyIsSetUp reloaded the address fields
    // and checked county and full state; phone and fax come from the main window unchanged.
    n.companyName = main.strCompanyName;
    n.companyAddress = main.strCompanyAddress;
    n.companyCity = main.strCompanyCity;
    n.companyState = main.strCompanyState;
    n.companyZip = main.strCompanyZip;
    n.companyPhone = main.strCompanyPhone;
    n.companyFax = main.strCompanyFax;
    n.companyCounty = main.strCompanyCounty;
    n.companyStateFull = main.strCompanyStateFull;
    // A printer error raised while printing passes up to mnu3day_Click like one raised in run.
    print(n);
    return End::FocusSink;
}

} // namespace

void print(const Notice& notice)
{
    // One copy, queued under jobName, for example "Three Day for Unit # (12B)".
    auto printer = Printing::makePrinter(Printing::PrintJob{jobName(notice.unit), 1, QString()});
    // The printable width is converted from inches to twips at 1440 per inch; for example, 7.5
    // inches gives 10800, the width noticePage centres within.
    const int width = int(printer->pageLayout().paintRect(QPageLayout::Inch).width() * 1440.0);
    const PageForm page = noticePage(noticeLines(notice), width);
    // The whole notice is rendered as a single page form.
    Printing::printPageForms(*printer, [&page](QPainter& painter) { return renderPageForms(painter, {page}); });
}

void mnu3day_Click(MainContext& main)
{
    try {
        // Focus moves only when run asks for it; a cancelled ending day leaves it alone.
        if (run(main) == End::FocusSink)
            main.focusSink();
    } catch (const VbError& e) {
        // Only printer errors are reported. Any other VbError, and any std::exception, ends the
        // click without a message and without moving focus.
        if (e.number() == VbError::PrinterError) {
            main.focusSink();
            Dialogs::instance().msgBox(Form12::printerErrorText(), MsgButtons::OKOnly, MsgIcon::Critical,
                                       QStringLiteral("Printer Error"));
        }
    } catch (const std::exception&) {
    }
}

} // namespace ThreeDayNotice
