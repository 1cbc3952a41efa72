#include "common/reports/AnsiRow.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"

#include <QLocale>

#include <cstdint>
#include <cstring>

AnsiRow::AnsiRow(QList<QByteArray> columns)
    : m_columns(std::move(columns))
    , m_values(std::size_t(m_columns.size()))
{
}

AnsiRow::AnsiRow(int count)
    : m_values(std::size_t(qMax(0, count)))
{
}

void AnsiRow::bind(const RawRow& row)
{
    const int n = row.count();
    for (int i = 0; i < size(); ++i) {
        Value& v = m_values[std::size_t(i)];
        v.at = -1;
        if (m_columns.isEmpty()) {
            v.at = i < n ? i : -1;
        } else {
            for (int c = 0; c < n; ++c) {
                if (qstricmp(row.name(c), m_columns.at(qsizetype(i)).constData()) == 0) {
                    v.at = c;
                    break;
                }
            }
        }
        v.textOnly = v.at >= 0 && row.declaredText(v.at);
    }
    m_bound = true;
}

void AnsiRow::read(const RawRow& row)
{
    if (!m_bound)
        bind(row);
    for (Value& v : m_values) {
        const int c = v.at;
        if (c < 0) {
            v.utf8 = v.ansi = std::string_view();
            v.unheld = 0;
            v.plain = true;
            continue;
        }
        if (!v.textOnly && row.isReal(c)) {
            // The engine's own text of a real has 15 digits; the driver's QVariant the shortest.
            v.own = QString::number(row.real(c), 'g', QLocale::FloatingPointShortest).toUtf8();
            v.utf8 = std::string_view(v.own.constData(), std::size_t(v.own.size()));
        } else {
            v.utf8 = row.utf8(c);   // NULL: no text
        }
        encode(v);
    }
}

void AnsiRow::readEach(Database& db, const QString& sql, const QVariantList& params, const std::function<void()>& row)
{
    db.eachRawRow(sql, params, [&](const RawRow& r) {
        read(r);
        row();
    });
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

namespace {

// What a value holds that costs its writers a look, eight bytes at a time: most values of a
// report are plain ASCII and go to the files as the engine gave them.
struct Kinds
{
    bool ascii;
    bool plain;   // ascii, and no control character or quote
};

Kinds kindsOf(std::string_view u)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    const char* p = u.data();
    const std::size_t n = u.size();
    std::uint64_t seen = 0;
    std::uint64_t special = 0;
    auto look = [&](std::uint64_t word) {
        seen |= word;
        // A byte below a blank, or a quote: exact as to whether there is one among the ASCII bytes.
        const std::uint64_t quotes = word ^ (Ones * '"');
        special |= ((word - Ones * 0x20) & ~word) | ((quotes - Ones) & ~quotes);
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        look(word);
    }
    // The bytes left, as one word: a last one that overlaps the words before, or the short value
    // in two overlapping halves with blanks round it. A byte seen twice changes nothing.
    if (i < n) {
        std::uint64_t word = Ones * ' ';
        if (n >= 8) {
            std::memcpy(&word, p + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            word = low | std::uint64_t(high) << 32;
        } else {
            word = std::uint64_t(static_cast<unsigned char>(p[0])) | std::uint64_t(static_cast<unsigned char>(p[n / 2])) << 8
                 | std::uint64_t(static_cast<unsigned char>(p[n - 1])) << 16 | (Ones * ' ') << 24;
        }
        look(word);
    }
    const bool ascii = (seen & Highs) == 0;
    return Kinds{ascii, ascii && (special & Highs) == 0};
}

} // namespace

void AnsiRow::encode(Value& v)
{
    const std::string_view u = v.utf8;
    v.unheld = 0;
    const Kinds kinds = kindsOf(u);
    v.plain = kinds.plain;
    if (kinds.ascii) {
        v.ansi = u;
        return;
    }
    v.encoded = AnsiText::encode(QString::fromUtf8(u.data(), qsizetype(u.size())), &v.unheld);
    v.ansi = std::string_view(v.encoded.constData(), std::size_t(v.encoded.size()));
}
