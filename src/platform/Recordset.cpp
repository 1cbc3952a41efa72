#include "platform/Recordset.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

Recordset::Recordset(Database& db, QString table, QString where, QVariantList params, QString orderBy, Opening opening)
    : m_db(db)
    , m_table(std::move(table))
    , m_where(std::move(where))
    , m_params(std::move(params))
    , m_orderBy(std::move(orderBy))
    , m_opening(opening)
{
    m_columns = m_db.columns(m_table);
    requery();
}

QString Recordset::selection() const
{
    QString sql = QStringLiteral(" FROM ") + Database::quoted(m_table);
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    return sql;
}

QString Recordset::orderClause() const
{
    return QStringLiteral(" ORDER BY ") + (m_orderBy.isEmpty() ? QStringLiteral("rowid") : m_orderBy + QStringLiteral(", rowid"));
}

QString Recordset::reversedOrder() const
{
    // Each term of the order turned round; the program's orders are plain terms, but one the
    // split cannot be sure of is read whole instead.
    const QString order = m_orderBy.isEmpty() ? QStringLiteral("rowid") : m_orderBy + QStringLiteral(", rowid");
    if (order.contains(u'\'') || order.contains(u'"') || order.contains(u'[') || order.contains(u'`')
        || order.contains(QLatin1String("NULLS"), Qt::CaseInsensitive))
        return QString();
    QStringList terms;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= order.size(); ++i) {
        const QChar c = i < order.size() ? order.at(i) : QChar(u',');
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            QString term = order.mid(from, i - from).trimmed();
            if (term.isEmpty())
                return QString();
            if (term.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive))
                term.chop(5);
            else if (term.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
                term = term.chopped(4) + QStringLiteral(" DESC");
            else
                term += QStringLiteral(" DESC");
            terms << term;
            from = i + 1;
        }
    }
    return depth == 0 ? QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", ")) : QString();
}

Recordset::Stamp Recordset::stamp() const
{
    // Another connection's commit moves data_version; this connection's own writes move
    // total_changes().
    const QList<QStringList> rows
        = m_db.textRows(QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version()), total_changes()"));
    if (rows.isEmpty() || rows.first().size() < 2)
        return {};
    return {rows.first().at(0).toLongLong(), rows.first().at(1).toLongLong()};
}

void Recordset::requery()
{
    m_adding = false;
    m_edits.clear();
    m_loadedKey = -1;
    m_tail.clear();
    m_added.clear();
    m_complete = true;
    m_fromEnd = 0;
    m_openedAt = stamp();
    const QString reversed = m_opening == Opening::Lazy ? reversedOrder() : QString();
    if (!reversed.isEmpty()) {
        // More than ReadWholeUpTo rows when the first ones go past it; the count is left for later.
        m_keys = m_db.integers(QStringLiteral("SELECT rowid") + selection() + orderClause() + QStringLiteral(" LIMIT ")
                                   + QString::number(ReadWholeUpTo + 1),
                               m_params);
        if (m_keys.size() > ReadWholeUpTo) {
            m_keys.resize(EndPiece);
            m_tail = m_db.integers(QStringLiteral("SELECT rowid") + selection() + reversed + QStringLiteral(" LIMIT ")
                                       + QString::number(EndPiece),
                                   m_params);
            std::reverse(m_tail.begin(), m_tail.end());
            // The reads saw one and the same file.
            if (stamp() == m_openedAt && m_tail.size() == EndPiece) {
                m_count = Uncounted;
                m_complete = false;
                m_pos = 0;
                keysChanged();
                return;
            }
            m_tail.clear();
            m_openedAt = stamp();
            m_keys = m_db.integers(QStringLiteral("SELECT rowid") + selection() + orderClause(), m_params);
        }
    } else {
        m_keys = m_db.integers(QStringLiteral("SELECT rowid") + selection() + orderClause(), m_params);
    }
    m_pos = m_keys.isEmpty() ? -1 : 0;
    keysChanged();
}

qint64 Recordset::keyAt(int pos) const
{
    if (m_complete || pos < m_keys.size())
        return m_keys.at(pos);
    return m_tail.at(pos - (m_count - int(m_tail.size())));
}

qint64 Recordset::currentKey() const
{
    return m_fromEnd > 0 ? m_tail.at(m_tail.size() - m_fromEnd) : keyAt(m_pos);
}

void Recordset::settle() const
{
    if (m_complete || m_count != Uncounted)
        return;
    if (stamp() == m_openedAt) {
        m_count = m_db.scalar(QStringLiteral("SELECT COUNT(*)") + selection(), m_params).toInt();
    } else {
        // The file changed since the open: the count of the open is gone, and the keys as they
        // are now are what is counted. Reading them is a cache filled, not a change of the snapshot.
        const_cast<Recordset*>(this)->readAllKeys();
        return;
    }
    if (m_fromEnd > 0)
        m_pos = m_count - m_fromEnd;
    m_fromEnd = 0;
}

int Recordset::recordCount() const
{
    settle();
    return m_complete ? int(m_keys.size()) : m_count;
}

int Recordset::absolutePosition() const
{
    settle();
    return m_pos;
}

bool Recordset::bof() const
{
    return m_fromEnd == 0 && (m_pos < 0 || isEmpty());
}

bool Recordset::eof() const
{
    if (m_fromEnd > 0)
        return false;
    if (!m_complete && m_pos < m_keys.size())
        return false;
    return m_pos >= recordCount() || recordCount() == 0;
}

void Recordset::stepTo(int pos)
{
    // Into the keys not read yet: they are read first, from the row stood on. A lazy open holds
    // more rows than its two ends, so the row after the first ones is always between them.
    if (!m_complete && pos >= m_keys.size() && (m_count == Uncounted || pos < m_count - m_tail.size())) {
        const int from = m_pos;
        readAllKeys();
        pos += m_pos - from;
    }
    m_pos = pos;
}

void Recordset::readAllKeys()
{
    if (!m_complete)
        readKeys();
}

void Recordset::catchUp()
{
    if (changedElsewhere())
        readKeys();
}

void Recordset::readKeys()
{
    // Taken before the keys: a commit between the two is read again at the next look, not missed.
    const Stamp before = stamp();
    const bool elsewhere = before.dataVersion != m_openedAt.dataVersion;
    const QList<qint64> now = m_db.integers(QStringLiteral("SELECT rowid") + selection() + orderClause(), m_params);
    // The stretch of keys held around the row stood on, and its place there.
    const bool inHead = m_complete || (m_fromEnd == 0 && m_pos >= 0 && m_pos < m_keys.size());
    const bool onRow = inHead ? m_pos >= 0 && m_pos < m_keys.size()
                              : m_fromEnd > 0 || (m_count != Uncounted && m_pos >= 0 && m_pos < m_count);
    const QList<qint64>& stretch = inHead ? m_keys : m_tail;
    const qsizetype at = !onRow ? -1 : inHead ? m_pos : m_fromEnd > 0 ? m_tail.size() - m_fromEnd : m_pos - (m_count - m_tail.size());
    const qint64 current = onRow ? stretch.at(at) : -1;

    // A set of a million keys costs more than the read: it is built only for a row that is gone.
    const bool currentGone = onRow && !now.contains(current);
    QList<qint64> kept;
    if (elsewhere) {
        // Another program wrote: the keys as they are now, in their order, the rows added here
        // among them.
        kept = now;
        m_added.clear();
    } else {
        // Only this program wrote: the snapshot, with the rows added here at the end where they
        // were put.
        if (m_added.isEmpty()) {
            kept = now;
        } else {
            const QSet<qint64> added(m_added.cbegin(), m_added.cend());
            kept.reserve(now.size() + 1);
            for (qint64 k : now)
                if (!added.contains(k))
                    kept.append(k);
            for (qint64 k : std::as_const(m_added))
                if (now.contains(k))
                    kept.append(k);
        }
    }
    if (currentGone) {
        const QSet<qint64> present(now.cbegin(), now.cend());
        // Deleted by another program: it stays where it stood, before the nearest key after it
        // that is still there, or else after the nearest one before it (reading it says it is gone).
        qsizetype to = -1;
        for (qsizetype j = at + 1; j < stretch.size() && to < 0; ++j)
            if (present.contains(stretch.at(j)))
                to = kept.indexOf(stretch.at(j));
        for (qsizetype j = at - 1; j >= 0 && to < 0; --j)
            if (present.contains(stretch.at(j)))
                to = kept.indexOf(stretch.at(j)) + 1;
        if (to < 0)
            to = inHead && !m_complete ? 0 : kept.size();
        kept.insert(to, current);
    }
    const bool pastEnd = !onRow && m_pos >= 0 && m_fromEnd == 0;
    m_keys = std::move(kept);
    m_tail.clear();
    m_complete = true;
    m_fromEnd = 0;
    m_openedAt = before;
    if (onRow)
        m_pos = int(m_keys.indexOf(current));
    else if (pastEnd)
        m_pos = int(m_keys.size());
    keysChanged();
}

void Recordset::keysChanged()
{
    m_keysAscending = m_complete && std::is_sorted(m_keys.cbegin(), m_keys.cend());
    m_positions.clear();
}

bool Recordset::changedElsewhere() const
{
    return stamp().dataVersion != m_openedAt.dataVersion;
}

void Recordset::appendKey(qint64 rowid)
{
    m_loadedKey = -1;
    if (m_added.contains(rowid))
        return;
    m_added.append(rowid);
    if (!m_complete) {
        // The re-read of the keys that the write may have made already holds it: never twice.
        if (m_tail.contains(rowid) || m_keys.contains(rowid))
            return;
        m_tail.append(rowid);
        if (m_count != Uncounted)
            ++m_count;
        if (m_fromEnd > 0)
            ++m_fromEnd;
        return;
    }
    const int held = positionOf(rowid);
    if (held >= 0) {
        if (held == m_keys.size() - 1)
            return;
        m_keys.removeAt(held);
        if (m_pos > held)
            --m_pos;
        m_positions.clear();
    }
    m_keysAscending = m_keysAscending && (m_keys.isEmpty() || m_keys.last() < rowid);
    if (!m_positions.isEmpty())
        m_positions.insert(rowid, int(m_keys.size()));
    m_keys.append(rowid);
    if (held >= 0 && m_pos == held)
        m_pos = int(m_keys.size()) - 1;
}

int Recordset::positionOf(qint64 key) const
{
    if (m_keysAscending) {
        const auto it = std::lower_bound(m_keys.cbegin(), m_keys.cend(), key);
        return it != m_keys.cend() && *it == key ? int(it - m_keys.cbegin()) : -1;
    }
    if (m_positions.isEmpty()) {
        m_positions.reserve(m_keys.size());
        for (int i = 0; i < m_keys.size(); ++i)
            m_positions.insert(m_keys.at(i), i);
    }
    return m_positions.value(key, -1);
}

bool Recordset::findForward(const QString& where, const QVariantList& params, From from)
{
    catchUp();
    readAllKeys();
    int start = 0;
    if (from == From::Current)
        start = qMax(0, m_pos);
    else if (from == From::Next)
        start = qMax(0, m_pos + 1);
    if (start >= m_keys.size())
        return false;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT rowid FROM ") + Database::quoted(m_table) + QStringLiteral(" WHERE ") + where, params);
    int best = -1;
    while (q.next()) {
        const int p = positionOf(q.value(0).toLongLong());
        if (p >= start && (best < 0 || p < best))
            best = p;
    }
    if (best < 0)
        return false;
    m_adding = false;
    m_edits.clear();
    m_pos = best;
    return true;
}

void Recordset::requireCurrent() const
{
    if (m_adding)
        return;
    if (bof() || eof())
        raiseVbError(VbError::NoCurrentRecord);
}

void Recordset::moveFirst()
{
    m_adding = false;
    m_edits.clear();
    m_fromEnd = 0;
    m_pos = isEmpty() ? -1 : 0;
}

void Recordset::moveLast()
{
    m_adding = false;
    m_edits.clear();
    if (!m_complete && m_count == Uncounted) {
        m_fromEnd = 1;
        return;
    }
    m_fromEnd = 0;
    m_pos = recordCount() == 0 ? -1 : recordCount() - 1;
}

void Recordset::moveNext()
{
    if (eof())
        raiseVbError(VbError::NoCurrentRecord);
    m_adding = false;
    m_edits.clear();
    if (m_fromEnd > 1) {
        --m_fromEnd;
        return;
    }
    // From the last row: what another program added since is next.
    if (m_fromEnd == 1 || m_pos == (m_complete ? int(m_keys.size()) : m_count) - 1)
        catchUp();
    if (m_fromEnd == 1)
        settle();   // past the last row: EOF stands at the count
    stepTo(m_pos + 1);
}

void Recordset::movePrevious()
{
    if (bof())
        raiseVbError(VbError::NoCurrentRecord);
    m_adding = false;
    m_edits.clear();
    if (m_fromEnd > 0) {
        if (m_fromEnd < m_tail.size()) {
            ++m_fromEnd;
            return;
        }
        settle();   // into the keys between the ends
    }
    if (m_pos == 0)
        catchUp();
    stepTo(m_pos - 1);
}

bool Recordset::find(const QString& column, const QVariant& value)
{
    m_adding = false;
    m_edits.clear();
    catchUp();
    const QList<qint64> hits = m_db.integers(QStringLiteral("SELECT rowid FROM ") + Database::quoted(m_table) + QStringLiteral(" WHERE ")
                                                 + Database::quoted(columnName(column)) + QStringLiteral(" = ?"),
                                             {value});
    if (!m_complete && findAmongHeld(hits))
        return !hits.isEmpty();
    readAllKeys();
    int best = -1;
    for (qint64 hit : hits) {
        const int p = positionOf(hit);
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    }
    m_fromEnd = 0;
    m_pos = best >= 0 ? best : int(m_keys.size());
    return best >= 0;
}

bool Recordset::findAmongHeld(const QList<qint64>& hits)
{
    // The keys at either end are held: a hit among the first ones comes before any other, one among
    // the last ones after every key between. Only a hit between them needs those keys read.
    qsizetype inHead = -1, inTail = -1;
    for (qint64 hit : hits) {
        if (const qsizetype h = m_keys.indexOf(hit); h >= 0) {
            inHead = inHead < 0 ? h : qMin(inHead, h);
        } else if (const qsizetype t = m_tail.indexOf(hit); t >= 0) {
            inTail = inTail < 0 ? t : qMin(inTail, t);
        } else {
            return false;
        }
    }
    m_fromEnd = 0;
    if (inHead >= 0) {
        m_pos = int(inHead);
    } else if (inTail < 0) {
        settle();   // none: EOF stands at the count
        m_pos = m_count;
    } else if (m_count == Uncounted) {
        m_fromEnd = int(m_tail.size() - inTail);
    } else {
        m_pos = m_count - int(m_tail.size()) + int(inTail);
    }
    return true;
}

QString Recordset::columnName(const QString& column) const
{
    for (const QString& c : m_columns) {
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    raiseVbError(VbError::ProviderError, QStringLiteral("Item cannot be found in the collection: '%1' in %2.").arg(column, m_table));
}

QVariant Recordset::normalised(const QString& lowerColumn, const QVariant& v) const
{
    if (v.isNull() || !m_db.yesNoColumns(m_table).contains(lowerColumn))
        return v;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d != 0 ? Vb::TrueValue : 0;
    const QString s = v.toString().trimmed().toLower();
    return (s == QLatin1String("true") || s == QLatin1String("yes")) ? Vb::TrueValue : 0;
}

std::optional<QHash<QString, QVariant>> Recordset::readRow(qint64 key) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM ") + Database::quoted(m_table) + QStringLiteral(" WHERE rowid = ?"), {key});
    if (!q.next())   // deleted by another program since the snapshot
        return std::nullopt;
    QHash<QString, QVariant> row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString lower = rec.fieldName(i).toLower();
        row.insert(lower, normalised(lower, q.value(i)));
    }
    return row;
}

bool Recordset::readCurrent() const
{
    const qint64 key = currentKey();
    if (key == m_loadedKey)
        return true;
    m_row.clear();
    m_loadedKey = -1;
    std::optional<QHash<QString, QVariant>> row = readRow(key);
    if (!row)
        return false;
    m_row = std::move(*row);
    m_loadedKey = key;
    return true;
}

void Recordset::loadCurrent() const
{
    if (!readCurrent())
        raiseVbError(VbError::NoCurrentRecord);
}

qint64 Recordset::key() const
{
    return bof() || eof() ? -1 : currentKey();
}

bool Recordset::moveOverDeleted(bool forward)
{
    // Read from the file, not the copy of an earlier look: the row may have gone since.
    m_loadedKey = -1;
    bool moved = false;
    while (!m_adding && !bof() && !eof() && !readCurrent()) {
        dropCurrent();
        if (!forward && !bof())
            movePrevious();
        moved = true;
    }
    return moved;
}

QVariant Recordset::value(const QString& column) const
{
    requireCurrent();
    const QString lower = columnName(column).toLower();
    auto edited = m_edits.constFind(lower);
    if (edited != m_edits.constEnd())
        return *edited;
    if (m_adding)
        return QVariant();
    loadCurrent();
    return m_row.value(lower);
}

QString Recordset::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::setValue(const QString& column, const QVariant& value)
{
    requireCurrent();
    const QString lower = columnName(column).toLower();
    m_edits.insert(lower, normalised(lower, value));
}

void Recordset::addNew()
{
    m_adding = true;
    m_edits.clear();
}

void Recordset::cancelUpdate()
{
    m_adding = false;
    m_edits.clear();
    settle();
    if (m_pos >= recordCount())
        m_pos = recordCount() == 0 ? -1 : recordCount() - 1;
}

bool Recordset::ordersBy(const QString& lowerColumn) const
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z0-9_]+"));
    for (auto it = words.globalMatch(m_orderBy); it.hasNext();) {
        if (it.next().captured(0).compare(lowerColumn, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Recordset::update()
{
    if (m_edits.isEmpty() && !m_adding)
        return;
    // An edit of a column the order is by may move its row: the keys are read while they are
    // still the open's. Any other edit leaves every row where it stands.
    if (!m_adding) {
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
            if (ordersBy(it.key())) {
                readAllKeys();
                break;
            }
        }
    }
    QStringList names;
    QVariantList values;
    for (const QString& c : m_columns) {
        auto it = m_edits.constFind(c.toLower());
        if (it == m_edits.constEnd())
            continue;
        names << Database::quoted(c);
        values << *it;
    }
    // The check and the write share one write lock, and so does the read of the row as written.
    Database::WriteTransaction transaction(m_db);
    if (m_adding) {
        QString sql = QStringLiteral("INSERT INTO ") + Database::quoted(m_table);
        if (names.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            marks.fill(QStringLiteral("?"), names.size());
            sql += u'(' + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        }
        QSqlQuery q = m_db.exec(sql, values);
        const qint64 key = q.lastInsertId().toLongLong();
        // A new row joins the end of the snapshot, where the program looks for it.
        m_adding = false;
        appendKey(key);
        m_fromEnd = 0;
        if (m_complete)
            m_pos = int(m_keys.size()) - 1;
        else if (m_count == Uncounted)
            m_fromEnd = 1;
        else
            m_pos = m_count - 1;
    } else {
        requireCurrent();
        const qint64 key = currentKey();
        // Another program deleted the row since it was read, or saved it: nothing is written, and
        // saying so keeps a lost change from passing for a saved one, or another's from being lost.
        const std::optional<QHash<QString, QVariant>> stored = readRow(key);
        if (!stored)
            raiseVbError(VbError::NoCurrentRecord, QStringLiteral("The record has been deleted by another user or program."));
        if (m_loadedKey == key) {
            for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
                const QVariant& was = m_row.value(it.key());
                const QVariant& now = stored->value(it.key());
                if (was.isNull() != now.isNull() || (!was.isNull() && was != now)) {
                    m_storedAtConflict = *stored;
                    m_conflictKey = key;
                    raiseVbError(VbError::RowChanged);
                }
            }
        }
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        values << key;
        m_db.exec(QStringLiteral("UPDATE ") + Database::quoted(m_table) + QStringLiteral(" SET ") + sets.join(u',')
                      + QStringLiteral(" WHERE rowid = ?"),
                  values);
    }
    m_edits.clear();
    m_loadedKey = -1;
    readCurrent();
    transaction.commit();
}

void Recordset::takeColumnsAsRead(const QStringList& columns)
{
    if (m_loadedKey < 0 || m_loadedKey != key())
        return;
    const std::optional<QHash<QString, QVariant>> stored = readRow(m_loadedKey);
    if (!stored)
        return;
    for (const QString& c : columns) {
        const QString lower = c.toLower();
        m_row.insert(lower, stored->value(lower));
    }
}

void Recordset::takeStoredAsRead()
{
    if (m_conflictKey < 0 || m_conflictKey != key())
        return;
    m_row = std::move(m_storedAtConflict);
    m_loadedKey = m_conflictKey;
    m_conflictKey = -1;
}

void Recordset::dropCurrent()
{
    settle();
    if (m_pos < 0 || m_pos >= recordCount())
        return;
    readAllKeys();
    m_added.removeOne(m_keys.at(m_pos));
    m_keys.removeAt(m_pos);
    m_positions.clear();
    m_loadedKey = -1;
}

void Recordset::deleteCurrent()
{
    requireCurrent();
    if (m_adding)
        raiseVbError(VbError::NoCurrentRecord);
    readAllKeys();
    m_db.exec(QStringLiteral("DELETE FROM ") + Database::quoted(m_table) + QStringLiteral(" WHERE rowid = ?"), {m_keys.at(m_pos)});
    m_added.removeOne(m_keys.at(m_pos));
    m_keys.removeAt(m_pos);
    m_positions.clear();   // the keys after it moved up; a sorted list stays sorted
    m_loadedKey = -1;
    // The platform leaves the position on the deleted row; the next move goes on from there.
    if (m_pos >= m_keys.size())
        m_pos = int(m_keys.size());
}
