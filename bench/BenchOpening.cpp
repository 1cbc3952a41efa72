/*
 * Reads a bench program's command line. readOptions matches each argument against the Option
 * entries by exact name and passes a value option the next argument. It hands that value to the
 * option's taker; a refusal prints the usage line on standard error. runChild picks the child run
 * whose word and value count match, and usePlatform sets the Qt platform only when the environment
 * names none.
 */
#include "BenchOpening.h"

#include "app/Subsystems.h"

#include <algorithm>
#include <cstdio>

namespace BenchTools {

QString usage(const char* program, const QList<Option>& options)
{
    QString line = QStringLiteral("usage: ") + QString::fromLatin1(program);
    for (const Option& o : options) {
        line += QStringLiteral(" [") + QString::fromLatin1(o.name);
        if (o.value)
            line += u' ' + QString::fromLatin1(o.value);
        line += u']';
    }
    return line;
}

bool readOptions(const char* program, const QStringList& args, const QList<Option>& options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const auto o = std::find_if(options.cbegin(), options.cend(), [&](const Option& x) { return args.at(i) == QLatin1String(x.name); });
        // An unknown name, or a value option given as the last argument, fails before any taker
        // runs; a repeated option is taken again.
        bool ok = o != options.cend() && (!o->value || i + 1 < args.size());
        if (ok)
            ok = o->take(o->value ? args.at(++i) : QString());
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(usage(program, options)));
            return false;
        }
    }
    return true;
}

std::function<bool(const QString&)> positive(int* to, int floor)
{
    return [to, floor](const QString& value) {
        bool ok = false;
        *to = value.toInt(&ok);
        return ok && *to > floor;
    };
}

std::function<bool(const QString&)> text(QString* to)
{
    return [to](const QString& value) {
        *to = value;
        return !value.isEmpty();
    };
}

std::function<bool(const QString&)> flag(bool* to)
{
    return [to](const QString&) { return *to = true; };
}

std::optional<int> runChild(const QStringList& args, const QList<ChildRun>& runs)
{
    for (const ChildRun& r : runs) {
        // Only an exact count of values matches, and the first matching run wins.
        if (!args.isEmpty() && args.first() == QLatin1String(r.word) && args.size() == r.values + 1)
            return r.run(args.mid(1));
    }
    return std::nullopt;
}

void usePlatform(const char* platform)
{
    if (platform && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform);
}

void wireSubsystems()
{
    installSubsystems();
}

} // namespace BenchTools
