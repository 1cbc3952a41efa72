// TechSupport.exe: the support helper started from the Help menu. Remote support is not offered
// here: it shows how to reach the maker's support and the versions of this installation, which
// support asks for first. With --print it writes the same text to standard output instead.
#include "common/Keys.h"
#include "common/Program.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/VbError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTextStream>

namespace {

QString helperVersion(const QString& path)
{
    return QFileInfo::exists(path) ? Program::versionText() : QStringLiteral("missing");
}

QString schemaVersion(const QString& path)
{
    try {
        Database db;
        db.open(path);
        return QString::number(db.userVersion());
    } catch (const VbError& e) {
        return QStringLiteral("unreadable (") + e.reason() + u')';
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    const QString text =
        QStringLiteral("Velmora Software support: ") + Settings::get(CommonKeys::MakerEmailAddress) + QStringLiteral("  -  ")
        + Settings::get(CommonKeys::MakerWebAddress) + QStringLiteral("\n\nPlease give support these versions:\n")
        + QStringLiteral("Program: ") + Program::versionText() + u'\n' + QStringLiteral("Updater: ")
        + helperVersion(QDir(folder).filePath(QStringLiteral("Updater.exe"))) + u'\n' + QStringLiteral("Database (work.mdb): ")
        + schemaVersion(QDir(folder).filePath(QStringLiteral("work.mdb"))) + u'\n' + QStringLiteral("Installation folder: ") + folder;
    if (app.arguments().contains(QStringLiteral("--print"))) {
        QTextStream(stdout) << text << '\n';
        return 0;
    }
    QMessageBox::information(nullptr, Program::title() + QStringLiteral(" Tech Support"), text);
    return 0;
}
