#include "platform/ui/ScriptedDialogs.h"

#include "platform/RunningWork.h"
#include "platform/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

namespace {

// The recorded answer of a cancelled box, so a cancellation reads differently from an empty text
// that was answered.
const QString kCancel = QStringLiteral("<cancel>");

} // namespace

// setInstance() hands back the instance it replaces, and that one is kept so the destructor can
// put it back.
ScriptedDialogs::ScriptedDialogs()
    : m_previous(Dialogs::setInstance(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    // The old instance is restored only while this one is still installed; one installed after it
    // stays in place.
    if (&Dialogs::instance() == this)
        Dialogs::setInstance(m_previous);
}

ScriptedDialogs& ScriptedDialogs::letEventsRun(int ms, std::function<bool()> until)
{
    // A negative time is clamped to 0, so letEventsRun(-1) with no condition answers at once.
    m_eventsMs = qMax(0, ms);
    m_until = std::move(until);
    return *this;
}

bool ScriptedDialogs::stayUp(const Shown& box)
{
    // With no time and no condition the box answers straight away, without running any events.
    if (m_eventsMs <= 0 && !m_until)
        return true;
    // A condition that already holds also answers at once, without starting a loop.
    if (m_until && m_until())
        return true;
    // A real box runs a nested loop; a quit ends it (and every loop started after it) at once.
    QEventLoop loop;
    // Either timer sets this before it quits, which marks a normal end. A quit from anywhere else
    // leaves it false, and the box then counts as closed.
    bool timeIsUp = false;
    QTimer done;
    done.setSingleShot(true);
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
        timeIsUp = true;
        loop.quit();
    });
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_until && m_until()) {
            timeIsUp = true;
            loop.quit();
        }
    });
    // With only a condition, the wait is capped at 5000 ms. For example, letEventsRun(0, cond)
    // checks cond every 5 ms for up to 5 s.
    done.start(m_eventsMs > 0 ? m_eventsMs : 5000);
    if (m_until)
        poll.start();
    // Listed as a real box's loop is: the exit ends it, and runs once it has returned.
    const RunningWork listed(QStringLiteral("scripted box ") + box.title, [&loop] { loop.quit(); });
    loop.exec();
    if (timeIsUp)
        return true;
    // A closed box goes into m_closed rather than m_shown, and the script keeps its next answer
    // for a later box.
    m_closed.append(box);
    return false;
}

ScriptedDialogs& ScriptedDialogs::answer(MsgAnswer button)
{
    Answer a;
    a.kind = Kind::Message;
    a.button = button;
    m_script.append(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerInput(const QString& text)
{
    Answer a;
    a.kind = Kind::Input;
    a.text = text;
    m_script.append(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelInput()
{
    Answer a;
    a.kind = Kind::Input;
    a.cancel = true;
    m_script.append(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerColour(long colour)
{
    Answer a;
    a.kind = Kind::Colour;
    a.colour = colour;
    m_script.append(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFile(const QString& path)
{
    // One kind of answer serves the three pickers; take() matches it to any of them.
    Answer a;
    a.kind = Kind::OpenFile;
    a.text = path;
    m_script.append(a);
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}

QStringList ScriptedDialogs::titles() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.title;
    return out;
}

ScriptedDialogs::Shown ScriptedDialogs::lastShown()
{
    if (!m_shown.isEmpty())
        return m_shown.constLast();
    const QString line = QStringLiteral("A box was awaited; none was shown");
    m_unexpected << line;
    qWarning("ScriptedDialogs: %s", qPrintable(line));
    Shown none;
    none.text = NoBoxShown;
    none.title = NoBoxShown;
    return none;
}

void ScriptedDialogs::clear()
{
    m_script.clear();
    m_shown.clear();
    m_unexpected.clear();
    m_closed.clear();
}

QString ScriptedDialogs::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Message: return QStringLiteral("message box");
    case Kind::Input: return QStringLiteral("input box");
    case Kind::Colour: return QStringLiteral("colour picker");
    case Kind::OpenFile: return QStringLiteral("open-file picker");
    case Kind::SaveFile: return QStringLiteral("save-file picker");
    case Kind::Folder: return QStringLiteral("folder picker");
    }
    return QString();
}

void ScriptedDialogs::fail(const QString& why, const Shown& box)
{
    QString what = kindName(box.kind);
    if (box.kind == Kind::Message)
        what += QStringLiteral(" (%1, %2 icon)").arg(buttonsName(box.buttons), iconName(box.icon));
    const QString line = QStringLiteral("%1: %2 titled \"%3\": \"%4\"").arg(why, what, box.title, box.text);
    m_unexpected << line;
    qWarning("ScriptedDialogs: %s", qPrintable(line));
}

bool ScriptedDialogs::take(Kind kind, const Shown& box, Answer* out)
{
    // A real box made off the window thread never shows (and hangs its caller): a test fails for it.
    if (const QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread()) {
        fail(QStringLiteral("asked off the window thread"), box);
        return false;
    }
    if (m_script.isEmpty()) {
        fail(QStringLiteral("unscripted question"), box);
        return false;
    }
    const Answer& next = m_script.first();
    const bool isPicker = kind == Kind::OpenFile || kind == Kind::SaveFile || kind == Kind::Folder;
    // The three pickers all accept the single OpenFile-kind answer that answerFile() stores. Any
    // other box needs an answer of exactly its own kind.
    const bool fits = isPicker ? next.kind == Kind::OpenFile : next.kind == kind;
    if (!fits) {
        const QString scripted = next.kind == Kind::OpenFile ? QStringLiteral("file picker") : kindName(next.kind);
        fail(QStringLiteral("the next scripted answer is for the %1, but asked").arg(scripted), box);
        return false;
    }
    // A scripted button the box lacks is dropped from the script as well, so later answers still
    // line up; the caller then gives Cancel.
    if (kind == Kind::Message && !offers(box.buttons, next.button)) {
        fail(QStringLiteral("the scripted %1 is not a button of").arg(answerName(next.button)), box);
        m_script.removeFirst();
        return false;
    }
    *out = m_script.takeFirst();
    return true;
}

MsgAnswer ScriptedDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    Shown box{Kind::Message, text, effectiveTitle(title), buttons, icon, QString(), QString()};
    const OwnerKept owner;
    if (!stayUp(box))
        return hasSeveralButtons(buttons) ? MsgAnswer::vbCancel : MsgAnswer::vbOK;
    MsgAnswer result = MsgAnswer::vbOK;
    // Only a box with several buttons takes an answer; an OK-only box answers vbOK and leaves the
    // script untouched.
    if (hasSeveralButtons(buttons)) {
        Answer a;
        a.kind = Kind::Message;
        result = take(Kind::Message, box, &a) ? a.button : MsgAnswer::vbCancel;
    }
    box.answer = answerName(result);
    m_shown.append(box);
    return result;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                  bool* cancelled)
{
    Shown box{Kind::Input, prompt, effectiveTitle(title), MsgButtons::OKCancel, MsgIcon::None, defaultText, QString()};
    const OwnerKept owner;
    if (!stayUp(box)) {
        if (cancelled)
            *cancelled = true;
        return QString();
    }
    Answer a;
    a.kind = Kind::Input;
    // A scripted cancelInput() and a failed take() both count as cancelled, and either returns an
    // empty text.
    const bool ok = take(Kind::Input, box, &a) && !a.cancel;
    box.answer = ok ? a.text : kCancel;
    m_shown.append(box);
    if (cancelled)
        *cancelled = !ok;
    return ok ? a.text : QString();
}

long ScriptedDialogs::pickColour(long initialColour, const QString& title)
{
    Shown box{Kind::Colour, QString(), title, MsgButtons::OKCancel, MsgIcon::None,
              QString::number(initialColour), QString()};
    if (!stayUp(box))
        return -1;
    Answer a;
    a.kind = Kind::Colour;
    // A failed take gives -1. A scripted negative colour also cancels, so answerColour(-5) returns
    // -1 and is recorded as "<cancel>".
    const long result = take(Kind::Colour, box, &a) ? a.colour : -1;
    box.answer = result < 0 ? kCancel : QString::number(result);
    m_shown.append(box);
    return result < 0 ? -1 : result;
}

QString ScriptedDialogs::pickFile(Kind kind, const QString& title, const QString& start, const QString& filter)
{
    Shown box{kind, filter, effectiveTitle(title), MsgButtons::OKCancel, MsgIcon::None, start, QString()};
    if (!stayUp(box))
        return QString();
    Answer a;
    a.kind = Kind::OpenFile;
    // An empty scripted path is recorded as "<cancel>", the same as a failed take.
    const QString result = take(kind, box, &a) ? a.text : QString();
    box.answer = result.isEmpty() ? kCancel : result;
    m_shown.append(box);
    return result;
}

QString ScriptedDialogs::openFile(const QString& title, const QString& startFolder, const QString& filter)
{
    return pickFile(Kind::OpenFile, title, startFolder, filter);
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& startPath, const QString& filter)
{
    return pickFile(Kind::SaveFile, title, startPath, filter);
}

QString ScriptedDialogs::pickFolder(const QString& title, const QString& startFolder)
{
    return pickFile(Kind::Folder, title, startFolder, QString());
}

// ---- the spelling dialog ---------------------------------------------------------------

ScriptedDialogs& ScriptedDialogs::answerSpelling(SpellingDriver drive)
{
    m_spellingScript.append(std::move(drive));
    return *this;
}

bool ScriptedDialogs::spelling(SpellingSession& session)
{
    // A session that is already at its end shows no dialog and uses no driver.
    if (session.atEnd())
        return true;
    if (m_spellingScript.isEmpty()) {
        const QString line = QStringLiteral("unscripted question: spelling dialog at \"%1\"").arg(session.word());
        m_unexpected << line;
        qWarning("ScriptedDialogs: %s", qPrintable(line));
        return false;
    }
    // The driver is taken before the dialog is shown, so each check uses up exactly one driver,
    // even when that driver throws.
    const SpellingDriver drive = m_spellingScript.takeFirst();
    SpellingDialog dialog(session);
    ++m_spellingShown;
    dialog.show();
    drive(dialog);
    // A dialog still open after the driver returns is rejected, so its result reads as cancelled.
    if (dialog.isVisible())
        dialog.reject();
    // A failure the dialog captured is raised again here, so the test sees it rather than a quiet
    // cancel.
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
    return dialog.result() == QDialog::Accepted;
}
