// The body box's rules without a window: its edit history (steps, merges, Undo and Redo in any
// order, the changes they give back) and the cuts of a long paragraph into pieces.
#include "knowledgebase/ArticlePieces.h"
#include "knowledgebase/EditHistory.h"

#include <QTest>

namespace {

// "e AT REMOVED TEXT" an edit, "w TEXT" the whole text replaced, "u" Undo, "r" Redo.
using Ops = QStringList;

QString longParagraph(qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
    return text.left(size);
}

} // namespace

class TestKbHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row's ops run on a history and on a copy of its text that takes only the changes Undo
    // and Redo give back: both end as the row says, so a box that shows those changes shows the
    // history's text.
    void steps_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Ops>("ops");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("undoable");   // Undo steps left at the end
        const QString t = QStringLiteral("abcdef");
        QTest::newRow("typing on is one step") << t << Ops{"e 1 0 x", "e 2 0 y", "e 3 0 z", "u"} << t << 0;
        QTest::newRow("Backspaces again are one step") << t << Ops{"e 5 1 ", "e 4 1 ", "e 3 1 ", "u"} << t << 0;
        QTest::newRow("Deletes again are one step") << t << Ops{"e 2 1 ", "e 2 1 ", "e 2 1 ", "u"} << t << 0;
        QTest::newRow("Backspaces, then typing, two steps") << t << Ops{"e 5 1 ", "e 4 1 ", "e 4 0 Q", "u"} << QStringLiteral("abcd") << 1;
        QTest::newRow("typing elsewhere, a step of its own") << t << Ops{"e 0 0 x", "e 5 0 y", "u"} << QStringLiteral("xabcdef") << 1;
        QTest::newRow("a selection typed over, undone") << t << Ops{"e 1 4 Q", "e 2 0 R", "u"} << t << 0;
        QTest::newRow("Undo ends the typing on") << t << Ops{"e 6 0 x", "u", "r", "e 7 0 y", "u"} << QStringLiteral("abcdefx") << 1;
        // Typing on where an earlier step ended, after Undo, is a step of its own: Undo takes back only it.
        QTest::newRow("Undo ends the typing on, where an earlier step ended")
            << t << Ops{"e 6 0 x", "e 0 0 y", "u", "e 7 0 z", "u"} << QStringLiteral("abcdefx") << 1;
        QTest::newRow("an edit after Undo drops the Redo") << t << Ops{"e 0 0 x", "u", "e 6 0 y", "r"} << QStringLiteral("abcdefy") << 1;
        QTest::newRow("a change of a format only is no step") << t << Ops{"e 1 2 bc", "u"} << t << 0;
        QTest::newRow("a range beyond the text is refused") << t << Ops{"e 4 5 ", "e 7 0 x", "u"} << t << 0;
        QTest::newRow("Undo and Redo with nothing to take") << t << Ops{"u", "r", "u"} << t << 0;
        QTest::newRow("the whole text replaced, undone, redone") << t << Ops{"w abXdef", "u", "r"} << QStringLiteral("abXdef") << 1;
        // Three steps, then twenty keys of Undo and Redo, some past either end.
        Ops chain{"e 0 0 A", "e 4 1 ", "e 6 0 Z"};
        for (const char* k : {"u", "u", "r", "u", "u", "u", "u", "r", "r", "r", "r", "u", "r", "u", "u", "r", "u", "r", "r", "u"})
            chain << QString::fromLatin1(k);
        QTest::newRow("twenty Undo and Redo keys") << t << chain << QStringLiteral("Aabcef") << 2;
    }
    void steps()
    {
        QFETCH(QString, start);
        QFETCH(Ops, ops);
        EditHistory history;
        history.reset(start);
        QString shown = start;
        for (const QString& op : ops) {
            if (op.startsWith(u'e')) {
                const QStringList f = op.split(u' ');
                const qsizetype at = f.at(1).toInt(), removed = f.at(2).toInt();
                const QString inserted = f.mid(3).join(u' ');
                const bool inRange = at + removed <= shown.size();
                QCOMPARE(history.edit(at, removed, inserted), inRange && shown.mid(at, removed) != inserted);
                if (inRange)
                    shown.replace(at, removed, inserted);
            } else if (op.startsWith(u'w')) {
                shown = op.mid(2);
                QVERIFY(history.replace(shown));
            } else {
                const std::optional<EditHistory::Change> c = op == QLatin1String("u") ? history.undo() : history.redo();
                if (c)
                    shown.replace(c->at, c->removed, c->inserted);
            }
            QCOMPARE(history.text(), shown);
        }
        QTEST(history.text(), "expected");
        QFETCH(int, undoable);
        for (int i = 0; i < undoable; ++i)
            QVERIFY(history.undo());
        QVERIFY(!history.canUndo());
        QCOMPARE(history.text(), start);
    }

    // A new text starts a history of its own: nothing of the last one is undone or done again.
    void resetForgets()
    {
        EditHistory history;
        history.reset(QStringLiteral("first article"));
        history.edit(0, 0, QStringLiteral("X"));
        history.edit(8, 0, QStringLiteral("Y"));
        history.undo();
        history.reset(QStringLiteral("second"));
        QVERIFY(!history.redo());
        QVERIFY(!history.undo());
        QCOMPARE(history.text(), QStringLiteral("second"));
    }

    // A text cut into pieces as the box holds it: its characters all there (the marks are the
    // box's, never counted as the text's), no piece longer than a piece, none cut inside a
    // character beyond 16 bits.
    void pieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");   // characters asked for at once
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        QTest::newRow("characters past 16 bits, a low half at a piece's end")
            << u'a' + clef.repeated(3000) << ArticlePieces::All;
        QTest::newRow("characters past 16 bits, a high half at a piece's end") << clef.repeated(3000) << ArticlePieces::All;
        const QString framed = QStringLiteral("First line.\r\n") + longParagraph(200000) + QStringLiteral("\r\nLast line.");
        QTest::newRow("200,000 characters framed, all at once") << framed << ArticlePieces::All;
        QTest::newRow("200,000 characters framed, as many as the text has") << framed << framed.size();
        QTest::newRow("one paragraph, no blank") << QString(20000, u'x') << ArticlePieces::All;
        QTest::newRow("lines ending LF, CR LF and CR") << QStringLiteral("a\nb\r\nc\rd\r\n\r\n") << ArticlePieces::All;
    }
    void pieces()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        ArticlePieces::Cutting cutting;
        QString shown;
        QList<int> cuts;
        ArticlePieces::piecesOf(text, true, cutting, count, shown, cuts, 0);
        QVERIFY(cutting.done);
        for (int at : cuts)
            QCOMPARE(shown.at(at), QChar::ParagraphSeparator);
        QString article = text;
        article.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
        article.replace(u'\r', QChar::ParagraphSeparator).replace(u'\n', QChar::ParagraphSeparator);
        const QString joined = ArticlePieces::withoutCuts(shown, cuts);
        QCOMPARE(joined.size(), article.size());
        QVERIFY(joined == article);
        for (const QString& piece : shown.split(QChar::ParagraphSeparator)) {
            QVERIFY(piece.size() <= ArticlePieces::PieceLength + 1);
            QVERIFY2(piece.isValidUtf16(), "a cut inside a character");
        }
        // A caret on either side of a cut's mark stands at one place of the article, the piece's
        // end: what a screen reader is told.
        for (qsizetype i = 0; i < cuts.size(); ++i) {
            QCOMPARE(ArticlePieces::articlePosition(cuts, cuts.at(i)), cuts.at(i) - i);
            QCOMPARE(ArticlePieces::articlePosition(cuts, cuts.at(i) + 1), cuts.at(i) - i);
        }
        // The article's positions and the box's, either way.
        for (qsizetype at : {qsizetype(0), article.size() / 2, article.size()}) {
            const int box = ArticlePieces::boxPosition(cuts, at, true);
            QCOMPARE(ArticlePieces::articlePosition(cuts, box), at);
            QList<int> before;
            for (int c : cuts) {
                if (c < box)
                    before << c;
            }
            QVERIFY(ArticlePieces::withoutCuts(shown.left(box), before) == article.left(at));
        }
    }
};

QTEST_GUILESS_MAIN(TestKbHistory)
#include "tst_kbhistory.moc"
