/*
 * Builds a throwaway install folder under a temporary root for each test, then points the
 * program's install folder, temp folder, settings file and clock at it and installs scripted
 * dialogs in place of real ones. The destructor clears those same globals, so one fixture should
 * live at a time and outlive anything that uses them. Every path is derived from the root:
 * install, temp, scratch and settings.ini. The user helpers open users.mdb directly to add a user
 * or switch protection.
 */
#include "support/Fixture.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/InstallFolder.h"
#include "common/Passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

Fixture::Fixture(const FixtureOptions& options)
{
    // Without the root folder none of the paths below mean anything, so the run stops here.
    if (!m_root.isValid())
        qFatal("no temporary folder for the fixture");
    QDir(m_root.path()).mkpath(QStringLiteral("install"));
    QDir(m_root.path()).mkpath(QStringLiteral("scratch"));
    InstallFolderOptions o;
    o.folder = folder();
    o.adminName = options.adminName;
    o.adminPassword = options.adminPassword;
    o.protection = options.protection;
    o.programDir = programDir();
    o.withMainProgram = options.withPrograms;
    InstallFolder::make(o);

    Environment::setInstallFolder(folder());
    Environment::setTempFolder(tempFolder());
    Settings::setFilePath(settingsFile());
    // A fixed clock makes date-dependent results the same on every run.
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    Dialogs::showFileNotices();   // as the program's start does
    // A control the program asks for by a name its main window lacks is a slip of the program's,
    // whichever test meets it (the warning is for the test that made this fixture).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("has no child named")));
}

Fixture::~Fixture()
{
    // Each global set by the constructor goes back to empty, so the next fixture starts from
    // nothing.
    Settings::setUnsavedNotice({});
    AnsiText::setUnheldNotice({});
    m_dialogs.reset();
    Clock::setFixed(QDateTime());
    Environment::setInstallFolder(QString());
    Environment::setTempFolder(QString());
    Settings::setFilePath(QString());
}

QString Fixture::folder() const
{
    return m_root.filePath(QStringLiteral("install"));
}

QString Fixture::file(const QString& name) const
{
    return folder() + u'/' + name;
}

void Fixture::openWork(Database& db) const
{
    db.open(file(QStringLiteral("work.mdb")));
}

std::unique_ptr<Fixture> Fixture::withWork(Database& db, const FixtureOptions& options)
{
    auto fx = std::make_unique<Fixture>(options);
    fx->openWork(db);
    return fx;
}

QString Fixture::tempFolder() const
{
    return m_root.filePath(QStringLiteral("temp"));
}

QString Fixture::settingsFile() const
{
    return m_root.filePath(QStringLiteral("settings.ini"));
}

QString Fixture::scratch(const QString& name) const
{
    return m_root.filePath(QStringLiteral("scratch/") + name);
}

ScriptedDialogs& Fixture::dialogs()
{
    return *m_dialogs;
}

// The protection value is copied from the user first by UserId, so a new user matches the rest;
// with no users it is "on". The password is hashed unless plainText asks for it as given, and each
// flag is stored as Vb::TrueValue or 0.
void Fixture::addUser(const QString& name, const QString& password, bool print, bool add, bool edit, bool admin, bool plainText)
{
    Database db;
    db.open(file(QStringLiteral("users.mdb")));
    const QString protection = db.scalar(QStringLiteral("SELECT UserNum FROM UsersId ORDER BY UserId")).toString();
    auto yes = [](bool b) { return b ? Vb::TrueValue : 0; };
    db.exec(QStringLiteral("INSERT INTO UsersId (UserId, UserPassword, UserNum, Print, \"Add\", Edit, Administrator) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {name, plainText ? password : Passwords::hash(password), protection.isEmpty() ? QStringLiteral("on") : protection,
             yes(print), yes(add), yes(edit), yes(admin)});
}

void Fixture::setProtection(bool on)
{
    Database db;
    db.open(file(QStringLiteral("users.mdb")));
    // Protection lives in UserNum on every user row, so all rows are set alike.
    db.exec(QStringLiteral("UPDATE UsersId SET UserNum = ?"), {on ? QStringLiteral("on") : QStringLiteral("off")});
}

QString Fixture::programDir()
{
    // With TICKWELL_BUILD_DIR set to /b the programs are looked for in /b/bin; unset or empty, in
    // the test binary's own folder.
    const QByteArray build = qgetenv("TICKWELL_BUILD_DIR");
    return build.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(build) + QStringLiteral("/bin");
}

bool shownPrinterErrorOnly(const ScriptedDialogs& dialogs)
{
    const QString text = QStringLiteral("There was a printer error. You either have no default printer, your printer drivers are not "
                                        "correct, or you cancelled this print job.");
    const auto& shown = dialogs.shown();
    // True only when exactly one dialog was shown and its text, title and critical icon all match;
    // otherwise every shown text is logged, joined by |.
    if (shown.size() == 1 && shown.first().text == text && shown.first().title == QLatin1String("Printer Error")
        && shown.first().icon == MsgIcon::Critical)
        return true;
    qWarning("Expected the printer error alone; shown: %s", qPrintable(dialogs.texts().join(u'|')));
    return false;
}
