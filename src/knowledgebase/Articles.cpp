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

// The article's row, its body too when `withBody`. Straight from the engine's UTF-8: a body of
// megabytes is read in a fraction of the time it takes as a value of the driver's.
std::optional<Article> readRow(Database& db, qint64 id, bool withBody)
{
    const QString sql = QStringLiteral("SELECT ID, Subject, Category, AddDate") + (withBody ? QStringLiteral(", Knowledge") : QString())
                        + QStringLiteral(" FROM KnowledgeBase WHERE ID = ?");
    std::optional<Article> found;
    db.eachRawRow(sql, {id}, [&](const RawRow& row) {
        Article a;
        a.id = row.integer(0);
        a.subject = row.text(1);
        a.category = row.text(2);
        a.added = QDate::fromString(row.text(3), Qt::ISODate);
        if (withBody)
            a.knowledge = row.text(4);
        found = std::move(a);
    });
    return found;
}

} // namespace

std::optional<Article> load(Database& db, qint64 id)
{
    return readRow(db, id, true);
}

std::optional<Opening> open(Database& db, qint64 id, qint64 firstBytes)
{
    // Opened first, the body's reader holds the read for the fields that follow.
    std::unique_ptr<TextSlices> body = db.openText(QStringLiteral("KnowledgeBase"), QStringLiteral("Knowledge"), id);
    if (!body) {
        std::optional<Article> whole = load(db, id);
        if (!whole)
            return std::nullopt;
        return Opening{std::move(*whole), nullptr};
    }
    std::optional<Article> fields = readRow(db, id, false);
    if (!fields)
        return std::nullopt;
    std::optional<Opening> found = Opening{std::move(*fields), nullptr};
    QString& text = found->article.knowledge;
    text.reserve(qsizetype(body->bytes()));
    body->readInto(text, body->bytes() > firstBytes ? firstBytes : body->bytes());
    if (!body->atEnd())
        found->rest = std::move(body);
    return found;
}

bool save(Database& db, Article& article)
{
    const QDate today = Clock::today();
    QSqlQuery q = db.exec(QStringLiteral("UPDATE KnowledgeBase SET Subject = ?, Category = ?, AddDate = ?, Knowledge = ? WHERE ID = ?"),
                          {article.subject, article.category, today.toString(Qt::ISODate), article.knowledge, article.id});
    if (q.numRowsAffected() < 1)
        return false;
    article.added = today;
    return true;
}

void insert(Database& db, Article& article)
{
    const QDate today = Clock::today();
    QSqlQuery q = db.exec(QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)"),
                          {article.subject, article.category, today.toString(Qt::ISODate), article.knowledge});
    article.id = q.lastInsertId().toLongLong();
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
