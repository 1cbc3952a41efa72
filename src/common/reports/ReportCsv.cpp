#include "common/reports/ReportCsv.h"

#include "platform/Environment.h"

namespace {

bool isPlainNegativeNumber(const QString& value)
{
    // "-" then digits with at most one "." among or before them: "-5", "-1.50", "-.5".
    if (value.size() < 2 || value.at(0) != u'-')
        return false;
    bool digit = false;
    bool point = false;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool isPlainPhoneNumber(const QString& value)
{
    if (value.size() < 2 || value.at(0) != u'+')
        return false;
    bool digit = false;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u' ' && c != u'.' && c != u'-' && c != u'(' && c != u')')
            return false;
    }
    return digit;
}

void appendField(QString& out, const QString& value, ReportCsv::Guard guard = ReportCsv::Guard::Formulas)
{
    out += u'"';
    if (ReportCsv::needsNeutralising(value, guard))
        out += u'\'';
    qsizetype from = 0;
    for (qsizetype quote = value.indexOf(u'"'); quote >= 0; quote = value.indexOf(u'"', from)) {
        out += QStringView(value).sliced(from, quote + 1 - from);
        out += u'"';
        from = quote + 1;
    }
    out += QStringView(value).sliced(from);
    out += u'"';
}

} // namespace

namespace ReportCsv {

bool needsNeutralising(const QString& value, Guard guard)
{
    if (value.isEmpty())
        return false;
    switch (value.at(0).unicode()) {
    case u'+':
        return !(guard == Guard::KeepPhoneNumbers && isPlainPhoneNumber(value));
    case u'=':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    case u'-':
        return !isPlainNegativeNumber(value);
    default:
        return false;
    }
}

QString field(const QString& value)
{
    QString out;
    appendField(out, value);
    return out;
}

QString line(const QStringList& values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += u',';
        appendField(out, values.at(i));
    }
    return out;
}

} // namespace ReportCsv

ReportCsvFile::ReportCsvFile(const QString& fileName, ReportCsv::Guard guard)
    : m_path(Environment::tempFile(fileName))
    , m_out(m_path)
    , m_guard(guard)
{
}

void ReportCsvFile::writeRecord(const QStringList& values)
{
    m_line.clear();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_line += u',';
        appendField(m_line, values.at(i), m_guard);
    }
    m_out.writeLine(m_line);
}

void ReportCsvFile::close()
{
    m_out.close();
}
