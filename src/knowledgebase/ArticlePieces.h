#pragma once

#include <QList>
#include <QString>

#include <limits>

// A paragraph of more than a few thousand characters is laid out whole at every change, so the
// body box holds a long one cut into pieces at blanks, each cut a paragraph mark of its own that
// the article leaves out. These are the cuts' rules, without a box: where a text is cut, and how
// the box's positions and the article's meet.
namespace ArticlePieces {

// The longest piece of a paragraph the body box lays out, and how far back from there a blank is
// looked for to cut after.
constexpr qsizetype PieceLength = 4096;
constexpr qsizetype BlankReach = 512;

// How far a text is cut into pieces: the start of the piece being cut, the end of its paragraph
// (-1 until found), how far it was looked for, whether the text's end was reached.
struct Cutting
{
    qsizetype piece = 0;
    qsizetype end = -1;
    qsizetype scanned = 0;
    bool done = false;
};

// For piecesOf(): all of the text, however many marks it takes.
constexpr qsizetype All = std::numeric_limits<qsizetype>::max();

// Appends to `shown` the text as the box holds it (one paragraph mark for each CR LF, LF or CR),
// with a mark added in every paragraph longer than a piece, from where `at` stands, until at
// least `count` characters of the text were taken (the added marks not counted) or it ends;
// `cuts` gets the box's positions of the added marks, `shown` standing at `boxAt` in the box. A
// text still being read (`whole` false) is cut as far as its pieces are known: the rest waits
// for more. No cut stands inside a surrogate pair.
void piecesOf(const QString& text, bool whole, Cutting& at, qsizetype count, QString& shown, QList<int>& cuts, qsizetype boxAt);

// The box's raw text without the marks at `cuts` (in order).
QString withoutCuts(QString raw, const QList<int>& cuts);

// The box's position of the article's position `at`, the box's cuts at `cuts` (in order): after
// a cut standing just there when `afterCut`, before it otherwise.
int boxPosition(const QList<int>& cuts, qsizetype at, bool afterCut);
// The article's position of the box's position `boxAt` (a cut's mark counts as what follows it).
qsizetype articlePosition(const QList<int>& cuts, qsizetype boxAt);

} // namespace ArticlePieces
