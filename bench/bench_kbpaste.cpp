// A long paste into an article's body and the keys after it: the key typed before the paste (the
// anchor), the paste itself by Ctrl+V, and the first keys typed after it, each timed from the key to
// the box drawn again, in the article window's body box. The paste goes into the middle of a
// paragraph of 4,000 characters (about one of the box's pieces), which the box holds in pieces from
// the moment the paste goes in. Rounds of fresh boxes; medians, with the machine's load.
//
//   bench_kbpaste [CHARACTERS] [ROUNDS]
#include "ArticleGenerator.h"
#include "BenchOpening.h"
#include "BenchTools.h"

#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticleBoxes.h"
#include "platform/Database.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

using ArticleGenerator::paragraph;
using BenchTools::median;

constexpr int Keys = 10;

// Milliseconds from a key sent to `box` to the box drawn again.
double press(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(box, &up);
    static_cast<ArticleBody*>(box)->viewport()->repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

QList<double> typeKeys(ArticleBody* box)
{
    QList<double> ms;
    for (int i = 0; i < Keys; ++i)
        ms << press(box, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv, nullptr);
    const qsizetype size = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const QString pasted = paragraph(size);
    QList<double> before, paste, first, after;
    for (int r = 0; r < rounds; ++r) {
        QWidget window;
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        auto* boxes = new ArticleBoxes(&window);
        layout->addLayout(boxes->grid);
        const QString body = QStringLiteral("First line.\n") + paragraph(4000) + QStringLiteral("\nLast line.");
        boxes->show(QStringLiteral("Subject"), QString(), body);
        window.show();
        while (boxes->filling())
            QApplication::processEvents();
        ArticleBody* box = boxes->Text2;
        box->setFocus();
        QTextCursor c(box->document());
        c.setPosition(box->document()->firstBlock().next().position() + 2000);
        box->setTextCursor(c);
        box->viewport()->repaint();
        before << median(typeKeys(box));
        QGuiApplication::clipboard()->setText(pasted);
        paste << press(box, Qt::Key_V, Qt::ControlModifier, QString());
        const QList<double> keys = typeKeys(box);
        first << keys.first();
        after << median(keys.mid(1));
        if (box->articleText().size() < size)
            std::printf("the paste did not go in\n");
    }
    const double anchor = median(before);
    std::printf("a paste of %lld characters into one paragraph, %d rounds of %d keys each side, load %.2f\n", static_cast<long long>(size),
                rounds, Keys, BenchTools::loadAverage());
    std::printf("key before the paste      %8.2f ms\n", anchor);
    std::printf("the paste (Ctrl+V)        %8.2f ms   goal 1000 ms\n", median(paste));
    std::printf("first key after the paste %8.2f ms   ratio %5.2f   goal 1.2\n", median(first), median(first) / anchor);
    std::printf("later keys after it       %8.2f ms   ratio %5.2f\n", median(after), median(after) / anchor);
    return 0;
}
