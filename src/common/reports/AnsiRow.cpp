#include "common/reports/AnsiRow.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/VbError.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <sqlite3.h>

AnsiRow::AnsiRow(QList<QByteArray> columns)
    : m_columns(std::move(columns))
    , m_values(std::size_t(m_columns.size()))
{
}

AnsiRow::AnsiRow(int count)
    : m_values(std::size_t(qMax(0, count)))
{
}

void AnsiRow::bind(sqlite3_stmt* stmt)
{
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < size(); ++i) {
        Value& v = m_values[std::size_t(i)];
        v.at = -1;
        if (m_columns.isEmpty()) {
            v.at = i < n ? i : -1;
            continue;
        }
        for (int c = 0; c < n; ++c) {
            if (qstricmp(sqlite3_column_name(stmt, c), m_columns.at(qsizetype(i)).constData()) == 0) {
                v.at = c;
                break;
            }
        }
    }
    m_bound = true;
}

void AnsiRow::read(sqlite3_stmt* stmt)
{
    if (!m_bound)
        bind(stmt);
    for (Value& v : m_values) {
        const int c = v.at;
        const int type = c < 0 ? SQLITE_NULL : sqlite3_column_type(stmt, c);
        if (type == SQLITE_NULL) {
            v.utf8 = v.ansi = std::string_view();
            v.unheld = 0;
            continue;
        }
        if (type == SQLITE_FLOAT) {
            // The engine's own text of a real has 15 digits; the driver's QVariant the shortest.
            v.own = QString::number(sqlite3_column_double(stmt, c), 'g', QLocale::FloatingPointShortest).toUtf8();
            v.utf8 = std::string_view(v.own.constData(), std::size_t(v.own.size()));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            v.utf8 = std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, c)));
        }
        encode(v);
    }
}

void AnsiRow::read(const QSqlQuery& q)
{
    if (!m_queryBound) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < size(); ++i)
            m_values[std::size_t(i)].queryAt = m_columns.isEmpty() ? (i < r.count() ? i : -1)
                                                                   : r.indexOf(QString::fromLatin1(m_columns.at(i)));
        m_queryBound = true;
    }
    for (Value& v : m_values) {
        const QVariant value = v.queryAt < 0 ? QVariant() : q.value(v.queryAt);
        v.own = value.isNull() ? QByteArray() : value.toString().toUtf8();
        v.utf8 = std::string_view(v.own.constData(), std::size_t(v.own.size()));
        encode(v);
    }
}

void AnsiRow::readEach(Database& db, const QString& sql, const QVariantList& params, const std::function<void()>& row)
{
    const bool raw = db.eachRawRow(sql, params, [&](sqlite3_stmt* stmt) {
        read(stmt);
        row();
    });
    if (raw)
        return;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        read(q);
        row();
    }
    // next() also answers false when a row could not be read: that is no complete list.
    if (q.lastError().type() != QSqlError::NoError)
        raiseVbError(VbError::ProviderError, q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
}

qsizetype AnsiRow::unheld() const
{
    qsizetype n = 0;
    for (const Value& v : m_values)
        n += v.unheld;
    return n;
}

QString AnsiRow::text(int i) const
{
    const std::string_view u = m_values[std::size_t(i)].utf8;
    return QString::fromUtf8(u.data(), qsizetype(u.size()));
}

void AnsiRow::encode(Value& v)
{
    const std::string_view u = v.utf8;
    bool ascii = true;
    for (const char c : u) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    v.unheld = 0;
    if (ascii) {
        v.ansi = u;
        return;
    }
    v.encoded = AnsiText::encode(QString::fromUtf8(u.data(), qsizetype(u.size())), &v.unheld);
    v.ansi = std::string_view(v.encoded.constData(), std::size_t(v.encoded.size()));
}
