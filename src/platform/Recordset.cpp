#include "platform/Recordset.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

QString quoted(const QString& identifier)
{
    QString s = identifier;
    return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

Recordset::Recordset(Database& db, QString table, QString where, QVariantList params, QString orderBy)
    : m_db(db)
    , m_table(std::move(table))
    , m_where(std::move(where))
    , m_params(std::move(params))
    , m_orderBy(std::move(orderBy))
{
    m_columns = m_db.columns(m_table);
    requery();
}

void Recordset::requery()
{
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoted(m_table);
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") + (m_orderBy.isEmpty() ? QStringLiteral("rowid") : m_orderBy + QStringLiteral(", rowid"));
    m_dataVersion = m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    m_keys = m_db.integers(sql, m_params);
    m_pos = m_keys.isEmpty() ? -1 : 0;
    m_adding = false;
    m_edits.clear();
    m_loadedKey = -1;
    keysChanged();
}

void Recordset::keysChanged()
{
    m_keysAscending = std::is_sorted(m_keys.cbegin(), m_keys.cend());
    m_positions.clear();
}

bool Recordset::changedElsewhere() const
{
    return m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong() != m_dataVersion;
}

void Recordset::appendKey(qint64 rowid)
{
    m_keysAscending = m_keysAscending && (m_keys.isEmpty() || m_keys.last() < rowid);
    if (!m_positions.isEmpty())
        m_positions.insert(rowid, int(m_keys.size()));
    m_keys.append(rowid);
    m_loadedKey = -1;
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
    int start = 0;
    if (from == From::Current)
        start = qMax(0, m_pos);
    else if (from == From::Next)
        start = qMax(0, m_pos + 1);
    if (start >= m_keys.size())
        return false;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT rowid FROM ") + quoted(m_table) + QStringLiteral(" WHERE ") + where, params);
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
    if (m_pos < 0 || m_pos >= m_keys.size())
        raiseVbError(VbError::NoCurrentRecord);
}

void Recordset::moveFirst()
{
    m_adding = false;
    m_edits.clear();
    m_pos = m_keys.isEmpty() ? -1 : 0;
}

void Recordset::moveLast()
{
    m_adding = false;
    m_edits.clear();
    m_pos = m_keys.isEmpty() ? -1 : int(m_keys.size()) - 1;
}

void Recordset::moveNext()
{
    if (m_keys.isEmpty() || m_pos >= m_keys.size())
        raiseVbError(VbError::NoCurrentRecord);
    m_adding = false;
    m_edits.clear();
    ++m_pos;
}

void Recordset::movePrevious()
{
    if (m_keys.isEmpty() || m_pos < 0)
        raiseVbError(VbError::NoCurrentRecord);
    m_adding = false;
    m_edits.clear();
    --m_pos;
}

bool Recordset::find(const QString& column, const QVariant& value)
{
    m_adding = false;
    m_edits.clear();
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoted(m_table) + QStringLiteral(" WHERE ") + quoted(columnName(column))
        + QStringLiteral(" = ?");
    QSqlQuery q = m_db.exec(sql, {value});
    QSet<qint64> hits;
    while (q.next())
        hits.insert(q.value(0).toLongLong());
    for (int i = 0; i < m_keys.size(); ++i) {
        if (hits.contains(m_keys.at(i))) {
            m_pos = i;
            return true;
        }
    }
    m_pos = int(m_keys.size());
    return false;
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

void Recordset::loadCurrent() const
{
    const qint64 key = m_keys.at(m_pos);
    if (key == m_loadedKey)
        return;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM ") + quoted(m_table) + QStringLiteral(" WHERE rowid = ?"), {key});
    m_row.clear();
    if (!q.next())   // deleted by another program since the snapshot
        raiseVbError(VbError::NoCurrentRecord);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString lower = rec.fieldName(i).toLower();
        m_row.insert(lower, normalised(lower, q.value(i)));
    }
    m_loadedKey = key;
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
    if (m_pos >= m_keys.size())
        m_pos = m_keys.isEmpty() ? -1 : int(m_keys.size()) - 1;
}

void Recordset::update()
{
    if (m_edits.isEmpty() && !m_adding)
        return;
    QStringList names;
    QVariantList values;
    for (const QString& c : m_columns) {
        auto it = m_edits.constFind(c.toLower());
        if (it == m_edits.constEnd())
            continue;
        names << quoted(c);
        values << *it;
    }
    if (m_adding) {
        QString sql = QStringLiteral("INSERT INTO ") + quoted(m_table);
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
        m_keys.append(key);
        if (m_keysAscending && m_keys.size() > 1 && key < m_keys.at(m_keys.size() - 2))
            m_keysAscending = false;
        if (!m_positions.isEmpty())
            m_positions.insert(key, int(m_keys.size()) - 1);
        m_pos = int(m_keys.size()) - 1;
        m_adding = false;
    } else {
        requireCurrent();
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        values << m_keys.at(m_pos);
        const QSqlQuery q = m_db.exec(QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") + sets.join(u',')
                                          + QStringLiteral(" WHERE rowid = ?"),
                                      values);
        // Another program deleted the row since it was read: nothing was written, and saying so
        // keeps a lost change from passing for a saved one.
        if (q.numRowsAffected() == 0)
            raiseVbError(VbError::NoCurrentRecord, QStringLiteral("The record has been deleted by another user or program."));
    }
    m_edits.clear();
    m_loadedKey = -1;
}

void Recordset::dropCurrent()
{
    if (m_pos < 0 || m_pos >= m_keys.size())
        return;
    m_keys.removeAt(m_pos);
    m_positions.clear();
    m_loadedKey = -1;
}

void Recordset::deleteCurrent()
{
    requireCurrent();
    if (m_adding)
        raiseVbError(VbError::NoCurrentRecord);
    m_db.exec(QStringLiteral("DELETE FROM ") + quoted(m_table) + QStringLiteral(" WHERE rowid = ?"), {m_keys.at(m_pos)});
    m_keys.removeAt(m_pos);
    m_positions.clear();   // the keys after it moved up; a sorted list stays sorted
    m_loadedKey = -1;
    // The platform leaves the position on the deleted row; the next move goes on from there.
    if (m_pos >= m_keys.size())
        m_pos = int(m_keys.size());
}
