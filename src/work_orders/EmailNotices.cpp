/*
 * Builds the e-mail notices of work orders and the texts shown about them. make() turns a copy of
 * an order's values into a Notice: the script it posts to, its recipient and its form fields in a
 * fixed order. forSave() uses wantsCompletionNotice() to decide what one save sends, fed by
 * recipients() and readProperties(), which read the EmailNotify table and the first Properties
 * row. ensureProperties() and saveProperties() keep that single row. pageLines() and writePage()
 * render a field list as an escaped HTML form page, and the Message functions assemble the wording
 * for failures, refusals and notices left over at exit.
 */
#include "work_orders/EmailNotices.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "common/Program.h"

#include <QSqlQuery>

namespace EmailNotices {

// A completion notice ignores both `sender` and `recipient` and goes to the order's own trimmed
// address. A new-order or one-off notice gets 9 fields; a completion notice gets 10, with
// Work-Order-Done added after Work-Order-To-Be-Done.
Notice make(Kind kind, const OrderValues& order, const QString& sender, const QString& recipient)
{
    Notice n;
    n.kind = kind;
    n.orderNumber = order.orderNumber;
    const bool completion = kind == Kind::Completion;
    // Only Completion picks the completion script, so OneOff posts to the same script as NewOrder.
    n.script = QString::fromLatin1(completion ? CompletionScript : NewOrderScript);
    n.recipient = completion ? order.emailWhenCompleted.trimmed() : recipient.trimmed();

    auto& f = n.fields;
    // Most values carry a dashed caption in front of the order's text. Work-Order-Number is the
    // only one sent bare.
    f.append({QStringLiteral("Call-In-Date"), QStringLiteral("Date Entered:----") + order.callInDate});
    f.append({QStringLiteral("Work-Order-Number"), order.orderNumber});
    f.append({QStringLiteral("Assigned-To"), QStringLiteral("Assigned To:-----") + order.assignedTo});
    f.append({QStringLiteral("Work-Order-To-Be-Done"), QStringLiteral("Work To Be Done:--") + order.workToBeDone});
    if (completion)
        f.append({QStringLiteral("Work-Order-Done"), QStringLiteral("Work Done:--") + order.workDone});
    // The caption comes from the order's unit label. For example, label "Unit Number" and unit
    // "12" give "Unit Number:------12".
    f.append({QStringLiteral("UnitNumber"), order.unitLabel + QStringLiteral(":------") + order.unitNumber});
    f.append({QStringLiteral("UnitName"), QStringLiteral("Name:------------") + order.customerName});
    f.append({QStringLiteral("UnitPhone"), QStringLiteral("Phone:-----------") + order.customerPhone});
    // The two kinds list Email and notify in opposite order. The completion notice sends its own
    // address as notify, where the others send the sender.
    if (completion) {
        f.append({QStringLiteral("Email"), n.recipient});
        f.append({QStringLiteral("notify"), n.recipient});
    } else {
        f.append({QStringLiteral("notify"), sender});
        f.append({QStringLiteral("Email"), n.recipient});
    }
    return n;
}

bool wantsCompletionNotice(const OrderValues& order, DateText::Pattern pattern)
{
    // All three conditions must hold, each read after trimming, so a whitespace-only work-done
    // text or address counts as missing.
    return DateText::readsAsDate(order.completedDate.trimmed(), pattern) && !order.workDone.trimmed().isEmpty()
        && !order.emailWhenCompleted.trimmed().isEmpty();
}

QList<Notice> forSave(const OrderValues& order, bool newOrder, bool automaticOn, const QString& sender,
                      const QStringList& recipients, DateText::Pattern pattern)
{
    QList<Notice> notices;
    if (newOrder && automaticOn) {
        for (const QString& r : recipients) {
            // The untrimmed address is passed on; make() trims it.
            if (!r.trimmed().isEmpty())
                notices.append(make(Kind::NewOrder, order, sender, r));
        }
    }
    if (wantsCompletionNotice(order, pattern))
        notices.append(make(Kind::Completion, order, sender));
    return notices;
}

QStringList recipients(Database& work)
{
    QStringList list;
    // Rows come in rowid order. Blank addresses stay in the list; forSave() skips them.
    QSqlQuery q = work.exec(QStringLiteral("SELECT EmailAddress FROM EmailNotify ORDER BY rowid"));
    while (q.next())
        list.append(q.value(0).toString().trimmed());
    return list;
}

void readProperties(Database& work, bool& automaticOn, QString& sender)
{
    // Only the first row by rowid is read, the same row saveProperties() updates.
    QSqlQuery q = work.exec(QStringLiteral("SELECT SendEmail, EmailedFrom FROM Properties ORDER BY rowid LIMIT 1"));
    // No row: both outputs keep whatever the caller put in them.
    if (!q.next())
        return;
    // The comparison is case-sensitive, so "y" reads as off.
    if (!q.value(0).isNull())
        automaticOn = q.value(0).toString().trimmed() == QLatin1String("Y");
    // A null EmailedFrom yields an empty sender, overwriting the caller's value.
    sender = q.value(1).toString().trimmed();
}

bool ensureProperties(Database& work)
{
    // The count and the insert share one write transaction. The early return leaves without
    // calling commit().
    Database::WriteTransaction t(work);
    // Any existing row, even several, counts as already set up and is left alone.
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM Properties")).toLongLong() > 0)
        return false;
    work.exec(QStringLiteral("INSERT INTO Properties (SendEmail) VALUES ('N')"));
    t.commit();
    return true;
}

bool saveProperties(Database& work, bool automaticOn, const QString& sender)
{
    // For example, ticked with a sender of "  " stores 'N' and returns false.
    const bool on = automaticOn && !sender.trimmed().isEmpty();
    Database::WriteTransaction t(work);
    // Creating the row first guarantees the UPDATE below has a row to change.
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM Properties")).toLongLong() == 0)
        work.exec(QStringLiteral("INSERT INTO Properties (SendEmail) VALUES ('N')"));
    // The sender is stored as passed, untrimmed; readProperties() trims it on reading.
    work.exec(QStringLiteral("UPDATE Properties SET SendEmail = ?, EmailedFrom = ? "
                             "WHERE rowid = (SELECT MIN(rowid) FROM Properties)"),
              {on ? QStringLiteral("Y") : QStringLiteral("N"), sender});
    t.commit();
    return on;
}

QString htmlEscape(const QString& text)
{
    QString out;
    // Only a size hint: one extra slot per eight characters for the longer references.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // The page puts every value inside double-quoted attributes or text areas, so the double
        // quote is escaped along with &, < and >.
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList pageLines(const QString& action, const FormPoster::Fields& fields)
{
    QStringList lines{QStringLiteral("<html>"), QStringLiteral("<body>"),
                      QStringLiteral("<form id =\"sform\" action=\"") + htmlEscape(action) + QStringLiteral("\" method=\"POST\" >")};
    for (const FormPoster::Field& f : fields) {
        QString value = f.second;
        // CRLF is folded to LF first so existing CRLF pairs are not doubled. For example,
        // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        value.replace(u'\n', QStringLiteral("\r\n"));
        lines.append(QStringLiteral("<textarea name=\"") + htmlEscape(f.first) + QStringLiteral("\" rows=\"6\" cols=\"60\">")
                     + htmlEscape(value) + QStringLiteral("</textarea>"));
    }
    lines.append(QStringLiteral("<input name=\"submit\" type=\"submit\" value=\"Submit\" />"));
    lines.append(QStringLiteral("</body>"));
    lines.append(QStringLiteral("</html>"));
    return lines;
}

QString writePage(const QString& action, const FormPoster::Fields& fields)
{
    // The file name is fixed, so each call overwrites the page from the previous call.
    const QString path = Environment::tempFile(QString::fromLatin1(PageFileName));
    AnsiText::writeLines(path, pageLines(action, fields));
    return path;
}

Message failed(const QString& makerWebAddress)
{
    // The web address is inserted verbatim into the text.
    return {QStringLiteral("An Error has occurred. The ticket could not be emailed. You may not have internet access, or ")
                + makerWebAddress + QStringLiteral(" is being blocked. Please try again."),
            QStringLiteral("Internet Error")};
}

Message oneOffSent()
{
    return {QStringLiteral("Your Work Order has been Emailed."), QStringLiteral("Success")};
}

Message noSender()
{
    return {QStringLiteral("Before you can email a work order you must first setup a valid From email address. This would be your "
                           "email address that the email is coming from. You can do this from the Setup Email Notification window "
                           "located under the Settings menu option then Properties.")
                + QStringLiteral("\r\n\r\n")
                + QStringLiteral("Just enter your From address in the Emailed From text box and exit that window. The is no need to "
                                 "enter any other information unless you want to automatically email people when a work order has "
                                 "been created."),
            QStringLiteral("No From Email Address Found")};
}

Message askOneAddress()
{
    return {QStringLiteral("Enter one email address then click OK to email the current Work Order."),
            QStringLiteral("Enter One Email Address")};
}

Message missingSender()
{
    return {QStringLiteral("you must enter a valid email address in the Emailed from field before activating this feature."),
            QStringLiteral("Missing Email Address")};
}

namespace {

QString noticesText(int n)
{
    // For example, 1 gives "1 e-mail notice", 3 gives "3 e-mail notices" and 0 gives "0 e-mail
    // notices".
    return n == 1 ? QStringLiteral("1 e-mail notice") : QStringLiteral("%1 e-mail notices").arg(n);
}

// "work order 42 to a@example.com, work order 43 to b@example.com"
QString namesOf(const QList<Notice>& notices)
{
    QStringList names;
    for (const Notice& n : notices)
        names << QStringLiteral("work order %1 to %2").arg(n.orderNumber, n.recipient.trimmed());
    return names.join(QStringLiteral(", "));
}

QString unansweredText(const QList<Notice>& unanswered)
{
    // An empty list yields an empty string, which callers also guard against.
    if (unanswered.isEmpty())
        return QString();
    const bool one = unanswered.size() == 1;
    return QStringLiteral("The server had not answered the %1 of ").arg(one ? QStringLiteral("notice") : QStringLiteral("notices"))
           + namesOf(unanswered) + QStringLiteral(" when ") + Program::title() + QStringLiteral(" closed: ")
           + (one ? QStringLiteral("it may not have arrived, and it is not sent again. Send it again with Edit, Email Current Work Order "
                                   "if it is missing.")
                  : QStringLiteral("they may not have arrived, and they are not sent again. Send them again with Edit, Email Current "
                                   "Work Order if they are missing."));
}

} // namespace

Message refused(const QString& reason)
{
    // The reason follows the fixed sentence, and a blank CRLF line separates the note about
    // repeats.
    return {QStringLiteral("The e-mail notices cannot be sent. ") + reason
                + QStringLiteral("\r\n\r\nNotices refused for the same reason are not announced again; each is noted in the log."),
            QStringLiteral("Internet Error")};
}

Message notSentAtExit(int kept, int lost, const QList<Notice>& unanswered, const QString& keepError)
{
    // Each part appears only when its count is positive or its list is non-empty. With nothing to
    // report, the text is empty but the title is still set.
    QStringList parts;
    if (kept > 0)
        parts << noticesText(kept) + QStringLiteral(" could not be sent before ")
                     + Program::title() + QStringLiteral(" closed. ") + (kept == 1 ? QStringLiteral("It is") : QStringLiteral("They are"))
                     + QStringLiteral(" kept and sent shortly after the next start.");
    // The keep error appears in parentheses only when one was given.
    if (lost > 0)
        parts << noticesText(lost) + QStringLiteral(" could not be sent and could not be kept for the next start")
                     + (keepError.isEmpty() ? QString() : QStringLiteral(" (") + keepError + u')')
                     + QStringLiteral(": send ") + (lost == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                     + QStringLiteral(" again with Edit, Email Current Work Order.");
    if (!unanswered.isEmpty())
        parts << unansweredText(unanswered);
    return {parts.join(QStringLiteral("\r\n\r\n")), QStringLiteral("E-mail Notices Not Sent")};
}

Message keptFromLastRun(int kept, const QList<Notice>& unanswered)
{
    // Built like notSentAtExit(), but lost notices have no part here.
    QStringList parts;
    if (kept > 0)
        parts << noticesText(kept) + QStringLiteral(" could not be sent when ") + Program::title()
                     + QStringLiteral(" last closed; ") + (kept == 1 ? QStringLiteral("it is") : QStringLiteral("they are"))
                     + QStringLiteral(" being sent now.");
    if (!unanswered.isEmpty())
        parts << unansweredText(unanswered);
    return {parts.join(QStringLiteral("\r\n\r\n")), QStringLiteral("E-mail Notices")};
}

} // namespace EmailNotices
