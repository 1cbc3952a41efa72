#include "maintenance/ZipWrapper.h"

#include "maintenance/ZipDirectory.h"

#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <utility>
#include <limits>
#include <optional>
#include <string_view>

#include <zip.h>

namespace {

QString s_lastMessage;
QString s_listing;
int s_listingLines = 0;
CodeModule::Prompts s_prompts;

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

// An entry that would land outside the folder it is extracted into: an absolute name, a drive,
// a climb (".."), or a name Qt takes for one of its own resources (":x"), which QDir::filePath
// hands back as it is instead of placing it in the folder. On the name's bytes: an archive's
// directory may hold a hundred thousand of them.
bool escapesFolder(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.front() == ':' || (name.size() > 1 && name[1] == ':'))
        return true;
    std::size_t step = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\')
            continue;
        if (i - step == 2 && name[step] == '.' && name[step + 1] == '.')
            return true;
        step = i + 1;
    }
    return false;
}

bool escapesFolder(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    return escapesFolder(std::string_view(bytes.constData(), std::size_t(bytes.size()))) || QDir::isAbsolutePath(name);
}

// The messages of one unzip run: level 0 says nothing, 1 only what went wrong, 2 (and Verbose)
// also each file done.
struct UnzipRun
{
    const CodeModule::UnzipOptions& options;

    void fault(const QString& line) const
    {
        if (options.messageLevel >= 1 || options.verbose)
            say(line);
    }
    void note(const QString& line) const
    {
        if (options.messageLevel >= 2 || options.verbose)
            say(line);
    }
};

struct Entry
{
    zip_uint64_t index = 0;
    QString name;
    QString password;   // an encrypted entry's, asked and tried before anything is written
};

long refuseEscaping(const UnzipRun& run, std::string_view name)
{
    run.fault(QStringLiteral("unzip: the archive holds an entry outside its folder (")
              + QString::fromUtf8(name.data(), qsizetype(name.size()))
              + QStringLiteral("): it has been tampered with, so nothing was taken from it."));
    return 3;
}

// Everything to extract, known and checked before the first byte is written. 0, or the code the
// run returns.
long wantedEntries(zip_t* za, const QString& archive, const QStringList& only, const UnzipRun& run, QList<Entry>* wanted)
{
    const bool exact = run.options.caseSensitive;
    QList<QByteArray> onlyBytes;
    for (const QString& name : only)
        onlyBytes << name.toUtf8();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), 0);
        const std::string_view bytes = raw ? std::string_view(raw) : std::string_view();
        // Also when it is not asked for: an archive that holds one was not made by a backup.
        if (escapesFolder(bytes))
            return refuseEscaping(run, bytes);
        const auto named = [&](const QByteArray& o) { return std::string_view(o.constData(), std::size_t(o.size())) == bytes; };
        if (!only.isEmpty() && exact && std::none_of(onlyBytes.cbegin(), onlyBytes.cend(), named))
            continue;
        const QString name = QString::fromUtf8(raw);
        if (!only.isEmpty() && !exact && !only.contains(name, Qt::CaseInsensitive))
            continue;
        if (name.endsWith(u'/'))
            continue;   // a folder entry
        // A backup holds each name once: of two, which one is "the" work.mdb is anybody's guess.
        const auto same = [&](const Entry& e) { return e.name.compare(name, exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0; };
        if (!only.isEmpty() && std::any_of(wanted->cbegin(), wanted->cend(), same)) {
            run.fault(QStringLiteral("unzip: ") + archive + QStringLiteral(" holds ") + name
                      + QStringLiteral(" twice, so it was not made by a backup and nothing was taken from it."));
            return 3;
        }
        wanted->append(Entry{zip_uint64_t(i), name, QString()});
    }
    if (wanted->isEmpty()) {
        run.fault(QStringLiteral("unzip: no matching entry in ") + archive);
        return 11;
    }
    return 0;
}

void listEntries(zip_t* za, const QList<Entry>& wanted)
{
    for (const Entry& e : wanted) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, e.index, 0, &st);
        const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        s_listing += QStringLiteral("%1 %2 %3 %4 %5\r\n")
                         .arg(qint64(st.size), 10)
                         .arg(qint64(st.comp_size), 10)
                         .arg(when.toString(QStringLiteral("MM-dd-yy")), when.toString(QStringLiteral("hh:mm")), e.name);
        ++s_listingLines;
    }
}

// Where an entry goes, or why not: Skip (a kept file, said as a note), or the run's failure code.
constexpr long Skip = -1;

long placeFor(const QString& path, const QString& relative, const zip_stat_t& st, const UnzipRun& run)
{
    const CodeModule::UnzipOptions& options = run.options;
    const QFileInfo existing(path);
    const bool exists = existing.exists();
    const bool entryNewer = !exists || ((st.valid & ZIP_STAT_MTIME) && existing.lastModified().toSecsSinceEpoch() < qint64(st.mtime));
    if (options.extractOnlyNewer && (!exists || !entryNewer)) {
        run.note(QStringLiteral("unzip: skipped ") + relative + QStringLiteral(" (only newer existing files)"));
        return Skip;
    }
    if (options.extractNewer && !entryNewer) {
        run.note(QStringLiteral("unzip: kept the newer ") + relative);
        return Skip;
    }
    if (exists && options.promptOverwrite) {
        const int answer = s_prompts.replace ? s_prompts.replace(path) : CodeModule::ReplaceYes;
        if (answer == CodeModule::ReplaceCancel) {
            run.fault(QStringLiteral("unzip: cancelled at ") + relative);
            return 80;
        }
        if (answer != CodeModule::ReplaceYes) {
            run.note(QStringLiteral("unzip: kept existing ") + relative);
            return Skip;
        }
    } else if (exists && !options.overWriteFiles) {
        run.note(QStringLiteral("unzip: kept existing ") + relative);
        return Skip;
    }
    try {
        NoFollow::Folder::at(QFileInfo(path).absolutePath(), true);
    } catch (const VbError& e) {
        run.fault(QStringLiteral("unzip: cannot make the folder for ") + relative + QStringLiteral(": ") + e.reason());
        return 50;
    }
    return 0;
}

bool encrypted(const zip_stat_t& st)
{
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

// Opens an entry for reading; an encrypted one with the password tried for it beforehand.
zip_file_t* openEntry(zip_t* za, const Entry& e, const zip_stat_t& st, const UnzipRun& run, long* failure)
{
    *failure = 2;
    zip_file_t* in = encrypted(st) ? zip_fopen_index_encrypted(za, e.index, 0, e.password.toLocal8Bit().constData())
                                   : zip_fopen_index(za, e.index, 0);
    if (!in)
        run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(": ") + zipErrorText(za));
    return in;
}

// The password of every encrypted entry, asked and tried before the first byte is written: one
// not given, or not the right one, refuses the run while nothing has been taken from the archive.
long askPasswords(zip_t* za, QList<Entry>& wanted, const UnzipRun& run)
{
    for (Entry& e : wanted) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, e.index, 0, &st) != 0 || !encrypted(st))
            continue;
        e.password = s_prompts.password ? s_prompts.password(e.name) : QString();
        if (e.password.isEmpty()) {
            run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(" is protected by a password, and none was given: nothing was "
                                                                         "taken from the archive."));
            return CodeModule::BadPassword;
        }
        zip_file_t* in = zip_fopen_index_encrypted(za, e.index, 0, e.password.toLocal8Bit().constData());
        if (!in) {
            const bool wrong = zip_error_code_zip(zip_get_error(za)) == ZIP_ER_WRONGPASSWD;
            const QString why = wrong ? QStringLiteral("the password is not right, so nothing was taken from the archive.")
                                      : zipErrorText(za) + QStringLiteral(": nothing was taken from the archive.");
            run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(": ") + why);
            return wrong ? CodeModule::BadPassword : 2;
        }
        zip_fclose(in);
    }
    return 0;
}

// Reads an open entry into `out` (when writing) or the shown text, never past its declared size.
long copyEntry(zip_file_t* in, const Entry& e, qint64 declared, const QString& path, NoFollow::Replacement* out, const UnzipRun& run,
               qint64* written)
{
    const CodeModule::UnzipOptions& options = run.options;
    char buffer[65536];
    zip_int64_t n = 0;
    char previous = 0;
    QByteArray shown;
    while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
        if (s_zipWatch && !s_zipWatch()) {
            run.fault(QStringLiteral("unzip: stopped at ") + e.name);
            return 80;
        }
        *written += n;
        if (*written > declared) {
            run.fault(QStringLiteral("unzip: ") + e.name
                      + QStringLiteral(" holds more than its declared %1 bytes: the archive is damaged or has been tampered with.")
                            .arg(declared));
            return 2;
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
        if (out) {
            try {
                out->write(chunk);
            } catch (const VbError& failed) {
                if (freeSpace(QFileInfo(path).absolutePath()) < chunk.size()) {
                    run.fault(QStringLiteral("unzip: the disk is full: ") + path + QStringLiteral(" could not be written whole."));
                    return 50;
                }
                run.fault(QStringLiteral("unzip: ") + failed.reason());
                return 2;
            }
        }
    }
    if (n < 0) {
        run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(" is damaged: ") + QString::fromLocal8Bit(zip_file_strerror(in)));
        return 2;
    }
    if (!shown.isEmpty())
        s_lastMessage += QString::fromLocal8Bit(shown);
    return 0;
}

// The archive's own permissions only when asked (the owner may always read), never set-user or
// set-group; its time. Set on the file before it takes its name.
void stampExtracted(zip_t* za, const Entry& e, const zip_stat_t& st, NoFollow::Replacement& out, int privilege)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (privilege >= 1 && zip_file_get_external_attributes(za, e.index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX
        && (attributes >> 16) != 0)
        out.setRights(((attributes >> 16) & 0777) | 0400);
    if (st.valid & ZIP_STAT_MTIME)
        out.setModified(qint64(st.mtime));
}

long extractEntry(zip_t* za, const Entry& e, const QDir& target, const UnzipRun& run)
{
    const CodeModule::UnzipOptions& options = run.options;
    const bool writing = options.testZip == 0 && options.writeToStdOut == 0;
    QString relative = options.honorDirectories ? e.name : QFileInfo(e.name).fileName();
    if (options.spaceToUnderScore)
        relative.replace(u' ', u'_');
    // The name as it will be written, checked again: the bare file name of "a/:b" is ":b".
    if (escapesFolder(relative)) {
        run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(" would be written outside the folder, so it was refused."));
        return 3;
    }
    // Joined as text: QDir::filePath would take some names for paths of their own.
    const QString path = target.path() + u'/' + relative;
    zip_stat_t st;
    zip_stat_init(&st);
    const qint64 declared = zip_stat_index(za, e.index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
    if (declared < 0) {
        run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(": its size cannot be read"));
        return 2;
    }
    if (writing) {
        if (const long placed = placeFor(path, relative, st, run); placed != 0)
            return placed;
    }
    // The declared size is all an entry may write, and it must fit on the disk.
    const qint64 room = writing ? freeSpace(QFileInfo(path).absolutePath()) : std::numeric_limits<qint64>::max();
    if (declared > room) {
        run.fault(QStringLiteral("unzip: the disk is full: ") + e.name
                  + QStringLiteral(" needs %1 bytes, and %2 can be written to ").arg(declared).arg(room)
                  + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + u'.');
        return 50;
    }
    long failure = 2;
    zip_file_t* in = openEntry(za, e, st, run, &failure);
    if (!in)
        return failure;
    // Written beside its name and renamed over it, never through a link planted in its place.
    std::optional<NoFollow::Replacement> out;
    if (writing) {
        try {
            out.emplace(path);
        } catch (const VbError& why) {
            run.fault(QStringLiteral("unzip: cannot write ") + path + QStringLiteral(": ") + why.reason());
            zip_fclose(in);
            return 50;
        }
    }
    qint64 written = 0;
    failure = copyEntry(in, e, declared, path, out ? &*out : nullptr, run, &written);
    zip_fclose(in);
    if (failure == 0 && out) {
        try {
            stampExtracted(za, e, st, *out, options.privilege);
            out->commit();
        } catch (const VbError& why) {
            run.fault(QStringLiteral("unzip: ") + why.reason());
            failure = 2;
        }
    }
    if (failure != 0) {
        run.fault(QStringLiteral("unzip: ") + e.name + QStringLiteral(" was not extracted"));
        return failure;
    }
    const QString done = (writing ? QStringLiteral("  inflating: ") : QStringLiteral("    testing: ")) + relative;
    run.note(options.verbose ? done + QStringLiteral("  (%1 bytes)").arg(written) : done);
    return 0;
}

long extractEntries(zip_t* za, QList<Entry>& wanted, const QDir& target, const UnzipRun& run)
{
    const bool writing = run.options.testZip == 0 && run.options.writeToStdOut == 0;
    if (writing) {
        if (const long refused = askPasswords(za, wanted, run); refused != 0)
            return refused;
    }
    QStringList taken;
    for (const Entry& e : wanted) {
        const long code = extractEntry(za, e, target, run);
        if (code == 0 && writing)
            taken << e.name;
        if (code != 0 && code != Skip) {
            // What stays written is said: a run that stops midway is no run that changed nothing.
            if (!taken.isEmpty()) {
                const qsizetype shown = std::min<qsizetype>(taken.size(), 5);
                run.fault(QStringLiteral("unzip: %1 %2 had been taken from the archive before it stopped: %3%4")
                        .arg(taken.size())
                        .arg(taken.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"))
                        .arg(taken.first(shown).join(QStringLiteral(", ")))
                        .arg(taken.size() > shown ? QStringLiteral(" ...") : QString()));
            } else {
                run.fault(QStringLiteral("unzip: nothing was taken from the archive."));
            }
            return code;
        }
    }
    return 0;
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
    const UnzipRun run{options};
    const ZipDirectory::Narrowed narrowed = ZipDirectory::narrow(archive, only, options.caseSensitive != 0, escapesFolder);
    if (!narrowed.escaping.isEmpty())
        return refuseEscaping(run, std::string_view(narrowed.escaping.constData(), std::size_t(narrowed.escaping.size())));
    zip_t* za = nullptr;
    // The entries asked for are few: their own headers are read at the open (ZIP_CHECKCONS), and
    // one that says otherwise than the directory refuses the archive. A whole archive is opened
    // without: that reads every entry's header (and converts its time), where a listing or a full
    // extraction checks what it takes as it reads it.
    const int checked = only.isEmpty() ? 0 : ZIP_CHECKCONS;
    zip_error_t narrowedError;
    zip_error_init(&narrowedError);
    if (narrowed.source) {
        za = zip_open_from_source(narrowed.source, ZIP_RDONLY | checked, &narrowedError);
        if (!za)
            zip_source_free(narrowed.source);   // then whole, with libzip's own message if it fails again
    }
    int error = zip_error_code_zip(&narrowedError) == ZIP_ER_INCONS ? ZIP_ER_INCONS : 0;
    zip_error_fini(&narrowedError);
    if (!za && error == 0)
        za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | checked, &error);
    if (!za && error == ZIP_ER_INCONS) {
        run.fault(QStringLiteral("unzip: ") + archive + QStringLiteral(" says one thing of an entry in its directory and another in the "
                                                                     "entry's own header, so it was not made by a backup and nothing "
                                                                     "was taken from it."));
        return 3;
    }
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        run.fault(QStringLiteral("unzip: cannot open ") + archive + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return error == ZIP_ER_NOENT || error == ZIP_ER_OPEN ? 9 : 3;
    }
    if (options.displayComment) {
        int length = 0;
        if (const char* comment = zip_get_archive_comment(za, &length, 0); comment && length > 0)
            say(QString::fromUtf8(comment, length));
    }
    QList<Entry> wanted;
    long code = wantedEntries(za, archive, only, run, &wanted);
    if (code == 0) {
        // The listing mode lists and extracts nothing.
        if (options.extractList != 0)
            listEntries(za, wanted);
        else
            code = extractEntries(za, wanted, QDir(folder), run);
    }
    zip_close(za);
    return code;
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
