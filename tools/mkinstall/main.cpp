// Lays out a Tickwell installation folder, or completes an existing one without touching its data.
#include "platform/VbError.h"
#include "shell/InstallFolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Takes one folder argument and returns 0 on success, 1 when InstallFolder::make throws a VbError,
// and 2 when the argument count is wrong.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tickwell-mkinstall"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lays out a Tickwell installation folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The installation folder to make or complete."));
    // Without --admin, the first administrator is named ADMIN.
    QCommandLineOption admin(QStringLiteral("admin"), QStringLiteral("Name of the first administrator (default ADMIN)."),
                             QStringLiteral("name"), QStringLiteral("ADMIN"));
    QCommandLineOption password(QStringLiteral("password"),
                                QStringLiteral("The administrator's password; without it one is generated and printed once."),
                                QStringLiteral("password"));
    // The built programs are looked for next to this tool unless --program-dir says otherwise.
    QCommandLineOption programs(QStringLiteral("program-dir"), QStringLiteral("Folder holding the built programs."),
                                QStringLiteral("dir"), QCoreApplication::applicationDirPath());
    QCommandLineOption protection(QStringLiteral("protection"), QStringLiteral("Ask for a log-in at start-up (default off)."));
    parser.addOptions({admin, password, programs, protection});
    // process() handles --help and unknown options itself and exits there.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << "Give exactly one installation folder.\n";
        return 2;
    }
    InstallFolderOptions o;
    // A relative folder is resolved against the current directory, so the full path is both used
    // and printed.
    o.folder = QDir(parser.positionalArguments().first()).absolutePath();
    o.programDir = parser.value(programs);
    o.adminName = parser.value(admin);
    o.adminPassword = parser.value(password);
    o.protection = parser.isSet(protection);
    try {
        const InstallFolderResult r = InstallFolder::make(o);
        out << "Installation folder: " << o.folder << '\n';
        // created lists what was made; an empty list means the folder already had everything.
        out << (r.created.isEmpty() ? QStringLiteral("Nothing new was needed.") : QStringLiteral("Made: ") + r.created.join(QStringLiteral(", ")))
            << '\n';
        if (r.madeUsers)
            out << "Administrator: " << o.adminName.trimmed().toUpper() << '\n';
        if (!r.generatedPassword.isEmpty())
            out << "Generated password (shown this once): " << r.generatedPassword << '\n';
        // If users.mdb already exists its accounts are kept, so given --admin or --password values
        // have no effect; this says so.
        if (!r.madeUsers && (parser.isSet(admin) || parser.isSet(password)))
            out << "users.mdb exists and keeps its accounts: --admin and --password apply to a new folder only. Change users in "
                   "User & Password Protection Setup (F9).\n";
        for (const QString& note : r.notes)
            out << note << '\n';
        out << "Password protection: " << (r.protectionOn ? "on" : "off") << '\n';
    } catch (const VbError& e) {
        err << "Could not lay out the folder: " << e.description() << '\n';
        return 1;
    }
    return 0;
}
