#include "knowledgebase/Articles.h"

#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/Environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <algorithm>

namespace Articles {

namespace {

const QString ListColumns = QStringLiteral("SELECT ID, Subject, AddDate, Category FROM KnowledgeBase");

QString orderBy(int column, int direction)
{
    const QString name = column == DateColumn       ? QStringLiteral("AddDate")
                       : column == CategoryColumn ? QStringLiteral("Category")
                                                  : QStringLiteral("Subject");
    return QStringLiteral(" ORDER BY ") + name + (direction == Descending ? QStringLiteral(" DESC") : QString())
         + QStringLiteral(", ID");
}

} // namespace

Statement listStatement(int column, int direction)
{
    return {ListColumns + orderBy(column, direction), {}};
}

QString shownDate(const QDate& date)
{
    return DateText::systemShort(date);
}

QString shownDate(const QVariant& stored)
{
    return shownDate(QDate::fromString(stored.toString(), Qt::ISODate));
}

Statement searchStatement(Database& db, const QString& term, int column, int direction)
{
    // The dates are few beside the articles: those whose shown text holds the term go in as one
    // list, since the database knows nothing of the form they are shown in.
    QJsonArray dates;
    for (const QStringList& row : db.textRows(QStringLiteral("SELECT DISTINCT AddDate FROM KnowledgeBase WHERE AddDate IS NOT NULL"))) {
        if (shownDate(QVariant(row.at(0))).contains(term, Qt::CaseInsensitive))
            dates.append(row.at(0));
    }
    // The engine's LIKE ignores the case of A to Z alone. A term of those letters needs no more,
    // and keeps the plain scan; any other letter compares both sides case-folded.
    const bool plain = std::all_of(term.cbegin(), term.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const auto searched = [plain](const char* name) {
        const QString n = QLatin1String(name);
        return plain ? n : QLatin1String(Database::FoldFunction) + u'(' + n + u')';
    };
    const QString like = QStringLiteral(" LIKE ? ") + QLatin1String(Database::LikeEscape);
    const QString pattern = u'%' + Database::likeLiteral(plain ? term : Database::foldCase(term)) + u'%';
    return {ListColumns + QStringLiteral(" WHERE ") + searched("Subject") + like + QStringLiteral(" OR ") + searched("Category") + like
                + QStringLiteral(" OR ") + searched("Knowledge") + like
                + QStringLiteral(" OR AddDate IN (SELECT value FROM json_each(?))") + orderBy(column, direction),
            {pattern, pattern, pattern, QString::fromUtf8(QJsonDocument(dates).toJson(QJsonDocument::Compact))}};
}

namespace {

// What a save compares: the fields' stored values as the engine quotes them (NULL and '' apart)
// and the body's type, then the body's digest.
const QString FieldsVersion =
    QStringLiteral("quote(Subject) || ' ' || quote(Category) || ' ' || quote(AddDate) || ' ' || typeof(Knowledge)");
const QString BodyVersion = QLatin1String(Database::DigestFunction) + QStringLiteral("(Knowledge)");

QByteArray bytesOf(const RawRow& row, int column)
{
    const std::string_view value = row.utf8(column);
    return QByteArray(value.data(), qsizetype(value.size()));
}

// The article's row and its fields' version; its body too when `withBody`, with the body's
// digest. Straight from the engine's UTF-8: a body of megabytes is read in a fraction of the time
// it takes as a value of the driver's.
std::optional<Opening> readRow(Database& db, qint64 id, bool withBody)
{
    const QString sql = QStringLiteral("SELECT ID, Subject, Category, AddDate, ") + FieldsVersion
                        + (withBody ? QStringLiteral(", ") + BodyVersion + QStringLiteral(", Knowledge") : QString())
                        + QStringLiteral(" FROM KnowledgeBase WHERE ID = ?");
    std::optional<Opening> found;
    db.eachRawRow(sql, {id}, [&](const RawRow& row) {
        Opening o;
        Article& a = o.article;
        a.id = row.integer(0);
        a.subject = row.text(1);
        a.category = row.text(2);
        a.added = QDate::fromString(row.text(3), Qt::ISODate);
        o.read.fields = bytesOf(row, 4);
        if (withBody) {
            o.read.body = std::make_shared<const QByteArray>(bytesOf(row, 5));
            a.knowledge = row.text(6);
        }
        found = std::move(o);
    });
    return found;
}

std::optional<Version> storedVersion(Database& db, qint64 id)
{
    std::optional<Version> found;
    const QString sql = QStringLiteral("SELECT ") + FieldsVersion + QStringLiteral(", ") + BodyVersion
                        + QStringLiteral(" FROM KnowledgeBase WHERE ID = ?");
    db.eachRawRow(sql, {id}, [&](const RawRow& row) {
        found = Version{bytesOf(row, 0), std::make_shared<const QByteArray>(bytesOf(row, 1))};
    });
    return found;
}

} // namespace

std::optional<Opening> open(Database& db, qint64 id, qint64 firstBytes)
{
    // Opened first, the body's reader holds the read for the fields that follow.
    std::unique_ptr<TextSlices> body = db.openText(QStringLiteral("KnowledgeBase"), QStringLiteral("Knowledge"), id);
    if (!body)
        return readRow(db, id, true);
    std::optional<Opening> found = readRow(db, id, false);
    if (!found)
        return std::nullopt;
    // The body's digest is taken as its slices are read, rather than from the whole body now.
    found->read.body = body->digest();
    QString& text = found->article.knowledge;
    text.reserve(qsizetype(body->bytes()));
    body->readInto(text, body->bytes() > firstBytes ? firstBytes : body->bytes());
    if (!body->atEnd())
        found->rest = std::move(body);
    return found;
}

Saved save(Database& db, Article& article, Version& read)
{
    const QDate today = Clock::today();
    Database::WriteTransaction write(db);
    std::optional<Version> stored = storedVersion(db, article.id);
    if (!stored)
        return Saved::Gone;
    if (stored->fields != read.fields || !read.body || *stored->body != *read.body) {
        read = std::move(*stored);
        return Saved::Changed;
    }
    db.exec(QStringLiteral("UPDATE KnowledgeBase SET Subject = ?, Category = ?, AddDate = ?, Knowledge = ? WHERE ID = ?"),
            {article.subject, article.category, today.toString(Qt::ISODate), article.knowledge, article.id});
    std::optional<Version> written = storedVersion(db, article.id);
    write.commit();
    if (written)
        read = std::move(*written);
    article.added = today;
    return Saved::Written;
}

void insert(Database& db, Article& article, Version* written)
{
    const QDate today = Clock::today();
    Database::WriteTransaction write(db);
    const qint64 id = db.exec(QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)"),
                              {article.subject, article.category, today.toString(Qt::ISODate), article.knowledge})
                          .lastInsertId()
                          .toLongLong();
    std::optional<Version> stored = written ? storedVersion(db, id) : std::nullopt;
    write.commit();
    if (stored)
        *written = std::move(*stored);
    article.id = id;
    article.added = today;
}

bool remove(Database& db, qint64 id)
{
    return db.exec(QStringLiteral("DELETE FROM KnowledgeBase WHERE ID = ?"), {id}).numRowsAffected() > 0;
}

QStringList categories(Database& db, CategoryOrder order)
{
    QStringList names;
    QSqlQuery q = db.exec(order == CategoryOrder::ById ? QStringLiteral("SELECT Category FROM CategoryKB ORDER BY ID")
                                                       : QStringLiteral("SELECT Category FROM CategoryKB ORDER BY Category, ID"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList sortedForList(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

Missing missingField(const QString& subject, const QString& category, const QString& body)
{
    if (subject.trimmed().isEmpty())
        return Missing::Subject;
    if (category.trimmed().isEmpty())
        return Missing::Category;
    if (QStringView(body).trimmed().isEmpty())   // a view: a body of megabytes is not copied
        return Missing::Body;
    return Missing::Nothing;
}

} // namespace Articles
