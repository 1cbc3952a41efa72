#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

class Database;
class TextSlices;

// The articles of KnowledgeBase and the categories of CategoryKB, without any window: the
// list's statements in its orders, the keyword search, and reading and writing one article.
// Database failures raise VbError.
namespace Articles {

// The list's sort state: the column by its place in what the list's statement selects, and the
// direction as one of the two values each applying click flips between.
enum Column : int { SubjectColumn = 2, DateColumn = 3, CategoryColumn = 4 };
enum Direction : int { Ascending = 2, Descending = 5 };

struct Statement
{
    QString sql;
    QVariantList params;
};

// What the list shows of every article, in `column`'s order (text orders ignore case; equal
// values stand in the order the articles were added).
Statement listStatement(int column, int direction = Ascending);

// The articles that hold `term` anywhere in their subject, category or body, or in their date
// as the list shows it; the term is matched literally (its %, _ and \ too), without regard to
// the case of its letters. The dates are read first, to know which of them show the term.
Statement searchStatement(Database& db, const QString& term, int column = SubjectColumn, int direction = Ascending);

// A stored AddDate as the list, the article window and its page show it.
QString shownDate(const QVariant& stored);
QString shownDate(const QDate& date);

struct Article
{
    qint64 id = 0;
    QString subject;
    QString category;
    QString knowledge;
    QDate added;
};

// The row as a window read it: its fields as stored and its body's digest (shared with the
// body's reader, and whole once the body is read whole). A save elsewhere shows as a difference.
struct Version
{
    QByteArray fields;
    std::shared_ptr<const QByteArray> body;
};
// The article as a window opens it, or nothing when there is no such row (it was deleted on
// another computer): a body longer than `firstBytes` bytes comes with its first part only, and
// `rest` reads the others while the fields read stay those of the same version.
struct Opening
{
    Article article;
    std::unique_ptr<TextSlices> rest;
    Version read;
};
std::optional<Opening> open(Database& db, qint64 id, qint64 firstBytes);
// Rewrites the article's subject, category and body, dated today, if the row still holds what
// was `read`: `added` becomes today and `read` the row as written. Gone: nothing is written.
// Changed: nothing is written, and `read` becomes the row as stored now, so that saving again
// writes over it.
enum class Saved { Written, Gone, Changed };
Saved save(Database& db, Article& article, Version& read);
// Adds the article dated today; `id` and `added` are set from the new row, and `written`, when
// given, is the new row as a later save() compares it.
void insert(Database& db, Article& article, Version* written = nullptr);
// False when there was no such row.
bool remove(Database& db, qint64 id);

// The names of CategoryKB in the order of their ID (the article window) or of their name (the
// add window and the list report).
enum class CategoryOrder { ById, ByName };
QStringList categories(Database& db, CategoryOrder order);

// The names as a sorted list box holds them: alphabetically, without regard to case.
QStringList sortedForList(QStringList names);

// The article's fields as the windows check them before a save.
enum class Missing { Nothing, Subject, Category, Body };
Missing missingField(const QString& subject, const QString& category, const QString& body);

} // namespace Articles
