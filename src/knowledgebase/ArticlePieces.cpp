#include "knowledgebase/ArticlePieces.h"

#include <algorithm>

namespace ArticlePieces {

// A stretch at a time: a character at a time, a body of megabytes takes most of the time the
// user may wait.
void piecesOf(const QString& text, bool whole, Cutting& at, qsizetype count, QString& shown, QList<int>& cuts, qsizetype boxAt)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator; };
    // Counted in the text's characters: the marks added are the box's, not the text's.
    const qsizetype stop = count >= n - at.piece ? n + 1 : at.piece + count;
    while (!at.done && at.piece < stop) {
        if (at.end < 0) {
            qsizetype end = std::max(at.piece, at.scanned);
            while (end < n && !isBreak(p[end]))
                ++end;
            at.scanned = end;
            if (end < n || whole)
                at.end = end;
        }
        // Where the paragraph's text is known to go on to.
        const qsizetype known = at.end < 0 ? n : at.end;
        // A piece is cut before the character that would make it longer than a piece (never
        // inside a surrogate pair), after the last blank within reach when there is one.
        qsizetype next = at.piece + PieceLength;
        while (next < known && p[next].isLowSurrogate())
            ++next;
        if (next < known) {
            qsizetype cut = next;
            for (qsizetype b = next - 1; b >= next - BlankReach; --b) {
                if (p[b] == u' ') {
                    cut = b + 1;
                    break;
                }
            }
            shown.append(QStringView(p + at.piece, cut - at.piece));
            cuts.append(int(boxAt + shown.size()));
            shown.append(QChar::ParagraphSeparator);
            at.piece = cut;
            continue;
        }
        // The paragraph's end not read yet, or a CR whose LF may follow.
        if (at.end < 0 || (!whole && p[at.end] == u'\r' && at.end + 1 == n))
            break;
        shown.append(QStringView(p + at.piece, at.end - at.piece));
        if (at.end >= n) {
            at.done = true;
            break;
        }
        shown.append(QChar::ParagraphSeparator);
        at.piece = at.end + (p[at.end] == u'\r' && at.end + 1 < n && p[at.end + 1] == u'\n' ? 2 : 1);
        at.end = -1;
    }
}

QString withoutCuts(QString raw, const QList<int>& cuts)
{
    if (cuts.isEmpty())
        return raw;
    QString text;
    text.reserve(raw.size() - cuts.size());
    qsizetype from = 0;
    for (int at : cuts) {
        text.append(QStringView(raw).mid(from, at - from));
        from = at + 1;
    }
    text.append(QStringView(raw).mid(from));
    return text;
}

int boxPosition(const QList<int>& cuts, qsizetype at, bool afterCut)
{
    // The cuts before the position: cut i stands at article position cuts[i] - i.
    qsizetype lo = 0;
    qsizetype hi = cuts.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        const qsizetype cutAt = cuts.at(mid) - mid;
        if (cutAt < at || (afterCut && cutAt == at))
            lo = mid + 1;
        else
            hi = mid;
    }
    return int(at + lo);
}

qsizetype articlePosition(const QList<int>& cuts, qsizetype boxAt)
{
    return boxAt - (std::lower_bound(cuts.cbegin(), cuts.cend(), boxAt) - cuts.cbegin());
}

} // namespace ArticlePieces
