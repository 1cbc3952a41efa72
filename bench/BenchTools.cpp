#include "BenchTools.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace BenchTools {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

QString literalSql(const QString& sql, const QVariantList& params)
{
    QString out;
    qsizetype param = 0;
    for (const QChar c : sql) {
        if (c == u'?' && param < params.size()) {
            const QVariant v = params.at(param++);
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                out += v.toString();
            else
                out += u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        } else {
            out += c;
        }
    }
    return out;
}

double timeSqlite(const QString& db, const QString& out, const QStringList& statements)
{
    QStringList args{db, QStringLiteral(".output ") + out};
    for (const QString& s : statements)
        args << s + u';';
    QElapsedTimer t;
    QProcess p;
    t.start();
    p.start(QStringLiteral("sqlite3"), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("sqlite3 failed: %s", p.readAllStandardError().constData());
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace BenchTools
