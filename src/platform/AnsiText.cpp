#include "platform/AnsiText.h"

#include "platform/VbError.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

const char* const Codec = "windows-1252";

[[noreturn]] void failOpen(const QFile& f, bool forReading)
{
    if (forReading && !QFileInfo::exists(f.fileName()))
        raiseVbError(VbError::FileNotFound, QStringLiteral("File not found: %1").arg(f.fileName()));
    raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(f.fileName(), f.errorString()));
}

} // namespace

namespace AnsiText {

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        failOpen(f, true);
    QStringDecoder decode(Codec);
    return decode(f.readAll());
}

QStringList readLines(const QString& path)
{
    QString text = readAll(path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void writeAll(const QString& path, const QString& text)
{
    AnsiTextWriter w(path);
    w.write(text);
    w.close();
}

void writeLines(const QString& path, const QStringList& lines)
{
    AnsiTextWriter w(path);
    for (const QString& line : lines)
        w.writeLine(line);
    w.close();
}

} // namespace AnsiText

namespace {
constexpr std::size_t BufferSize = 1 << 16;
}

AnsiTextWriter::AnsiTextWriter(const QString& path)
    : m_file(path)
    , m_encoder(Codec)
    , m_buffer(BufferSize)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failOpen(m_file, false);
}

AnsiTextWriter::~AnsiTextWriter()
{
    if (m_file.isOpen()) {
        try {
            close();
        } catch (const VbError&) {
            // A writer abandoned by an error elsewhere; that error is the one reported.
        }
    }
}

void AnsiTextWriter::append(QStringView text)
{
    // Reports are mostly plain ASCII: copy it straight, and encode only what is not.
    const std::size_t worst = std::size_t(m_encoder.requiredSpace(text.size()));
    if (m_used + worst > m_buffer.size())
        flushBuffer();
    if (worst > m_buffer.size())
        m_buffer.resize(worst);
    char* out = m_buffer.data() + m_used;
    const QChar* p = text.data();
    const QChar* end = p + text.size();
    while (p != end) {
        while (p != end && p->unicode() < 0x80)
            *out++ = char((p++)->unicode());
        if (p == end)
            break;
        const QChar* other = p;
        while (p != end && p->unicode() >= 0x80)
            ++p;
        out = m_encoder.appendToBuffer(out, QStringView(other, p));
    }
    m_used = std::size_t(out - m_buffer.data());
}

void AnsiTextWriter::write(const QString& text)
{
    append(text);
}

void AnsiTextWriter::writeLine(const QString& text)
{
    append(text);
    append(u"\r\n");
}

void AnsiTextWriter::flushBuffer()
{
    if (m_used == 0)
        return;
    if (m_file.write(m_buffer.data(), qint64(m_used)) != qint64(m_used)) {
        const QString why = m_file.errorString();
        m_file.close();
        raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(m_file.fileName(), why));
    }
    m_used = 0;
}

void AnsiTextWriter::close()
{
    if (!m_file.isOpen())
        return;
    flushBuffer();
    if (!m_file.flush()) {
        m_file.close();
        raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1").arg(m_file.fileName()));
    }
    m_file.close();
}
