#include "platform/Database.h"

#include "platform/VbError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QUrl>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace {
QAtomicInt s_connectionCounter;
std::function<void(const QString&)> s_damageSeen;   // called on the window thread only
std::atomic<int> s_busyWaitMs{15000};

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The engine's own file layer turns every name into a path of text, links resolved: it would
// take "/proc/self/fd/N/work.mdb" to the installation folder's path and open the database and
// its journal by that text at every transaction, through whatever a neighbour swapped in there
// since (and the process's working folder set with fchdir fares no better: it is read back as
// text too). This layer over it leaves a name through one of our descriptors as it stands, so
// the kernel takes it, and the journal beside it, to the held folder itself.
sqlite3_vfs s_heldVfs;
sqlite3_vfs* s_systemVfs = nullptr;

int heldFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    static constexpr std::string_view Through = "/proc/self/fd/";
    const std::string_view given(name);
    if (!given.starts_with(Through))
        return s_systemVfs->xFullPathname(s_systemVfs, name, size, out);
    if (given.size() >= std::size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, given.size() + 1);
    return SQLITE_OK;
}

// Made the default once, before the first connection: the Qt driver opens with the default.
void useHeldVfs()
{
    static const bool installed = [] {
        s_systemVfs = sqlite3_vfs_find(nullptr);
        if (!s_systemVfs)
            return false;
        s_heldVfs = *s_systemVfs;
        s_heldVfs.zName = "tickwell-held";
        s_heldVfs.xFullPathname = heldFullPathname;
        return sqlite3_vfs_register(&s_heldVfs, 1) == SQLITE_OK;
    }();
    (void)installed;
}
}

Database::~Database()
{
    close();
}

namespace {

void foldText(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* units = static_cast<const QChar*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded = QString::fromRawData(units, bytes / 2).toCaseFolded();
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

void digestValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The bytes as stored, unconverted: those a TextSlices reader reads.
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(bytes, sqlite3_value_bytes(argv[0])), QCryptographicHash::Sha256).toHex();
    sqlite3_result_text(context, digest.constData(), int(digest.size()), SQLITE_TRANSIENT);
}

// The engine under the Qt driver's connection; null for another driver.
sqlite3* engineOf(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

bool registerFunctions(const QSqlDatabase& db)
{
    sqlite3* handle = engineOf(db);
    return handle
        && sqlite3_create_function_v2(handle, Database::FoldFunction, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      foldText, nullptr, nullptr, nullptr)
               == SQLITE_OK
        && sqlite3_create_function_v2(handle, Database::DigestFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      digestValue, nullptr, nullptr, nullptr)
               == SQLITE_OK;
}

} // namespace

QString Database::foldCase(const QString& text)
{
    return text.toCaseFolded();
}

void Database::openConnection(const QString& path, bool toRead)
{
    close();
    useHeldVfs();
    const QString enginePath = NoFollow::heldPath(path, &m_held);
    m_name = QStringLiteral("tw-%1").arg(s_connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (toRead) {
        QUrl uri = QUrl::fromLocalFile(enginePath);
        uri.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        db.setDatabaseName(enginePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s_busyWaitMs.load()));
    }
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("Could not open '%1': %2").arg(path, e.text()), e.nativeErrorCode().toInt());
    }
    m_path = path;
    m_enginePath = enginePath;
    struct stat st {};
    if (::stat(QFile::encodeName(enginePath).constData(), &st) == 0) {
        m_device = quint64(st.st_dev);
        m_inode = quint64(st.st_ino);
    }
    // An existing file that is not a database fails here, not at first use. The handles on the
    // connection go before it is closed: Qt warns of a connection closed while still in use.
    QString refused;
    int native = 0;
    {
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA schema_version"))) {
            native = check.lastError().nativeErrorCode().toInt();
            const bool bytes = (native & 0xff) == SQLITE_NOTADB || (native & 0xff) == SQLITE_CORRUPT;
            refused = (bytes ? QStringLiteral("Unrecognized database format '%1': %2") : QStringLiteral("Could not open '%1': %2"))
                          .arg(path, check.lastError().text());
        }
    }
    if (refused.isEmpty()) {
        m_engine = engineOf(db);
        if (!registerFunctions(db))
            refused = QStringLiteral("Could not open '%1': the engine would not take the program's functions.").arg(path);
        else if (!toRead)
            sqlite3_commit_hook(m_engine, &Database::beforeCommit, this);
    }
    db = QSqlDatabase();
    if (!refused.isEmpty()) {
        close();
        if ((native & 0xff) == SQLITE_CORRUPT && onWindowThread() && s_damageSeen)
            s_damageSeen(path);
        raiseVbError(VbError::ObjectNotSet, refused, native);
    }
    // The folder may be shared between computers: no WAL (needs shared memory), and
    // foreign keys are not part of this program's model.
    if (!toRead)
        exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

int Database::beforeCommit(void* self)
{
    // A folder renamed away keeps taking writes through the descriptor held on it, where nobody
    // opens them any more: the write is rolled back instead, and said.
    auto* db = static_cast<Database*>(self);
    db->m_movedAway = db->m_held.movedAway();
    return db->m_movedAway.isEmpty() ? 0 : 1;
}

void Database::setBusyWait(std::chrono::milliseconds wait)
{
    s_busyWaitMs = int(wait.count());
}

void Database::setDamageSeen(std::function<void(const QString& path)> seen)
{
    s_damageSeen = std::move(seen);
}

const QStringList& Database::companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

void Database::putInPlace(const QString& staged, const NoFollow::Folder& folder, const QString& name, const QString& keepAs)
{
    using Kind = NoFollow::Folder::Kind;
    const auto refuse = [&](const QString& why) {
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(folder.filePath(name), why));
    };
    if (!keepAs.isEmpty() && folder.kind(keepAs) != Kind::Missing)
        refuse(QStringLiteral("%1 is taken").arg(keepAs));
    NoFollow::Replacement incoming(folder, name);
    incoming.takeFile(staged);
    // Companions are set aside under names of their own until the new file has its name, so that a
    // failure on the way leaves the old file with its journal.
    QList<std::pair<QString, QString>> aside;   // companion, where it is now
    const auto putBack = [&] {
        for (const auto& moved : aside)
            folder.renameAsNew(moved.second, moved.first);
    };
    for (const QString& suffix : companionSuffixes()) {
        const QString companion = name + suffix;
        const Kind kind = folder.kind(companion);
        if (kind == Kind::Missing)
            continue;
        if (kind == Kind::File) {
            const QString to = keepAs.isEmpty() ? QString(u'.' + companion + QStringLiteral(".replaced")) : QString(keepAs + suffix);
            if (folder.kind(to) == Kind::File && keepAs.isEmpty())
                folder.remove(to);   // one a failed replacement left
            if (folder.renameAsNew(companion, to)) {
                aside.append({companion, to});
                continue;
            }
        } else if (folder.remove(companion)) {
            continue;   // a link (never what it points to), an empty folder, anything else
        }
        putBack();
        refuse(QStringLiteral("%1 is in the way and could not be taken away").arg(folder.filePath(companion)));
    }
    if (!keepAs.isEmpty() && folder.kind(name) == Kind::File && !folder.renameAsNew(name, keepAs)) {
        const QString why = NoFollow::systemText(errno);
        putBack();
        refuse(QStringLiteral("it could not be kept as %1: %2").arg(keepAs, why));
    }
    try {
        if (keepAs.isEmpty())
            incoming.commit();
        else if (!incoming.commitAsNew())
            raiseVbError(VbError::PathFileAccess, QStringLiteral("another file took its name meanwhile"));
    } catch (const VbError& e) {
        if (!keepAs.isEmpty())
            folder.renameAsNew(keepAs, name);
        putBack();
        refuse(e.reason());
    }
    if (keepAs.isEmpty()) {
        for (const auto& moved : aside)
            folder.remove(moved.second);
    }
}

bool Database::isFileOf(int fd) const
{
    struct stat st {};
    return !m_name.isEmpty() && ::fstat(fd, &st) == 0 && quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
}

bool Database::bytesDamaged(const VbError& e)
{
    const int primary = e.nativeCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

QString Database::companionInTheWay(const QString& path)
{
    // Looked at where the engine will meet them: through the held folder. Named as the user knows them.
    NoFollow::Folder pin;
    const QString reached = NoFollow::heldPath(path, &pin);
    for (const QString& suffix : companionSuffixes()) {
        const QString companion = path + suffix;
        const QByteArray native = QFile::encodeName(reached + suffix);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode))
            return companion + QStringLiteral(" cannot be used (%1)").arg(NoFollow::standsInPlace(st.st_mode));
        // Never the database's own descriptor: closing it would drop the locks the engine holds.
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return companion + QStringLiteral(" cannot be read (%1)").arg(NoFollow::systemText(errno));
        ::close(fd);
    }
    return QString();
}

bool Database::fileReplaced() const
{
    if (m_name.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(m_enginePath).constData(), &st) != 0 || quint64(st.st_dev) != m_device
        || quint64(st.st_ino) != m_inode;
}

void Database::open(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("Could not find file '%1'.").arg(path));
    // The engine would stop at it with a word about the database, or wait on a pipe for good.
    if (const QString inTheWay = companionInTheWay(path); !inTheWay.isEmpty())
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("Could not open '%1': %2.").arg(path, inTheWay), SQLITE_CANTOPEN);
    openConnection(path);
}

void Database::openToRead(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("Could not find file '%1'.").arg(path));
    openConnection(path, true);
}

void Database::create(const QString& path, const QList<SchemaStep>& steps)
{
    if (QFileInfo::exists(path))
        raiseVbError(VbError::PathFileAccess, QStringLiteral("'%1' already exists.").arg(path));
    openConnection(path);
    migrate(steps);
}

void Database::close()
{
    if (m_name.isEmpty())
        return;
    // The engine does not close a connection with statements still prepared.
    finalizeKept();
    m_engine = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_path.clear();
    m_enginePath.clear();
    m_held = NoFollow::Folder();
    m_columns.clear();
    m_yesNo.clear();
}

bool Database::isOpen() const
{
    return !m_name.isEmpty();
}

QSqlDatabase Database::handle() const
{
    if (m_name.isEmpty())
        raiseVbError(VbError::ObjectNotSet);
    return QSqlDatabase::database(m_name, false);
}

int Database::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

int Database::migrate(const QList<SchemaStep>& steps)
{
    int version = userVersion();
    for (const SchemaStep& step : steps) {
        if (step.version <= version)
            continue;
        WriteTransaction t(*this);
        // Another program may have taken this step while this one waited for the lock.
        version = userVersion();
        if (step.version <= version)
            continue;
        for (const QString& sql : step.statements)
            exec(sql);
        // PRAGMA takes no parameters; the number is ours, not a user's.
        exec(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
        t.commit();
        version = step.version;
    }
    m_columns.clear();
    m_yesNo.clear();
    return version;
}

void Database::fail(const QSqlQuery& q, const QString& sql)
{
    const QSqlError e = q.lastError();
    raiseFor(e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText(), sql);
}

void Database::raiseFor(int code, const QString& message, const QString& sql)
{
    if ((code & 0xff) == SQLITE_CONSTRAINT && !m_movedAway.isEmpty())
        raiseVbError(VbError::PathFileAccess, std::exchange(m_movedAway, QString()), code);
    if (((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) && onWindowThread() && s_damageSeen)
        s_damageSeen(m_path);
    // SQLite's constraint family (19, 275, 531, 787, 1555, 2067, ...) all end in 19 modulo 256.
    raiseVbError((code & 0xff) == SQLITE_CONSTRAINT ? VbError::ProviderConstraint : VbError::ProviderError,
                 message + QStringLiteral(" [") + sql.left(120) + u']', code);
}

QString Database::quoted(const QString& name)
{
    QString s = name;
    return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString Database::likeLiteral(const QString& text)
{
    QString p;
    p.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            p += u'\\';
        p += c;
    }
    return p;
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q, sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        fail(q, sql);
    return q;
}

int RawRow::count() const
{
    return sqlite3_column_count(m_stmt);
}

const char* RawRow::name(int column) const
{
    return sqlite3_column_name(m_stmt, column);
}

bool RawRow::declaredText(int column) const
{
    // The engine's own affinity rule: a type naming INT is an integer's, else CHAR, CLOB or TEXT a text's.
    const char* declared = sqlite3_column_decltype(m_stmt, column);
    if (!declared)
        return false;
    const QByteArray type = QByteArray(declared).toUpper();
    return !type.contains("INT") && (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"));
}

bool RawRow::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool RawRow::isReal(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_FLOAT;
}

qint64 RawRow::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double RawRow::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

std::string_view RawRow::utf8(int column) const
{
    // Through the column's value rather than the column calls, which take the connection's lock
    // again for each; eachRawRow holds it, so the value is protected as the engine asks.
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const std::size_t size = text ? std::size_t(sqlite3_value_bytes(value)) : 0;
    // No text is a NULL, unless the engine could not make one.
    const bool outOfMemory =
        !text && sqlite3_value_type(value) != SQLITE_NULL && sqlite3_errcode(sqlite3_db_handle(m_stmt)) == SQLITE_NOMEM;
    if (outOfMemory)
        raiseVbError(VbError::ProviderError, QStringLiteral("Out of memory reading column %1.").arg(column), SQLITE_NOMEM);
    return text ? std::string_view(text, size) : std::string_view();
}

QString RawRow::text(int column) const
{
    const std::string_view bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void Database::eachRawRow(const QString& sql, const QVariantList& params, const std::function<void(const RawRow&)>& row)
{
    sqlite3* db = m_engine;
    if (!db)
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("The database is not open on its own engine."));
    sqlite3_stmt* stmt = nullptr;
    bool kept = false;
    auto failWith = [&](int code) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        giveBack(stmt, kept);
        raiseFor(code, message, sql);
    };
    int rc = takeStatement(db, sql.toUtf8(), &stmt, &kept);
    if (rc != SQLITE_OK)
        failWith(rc);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params.at(i);
        const int at = i + 1;
        if (p.isNull())
            rc = sqlite3_bind_null(stmt, at);
        else if (p.typeId() == QMetaType::Int || p.typeId() == QMetaType::LongLong || p.typeId() == QMetaType::Bool
                 || p.typeId() == QMetaType::UInt)
            rc = sqlite3_bind_int64(stmt, at, p.toLongLong());
        else if (p.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(stmt, at, p.toDouble());
        else {
            const QByteArray v = p.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, at, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            failWith(rc);
    }
    // The connection's lock is held from the first step to the last value read: the engine takes
    // it again in every call, which by the thread that holds it is a count and no atomic exchange;
    // a report of a million rows made some thirty million such round trips. Only this thread uses
    // the connection, so nothing waits for it meanwhile.
    struct Held
    {
        sqlite3_mutex* lock;
        ~Held() { sqlite3_mutex_leave(lock); }
    };
    const Held held{sqlite3_db_mutex(db)};
    sqlite3_mutex_enter(held.lock);
    const RawRow view(stmt);
    try {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(view);
    } catch (...) {
        giveBack(stmt, kept);
        throw;
    }
    if (rc != SQLITE_DONE)
        failWith(rc);
    giveBack(stmt, kept);
}

int Database::takeStatement(sqlite3* engine, const QByteArray& sql, sqlite3_stmt** stmt, bool* kept)
{
    bool running = false;   // a row's reader asking for the same again: a fresh one, not kept
    for (KeptStatement& k : m_kept) {
        if (k.sql != sql)
            continue;
        if (k.inUse) {
            running = true;
            continue;
        }
        k.inUse = true;
        *stmt = k.stmt;
        *kept = true;
        return SQLITE_OK;
    }
    // Not marked persistent: that hint takes a statement out of the connection's quick memory,
    // and the all-orders report measured no faster for it.
    const int rc = sqlite3_prepare_v2(engine, sql.constData(), int(sql.size()), stmt, nullptr);
    if (rc != SQLITE_OK || running)
        return rc;
    if (m_kept.size() == KeptStatements) {
        const auto idle = std::find_if(m_kept.begin(), m_kept.end(), [](const KeptStatement& k) { return !k.inUse; });
        if (idle == m_kept.end())
            return rc;   // every kept one is running: this one is finalized after its run
        sqlite3_finalize(idle->stmt);
        m_kept.erase(idle);
    }
    m_kept.push_back({sql, *stmt, true});
    *kept = true;
    return rc;
}

void Database::giveBack(sqlite3_stmt* stmt, bool kept)
{
    if (!stmt)
        return;
    if (!kept) {
        sqlite3_finalize(stmt);
        return;
    }
    // Reset, it holds no read of the file open between runs.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (KeptStatement& k : m_kept) {
        if (k.stmt == stmt)
            k.inUse = false;
    }
}

void Database::finalizeKept()
{
    for (const KeptStatement& k : m_kept)
        sqlite3_finalize(k.stmt);
    m_kept.clear();
}

QList<qint64> Database::integers(const QString& sql, const QVariantList& params)
{
    QList<qint64> out;
    eachRawRow(sql, params, [&out](const RawRow& row) { out.append(row.integer(0)); });
    return out;
}

QList<QStringList> Database::textRows(const QString& sql, const QVariantList& params)
{
    QList<QStringList> out;
    eachRawRow(sql, params, [&out](const RawRow& r) {
        const int n = r.count();
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(r.text(i));
        out.append(std::move(row));
    });
    return out;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QStringList Database::columns(const QString& table)
{
    auto it = m_columns.find(table.toLower());
    if (it != m_columns.end())
        return *it;
    QStringList names;
    QSet<QString> yesNo;
    QSqlQuery q = exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (q.next()) {
        if (q.value(0).toString().compare(QLatin1String(RowKeyColumn), Qt::CaseInsensitive) == 0)
            continue;
        names << q.value(0).toString();
        if (q.value(1).toString().compare(QLatin1String("YESNO"), Qt::CaseInsensitive) == 0)
            yesNo.insert(q.value(0).toString().toLower());
    }
    if (names.isEmpty())
        raiseVbError(VbError::ProviderError, QStringLiteral("The table '%1' does not exist.").arg(table));
    m_yesNo.insert(table.toLower(), yesNo);
    return *m_columns.insert(table.toLower(), names);
}

const QSet<QString>& Database::yesNoColumns(const QString& table)
{
    columns(table);
    return *m_yesNo.find(table.toLower());
}

Database::WriteTransaction::WriteTransaction(Database& db)
    : m_db(db)
    , m_open(!db.inTransaction())
{
    // IMMEDIATE takes the write lock now, so a count taken inside is still true at the insert.
    if (m_open)
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Database::WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.exec(QStringLiteral("ROLLBACK"));
    } catch (const VbError&) {
        // Nothing was committed; a failed rollback leaves SQLite to undo it on close.
    }
}

void Database::WriteTransaction::commit()
{
    if (m_open)
        m_db.exec(QStringLiteral("COMMIT"));
    m_open = false;
}

bool Database::inTransaction() const
{
    sqlite3* db = engineOf(handle());
    return db && sqlite3_get_autocommit(db) == 0;
}

void Database::backupTo(const QString& path)
{
    sqlite3* db = engineOf(handle());
    if (!db)
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("The database is not open."));
    NoFollow::Folder pin;
    const QString through = NoFollow::heldPath(path, &pin);
    QFile::remove(through);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(through).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString message;
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", db, "main");
        if (!copy) {
            rc = sqlite3_errcode(target);
        } else {
            // Whole steps; a writer holding the file makes the step wait and go again.
            for (int tries = 0; tries < 200; ++tries) {
                rc = sqlite3_backup_step(copy, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
                sqlite3_sleep(50);
            }
            sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK)
            message = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        message = QString::fromUtf8(sqlite3_errstr(rc));
    }
    if (sqlite3_close(target) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        message = QStringLiteral("the copy could not be closed");
    }
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        raiseVbError(VbError::ProviderError, QStringLiteral("The database could not be copied to ") + path + QStringLiteral(": ") + message,
                     rc);
    }
}

std::unique_ptr<TextSlices> Database::openText(const QString& table, const QString& column, qint64 rowid)
{
    sqlite3* db = engineOf(handle());
    if (!db)
        raiseVbError(VbError::ObjectNotSet, QStringLiteral("The database is not open on its own engine."));
    // The slices are the stored bytes, which are UTF-8 only in a file that keeps its text so.
    if (scalar(QStringLiteral("PRAGMA encoding")).toString() != QLatin1String("UTF-8"))
        return nullptr;
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    sqlite3_blob* blob = nullptr;
    const int rc = sqlite3_blob_open(db, "main", t.constData(), c.constData(), rowid, 0, &blob);
    if (rc == SQLITE_OK)
        return std::unique_ptr<TextSlices>(new TextSlices(blob, sqlite3_blob_bytes(blob)));
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_blob_close(blob);
    // The engine says the same of a missing row, a NULL and a number as of a real failure.
    const QString type =
        scalar(QStringLiteral("SELECT typeof(%1) FROM %2 WHERE rowid = ?").arg(quoted(column), quoted(table)), {rowid}).toString();
    if (type != QLatin1String("text") && type != QLatin1String("blob"))
        return nullptr;
    raiseVbError(VbError::ProviderError, message + QStringLiteral(" [") + table + u'.' + column + u']', rc);
}

TextSlices::~TextSlices()
{
    finish();
}

void TextSlices::finish()
{
    sqlite3_blob_close(m_blob);
    m_blob = nullptr;
}

void TextSlices::readInto(QString& text, qint64 bytes)
{
    if (!m_blob)
        return;
    const qint64 n = std::clamp<qint64>(bytes, 0, m_bytes - m_read);
    QByteArray slice = std::exchange(m_carried, QByteArray());
    const qsizetype kept = slice.size();
    const bool first = m_read == kept;   // nothing decoded yet
    slice.resize(kept + n);
    const int rc = sqlite3_blob_read(m_blob, slice.data() + kept, int(n), int(m_read));
    if (rc != SQLITE_OK) {
        finish();
        raiseVbError(VbError::ProviderError, QStringLiteral("The text could not be read: ") + QString::fromUtf8(sqlite3_errstr(rc)), rc);
    }
    m_hash.addData(QByteArrayView(slice).sliced(kept));
    m_read += n;
    qsizetype cut = slice.size();
    if (m_read < m_bytes) {
        // Cut before the last byte that starts a character: decoded apart from there, every byte
        // gives what it gives in the whole value.
        while (cut > 0 && (uchar(slice.at(cut - 1)) & 0xc0) == 0x80)
            --cut;
        cut = std::max<qsizetype>(cut - 1, 0);
        m_carried = slice.mid(cut);
    }
    // A mark of byte order is dropped at the start of the value, as the whole value's reading does,
    // and kept anywhere else.
    QStringDecoder utf8(QStringDecoder::Utf8, first ? QStringDecoder::Flag::Stateless
                                                    : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype at = text.size();
    text.resize(at + cut);
    QChar* end = utf8.appendToBuffer(text.data() + at, QByteArrayView(slice).first(cut));
    text.truncate(end - text.constData());
    if (m_read == m_bytes && m_carried.isEmpty()) {
        *m_digest = m_hash.result().toHex();
        finish();
    }
}
