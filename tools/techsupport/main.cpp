// TechSupport.exe: the remote-support helper started from the Help menu. Remote support is not
// offered by this build; the program says so and ends.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "TechSupport: remote support is not available in this build.\n";
    return 0;
}
