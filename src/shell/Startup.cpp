/*
 * Brings the program up before anyone logs in, and ends it cleanly when the session ends. Main
 * holds the installation folder and makes the mirror folder. It restores missing required files
 * from that mirror, takes the single-instance lock, and says what went unsaid at the last exit. It
 * then checks both databases, offering the mirror's copy for damage, lost work orders or an
 * emptied user table, and finally shows the log-in window. A termination signal writes one byte to
 * a socket pair, whose notifier runs endSession on the event loop, as does the session manager's
 * commit request. Notes that boxes could not show at exit are kept as newline-joined lines of one
 * settings key and read back at the next start.
 */
#include "shell/Startup.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/NoFollow.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/FileMirror.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "shell/InstallFolder.h"
#include "shell/Keys.h"
#include "shell/MainSettings.h"
#include "common/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Set in Main once every required file is there; reset when the lock is refused, when the database
// check ends the start, or by releaseInstanceLock. Resetting the pointer is what gives the lock
// up.
std::unique_ptr<SingleInstance> s_lock;

const QString NetworkNote = QStringLiteral("NOTE: If you are getting this message on a computer that is networked then you need to "
                                           "reinstall the installation file setup1.exe on the main computer where Velmora is installed on.");

// `required` decides whether the file's absence ends the start; `text` and `title` make the box
// that says it is missing.
struct RequiredFile {
    const char* name;
    bool required;
    QString text;
    QString title;
};

// Checked in this order by Main: a missing users.mdb ends the start before work.mdb or the
// optional files are looked at.
QList<RequiredFile> requiredFiles()
{
    return {
        {"users.mdb", true,
         QStringLiteral("The database file users.mdb is missing from the installation folder. Make sure this file is in the folder and "
                        "try again, or reinstall Velmora Software. This program can't run without this file.\r\n\r\n")
             + NetworkNote,
         QStringLiteral("users.mdb is missing - A Required File Is Missing")},
        {"work.mdb", true,
         QStringLiteral("The database file work.mdb is missing from the installation folder. Make sure this file is in the folder and "
                        "try again, or reinstall Velmora Software. This program can't run without this file.\r\n\r\n")
             + NetworkNote,
         QStringLiteral("work.mdb is missing - A Required File Is Missing")},
        {"Updater.exe", false,
         QStringLiteral("The Web Update helper application file Updater.exe is missing from the installation folder. Make sure this "
                        "file is in the folder and try again, or reinstall Velmora Software. This program can run without this file "
                        "but you won't be able to do a Web Update without it.\r\n\r\n")
             + NetworkNote,
         QStringLiteral("Updater.exe is missing - Needed for Web Updates")},
        {"TIPOFDAY.vlm", false,
         QStringLiteral("The Tip Of The Day file TIPOFDAY.vlm is missing from the installation folder. Make sure this file is in the "
                        "folder and try again. In order to get this file you could either perform a Web Update, or reinstall Velmora "
                        "Software onto the main computer that you installed the setup1.exe onto. This program can run without this "
                        "file but you won't see any Tips in the Tip Of The Day window."),
         QStringLiteral("TIPOFDAY.vlm is missing - Needed for Tip Of The Day Window")},
    };
}

// Separates paragraphs in every box; offerCopy also splits a question on it to keep only its first
// paragraph.
const QString Crlf2 = QStringLiteral("\r\n\r\n");

// Changes only the closing sentence of the repair question. UnlessRestored is used at start-up,
// where No ends the program. Afterwards is used by reportDamagedDatabase during a run, where the
// program closes whatever the answer.
enum class Closing { Afterwards, UnlessRestored };

// What is said instead of the repair's question when every name it keeps a file under is taken.
QString keptNamesTaken(const QString& name)
{
    return QStringLiteral("The copy in the File BackUp folder could replace it, but the present file would have to be kept beside it, "
                          "and the names it is kept under (") + name + QStringLiteral(".before-restore to ") + name
        + QStringLiteral(".before-restore-99) are all taken by files earlier repairs kept. Move those files out of the installation "
                         "folder (or delete the ones you do not need), then start Velmora again.");
}

// A database the engine cannot open past a companion file (a journal beside it that is a link, a
// folder or unreadable): said, naming it. Its contents may be whole, so no copy is offered.
void sayInTheWay(const QString& name, const FileMirror::Check& live)
{
    Dialogs::instance().msgBox(QStringLiteral("The database file ") + name + QStringLiteral(" in the installation folder ") + live.reason
                                   + QStringLiteral(". Its own contents are not known to be damaged, so it is not replaced from the "
                                                    "File BackUp folder, and nothing was changed.")
                                   + Crlf2
                                   + QStringLiteral("Once what keeps it from being opened is put right, start Velmora again. This "
                                                    "application will now close."),
                               MsgButtons::OKOnly, MsgIcon::Critical, name + QStringLiteral(" cannot be opened"));
}

// A damaged file, with or without a sound copy to offer. True when the file was replaced.
bool offerForDamaged(const QString& folder, const QString& name, const FileMirror::Check& live, Closing closing)
{
    // The mirror's copy is checked on its own, whatever the live file's state, because only a
    // sound copy is worth offering.
    const FileMirror::Check copy = FileMirror::checkCopy(folder, name);
    const QString head = QStringLiteral("The database file ") + name + QStringLiteral(" in the installation folder ") + live.reason
        + QStringLiteral(", so Velmora can't use it.");
    const QString title = name + QStringLiteral(" is damaged");
    if (!copy.sound()) {
        Dialogs::instance().msgBox(head + QStringLiteral(" There is no sound copy of it in the File BackUp folder.") + Crlf2
                                       + QStringLiteral("Restore ") + name
                                       + QStringLiteral(" from your last backup. This application will now close."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, title);
        // With no sound copy there is nothing to offer: false makes the start-up caller end the
        // program.
        return false;
    }
    // The name the question gives is the name the repair keeps the file under.
    const QString kept = FileMirror::keptName(folder, name);
    // An empty name means every kept name is taken. No question is asked, so a repair never runs
    // without a place to keep the damaged file.
    if (kept.isEmpty()) {
        Dialogs::instance().msgBox(head + u' ' + keptNamesTaken(name) + Crlf2 + QStringLiteral("This application will now close."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, title);
        return false;
    }
    const QString after = closing == Closing::UnlessRestored
        ? QStringLiteral("If you answer No, Velmora closes and nothing is changed.")
        : QStringLiteral("Velmora closes either way; start it again to work with the restored file.");
    const MsgAnswer answer = Dialogs::instance().msgBox(
        head + QStringLiteral(" The copy in the File BackUp folder is sound and holds ") + FileMirror::rowsText(name, copy.rows)
            + QStringLiteral(".") + Crlf2 + QStringLiteral("Do you want to replace ") + name
            + QStringLiteral(" with that copy? The damaged file is kept as ") + kept + QStringLiteral(".") + Crlf2 + after,
        MsgButtons::YesNo, MsgIcon::Critical, title);
    // Any answer but Yes leaves the file untouched and returns false.
    if (answer != MsgAnswer::vbYes)
        return false;
    QString why;
    // -1 is passed where offerCopy passes the present file's row count; `why` is filled by
    // restoreFromMirror when it fails.
    if (FileMirror::restoreFromMirror(folder, name, kept, -1, &why))
        return true;
    Dialogs::instance().msgBox(QStringLiteral("The copy could not be put in place of ") + name + QStringLiteral(": ") + why
                                   + QStringLiteral(". Nothing was changed. This application will now close."),
                               MsgButtons::OKOnly, MsgIcon::Critical, title);
    return false;
}

// Asks `question` (the file replaced from the mirror's copy, which holds more than the present
// file's `liveRows`), and acts on Yes; with every kept name taken, says so instead.
void offerCopy(const QString& folder, const QString& name, qint64 liveRows, const QString& question, const QString& title)
{
    // Chosen before asking, so the name the box shows is the one handed to restoreFromMirror.
    const QString kept = FileMirror::keptName(folder, name);
    if (kept.isEmpty()) {
        // Only the first paragraph, which states the counts, is kept: with no kept name the Yes/No
        // paragraph would ask for something that cannot be done.
        Dialogs::instance().msgBox(question.section(Crlf2, 0, 0) + Crlf2 + keptNamesTaken(name), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, title);
        return;
    }
    const QString asked = question + QStringLiteral(" The present file is kept as ") + kept + u'.';
    if (Dialogs::instance().msgBox(asked, MsgButtons::YesNo, MsgIcon::Exclamation, title) != MsgAnswer::vbYes)
        return;
    QString why;
    // The present file's count goes with the restore; a failure is only said, and the run goes on
    // either way.
    if (!FileMirror::restoreFromMirror(folder, name, kept, liveRows, &why))
        Dialogs::instance().msgBox(QStringLiteral("The copy could not be put in place of ") + name + QStringLiteral(": ") + why
                                       + QStringLiteral(". Nothing was changed."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, title);
}

// The databases before anyone logs in: damaged ones, work orders lost since the mirror's copy,
// and a user table emptied behind the program's back (which would open it unprotected). The notes
// of the last exit are shown for the files not offered here. False when the program must end.
bool checkDatabases(const QString& folder)
{
    const QString users = QStringLiteral("users.mdb");
    const QString work = QStringLiteral("work.mdb");
    // `offered` marks a file that gets its own box below; its refusal notes from the last exit are
    // then left out.
    struct State {
        QString name;
        FileMirror::Check live, copy;
        bool offered = false;
    };
    QList<State> states;
    // Takes runBehindProgress's answer; it is only looked at right after each file's checkLive.
    bool ended = false;
    for (const QString& name : {users, work}) {
        // A file another computer or a new release changed is read whole, which at a million work
        // orders takes seconds: a window says so from its start, so that nobody starts Velmora again.
        const auto behindWindow = [&](const std::function<void()>& read) {
            ended = Widgets::runBehindProgress(
                nullptr, Program::title() + QStringLiteral(" - Checking ") + name,
                QStringLiteral("Velmora Software is checking %1 before it starts, because it was changed since this computer "
                               "last checked it (by another computer, or by a new release of Velmora). This can take a minute "
                               "for a large office.").arg(name),
                QStringLiteral("CheckProgress"), [&](const std::function<void(const QString&)>&) { read(); });
        };
        // The copy is first checked with false; it is checked again with true below only when its
        // count is to be offered.
        State st{name, FileMirror::checkLive(folder, name, behindWindow), FileMirror::checkCopy(folder, name, false)};
        // The program was told to end while it read: nothing is asked, nothing started.
        if (ended)
            return false;
        // A lambda, so that it is evaluated again after `st.copy` is replaced. The recheck decides
        // the offer: if the fuller check finds the copy unsound, or lostMostRows no longer holds,
        // work.mdb is not offered.
        const auto lost = [&] { return st.live.sound() && st.copy.sound() && FileMirror::lostMostRows(name, st.live.rows, st.copy.rows); };
        // Applies only to users.mdb: a sound file with zero rows.
        const bool noUsers = name == users && st.live.sound() && st.live.rows == 0;
        // The rows kept from the last exit only say whether to look: what is offered is the
        // copy's own count.
        if (lost() || noUsers)
            st.copy = FileMirror::checkCopy(folder, name, true);
        st.offered = st.live.unusable() || lost() || noUsers;
        states << st;
    }

    QStringList notes;
    // A note belongs to a file when it starts with that file's name. Notes of files offered below
    // are dropped, since the offer covers them; the rest are shown together in one box.
    for (const QString& note : FileMirror::refusalNotes()) {
        const bool offered =
            std::any_of(states.cbegin(), states.cend(), [&](const State& st) { return st.offered && note.startsWith(st.name); });
        if (!offered)
            notes << note;
    }
    // Cleared whether or not anything was shown, so each note comes up at most once.
    FileMirror::clearRefusalNotes();
    if (!notes.isEmpty())
        Dialogs::instance().msgBox(notes.join(Crlf2), MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Backup Copy Kept"));

    for (const State& st : states) {
        // Checked before `offered`, so a companion file in the way ends the start even for a file
        // that is otherwise fine. users.mdb is handled before work.mdb.
        if (!st.live.inTheWay.isEmpty()) {
            sayInTheWay(st.name, st.live);
            return false;
        }
        if (!st.offered)
            continue;
        if (st.live.unusable()) {
            // A damaged file ends the start unless it was replaced; after a replacement the loop
            // moves on to the next file.
            if (!offerForDamaged(folder, st.name, st.live, Closing::UnlessRestored))
                return false;
            continue;
        }
        if (st.name == work) {
            // Lost work orders never end the start: the program goes on whether the copy is taken,
            // refused or fails to go in.
            offerCopy(folder, work, st.live.rows,
                      QStringLiteral("The database file work.mdb holds ") + FileMirror::rowsText(work, st.live.rows)
                          + QStringLiteral(", but the copy in the File BackUp folder holds ") + FileMirror::rowsText(work, st.copy.rows)
                          + QStringLiteral(". Work orders are never deleted, so they have been lost from work.mdb.") + Crlf2
                          + QStringLiteral("Do you want to replace work.mdb with the copy from File BackUp?"),
                      QStringLiteral("work.mdb Has Lost Work Orders"));
            continue;
        }
        const QString title = QStringLiteral("No User Accounts");
        const QString head =
            QStringLiteral("users.mdb holds no user accounts, so Velmora would open without a log-in and give everyone every right.");
        // The copy is offered only when it holds at least one user. The present count passed is 0,
        // which is what made noUsers true.
        if (st.copy.sound() && st.copy.rows > 0) {
            offerCopy(folder, users, 0,
                      head + QStringLiteral(" The copy in the File BackUp folder holds ") + FileMirror::rowsText(users, st.copy.rows)
                          + QStringLiteral(".") + Crlf2
                          + QStringLiteral("Do you want to restore users.mdb from that copy? If you answer No, Velmora opens without "
                                           "password protection."),
                      title);
        } else {
            Dialogs::instance().msgBox(head + QStringLiteral(" There is no copy with user accounts in the File BackUp folder.") + Crlf2
                                           + QStringLiteral("Velmora opens without password protection. Add a user in the user and "
                                                            "password protection setup to protect it again."),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, title);
        }
    }
    // True even when a copy was refused: refusing leaves the present files in use.
    return true;
}

// [1] is written by the signal handler and [0] is read by the notifier on the event loop. Both
// stay -1 until watchSessionEnd creates them.
int s_signalPipe[2] = {-1, -1};

// Does no more than Settings::endWaits and a one-byte write; endSession itself runs later in the
// notifier's slot on the event loop.
void onEndSignal(int)
{
    Settings::endWaits();
    const char c = 1;
    // The byte only wakes the notifier; the write's result is not used.
    [[maybe_unused]] const ssize_t n = ::write(s_signalPipe[1], &c, 1);
}

// What the boxes would have said while the last run ended with nobody to answer; said once.
void sayUnsaidAtLastExit()
{
    const QStringList unsaid = Startup::unsaidAtLastExit();
    if (unsaid.isEmpty())
        return;
    // Cleared before the box shows, so the notes are said once even if this run is ended while the
    // box is open.
    Settings::put(ShellKeys::UnsaidAtSessionEnd, QString());
    Dialogs::instance().msgBox(QStringLiteral("The program was ended (a log-out, a shut-down or an idle log-out) while it had this to say:")
                                   + Crlf2 + unsaid.join(Crlf2),
                               MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Messages From the Last Exit"));
}

// A missing file whose mirror copy is there but was not copied back: the copy is named, so
// that nobody goes looking for a file that is simply gone.
QString unusableCopyNote(const QString& folder, const QString& name)
{
    // No file at the mirror path gives an empty note, and the missing-file box says nothing more.
    const QString copy = FileMirror::mirrorCopy(folder, name);
    if (!QFileInfo(copy).isFile())
        return QString();
    // Only databases are checked. For another file, such as Updater.exe, the default Check has an
    // empty reason, so the note says "could not be copied back".
    const FileMirror::Check c = FileMirror::isDatabase(name) ? FileMirror::checkCopy(folder, name) : FileMirror::Check{};
    // A sound copy that still was not restored also gets "could not be copied back"; an unsound
    // one gets the check's own reason.
    const QString why = c.sound() || c.reason.isEmpty() ? QStringLiteral("could not be copied back") : c.reason;
    return Crlf2 + QStringLiteral("Its copy in the File BackUp folder, %1, %2 and was not used.").arg(QDir::toNativeSeparators(copy), why);
}

} // namespace

namespace Startup {

QStringList unsaidAtLastExit()
{
    const QString text = Settings::get(ShellKeys::UnsaidAtSessionEnd);
    // An empty key gives an empty list, and SkipEmptyParts drops blank lines.
    return text.isEmpty() ? QStringList() : text.split(u'\n', Qt::SkipEmptyParts);
}

void keepUnsaid()
{
    // The notes the boxes could not show; nothing to keep leaves the key as it was.
    const QStringList unsaid = Dialogs::takeUnsaid();
    if (unsaid.isEmpty())
        return;
    // New notes are added after those still kept from earlier exits that were not yet said.
    QStringList kept = unsaidAtLastExit();
    // A note is one line of the key.
    for (const QString& note : unsaid)
        kept << QString(note).replace(u'\r', u' ').replace(u'\n', u' ');
    // The newest notes stay when they do not all fit the key.
    while (kept.size() > 1 && kept.join(u'\n').size() > ShellKeys::UnsaidAtSessionEnd.maxLength)
        kept.removeFirst();
    Settings::put(ShellKeys::UnsaidAtSessionEnd, kept.join(u'\n'));
}

// Used during a run. It returns true when something was said, which is always followed by the
// program closing, and false when the file is usable. offerForDamaged's result is not needed,
// because the closing follows either way.
bool reportDamagedDatabase(const QString& name)
{
    const QString folder = Environment::installFolder();
    const FileMirror::Check live = FileMirror::check(QDir(folder).filePath(name), name);
    if (!live.inTheWay.isEmpty()) {
        sayInTheWay(name, live);
        return true;
    }
    if (!live.unusable())
        return false;
    offerForDamaged(folder, name, live, Closing::Afterwards);
    return true;
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tickwell"));
    Dialogs::setApplicationTitle(Program::title());
}

bool systemMatches(int platformId, int majorVersion)
{
    // True only for that exact pair of values.
    return platformId == 2 && majorVersion == 6;
}

SystemVersion querySystemVersion()
{
    // Not a system of that family: the query answers, but never with platform 2.
    return SystemVersion{true, 0, 0};
}

// With a main window, its shutdown exit does the ending. Otherwise open boxes are ended, their
// notes kept for the next start, and the program ended.
void endSession()
{
    if (Form1* main = mainWindow()) {
        main->exitProgram(Form1::WindowsShutdown);
        return;
    }
    // Before the main window (the log-in, a start-up question): nothing to mirror yet.
    Dialogs::endOpenBoxes();
    keepUnsaid();
    Program::end();
}

void watchSessionEnd()
{
    // `watching` makes later calls do nothing. With no application, or a failed socketpair, no
    // handler is installed and the signals keep their default action.
    static bool watching = false;
    if (watching || !QCoreApplication::instance() || ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0)
        return;
    watching = true;
    QCoreApplication* app = QCoreApplication::instance();
    // Parented to the application, so it is deleted with it.
    auto* notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char c;
        // Reading the byte drains the socket, so the notifier does not fire again for the same
        // signal.
        [[maybe_unused]] const ssize_t n = ::read(s_signalPipe[0], &c, 1);
        endSession();
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(app))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) { endSession(); });
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes calls the signal interrupts resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void releaseInstanceLock()
{
    // Lets a program started afterwards take the lock.
    s_lock.reset();
}

// Returns the log-in window's load result; false whenever a check ended the program.
bool Main()
{
    // Damage the engine meets anywhere during the run is read whole at the next start, which
    // offers the repair.
    Database::setDamageSeen(&FileMirror::noteDamage);
    try {
        // Read first, defaulting to 0. The system check near the end sets both keys only while
        // this is 0.
        const int vistaMessage = settingNumber(Settings::get(ShellKeys::VistaMessage), 0);
        const QString folder = Environment::installFolder();
        // Held from here to the end of the run: what is swapped in at its path later is never used.
        if (const QString why = NoFollow::holdInstallFolder(); !why.isEmpty()) {
            Dialogs::instance().msgBox(Program::unusableFolderText(folder, why), MsgButtons::OKOnly, MsgIcon::Critical,
                                       Program::foldersRightsTitle(75));
            Program::end();
            return false;
        }
        // Made before the required-file loop, which restores missing files from this mirror.
        FileMirror::makeMirrorFolder(folder);
        FileMirror::removeAbandoned(folder);

        for (const RequiredFile& f : requiredFiles()) {
            const QString name = QString::fromLatin1(f.name);
            // True when the file is present or was restored. Otherwise the box names any copy that
            // was not used, and only a required file ends the start.
            if (FileMirror::restoreIfMissing(folder, name))
                continue;
            Dialogs::instance().msgBox(f.text + unusableCopyNote(folder, name), MsgButtons::OKOnly, MsgIcon::Critical, f.title);
            if (f.required) {
                Program::end();
                return false;
            }
        }

        // The lock is taken only after every required file is known to be there.
        s_lock = std::make_unique<SingleInstance>(folder);
        if (!s_lock->tryAcquire()) {
            // Reset so a refused lock is not kept as if it were held.
            s_lock.reset();
            Dialogs::instance().msgBox(Program::title() + QStringLiteral(" is Already running! If not already running wait a moment after closing."),
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Ending....."));
            Program::end();
            return false;
        }
        // The lock lives in the temporary folder: a folder other than the usual one is said here.
        if (const QString problem = Environment::tempFolderProblem(); !problem.isEmpty()) {
            Dialogs::instance().msgBox(problem + Crlf2
                                           + QStringLiteral("Reports and the lock that keeps a second copy from starting are kept there "
                                                            "instead. Ask whoever looks after this computer to remove the folder that "
                                                            "took the usual name."),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Temporary Folder"));
        }

        // Said before the database checks, so last exit's messages come first.
        sayUnsaidAtLastExit();
        if (!checkDatabases(folder)) {
            // The lock is released before ending, so a new start is not told the program is
            // already running.
            s_lock.reset();
            Program::end();
            return false;
        }

        const SystemVersion v = querySystemVersion();
        // Both keys are set together, once, when the query answers, the stored flag is still 0,
        // and systemMatches holds.
        if (v.ok && vistaMessage == 0 && systemMatches(v.platformId, v.majorVersion)) {
            Settings::put(CommonKeys::VistaOS, QStringLiteral("1"));
            Settings::put(ShellKeys::VistaMessage, QStringLiteral("1"));
        }
    } catch (const VbError& e) {
        // Only these two error numbers end the start with the folder-rights box; any other VbError
        // falls through to the log-in window.
        if (e.number() == VbError::ObjectNotSet || e.number() == VbError::PathFileAccess) {
            Dialogs::instance().msgBox(Program::foldersRightsText(), MsgButtons::OKOnly, MsgIcon::Critical, Program::foldersRightsTitle(3));
            Program::end();
            return false;
        }
    }

    // Registered as a silent window; its load result decides what Main returns.
    auto* login = new Form4;
    WindowRegistry::instance().add(login, WindowRegistry::Activity::Silent);
    return login->load();
}

} // namespace Startup
