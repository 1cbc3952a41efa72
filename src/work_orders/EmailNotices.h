#pragma once

#include "platform/DateText.h"
#include "platform/FormPoster.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The e-mail notices of work orders: which ones a save sends, the form each one posts to the
// maker's server, and the page that records the last form. No window is involved; the notice
// queue posts them and the windows only say what happened.
namespace EmailNotices {

enum class Kind { NewOrder, Completion, OneOff };

inline constexpr auto ScriptFolder = "/htdocs/cgi-bin/";
inline constexpr auto NewOrderScript = "EmailWorkOrder.cgi";
inline constexpr auto CompletionScript = "EmailWorkOrderWhenCompleted.cgi";
inline constexpr auto PageFileName = "emailworkorder.htm";
inline constexpr auto UserEmailPage = "/useremail.htm";

// The values of one order as it was saved. A notice copies them when it is made, so moving on
// to another order, or typing a new one, never changes what a queued notice says.
struct OrderValues
{
    QString orderNumber;
    QString callInDate;
    QString completedDate;
    QString assignedTo;
    QString workToBeDone;
    QString workDone;
    QString unitLabel;            // the caption of the main window's unit label ("Unit Number", or the user's)
    QString unitNumber;
    QString customerName;
    QString customerPhone;
    QString emailWhenCompleted;   // the "Email When Completed" address
};

struct Notice
{
    Kind kind = Kind::NewOrder;
    QString script;               // "EmailWorkOrder.cgi" or "EmailWorkOrderWhenCompleted.cgi"
    QString recipient;            // the Email field
    QString orderNumber;
    FormPoster::Fields fields;    // in the order the server's scripts read them
    bool fromLastRun = false;     // kept by the last exit, posted again at this start

    QString path() const { return QString::fromLatin1(ScriptFolder) + script; }
};

// The notice of `kind` for `order`. New-order and one-off notices carry the sender in `notify`
// and go to `recipient`; the completion notice goes to the order's own address, which is both
// its `Email` and its `notify`.
Notice make(Kind kind, const OrderValues& order, const QString& sender, const QString& recipient = QString());

// A saved order gets its completion notice when it has a completed date that reads as a date,
// a work-done text and an "Email When Completed" address; in add and in edit mode alike.
bool wantsCompletionNotice(const OrderValues& order, DateText::Pattern pattern);

// Everything one save sends: a new order, while the automatic notices are on, one notice per
// recipient (blank addresses are nobody's); then the completion notice when it is due.
QList<Notice> forSave(const OrderValues& order, bool newOrder, bool automaticOn, const QString& sender,
                      const QStringList& recipients, DateText::Pattern pattern);

// The recipients of the new-order notices, trimmed, in the table's own order.
QStringList recipients(Database& work);

// What the Properties row holds. A missing row changes neither value; a SendEmail that is null
// leaves `automaticOn` as it was; anything but "Y" (after trimming) is off.
void readProperties(Database& work, bool& automaticOn, QString& sender);

// The setup window's Properties row. ensureProperties() makes the single row, switched off,
// when the table has none and says whether it did. saveProperties() writes the switch and the
// sender into it; the switch is only stored on with a sender, however it was ticked, and the
// value stored is returned (the main window takes it, and the trimmed sender, at once).
bool ensureProperties(Database& work);
bool saveProperties(Database& work, bool automaticOn, const QString& sender);

// & < > and the double quote as character references, so a work order's text cannot end its
// text area or add markup to the page.
QString htmlEscape(const QString& text);
// The form page as its lines: the form posts to `action`, one text area per field.
QStringList pageLines(const QString& action, const FormPoster::Fields& fields);
// Rewrites "emailworkorder.htm" in the private temporary folder; returns its path. Raises VbError.
QString writePage(const QString& action, const FormPoster::Fields& fields);

// The messages of the notices.
struct Message
{
    QString text;
    QString title;
};
Message failed(const QString& makerWebAddress);   // "Internet Error", for every kind of notice
Message oneOffSent();                             // "Success", after the server took the one-off notice
Message noSender();                               // the one-off notice without a sender address
Message askOneAddress();                          // the input box of the one-off notice
Message missingSender();                          // the switch ticked without a sender address
// A refusal every notice meets alike (an untrusted certificate, an address without https), with
// its reason; told once.
Message refused(const QString& reason);
// What an exit could not post: `kept` notices wait for the next start, `lost` could not be kept
// (`keepError` says why), and the unanswered ones may or may not have arrived.
Message notSentAtExit(int kept, int lost, const QList<Notice>& unanswered, const QString& keepError);
// The next start's word when the exit could not tell: the kept notices go now.
Message keptFromLastRun(int kept, const QList<Notice>& unanswered);

} // namespace EmailNotices
