#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The opening every bench's main shares: the platform, the application, the subsystems wired into
// each main window it makes, the child runs it starts of itself, and its options with their usage line.
//
//     BenchTools::Opening<> bench(argc, argv);   // offscreen, unless QT_QPA_PLATFORM names a platform
//     if (const std::optional<int> child = bench.child({{"--run", 2, [](const QStringList& v) { return runOne(v[0], v[1]); }}}))
//         return *child;
//     int rounds = 7;
//     if (!bench.options("bench_x", {{"--rounds", "N", BenchTools::positive(&rounds)}}))
//         return 2;
namespace BenchTools {

// One option: "--rounds N", or a flag ("--screen") when `value` is null. `take` gets what follows
// the name (empty for a flag) and says whether it is good.
struct Option
{
    const char* name;
    const char* value;
    std::function<bool(const QString& value)> take;
};
// The usage line: "usage: bench_x [--keep DIR] [--rounds N] [--screen]".
QString usage(const char* program, const QList<Option>& options);
// Reads `args` (without the program's name) by `options`, in any order; false, with the usage line
// on standard output, for anything else or a value refused.
bool readOptions(const char* program, const QStringList& args, const QList<Option>& options);
// The common takers: a whole number above `floor`, any text.
std::function<bool(const QString&)> positive(int* to, int floor = 0);
std::function<bool(const QString&)> text(QString* to);
std::function<bool(const QString&)> flag(bool* to);

// A run of the program started by itself: the arguments are `word` and exactly `values` more.
struct ChildRun
{
    const char* word;
    int values;
    std::function<int(const QStringList& values)> run;
};
// The exit code of the child run `args` asks for; nothing when it asks for none.
std::optional<int> runChild(const QStringList& args, const QList<ChildRun>& runs);

// QT_QPA_PLATFORM set to `platform` unless the environment names one; null leaves it alone.
void usePlatform(const char* platform);
void wireSubsystems();

template <class App = QApplication>
class Opening final
{
public:
    Opening(int& argc, char** argv, const char* platform = "offscreen")
        : m_platform((usePlatform(platform), true))
        , m_app(argc, argv)
    {
        wireSubsystems();
    }

    App& app() { return m_app; }
    // The arguments without the program's name.
    QStringList args() const { return QCoreApplication::arguments().mid(1); }
    std::optional<int> child(const QList<ChildRun>& runs) const { return runChild(args(), runs); }
    bool options(const char* program, const QList<Option>& options) const { return readOptions(program, args(), options); }

private:
    bool m_platform;   // set before the application reads it
    App m_app;
};

} // namespace BenchTools
