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

AnsiTextWriter::AnsiTextWriter(const QString& path)
    : m_file(path)
    , m_encoder(Codec)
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

void AnsiTextWriter::write(const QString& text)
{
    m_buffer += m_encoder.encode(text);
    if (m_buffer.size() > (1 << 16))
        flushBuffer();
}

void AnsiTextWriter::writeLine(const QString& text)
{
    write(text);
    m_buffer += "\r\n";
}

void AnsiTextWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    if (m_file.write(m_buffer) != m_buffer.size()) {
        const QString why = m_file.errorString();
        m_file.close();
        raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(m_file.fileName(), why));
    }
    m_buffer.clear();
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
