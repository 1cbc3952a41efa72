#include "platform/SettingsStore.h"

#include "platform/FileLock.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

using NoFollow::systemText;

// The file's bytes as they are now: empty when there is none, nothing when it cannot be read.
std::optional<QByteArray> fileBytes(const QString& path, QString* why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return QByteArray();
        *why = QStringLiteral("%1 cannot be read: %2").arg(path, systemText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = QStringLiteral("%1 is not a file").arg(path);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = QStringLiteral("%1 cannot be read: %2").arg(path, systemText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// A file system whose files other computers write: the kernel hears nothing of those writes.
bool sharedOverNetwork(const QString& folder)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x65735546:   // FUSE
        return true;
    default:
        return false;
    }
}

} // namespace

// The kernel's notices of what happens in the file's folder: every write, rename or removal
// under the file's name is heard, also one that leaves its size and times as they were, so the
// file is read once for each change however soon after the one before it comes.
class SettingsStore::Notices final
{
public:
    explicit Notices(const QString& path)
        : m_name(QFile::encodeName(QFileInfo(path).fileName()))
    {
        const QString folder = QFileInfo(path).absolutePath();
        m_folderMissing = !QFileInfo(folder).isDir();
        if (m_folderMissing || sharedOverNetwork(folder))
            return;
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return;
        constexpr uint32_t events = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE
                                    | IN_DELETE_SELF | IN_MOVE_SELF;
        if (::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), events) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Notices()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    // Whether the notices can tell; when not, the file's stamp must.
    bool heard() const { return m_fd >= 0; }
    // Not heard only because the folder was not there yet (a first start): worth trying again.
    bool folderWasMissing() const { return m_folderMissing; }

    // True when the file may have changed since the last call: a notice about its name, the
    // folder gone or moved, or more notices than the kernel kept.
    bool changed()
    {
        if (m_fd < 0)
            return true;
        bool any = false;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    any = true;
                else if (e->len > 0 && m_name == e->name)
                    any = true;
                if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    ::close(m_fd);   // the folder is another one now: the stamp tells from here on
                    m_fd = -1;
                    return true;
                }
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return any;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_folderMissing = false;
};

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::instance()
{
    static SettingsStore s;
    return s;
}

void SettingsStore::reset()
{
    m_path.clear();
    m_stamp.reset();
    m_loaded = false;
    m_text = IniText();
    m_unsaved.clear();
    m_told = false;
    m_lockWaited = false;
    m_notices.reset();
}

bool SettingsStore::mayHaveChanged(const std::optional<FileStamp>& now)
{
    // Drained at every look, so that a notice is never taken for a later change.
    const bool noticed = m_notices->changed();
    if (!m_loaded || now != m_stamp)
        return true;
    if (m_notices->heard() && !QFileInfo(m_path).isSymLink())
        return noticed;
    // Without notices, a stamp proves the file unchanged only when it had settled before it
    // was taken: a write within the clock's step of the file system could leave every time as it was.
    constexpr qint64 Settled = 2'000'000'000;
    return m_stamp && m_stamp->changedNs + Settled >= m_readAtNs;
}

bool SettingsStore::readFile(QString* why)
{
    const std::optional<FileStamp> before = FileStamp::of(m_path);
    const qint64 at = nowNs();
    const std::optional<QByteArray> bytes = fileBytes(m_path, why);
    if (!bytes)
        return false;
    ++m_timesRead;
    m_stamp = before;
    m_readAtNs = at;
    if (*bytes != m_text.bytes() || !m_loaded)
        adopt(IniText(*bytes));
    m_loaded = true;
    return true;
}

void SettingsStore::refresh(const QString& path)
{
    if (path != m_path) {
        reset();
        m_path = path;
    }
    if (!m_notices || (m_notices->folderWasMissing() && QFileInfo(QFileInfo(path).absolutePath()).isDir()))
        m_notices = std::make_unique<Notices>(path);
    if (!mayHaveChanged(FileStamp::of(path)))
        return;
    QString why;
    readFile(&why);   // a file that cannot be read leaves the last values read standing
}

std::optional<QString> SettingsStore::value(const QString& shared) const
{
    if (const auto u = m_unsaved.constFind(shared); u != m_unsaved.cend())
        return u->value;
    const auto v = m_text.values().constFind(shared);
    return v == m_text.values().cend() ? std::nullopt : std::optional<QString>(*v);
}

QStringList SettingsStore::keysUnder(const QString& prefix) const
{
    QStringList under;
    for (auto v = m_text.values().cbegin(); v != m_text.values().cend(); ++v) {
        if (v.key().startsWith(prefix))
            under << v.key();
    }
    for (auto u = m_unsaved.cbegin(); u != m_unsaved.cend(); ++u) {
        if (u.key().startsWith(prefix) && !under.contains(u.key()))
            under << u.key();
    }
    return under;
}

void SettingsStore::adopt(IniText fresh)
{
    m_text = std::move(fresh);
    // A key another copy stored since this run's change was made is theirs now.
    for (auto u = m_unsaved.begin(); u != m_unsaved.end();) {
        const auto v = m_text.values().constFind(u.key());
        const std::optional<QString> now = v == m_text.values().cend() ? std::nullopt : std::optional<QString>(*v);
        u = now != u->replaced ? m_unsaved.erase(u) : std::next(u);
    }
}

void SettingsStore::keep(const QString& path, std::optional<QString> value)
{
    const QString shared = IniText::sharedSpelling(path);
    const auto v = m_text.values().constFind(shared);
    const std::optional<QString> stored = v == m_text.values().cend() ? std::nullopt : std::optional<QString>(*v);
    if (stored == value) {
        m_unsaved.remove(shared);   // nothing to write for it
        return;
    }
    m_unsaved.insert(shared, Unsaved{path, std::move(value), stored});
}

QString SettingsStore::write(int lockWaitMs, const std::atomic<bool>* stop)
{
    if (m_unsaved.isEmpty())
        return QString();
    const QString name = m_path;
    QString why;
    try {
        QDir().mkpath(QFileInfo(name).absolutePath());
        FileLock held(NoFollow::Folder::open(QFileInfo(name).absolutePath()), QFileInfo(name).fileName() + QStringLiteral(".lock"));
        // One wait for each change not written: the next ones try once until one is written.
        const FileLock::Taken taken = held.take(m_lockWaited || (stop && stop->load()) ? 0 : lockWaitMs, stop);
        if (taken == FileLock::Taken::Busy) {
            why = m_lockWaited || lockWaitMs == 0 ? QStringLiteral("another copy of the program holds %1").arg(held.path())
                                                  : QStringLiteral("another copy of the program held %1 for longer than %2 seconds")
                                                        .arg(held.path())
                                                        .arg(lockWaitMs / 1000);
            m_lockWaited = true;
        } else if (taken == FileLock::Taken::Refused) {
            why = QStringLiteral("the lock %1 cannot be taken: %2").arg(held.path(), held.refusal());
        } else if (!mayHaveChanged(FileStamp::of(name)) || readFile(&why)) {
            // The file as it is now, under the lock: what another copy wrote stays.
            IniText changed = m_text;
            bool any = false;
            for (auto u = m_unsaved.cbegin(); u != m_unsaved.cend() && why.isEmpty(); ++u) {
                bool one = false;
                const bool ok = u->value ? changed.save(u->path, *u->value, &one) : changed.remove(u.key(), &one);
                if (!ok)
                    why = QStringLiteral("a line of %1 that another program or a hand left open would take the change in").arg(name);
                any = any || one;
            }
            if (why.isEmpty()) {
                if (any) {
                    // A settings.ini that is a link to the user's own file is written where it points.
                    const QFileInfo info(name);
                    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : name;
                    NoFollow::Replacement out(target);
                    out.write(changed.bytes());
                    out.commit();
                    m_stamp = FileStamp::of(name);
                    m_readAtNs = nowNs();
                    m_notices->changed();   // our own write
                }
                m_text = std::move(changed);
                m_unsaved.clear();
                m_told = false;
                m_lockWaited = false;
                return QString();
            }
        }
    } catch (const VbError& e) {
        why = e.description();
    }
    if (m_told)
        return QString();
    m_told = true;
    return QStringLiteral("Your preferences could not be saved: %1.\r\n\r\n"
                          "The settings file %2 is kept as it was. The program goes on with the values you chose, and saves "
                          "them with the next preference it can save.")
        .arg(why, name);
}
