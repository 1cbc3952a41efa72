#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <string_view>
#include <vector>

class Database;
class RawRow;

// Bytes already encoded (a label, a heading) as ReportFile::Bytes takes them.
inline std::string_view bytesView(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// The values of one row, as stored (UTF-8) and as a report file gets them (Windows-1252), read
// straight from the engine (Database::eachRawRow): a writer of many rows makes no QVariant per
// value. ASCII passes through as it is; other text goes through AnsiText::encode, and the
// characters it could not hold are counted, for the writer's countUnheld(). Feed the values to
// ReportFile::writeBytesLine.
class AnsiRow
{
public:
    // The columns wanted, found by name in the statement at its first row (as QSqlRecord::indexOf
    // finds them); value i is column i of this list.
    explicit AnsiRow(QList<QByteArray> columns);
    // The statement's first `count` columns, by position.
    explicit AnsiRow(int count);

    void bind(const RawRow& row);
    bool bound() const { return m_bound; }

    // A column without a value, or one the statement does not have, is an empty text; a number
    // reads as the Qt driver's QVariant prints it. Binds at the first row.
    void read(const RawRow& row);
    // Every row of the statement read into this one, `row` called after each. Raises as
    // Database::exec does, also when a row cannot be read; what `row` raises passes through.
    void readEach(Database& db, const QString& sql, const QVariantList& params, const std::function<void()>& row);

    int size() const { return int(m_values.size()); }
    std::string_view ansi(int i) const { return m_values[std::size_t(i)].ansi; }
    // Value i is ASCII without a control character or a quote: no line break to lay out, nothing
    // to quote twice.
    bool plain(int i) const { return m_values[std::size_t(i)].plain; }
    // Characters of value i that Windows-1252 cannot hold (each is a "?" in ansi(i)).
    qsizetype unheld(int i) const { return m_values[std::size_t(i)].unheld; }
    qsizetype unheld() const;   // of the whole row
    QString text(int i) const;

private:
    struct Value
    {
        std::string_view utf8;
        std::string_view ansi;
        QByteArray own;       // utf8, when the engine's bytes are not it
        QByteArray encoded;   // ansi, when it is not utf8
        qsizetype unheld = 0;
        int at = -1;          // the statement's column
        bool textOnly = false;   // declared as text: never a number
        bool plain = false;
    };
    void encode(Value& v);

    QList<QByteArray> m_columns;   // empty: by position
    std::vector<Value> m_values;
    bool m_bound = false;
};
