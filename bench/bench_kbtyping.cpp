// Typing into one long paragraph of an article body, a key at a time, each timed from the key to
// the box drawn again: in the article window's body box holding the paragraph in pieces, whose
// cuts follow the box's wrap, beside the same box holding 4,000 characters of it, one piece and no
// cut: the speed the pieces are cut for. The keys go in the middle of a piece and at the end of one, where its cut moves with
// the wrap. Rounds alternate between the two; medians, with the machine's load.
//
//   bench_kbtyping [CHARACTERS] [ROUNDS]
#include "ArticleGenerator.h"
#include "BenchOpening.h"
#include "BenchTools.h"

#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticleBoxes.h"
#include "platform/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

using ArticleGenerator::paragraph;
using BenchTools::median;

constexpr int Keys = 30;

// Milliseconds per key typed at `at` of `box`, each key drawn before the next.
QList<double> typeAt(QPlainTextEdit* box, int at)
{
    QTextCursor c(box->document());
    c.setPosition(at);
    box->setTextCursor(c);
    box->viewport()->repaint();
    QList<double> ms;
    for (int i = 0; i < Keys; ++i) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(box, &release);
        box->viewport()->repaint();
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv, nullptr);
    const qsizetype size = argc > 1 ? QByteArray(argv[1]).toLongLong() : 64 * 1024;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const QString text = paragraph(size);
    QList<double> mid, edge, anchor;
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            QWidget window;
            window.resize(800, 600);
            auto* layout = new QVBoxLayout(&window);
            auto* boxes = new ArticleBoxes(&window);
            layout->addLayout(boxes->grid);
            const bool ours = (side + r) % 2 == 0;
            boxes->show(QStringLiteral("Subject"), QString(), ours ? text : text.left(4000));
            window.show();
            while (boxes->filling())   // a long body is filled in over later turns
                QApplication::processEvents();
            QPlainTextEdit* box = boxes->Text2;
            box->viewport()->repaint();
            const QTextBlock first = box->document()->firstBlock();
            if (ours) {
                mid << typeAt(box, first.length() / 2);
                edge << typeAt(box, first.length() - 1);
            } else {
                anchor << typeAt(box, first.length() / 2);
            }
        }
    }
    const double a = median(anchor);
    std::printf("paragraph of %lld characters, %d rounds of %d keys, load %.2f\n", static_cast<long long>(size), rounds, Keys,
                BenchTools::loadAverage());
    std::printf("key in a piece's middle   %7.2f ms   one piece in the box %7.2f ms   ratio %5.2f\n", median(mid), a, median(mid) / a);
    std::printf("key at a piece's end      %7.2f ms   one piece in the box %7.2f ms   ratio %5.2f\n", median(edge), a, median(edge) / a);
    return 0;
}
