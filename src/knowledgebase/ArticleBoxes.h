#pragma once

#include "knowledgebase/Articles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextCursor>

class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;
class QWidget;

// What the article window and the add window share: the subject box, the category box (chosen
// from the list, never typed into) and the body, with their labels; the checks of a save; and
// what counts as an edit.
class ArticleBoxes final : public QObject
{
    Q_OBJECT

public:
    // Builds the boxes on `content`, whose window they belong to, in `grid` (label beside box)
    // for the window to place.
    explicit ArticleBoxes(QWidget* content);

    QGridLayout* grid = nullptr;

    QTextEdit* Text1 = nullptr;    // subject, one line
    QComboBox* Combo1 = nullptr;   // category
    // The body: plain text laid out a paragraph at a time as it comes into view, so that an
    // article of megabytes opens at once.
    QPlainTextEdit* Text2 = nullptr;

    void setCategories(const QStringList& names);
    // Shows an article's fields without counting as an edit.
    void show(const QString& subject, const QString& category, const QString& body);

    QString subject() const;
    QString category() const;
    QString body() const;

    // Says what is missing and gives its box the focus; true when nothing is. `shortCategory`:
    // the category message of Exit and of closing ("Missing Data").
    bool complete(bool shortCategory);

    // Marks each occurrence of `term` in `box`, whatever its case, bold and blue, for the eye
    // only; the count of occurrences marked.
    int HighlightText(QTextEdit* box, const QString& term);
    int HighlightText(QPlainTextEdit* box, const QString& term);

Q_SIGNALS:
    // A key in the subject or body, a change of their text, or a choice of category.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int highlight(QObject* box, QTextDocument* document, const QString& term, const QList<int>& cuts);
    // Where the body box holds a paragraph mark of its own, in order.
    QList<int> cuts() const;

    // The body as shown, stored back exactly as it was read while the box holds just that; an
    // edited body keeps the line breaks the article had.
    QString m_shownBody;
    QString m_lineBreak = QStringLiteral("\n");
    // A paragraph of more than a few thousand characters is laid out whole at every change; the
    // body box holds a long one cut into pieces at blanks, each cut a paragraph mark of its own
    // that the body leaves out. Each cursor stands on one and moves with the edits around it;
    // beside it where it stood before the last change, to tell a mark deleted with the text
    // around it from one that moved.
    struct Cut
    {
        QTextCursor at;
        int before = 0;
    };
    QList<Cut> m_cuts;
    void changed(int from, int removed, int added);
};
