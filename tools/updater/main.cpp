// Updater.exe: the helper the web update hands over to. The web update that downloads a new
// program is not part of this build yet, so there is never anything waiting to be installed.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
    return 0;
}
