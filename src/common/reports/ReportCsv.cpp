/*
 * Turns report values into quoted CSV fields and writes them as records of a Windows-1252 file
 * with CRLF line ends. One set of templated rules (codeAt, the two number tests and neutralises)
 * serves both QString values and byte views, so appendField for text and appendBytes for bytes
 * apply the same apostrophe guard and the same quote doubling. ReportCsvFile builds each text
 * record in a reused line before handing it to the writer. writeBytesRecord reserves room for the
 * worst case and writes straight into the writer's buffer. The file is discarded unless close()
 * succeeds.
 */
#include "common/reports/ReportCsv.h"

#include "platform/Environment.h"
#include "platform/VbError.h"

#include <cstring>
#include <type_traits>

namespace {

// The rules read characters by their code; bytes of Windows-1252 text give the same answers,
// since every character they look for is ASCII and no other character encodes to one of them.
template <class Text>
char16_t codeAt(const Text& value, qsizetype i)
{
    // Chosen at compile time: a QString gives its UTF-16 unit, and anything else is read by byte
    // through unsigned char, so a byte above 127 does not turn negative and sign-extend into the
    // char16_t.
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
    // A lone "-" is no number, so it gets the apostrophe.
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
    // At least one digit is needed: "-." is false.
    return digit;
}

template <class Text>
bool isPlainPhoneNumber(const Text& value)
{
    const qsizetype size = qsizetype(value.size());
    // With fewer than two characters, or no leading "+", the value is not a phone number.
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
    // "+()" has no digit, so it still counts as a formula start.
    return digit;
}

template <class Text>
bool neutralises(const Text& value, ReportCsv::Guard guard)
{
    // An empty field gets no apostrophe.
    if (value.size() == 0)
        return false;
    // Only the first character decides.
    switch (codeAt(value, 0)) {
    case u'+':
        // Formulas neutralises every "+" start; KeepPhoneNumbers spares "+1 (555) 123-4567" but
        // not "+A1".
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

// Writes the field at `out`, which has room for twice its bytes and three more; returns its end.
char* appendBytes(char* out, std::string_view value, bool plain, ReportCsv::Guard guard)
{
    *out++ = '"';
    // The apostrophe goes inside the opening quote, before the value's first byte.
    if (neutralises(value, guard))
        *out++ = '\'';
    const char* from = value.data();
    const char* end = from + value.size();
    // A plain value skips the search. Otherwise each copy runs up to and including a quote and
    // then adds one more, so a"b becomes "a""b".
    while (!plain && from != end) {
        const auto* quote = static_cast<const char*>(std::memchr(from, '"', std::size_t(end - from)));
        if (!quote)
            break;
        std::memcpy(out, from, std::size_t(quote + 1 - from));
        out += quote + 1 - from;
        *out++ = '"';
        from = quote + 1;
    }
    // Copies what follows the last quote, or the whole value when it held none.
    if (end != from)
        std::memcpy(out, from, std::size_t(end - from));
    out += end - from;
    *out++ = '"';
    return out;
}

void appendField(QString& out, const QString& value, ReportCsv::Guard guard = ReportCsv::Guard::Formulas)
{
    out += u'"';
    if (ReportCsv::needsNeutralising(value, guard))
        out += u'\'';
    qsizetype from = 0;
    // Each search starts after the quote just doubled, so it finds the next one.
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
    // The member line is cleared and refilled, keeping its capacity from record to record.
    m_line.clear();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_line += u',';
        appendField(m_line, values.at(i), m_guard);
    }
    m_out.writeLine(m_line);
}

void ReportCsvFile::writeBytesRecord(const std::string_view* values, std::size_t count, const bool* plain)
{
    // 2 is the CR LF. Each field can take at most twice its bytes (all quotes) plus 4: two quotes,
    // an apostrophe and a comma. For values "ab" and "" this gives 2 + 8 + 4 = 14.
    std::size_t most = 2;
    for (std::size_t i = 0; i < count; ++i)
        most += 2 * values[i].size() + 4;
    // The fields are written straight into the room the writer hands out, and commit() takes the
    // end reached.
    char* out = m_out.room(most);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            *out++ = ',';
        // Without a plain array, every value is searched for quotes.
        out = appendBytes(out, values[i], plain && plain[i], m_guard);
    }
    *out++ = '\r';
    *out++ = '\n';
    m_out.commit(out);
}

ReportCsvFile::~ReportCsvFile()
{
    // A file never closed is removed rather than left as a partial export.
    if (!m_closed)
        m_out.discard();
}

void ReportCsvFile::close()
{
    try {
        m_out.close();
    } catch (const VbError&) {
        m_out.discard();
        // m_closed stays false after a failed close, and the error goes on to the caller.
        throw;
    }
    m_closed = true;
}
