// The article body box as a clerk types into it, in a window of its own: edits, Undo and Redo
// over article shapes and sizes, the box's text, what Save would store and what a screen reader
// reads compared with the expected article byte for byte at every step.
#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticleBoxes.h"
#include "knowledgebase/ArticlePieces.h"
#include "platform/Database.h"

#include "platform/ui/KeyboardRules.h"

#include "support/KeyProbes.h"
#include "support/XServerCopy.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar Break = QChar::ParagraphSeparator;

// Set in the copy of this test that runs on the X server middleClickUnderX11 starts.
const char XVariable[] = "TICKWELL_KBBODY_ON_X11";

QString longParagraph(qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
    return text.left(size);
}

// The article's text as the box and the history hold it: a paragraph mark for each line break.
QString raw(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QString(Break));
}

// What a person sees: the box's paragraphs, its cuts joined up.
QString seen(const QTextDocument* doc)
{
    QString text;
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
        if (b != doc->firstBlock() && !ArticleBody::isCut(b))
            text += Break;
        text += b.text();
    }
    return text;
}

} // namespace

// A check that ends the test function where it fails.
#define CHECK(expected, when)                                                                                                      \
    do {                                                                                                                           \
        check(expected, when);                                                                                                     \
        if (QTest::currentTestFailed())                                                                                            \
            return;                                                                                                                \
    } while (false)

class TestKbBody : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    ArticleBoxes* m_boxes = nullptr;
    ArticleBody* m_box = nullptr;
    QString m_lineBreak;

    void open(const QString& body)
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_boxes = new ArticleBoxes(m_window.get());
        layout->addLayout(m_boxes->grid);
        m_boxes->show(QStringLiteral("Subject"), QStringLiteral("Heat"), body);
        m_box = m_boxes->Text2;
        m_window->show();
        m_window->activateWindow();   // also where no window manager gives it the keyboard
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_boxes->filling(), 20000);
        QTest::mouseClick(m_box->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(m_box->hasFocus());
        m_box->viewport()->repaint();   // the cuts in view aligned, as a person first sees them
        m_lineBreak = body.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }

    void caretAt(int boxAt)
    {
        QTextCursor c(m_box->document());
        c.setPosition(boxAt);
        m_box->setTextCursor(c);
    }

    // The box's first cut: where its mark stands in the box, which is its place in the article too.
    int firstCut() const
    {
        for (QTextBlock b = m_box->document()->firstBlock(); b.next().isValid(); b = b.next()) {
            if (ArticleBody::isCut(b.next()))
                return b.position() + b.length() - 1;
        }
        return -1;
    }

    // The box shows `expected` (the article as the history holds it), Save would store it with
    // the article's own line breaks, and a screen reader reads it, offsets and all.
    void check(const QString& expected, const char* when)
    {
        const QString shown = seen(m_box->document());
        QVERIFY2(shown.size() == expected.size() && shown == expected,
                 qPrintable(QStringLiteral("%1: the box shows %2 characters, %3 expected").arg(when).arg(shown.size())
                                .arg(expected.size())));
        QString stored = expected;
        stored.replace(Break, m_lineBreak);
        const QString body = m_boxes->body();
        QVERIFY2(body.size() == stored.size() && body == stored,
                 qPrintable(QStringLiteral("%1: %2 characters stored, %3 expected").arg(when).arg(body.size()).arg(stored.size())));
        QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(m_box)->textInterface();
        QVERIFY(reader);
        QString read = expected;
        read.replace(Break, u'\n');
        QCOMPARE(reader->characterCount(), int(read.size()));
        QVERIFY2(reader->text(0, reader->characterCount()) == read, when);
        QCOMPARE(reader->cursorPosition(), articleCaret());
    }

    // The caret's place in the article: the box's, less the cuts before it.
    int articleCaret() const
    {
        const int caret = m_box->textCursor().position();
        int cutsBefore = 0;
        for (QTextBlock b = m_box->document()->firstBlock().next(); b.isValid() && b.position() <= caret; b = b.next())
            cutsBefore += ArticleBody::isCut(b) ? 1 : 0;
        return caret - cutsBefore;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { WindowKeys::click(m_box, k, m); }
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }

    // The same step in the body box and in a stock box holding the article whole: `op` is "all"
    // (Ctrl+A), "copy", "paste", "sel FROM TO" (article positions), "type TEXT" ("keys TEXT": typed, and
    // no Undo and Redo after it), "clip TEXT" (the
    // clipboard set), "drop AT TEXT", "undo" or "redo".
    void step(QPlainTextEdit& oracle, const QString& op)
    {
        const QString arg = op.section(u' ', 1);
        const auto both = [&](Qt::Key k, Qt::KeyboardModifiers m) {
            key(k, m);
            QTest::keyClick(&oracle, k, m);
        };
        const auto select = [](QPlainTextEdit* box, int from, int to) {
            QTextCursor c(box->document());
            c.setPosition(from);
            c.setPosition(to, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        };
        if (op == u"all") {
            both(Qt::Key_A, Qt::ControlModifier);
        } else if (op == u"copy") {
            both(Qt::Key_C, Qt::ControlModifier);
        } else if (op == u"paste") {
            both(Qt::Key_V, Qt::ControlModifier);
        } else if (op == u"undo") {
            both(Qt::Key_Z, Qt::ControlModifier);
        } else if (op == u"redo") {
            both(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (op.startsWith(u"sel ")) {
            const int from = arg.section(u' ', 0, 0).toInt(), to = arg.section(u' ', 1, 1).toInt();
            const QList<int> cuts = m_box->cutPositions();
            select(m_box, ArticlePieces::boxPosition(cuts, from, true), ArticlePieces::boxPosition(cuts, to, false));
            select(&oracle, from, to);
        } else if (op.startsWith(u"type ") || op.startsWith(u"keys ")) {
            WindowKeys::type(m_box, arg);
            QTest::keyClicks(&oracle, arg);
        } else if (op.startsWith(u"clip ")) {
            QGuiApplication::clipboard()->setText(arg);
        } else if (op.startsWith(u"drop ")) {
            const int at = arg.section(u' ', 0, 0).toInt();
            const QString text = arg.section(u' ', 1);
            for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(m_box), &oracle}) {
                QTextCursor c(box->document());
                c.setPosition(box == m_box ? ArticlePieces::boxPosition(m_box->cutPositions(), at, true) : at);
                QMimeData data;
                data.setText(text);
                QDropEvent drop(QPointF(box->cursorRect(c).center()), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(box->viewport(), &drop);
            }
        } else {
            QFAIL(qPrintable(u"no such step: "_s + op));
        }
    }

private Q_SLOTS:
    void cleanup()
    {
        m_window.reset();
        m_boxes = nullptr;
        m_box = nullptr;
    }

    // The context menu's Undo and Redo take the same steps as the keys, offered only when there
    // is one to take.
    void contextMenu()
    {
        const QString body = QStringLiteral("First line.\r\n") + longParagraph(60000) + QStringLiteral("\r\nLast line.");
        open(body);
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        const auto choose = [this](const char* name, bool offered) {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), m_box->viewport()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(m_box->viewport(), &menuKey);
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* item = menu->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY(item);
            QCOMPARE(item->isEnabled(), offered);
            if (offered)
                item->trigger();
            menu->close();
        };
        choose("edit-redo", false);
        choose("edit-undo", true);
        CHECK(raw(body), "undone from the menu");
        choose("edit-undo", false);
        choose("edit-redo", true);
        CHECK(QString(), "redone from the menu");
    }

    // The subject box redoes by the body's keys too, whatever the desktop's own Redo key.
    void subjectRedoes()
    {
        open(QStringLiteral("Body."));
        if (QTest::currentTestFailed())
            return;
        QTextEdit* subject = m_boxes->Text1;
        QTest::mouseClick(subject->viewport(), Qt::LeftButton);
        WindowKeys::click(subject, Qt::Key_End);
        WindowKeys::type(subject, QStringLiteral(" two"));
        for (const Qt::KeyboardModifiers redo : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            WindowKeys::click(subject, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(subject->toPlainText(), QStringLiteral("Subject"));
            WindowKeys::click(subject, redo == Qt::ControlModifier ? Qt::Key_Y : Qt::Key_Z, redo);
            QCOMPARE(subject->toPlainText(), QStringLiteral("Subject two"));
        }
    }

    // Each row's steps run in the body box and in a stock box holding the same article without
    // pieces, as the oracle: after every step, and after Undo and Redo of every edit, the box
    // shows, stores and reads out what the stock box holds.
    void likeAPlainBox_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("steps");   // "%1" stands for the first cut's place
        const QStringList sequences[] = {
            {"all", "copy", "paste"},
            {"sel %1-100 %1+100", "copy", "paste"},
            {"sel %1-100 %1+100", "copy", "sel %1-100 %1+100", "paste", "all", "paste"},
            {"clip Two lines\nof paste", "sel %1-50 %1+50", "paste"},
            {"clip inside", "sel 20 30", "paste"},
            {"sel %1-1 %1", "type  "},
            {"sel %1-30 %1+30", "type xy"},
            {"drop %1 DROPPED text", "drop 5 here"},
            {"all", "copy", "sel %1 %1", "paste"},
            {"sel 20 20", "keys ab", "clip XYZ", "paste", "keys cd"},
        };
        const char* names[] = {"paste over all", "paste over a selection across a cut", "paste over the same text, then over all",
                               "paste lines across a cut", "paste inside one piece", "type a blank over a blank and its cut",
                               "type over a selection across a cut", "drop at a cut and inside a piece", "paste the article at a cut",
                               "type, paste where the typing ended, type on"};
        for (int size : {12000, 60000, 200000, 1000000}) {
            const QString p = longParagraph(size);
            const QList<std::pair<const char*, QString>> shapes{
                {"one paragraph", p},
                {"CR LF, framed", QStringLiteral("First line.\r\n") + p + QStringLiteral("\r\nLast line.")},
                {"many paragraphs", QStringLiteral("Top\n") + p.left(size / 2) + QStringLiteral("\n\n") + p.mid(size / 2) + u"\nEnd"_s}};
            for (const auto& [shape, body] : shapes) {
                for (size_t i = 0; i < std::size(names); ++i) {
                    // The longest article through the rows that failed at every size.
                    if (size == 1000000 && i > 1)
                        continue;
                    QTest::addRow("%s %d: %s", shape, size, names[i]) << body << sequences[i];
                }
            }
        }
    }
    void likeAPlainBox()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, steps);
        open(body);
        if (QTest::currentTestFailed())
            return;
        const int cut = firstCut();
        QVERIFY(cut > 100);
        QPlainTextEdit oracle;
        oracle.resize(m_box->size());
        oracle.setPlainText(body);
        const auto same = [&](const QString& when) {
            check(oracle.document()->toRawText(), qPrintable(when));
        };
        for (QString op : steps) {
            // "%1+50": the first cut's place and an offset.
            static const QRegularExpression place(u"%1([+-]\\d+)?"_s);
            for (QRegularExpressionMatch m = place.match(op); m.hasMatch(); m = place.match(op))
                op.replace(m.capturedStart(), m.capturedLength(), QString::number(cut + m.captured(1).toInt()));
            step(oracle, op);
            same(op);
            if (QTest::currentTestFailed())
                return;
            if (op == u"paste" || op.startsWith(u"type ") || op.startsWith(u"drop ")) {
                step(oracle, u"undo"_s);
                same(op + u", undone"_s);
                step(oracle, u"redo"_s);
                same(op + u", redone"_s);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // An edit stores every byte it did not touch as it was: a lone LF in a CR LF article stays one,
    // a line break typed is the article's own kind.
    void untouchedBytesKept_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("where");   // "start", "end", "cut"
        QTest::addColumn<QString>("stored");   // "%1" the article as stored
        QTest::newRow("typed at the end") << "X" << "end" << "%1X";
        QTest::newRow("typed at the start") << "A" << "start" << "A%1";
        QTest::newRow("typed at a cut") << "Q" << "cut" << "";
        QTest::newRow("Enter at the end") << "\n" << "end" << "%1\r\n";
    }
    void untouchedBytesKept()
    {
        QFETCH(QString, edit);
        QFETCH(QString, where);
        QFETCH(QString, stored);
        const QString body = QStringLiteral("First\nline.\r\n") + longParagraph(12000) + QStringLiteral("\r\nLast\rline.");
        open(body);
        if (QTest::currentTestFailed())
            return;
        const int cut = firstCut();
        if (where == u"end")
            key(Qt::Key_End, Qt::ControlModifier);
        else
            caretAt(where == u"cut" ? cut : 0);
        if (edit == u"\n")
            key(Qt::Key_Return);
        else
            WindowKeys::type(m_box, edit);
        // At a cut, one character further in the stored body than in the article: its first CR LF.
        const QString expected = where == u"cut" ? QString(body).insert(cut + 1, edit) : QString(stored).replace(u"%1"_s, body);
        const QString saved = m_boxes->body();
        QVERIFY2(saved == expected, qPrintable(u"%1 characters stored, %2 expected"_s.arg(saved.size()).arg(expected.size())));
    }

    // A middle click into the subject or the body: nothing with no selection held (the boxes'
    // own answer ends the program there), the selection's text where the click was with one,
    // a long one cut into pieces as it goes in.
    void middleClickUnderX11()
    {
        TW_VERIFY_ON_X_SERVER(XVariable, "TestKbBody::middleClickOnXServer");
    }
    void middleClickOnXServer()
    {
        if (!XServerCopy::inCopy(XVariable))
            QSKIP("runs on the X server middleClickUnderX11 starts");
        KeyboardRules::install();
        const QString body = QStringLiteral("First line.\r\n") + longParagraph(60000) + QStringLiteral("\r\nLast line.");
        open(body);
        if (QTest::currentTestFailed())
            return;
        const int cut = firstCut();
        QTextCursor atCut(m_box->document());
        atCut.setPosition(cut + 1);
        const QPoint there = m_box->cursorRect(atCut).center();
        QTest::mouseClick(m_box->viewport(), Qt::MiddleButton, {}, there);
        QTest::mouseClick(m_boxes->Text1->viewport(), Qt::MiddleButton, {}, QPoint(3, 3));
        QTest::qWait(50);
        CHECK(raw(body), "nothing held");
        QCOMPARE(m_boxes->Text1->toPlainText(), QStringLiteral("Subject"));

        const QString held = longParagraph(20000);
        QGuiApplication::clipboard()->setText(held, QClipboard::Selection);
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsSelection());
        QTest::mouseClick(m_box->viewport(), Qt::MiddleButton, {}, there);
        CHECK(QString(raw(body)).insert(cut, held), "the selection held");
        for (QTextBlock b = m_box->document()->firstBlock(); b.isValid(); b = b.next())
            QVERIFY(b.length() <= 2 * ArticlePieces::PieceLength + 2);
    }

    void edits_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("edit");
        const QStringList edits{"select all, Delete", "select all, type", "paste the article at a cut", "Ctrl+Shift+End, Delete",
                                "twenty Undo and Redo", "Enter at a cut", "Ctrl+Backspace at a cut", "Ctrl+Delete at a cut"};
        for (int size : {12000, 60000, 200000}) {
            const QString p = longParagraph(size);
            const QList<std::pair<const char*, QString>> shapes{
                {"framed", QStringLiteral("First line.\r\n") + p + QStringLiteral("\r\nLast line.")},
                {"alone", p},
                {"letter", p + QStringLiteral("\r\nRegards,\r\nA. Clerk\r\nExt. 12")}};
            for (const auto& [shape, body] : shapes) {
                for (const QString& edit : edits)
                    QTest::addRow("%s %d: %s", shape, size, qPrintable(edit)) << body << edit;
            }
        }
    }
    void edits()
    {
        QFETCH(QString, body);
        QFETCH(QString, edit);
        open(body);
        if (QTest::currentTestFailed())
            return;
        const QString article = raw(body);
        const int cut = firstCut();
        QVERIFY(cut > 0);
        CHECK(article, "opened");
        const auto redo = [this](bool y) {
            y ? key(Qt::Key_Y, Qt::ControlModifier) : key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        };

        QString done;   // the article after the edit
        if (edit == QLatin1String("select all, Delete")) {
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Delete);
        } else if (edit == QLatin1String("select all, type")) {
            key(Qt::Key_A, Qt::ControlModifier);
            WindowKeys::type(m_box, QStringLiteral("xy"));
            done = QStringLiteral("xy");
        } else if (edit == QLatin1String("paste the article at a cut")) {
            QGuiApplication::clipboard()->setText(body);
            caretAt(cut);
            key(Qt::Key_V, Qt::ControlModifier);
            done = article;
            done.insert(cut, article);
        } else if (edit == QLatin1String("Ctrl+Shift+End, Delete")) {
            caretAt(cut + 20);
            key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
            key(Qt::Key_Delete);
            done = article.left(cut + 19);
        } else if (edit == QLatin1String("twenty Undo and Redo")) {
            // Three steps: a word typed at the start, Enter at a cut, Delete at the last line's start.
            QStringList states{article};
            caretAt(0);
            WindowKeys::type(m_box, QStringLiteral("Note: "));
            states << QStringLiteral("Note: ") + article;
            caretAt(cut + 6);
            key(Qt::Key_Return);
            states << QString(states.last()).insert(cut + 6, Break);
            key(Qt::Key_End, Qt::ControlModifier);
            key(Qt::Key_Home);
            const int lineStart = articleCaret();
            key(Qt::Key_Delete);
            states << QString(states.last()).remove(lineStart, 1);
            CHECK(states.last(), "after three steps");
            qsizetype at = 3;
            int i = 0;
            for (const char k : QByteArray("uuruuuurrrrurrurruuy")) {
                if (k == 'u') {
                    undo();
                    at = std::max<qsizetype>(at - 1, 0);
                } else {
                    redo(k == 'y' || i % 2 == 0);
                    at = std::min<qsizetype>(at + 1, 3);
                }
                CHECK(states.at(at), qPrintable(QStringLiteral("key %1").arg(++i)));
            }
            return;
        } else if (edit == QLatin1String("Enter at a cut")) {
            caretAt(cut);
            key(Qt::Key_Return);
            done = QString(article).insert(cut, Break);
        } else {
            // As in the paragraph whole, in a box of its own.
            const bool back = edit.startsWith(QLatin1String("Ctrl+Backspace"));
            const Qt::Key k = back ? Qt::Key_Backspace : Qt::Key_Delete;
            QPlainTextEdit whole;
            whole.document()->setPlainText(QString(article).replace(Break, u'\n'));
            QTextCursor c(whole.document());
            c.setPosition(cut);
            whole.setTextCursor(c);
            QTest::keyClick(&whole, k, Qt::ControlModifier);
            done = whole.document()->toRawText();
            QVERIFY(done.size() < article.size());
            caretAt(back ? cut + 1 : cut);
            key(k, Qt::ControlModifier);
        }
        CHECK(done, "edited");
        undo();
        CHECK(article, "undone");
        redo(true);
        CHECK(done, "redone by Ctrl+Y");
        undo();
        CHECK(article, "undone again");
        redo(false);
        CHECK(done, "redone by Ctrl+Shift+Z");
        undo();
        undo();   // nothing more to undo
        CHECK(article, "undone past the start");
    }
};

QTEST_MAIN(TestKbBody)
#include "tst_kbbody.moc"
