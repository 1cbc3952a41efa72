#include "maintenance/ZipWrapper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

namespace {

QString s_lastMessage;
CodeModule::ZipOptions s_lastZipOptions;

void say(const QString& line)
{
    s_lastMessage += line + QStringLiteral("\r\n");
}

QString zipErrorText(zip_t* archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// The entry name of a file the run adds: its name relative to the base folder where it lies
// inside it, else its bare file name.
QString entryNameOf(const QString& path, const QString& base)
{
    if (!base.isEmpty()) {
        const QString relative = QDir(base).relativeFilePath(path);
        if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative))
            return relative;
    }
    return QFileInfo(path).fileName();
}

// An entry that would land outside the folder it is extracted into.
bool escapesFolder(const QString& entry)
{
    QString name = entry;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() > 1 && name.at(1) == u':'))
        return true;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    return parts.contains(QStringLiteral(".."));
}

} // namespace

ZipError::ZipError(long number, QString source, QString description)
    : VbError(number, std::move(description))
    , m_source(std::move(source))
{
}

namespace CodeModule {

QString GetLastMessage()
{
    return s_lastMessage;
}

ZipOptions lastZipOptions()
{
    return s_lastZipOptions;
}

long BuildZipArchive(const QStringList& names, const QString& archive, const QString& baseFolder, const ZipOptions& options)
{
    s_lastMessage.clear();
    s_lastZipOptions = options;
    QStringList files;
    for (const QString& name : names) {
        const QString path = QDir::isAbsolutePath(name) || baseFolder.isEmpty() ? name : QDir(baseFolder).filePath(name);
        const QFileInfo info(path);
        if (info.isDir() && options.recurseFolders) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else if (info.isFile()) {
            files << info.absoluteFilePath();
        } else {
            say(QStringLiteral("zip warning: name not matched: ") + name);
            return 12;   // nothing to do: no such file
        }
    }

    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | (options.updatingZip ? 0 : ZIP_TRUNCATE), &error);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        say(QStringLiteral("zip error: could not create ") + archive + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return 15;   // could not open the archive for writing
    }
    for (const QString& file : files) {
        zip_source_t* source = zip_source_file(za, QFile::encodeName(file).constData(), 0, -1);
        const QString entry = entryNameOf(file, baseFolder);
        const zip_int64_t index = source ? zip_file_add(za, entry.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            say(QStringLiteral("zip error: ") + entry + QStringLiteral(": ") + zipErrorText(za));
            if (source)
                zip_source_free(source);
            zip_discard(za);
            return 18;   // a file could not be read
        }
        // A quick deflate: a database compresses nearly as well as at the slower levels.
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 2);
        say(QStringLiteral("  adding: ") + entry);
    }
    if (zip_close(za) < 0) {
        say(QStringLiteral("zip error: ") + zipErrorText(za));
        zip_discard(za);
        return 14;   // the archive could not be written
    }
    return 0;
}

long VBUnzip(const QString& archive, const QString& folder, const UnzipOptions& options, const QStringList& only)
{
    s_lastMessage.clear();
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        say(QStringLiteral("unzip: cannot open ") + archive + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return error == ZIP_ER_NOENT || error == ZIP_ER_OPEN ? 9 : 3;
    }

    // Everything to extract is known and checked before the first byte is written.
    QList<zip_uint64_t> wanted;
    QStringList found;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        if (!only.isEmpty() && !only.contains(name, options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
            continue;
        if (name.endsWith(u'/'))
            continue;   // a folder entry
        if (escapesFolder(name)) {
            say(QStringLiteral("unzip: refused entry outside the folder: ") + name);
            zip_close(za);
            return 3;
        }
        wanted << zip_uint64_t(i);
        found << name;
    }
    if (wanted.isEmpty()) {
        say(QStringLiteral("unzip: no matching entry in ") + archive);
        zip_close(za);
        return 11;
    }

    const QDir target(folder);
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        const QString name = found.at(k);
        const QString relative = options.honorDirectories ? name : QFileInfo(name).fileName();
        const QString path = target.filePath(relative);
        if (QFileInfo::exists(path) && (!options.overWriteFiles || options.promptOverwrite)) {
            say(QStringLiteral("unzip: kept existing ") + relative);
            continue;
        }
        if (options.testZip == 0 && !QDir().mkpath(QFileInfo(path).absolutePath())) {
            say(QStringLiteral("unzip: cannot make the folder for ") + relative);
            zip_close(za);
            return 50;
        }
        zip_file_t* in = zip_fopen_index(za, wanted.at(k), 0);
        if (!in) {
            say(QStringLiteral("unzip: ") + name + QStringLiteral(": ") + zipErrorText(za));
            zip_close(za);
            return 2;
        }
        QSaveFile out(path);
        const bool writing = options.testZip == 0;
        if (writing && !out.open(QIODevice::WriteOnly)) {
            say(QStringLiteral("unzip: cannot write ") + path + QStringLiteral(": ") + out.errorString());
            zip_fclose(in);
            zip_close(za);
            return 50;
        }
        char buffer[65536];
        zip_int64_t n = 0;
        bool ok = true;
        while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
            if (writing && out.write(buffer, n) != n) {
                ok = false;
                break;
            }
        }
        if (n < 0) {
            say(QStringLiteral("unzip: ") + name + QStringLiteral(" is damaged: ") + QString::fromLocal8Bit(zip_file_strerror(in)));
            ok = false;
        }
        zip_fclose(in);
        if (!ok || (writing && !out.commit())) {
            if (writing)
                out.cancelWriting();
            say(QStringLiteral("unzip: ") + name + QStringLiteral(" was not extracted"));
            zip_close(za);
            return 2;
        }
        say((writing ? QStringLiteral("  inflating: ") : QStringLiteral("    testing: ")) + relative);
    }
    zip_close(za);
    return 0;
}

} // namespace CodeModule

void CGZipFiles::addfile(const QString& name)
{
    if (m_names.contains(name, Qt::CaseInsensitive))
        throw ZipError(CodeModule::AlreadyInList, QStringLiteral("CGZip::AddFile"), QStringLiteral("File is already in Zip List"));
    m_names.append(name);
}

void CGZipFiles::RemoveFile(const QString& name)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_names.size() && at < 0; ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0)
        throw ZipError(CodeModule::NotInList, QStringLiteral("CGZip::RemoveFile"), QStringLiteral("File is not in Zip List"));
    m_names.removeAt(at);
}

long CGZipFiles::MakeZipFile()
{
    if (m_names.size() > 100)
        throw ZipError(9, QStringLiteral("CGZipFiles::MakeZipFile"), QStringLiteral("Subscript out of range"));
    CodeModule::ZipOptions o;
    o.recurseFolders = m_recurseFolders;
    o.updatingZip = m_updatingZip;
    o.rootDirectory = m_rootDirectory.toUpper();
    return CodeModule::BuildZipArchive(m_names, m_zipFileName, m_baseFolder, o);
}

long CGUnzipFiles::Unzip(const QString& archive, const QString& folder, const QStringList& only)
{
    if (!archive.isEmpty())
        m_zipFileName = archive;
    if (!folder.isEmpty())
        m_extractDir = folder;
    return CodeModule::VBUnzip(m_zipFileName, m_extractDir, m_o, only);
}
