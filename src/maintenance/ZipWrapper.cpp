#include "maintenance/ZipWrapper.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <utility>
#include <limits>

#include <zip.h>

namespace {

QString s_lastMessage;
QString s_listing;
int s_listingLines = 0;
bool s_passwordRefused = false;
CodeModule::Prompts s_prompts;

QFile::Permissions permissionsOf(unsigned mode)
{
    QFile::Permissions p;
    const QFile::Permission bits[] = {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner, QFile::ReadGroup, QFile::WriteGroup,
                                      QFile::ExeGroup, QFile::ReadOther, QFile::WriteOther, QFile::ExeOther};
    for (int i = 0; i < 9; ++i)
        if (mode & (0400u >> i))
            p |= bits[i];
    return p | QFile::ReadUser | (mode & 0200u ? QFile::WriteUser : QFile::Permissions());
}
qint64 s_freeSpaceForTests = -1;
std::function<bool()> s_zipWatch;

int zipCancelled(zip_t*, void*)
{
    return s_zipWatch && !s_zipWatch() ? 1 : 0;
}

// Bytes that may still be written into `folder`, a margin kept free for the system.
qint64 freeSpace(const QString& folder)
{
    if (s_freeSpaceForTests >= 0)
        return s_freeSpaceForTests;
    QStorageInfo disk(folder);
    disk.refresh();
    const qint64 margin = 16LL * 1024 * 1024;
    return disk.isValid() ? std::max<qint64>(0, disk.bytesAvailable() - margin) : std::numeric_limits<qint64>::max();
}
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

void setFreeSpaceForTests(qint64 bytes)
{
    s_freeSpaceForTests = bytes;
}

void watchZipForTests(std::function<bool()> stillGoing)
{
    s_zipWatch = std::move(stillGoing);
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
    if (s_zipWatch)
        zip_register_cancel_callback_with_state(za, zipCancelled, nullptr, nullptr);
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
    s_listing.clear();
    s_listingLines = 0;
    s_passwordRefused = false;
    // Level 0 says nothing, 1 only what went wrong, 2 (and Verbose) also each file done.
    auto fault = [&options](const QString& line) {
        if (options.messageLevel >= 1 || options.verbose)
            say(line);
    };
    auto note = [&options](const QString& line) {
        if (options.messageLevel >= 2 || options.verbose)
            say(line);
    };
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        fault(QStringLiteral("unzip: cannot open ") + archive + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return error == ZIP_ER_NOENT || error == ZIP_ER_OPEN ? 9 : 3;
    }
    if (options.displayComment) {
        int length = 0;
        if (const char* comment = zip_get_archive_comment(za, &length, 0); comment && length > 0)
            say(QString::fromUtf8(comment, length));
    }

    // Everything to extract is known and checked before the first byte is written.
    QList<zip_uint64_t> wanted;
    QStringList found;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        // Also when it is not asked for: an archive that holds one was not made by a backup.
        if (escapesFolder(name)) {
            fault(QStringLiteral("unzip: the archive holds an entry outside its folder (") + name
                  + QStringLiteral("): it has been tampered with, so nothing was taken from it."));
            zip_close(za);
            return 3;
        }
        if (!only.isEmpty() && !only.contains(name, options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
            continue;
        if (name.endsWith(u'/'))
            continue;   // a folder entry
        wanted << zip_uint64_t(i);
        found << name;
    }
    if (wanted.isEmpty()) {
        fault(QStringLiteral("unzip: no matching entry in ") + archive);
        zip_close(za);
        return 11;
    }

    // The listing mode lists and extracts nothing.
    if (options.extractList != 0) {
        for (qsizetype k = 0; k < wanted.size(); ++k) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(za, wanted.at(k), 0, &st);
            const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
            s_listing += QStringLiteral("%1 %2 %3 %4 %5\r\n")
                             .arg(qint64(st.size), 10)
                             .arg(qint64(st.comp_size), 10)
                             .arg(when.toString(QStringLiteral("MM-dd-yy")), when.toString(QStringLiteral("hh:mm")), found.at(k));
            ++s_listingLines;
        }
        zip_close(za);
        return 0;
    }

    const QDir target(folder);
    const bool writing = options.testZip == 0 && options.writeToStdOut == 0;
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        const QString name = found.at(k);
        QString relative = options.honorDirectories ? name : QFileInfo(name).fileName();
        if (options.spaceToUnderScore)
            relative.replace(u' ', u'_');
        const QString path = target.filePath(relative);
        zip_stat_t st;
        zip_stat_init(&st);
        const qint64 declared = zip_stat_index(za, wanted.at(k), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
        if (declared < 0) {
            fault(QStringLiteral("unzip: ") + name + QStringLiteral(": its size cannot be read"));
            zip_close(za);
            return 2;
        }
        if (writing) {
            const QFileInfo existing(path);
            const bool exists = existing.exists();
            const bool entryNewer = !exists || ((st.valid & ZIP_STAT_MTIME) && existing.lastModified().toSecsSinceEpoch() < qint64(st.mtime));
            if (options.extractOnlyNewer && (!exists || !entryNewer)) {
                note(QStringLiteral("unzip: skipped ") + relative + QStringLiteral(" (only newer existing files)"));
                continue;
            }
            if (options.extractNewer && !entryNewer) {
                note(QStringLiteral("unzip: kept the newer ") + relative);
                continue;
            }
            if (exists && options.promptOverwrite) {
                const int answer = s_prompts.replace ? s_prompts.replace(path) : ReplaceYes;
                if (answer == ReplaceCancel) {
                    fault(QStringLiteral("unzip: cancelled at ") + relative);
                    zip_close(za);
                    return 80;
                }
                if (answer != ReplaceYes) {
                    note(QStringLiteral("unzip: kept existing ") + relative);
                    continue;
                }
            } else if (exists && !options.overWriteFiles) {
                note(QStringLiteral("unzip: kept existing ") + relative);
                continue;
            }
            if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
                fault(QStringLiteral("unzip: cannot make the folder for ") + relative);
                zip_close(za);
                return 50;
            }
        }
        // The declared size is all an entry may write, and it must fit on the disk.
        const qint64 room = writing ? freeSpace(QFileInfo(path).absolutePath()) : std::numeric_limits<qint64>::max();
        if (declared > room) {
            fault(QStringLiteral("unzip: the disk is full: ") + name + QStringLiteral(" needs %1 bytes, and %2 can be written to ").arg(declared).arg(room)
                  + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + u'.');
            zip_close(za);
            return 50;
        }
        zip_file_t* in = nullptr;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            const QString password = s_passwordRefused || !s_prompts.password ? QString() : s_prompts.password(name);
            if (password.isEmpty()) {
                s_passwordRefused = true;
                fault(QStringLiteral("unzip: skipping: ") + name + QStringLiteral(" (no password given)"));
                continue;
            }
            in = zip_fopen_index_encrypted(za, wanted.at(k), 0, password.toLocal8Bit().constData());
        } else {
            in = zip_fopen_index(za, wanted.at(k), 0);
        }
        if (!in) {
            fault(QStringLiteral("unzip: ") + name + QStringLiteral(": ") + zipErrorText(za));
            zip_close(za);
            return 2;
        }
        QSaveFile out(path);
        if (writing && !out.open(QIODevice::WriteOnly)) {
            fault(QStringLiteral("unzip: cannot write ") + path + QStringLiteral(": ") + out.errorString());
            zip_fclose(in);
            zip_close(za);
            return 50;
        }
        char buffer[65536];
        zip_int64_t n = 0;
        qint64 written = 0;
        bool ok = true;
        long failure = 2;
        char previous = 0;
        QByteArray shown;
        while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
            written += n;
            if (written > declared) {
                fault(QStringLiteral("unzip: ") + name + QStringLiteral(" holds more than its declared %1 bytes: the archive is damaged or has "
                                                                         "been tampered with.").arg(declared));
                ok = false;
                break;
            }
            QByteArray chunk(buffer, qsizetype(n));
            if (options.convertCRtoCRLF) {
                QByteArray converted;
                converted.reserve(chunk.size() + chunk.size() / 8);
                for (const char c : std::as_const(chunk)) {
                    if (c == '\n' && previous != '\r')
                        converted += '\r';
                    converted += c;
                    previous = c;
                }
                chunk = converted;
            }
            if (options.writeToStdOut && options.testZip == 0)
                shown += chunk;
            if (writing && out.write(chunk) != chunk.size()) {
                if (out.error() == QFileDevice::ResourceError || freeSpace(QFileInfo(path).absolutePath()) < chunk.size()) {
                    fault(QStringLiteral("unzip: the disk is full: ") + path + QStringLiteral(" could not be written whole."));
                    failure = 50;
                }
                ok = false;
                break;
            }
        }
        if (ok && n < 0) {
            fault(QStringLiteral("unzip: ") + name + QStringLiteral(" is damaged: ") + QString::fromLocal8Bit(zip_file_strerror(in)));
            ok = false;
        }
        zip_fclose(in);
        if (!ok || (writing && !out.commit())) {
            if (writing)
                out.cancelWriting();
            fault(QStringLiteral("unzip: ") + name + QStringLiteral(" was not extracted"));
            zip_close(za);
            return failure;
        }
        if (!shown.isEmpty())
            s_lastMessage += QString::fromLocal8Bit(shown);
        if (writing) {
            // The archive's own permissions only when asked, and never set-user or set-group.
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            if (options.privilege >= 1 && zip_file_get_external_attributes(za, wanted.at(k), 0, &system, &attributes) == 0
                && system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0)
                QFile::setPermissions(path, permissionsOf((attributes >> 16) & 0777));
            if (st.valid & ZIP_STAT_MTIME) {
                QFile stamped(path);
                if (stamped.open(QIODevice::ReadWrite))
                    stamped.setFileTime(QDateTime::fromSecsSinceEpoch(qint64(st.mtime)), QFileDevice::FileModificationTime);
            }
        }
        const QString done = (writing ? QStringLiteral("  inflating: ") : QStringLiteral("    testing: ")) + relative;
        note(options.verbose ? done + QStringLiteral("  (%1 bytes)").arg(written) : done);
    }
    zip_close(za);
    return 0;
}

QString lastListing()
{
    return s_listing;
}

void setPrompts(Prompts prompts)
{
    s_prompts = std::move(prompts);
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
