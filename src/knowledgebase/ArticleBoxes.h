#pragma once

#include "knowledgebase/ArticlePieces.h"
#include "knowledgebase/Articles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <memory>
#include <utility>
#include <vector>

class ArticleBody;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;
class QTimer;
class QWidget;
class TextSlices;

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
    ~ArticleBoxes() override;

    QGridLayout* grid = nullptr;

    QTextEdit* Text1 = nullptr;    // subject, one line
    QComboBox* Combo1 = nullptr;   // category
    // The body: plain text laid out a paragraph at a time as it comes into view, so that an
    // article of megabytes opens at once.
    ArticleBody* Text2 = nullptr;

    void setCategories(const QStringList& names);
    // Shows an article's fields without counting as an edit. A long body is shown at once from
    // its start and filled in over the next turns of the event loop; until it is whole the body
    // box takes no edit, and what is typed into it then is kept and typed when it is. `rest`,
    // when given, reads what follows `body`: it is read first, over those turns.
    void show(const QString& subject, const QString& category, QString body, std::unique_ptr<TextSlices> rest = nullptr);
    bool filling() const { return m_fill.active; }
    // How much of a long body is read before it is shown: about what the box shows at first.
    static constexpr qint64 FirstBytes = 1 << 16;

    // Reads what is left of the body at once (a save, a print, an export or a check of the
    // fields needs it whole). False when it cannot be read: unreadable() has told why, and
    // nothing of the article may be stored.
    bool readWhole();

    // How far a body is cut into the box's pieces.
    using Cutting = ArticlePieces::Cutting;

    QString subject() const;
    QString category() const;
    // Whole, read first when it was not yet (see readWhole()); empty when it cannot be.
    QString body();

    // Says what is missing and gives its box the focus; true when nothing is. `shortCategory`:
    // the category message of Exit and of closing ("Missing Data"). False too when the body
    // cannot be read whole.
    bool complete(bool shortCategory);

    // Marks each occurrence of `term` in `box`, whatever its case, bold and blue, for the eye
    // only; the count of occurrences marked. A body still being filled in is marked as it fills
    // (0 then).
    int HighlightText(QTextEdit* box, const QString& term);
    int HighlightText(QPlainTextEdit* box, const QString& term);

Q_SIGNALS:
    // A key in the subject or body, a change of their text, or a choice of category.
    void edited();
    // The rest of the body could not be read (`reason`): the boxes hold a part of it, which must
    // never be stored.
    void unreadable(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int highlight(QObject* box, QTextDocument* document, const QString& term, const QList<int>& cuts);
    // A box's text as a search sees it: without the box's own cuts, so that a term cut in two is
    // found, and with a blank for each no-break space, as the document's own search finds it.
    struct Search
    {
        QString text;
        QList<qsizetype> before;   // where each cut stands in `text`: before the character there
        Search() = default;
        Search(const QString& raw, const QList<int>& cuts);
        // Adds the box's text that follows, standing at `boxAt` in the box, its cuts at `cuts`.
        void append(const QString& raw, const QList<int>& cuts, qsizetype boxAt);
        // The box positions (from, to) of each occurrence of `term` that starts in [from, to)
        // of the text; `from` becomes where the next search starts.
        void find(const QString& term, qsizetype& from, qsizetype to, QList<std::pair<int, int>>& found) const;
    };
    static void mark(QObject* box, QTextDocument* document, const QList<std::pair<int, int>>& ranges);

    // The body as shown, stored back exactly as it was read while the box holds just that; an
    // edited body keeps every byte outside what was edited, and a line break typed is of the
    // article's kind.
    QString m_shownBody;
    QString m_lineBreak = QStringLiteral("\n");
    // What is still to read of the body shown, and whether reading it failed.
    std::unique_ptr<TextSlices> m_rest;
    bool m_unreadable = false;
    bool readSlice();
    void noteLineBreaks(qsizetype from);
    // A paragraph of more than a few thousand characters is laid out whole at every change; the
    // body box holds a long one cut into pieces at blanks, each cut a paragraph mark of its own,
    // known by its format, that the body leaves out. As a piece comes into view, the box moves its
    // cut to where its own wrap starts a line, so that no line of the paragraph ends short.

    // The body's filling: how far the body is cut into pieces and in the box; the search term,
    // the text it is looked for in, how far it was looked for, and its marks still to set; and
    // the keys typed meanwhile.
    struct Fill
    {
        bool active = false;
        Cutting cutting;
        QString term;
        Search search;
        qsizetype searchedTo = 0;
        QList<std::pair<int, int>> marks;
        bool readOnly = false;
    };
    Fill m_fill;
    QTimer* m_filler = nullptr;
    std::vector<std::unique_ptr<QEvent>> m_typedMeanwhile;
    void fillMore();
};
