#include "common/reports/ReportCsv.h"

#include "platform/Environment.h"
#include "platform/VbError.h"

#include <type_traits>

namespace {

// The rules read characters by their code; bytes of Windows-1252 text give the same answers,
// since every character they look for is ASCII and no other character encodes to one of them.
template <class Text>
char16_t codeAt(const Text& value, qsizetype i)
{
    if constexpr (std::is_same_v<Text, QString>)
        return value.at(i).unicode();
    else
        return static_cast<unsigned char>(value[std::size_t(i)]);
}

template <class Text>
bool isPlainNegativeNumber(const Text& value)
{
    // "-" then digits with at most one "." among or before them: "-5", "-1.50", "-.5".
    const qsizetype size = qsizetype(value.size());
    if (size < 2 || codeAt(value, 0) != u'-')
        return false;
    bool digit = false;
    bool point = false;
    for (qsizetype i = 1; i < size; ++i) {
        const char16_t c = codeAt(value, i);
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

template <class Text>
bool isPlainPhoneNumber(const Text& value)
{
    const qsizetype size = qsizetype(value.size());
    if (size < 2 || codeAt(value, 0) != u'+')
        return false;
    bool digit = false;
    for (qsizetype i = 1; i < size; ++i) {
        const char16_t c = codeAt(value, i);
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u' ' && c != u'.' && c != u'-' && c != u'(' && c != u')')
            return false;
    }
    return digit;
}

template <class Text>
bool neutralises(const Text& value, ReportCsv::Guard guard)
{
    if (value.size() == 0)
        return false;
    switch (codeAt(value, 0)) {
    case u'+':
        return !(guard == ReportCsv::Guard::KeepPhoneNumbers && isPlainPhoneNumber(value));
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

void appendBytes(std::vector<char>& out, std::string_view value, ReportCsv::Guard guard)
{
    out.push_back('"');
    if (neutralises(value, guard))
        out.push_back('\'');
    std::size_t from = 0;
    for (std::size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"', from)) {
        out.insert(out.end(), value.data() + from, value.data() + quote + 1);
        out.push_back('"');
        from = quote + 1;
    }
    out.insert(out.end(), value.data() + from, value.data() + value.size());
    out.push_back('"');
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
    return neutralises(value, guard);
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

void ReportCsvFile::writeBytesRecord(const std::string_view* values, std::size_t count)
{
    m_bytes.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            m_bytes.push_back(',');
        appendBytes(m_bytes, values[i], m_guard);
    }
    m_bytes.push_back('\r');
    m_bytes.push_back('\n');
    m_out.writeBytes(m_bytes.data(), m_bytes.size());
}

ReportCsvFile::~ReportCsvFile()
{
    if (!m_closed)
        m_out.discard();
}

void ReportCsvFile::close()
{
    try {
        m_out.close();
    } catch (const VbError&) {
        m_out.discard();
        throw;
    }
    m_closed = true;
}
