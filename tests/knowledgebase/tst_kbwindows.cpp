// The knowledge base's windows over a fixture's work.mdb, driven through their widgets: the
// list's sort and search, the article window's closing rules, highlighting and a vanished
// article, and the category editor.
#include "common/MainContext.h"
#include "common/reports/frmScreenForm.h"
#include "knowledgebase/ArticleBoxes.h"
#include "knowledgebase/Form40.h"
#include "knowledgebase/Form41.h"
#include "knowledgebase/Form42.h"
#include "knowledgebase/Form44.h"
#include "knowledgebase/KnowledgeBase.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Shell.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include "support/KeyProbes.h"
#include "support/WindowOver.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

template <class T = QWidget>
T* child(QWidget* window, const char* name)
{
    return WindowOver::childOf<T>(window, name);
}

} // namespace

class TestKbWindows : public QObject, public WindowOver
{
    Q_OBJECT

private:

    qint64 addArticle(const QString& subject, const QString& category, const QString& body, const QString& isoDate)
    {
        QSqlQuery q = db().exec(QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)"),
                                {subject, category, isoDate, body});
        return q.lastInsertId().toLongLong();
    }

    void addCategory(const QString& name) { db().exec(QStringLiteral("INSERT INTO CategoryKB (Category) VALUES (?)"), {name}); }

    QStringList column(Form40* list, int c)
    {
        QStringList out;
        const QAbstractItemModel* rows = child<QTreeView>(list, "ListView1")->model();
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->index(i, c).data().toString();
        return out;
    }

    // A click on the box's first character: how a clerk gives it the keyboard there.
    template <class Box>
    static void clickAtStart(Box* box)
    {
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    }

    // Clicked into, Ctrl+End, and typed, as a clerk adds to a box.
    template <class Box>
    static void typeAtEnd(Box* box, const QString& text)
    {
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        WindowKeys::click(box, Qt::Key_End, Qt::ControlModifier);
        WindowKeys::type(box, text);
    }

    static void clickHeader(Form40* list, int section)
    {
        QHeaderView* header = child<QTreeView>(list, "ListView1")->header();
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    QString stored(qint64 id, const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM KnowledgeBase WHERE ID = ?").arg(QLatin1String(column)), {id}).toString();
    }

    // A key typed in the subject, then Save: what the body box shows is stored as it stands.
    void saveAfterSubjectKey(Form41* f)
    {
        clickAtStart(child<QTextEdit>(f, "Text1"));
        WindowKeys::type(child<QTextEdit>(f, "Text1"), QStringLiteral("X"));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Saved"));
    }

    // The article window over `id`, as the list opens it, with a counter of the list's refills.
    // A "Manual" under "Heat" with `body`.
    qint64 addManual(const QString& body)
    {
        addCategory(QStringLiteral("Heat"));
        return addArticle(QStringLiteral("Manual"), QStringLiteral("Heat"), body, QStringLiteral("2025-01-01"));
    }

    Form41* article(qint64 id, int* reloads, const QString& search = QString())
    {
        auto* f = qobject_cast<Form41*>(WindowRegistry::instance().load(QStringLiteral("Form41")));
        f->setRecordNumber(id);
        f->setList({search, [reloads] { ++*reloads; }});
        if (!f->load())
            return nullptr;
        f->show();
        if (!QTest::qWaitForWindowActive(f))
            qWarning("the article window did not become active");
        // A long body is filled in after the window shows; the tests work in it once it is whole.
        if (!QTest::qWaitFor([f] { return !child<QPlainTextEdit>(f, "Text2")->isReadOnly(); }, 20000))
            qWarning("the body was not filled in");
        return f;
    }

    // Once the article window opens (modally, from the list), notes its article in `opened` (-1:
    // none came) and closes it.
    static void closeOpenedArticle(qint64* opened)
    {
        QTimer::singleShot(0, [opened] {
            auto* f = WindowRegistry::instance().find<Form41>(QStringLiteral("Form41"));
            *opened = f ? f->recordNumber() : -1;
            if (f)
                f->close();
        });
    }

    // A "Manual" with `body` open in the article window, active and whole.
    Form41* activeManual(const QString& body, qint64* id)
    {
        *id = addManual(body);
        int reloaded = 0;
        Form41* f = article(*id, &reloaded);
        if (!f)
            return nullptr;
        f->activateWindow();
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        setUpFixture();
        m_main->strCompanyName.clear();
        KnowledgeBase::registerWindows(*m_main);
    }

    void cleanup()
    {
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // One sort state for the window: every applying click flips it; a search result sorts alone.
    void sortSequence()
    {
        addArticle(QStringLiteral("boiler"), QStringLiteral("b-heat"), QStringLiteral("x heat"), QStringLiteral("2026-01-01"));
        addArticle(QStringLiteral("Attic"), QStringLiteral("c-roof"), QStringLiteral("x"), QStringLiteral("2025-01-01"));
        addArticle(QStringLiteral("Chiller"), QStringLiteral("A-cool"), QStringLiteral("heat"), QStringLiteral("2024-01-01"));
        auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
        QCOMPARE(list->windowTitle(), QStringLiteral("Knowledge Base"));
        QCOMPARE(column(list, 1), (QStringList{"Attic", "boiler", "Chiller"}));
        QCOMPARE(column(list, 2), (QStringList{"1/1/2025", "1/1/2026", "1/1/2024"}));
        QCOMPARE(child<QLabel>(list, "Label3")->text(), QStringLiteral("3"));
        QVERIFY(child<QTreeView>(list, "ListView1")->isColumnHidden(0));

        list->ListView1_ColumnClick(1);   // "Record #": nothing at all
        QCOMPARE(list->sortDirection(), int(Articles::Ascending));
        clickHeader(list, 1);   // Subject, ascending: no visible change
        QCOMPARE(column(list, 1), (QStringList{"Attic", "boiler", "Chiller"}));
        clickHeader(list, 3);   // Category, descending
        QCOMPARE(column(list, 1), (QStringList{"Attic", "boiler", "Chiller"}));
        QCOMPARE(column(list, 3), (QStringList{"c-roof", "b-heat", "A-cool"}));
        clickHeader(list, 2);   // Date, ascending
        QCOMPARE(column(list, 1), (QStringList{"Chiller", "Attic", "boiler"}));
        QCOMPARE(list->sortColumn(), int(Articles::DateColumn));

        // A shown search sorts only what it found, in the order clicked; Reload lists all by date again.
        dialogs().answerInput(QStringLiteral("  heat "));
        QTest::mouseClick(child<QPushButton>(list, "Command2"), Qt::LeftButton);
        QCOMPARE(list->windowTitle(), QStringLiteral("Knowledge Base - Found (heat)"));
        QCOMPARE(column(list, 1), (QStringList{"boiler", "Chiller"}));
        QCOMPARE(list->sortColumn(), int(Articles::DateColumn));
        clickHeader(list, 1);   // descending
        QCOMPARE(column(list, 1), (QStringList{"Chiller", "boiler"}));
        QTest::mouseClick(child<QPushButton>(list, "Command3"), Qt::LeftButton);
        QCOMPARE(list->windowTitle(), QStringLiteral("Knowledge Base"));
        QCOMPARE(column(list, 1), (QStringList{"Attic", "boiler", "Chiller"}));   // ascending by subject, the last column clicked
        QCOMPARE(list->lastSearch(), QStringLiteral("heat"));
        clickHeader(list, 1);   // ascending again
        QCOMPARE(column(list, 1).size(), 3);

        // Cancel or blanks change nothing but the caption; the box offers the last term.
        dialogs().answerInput(QStringLiteral("   "));
        list->Command2_Click();
        QCOMPARE(dialogs().lastShown().defaultText, QStringLiteral("heat"));
        QCOMPARE(column(list, 1).size(), 3);

        // Found, then not found: the flag stays, so a column click runs the new, empty search.
        dialogs().answerInput(QStringLiteral("roof"));
        QCOMPARE(child<QAction>(list, "mnuFind")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        child<QAction>(list, "mnuFind")->trigger();
        QCOMPARE(column(list, 1), QStringList{"Attic"});
        dialogs().answerInput(QStringLiteral("zzz"));
        list->Command2_Click();
        QCOMPARE(dialogs().lastText(), QStringLiteral("zzz was not found in the Knowledge Base."));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Not Found"));
        QCOMPARE(list->windowTitle(), QStringLiteral("Knowledge Base - Not Found (zzz)"));
        QVERIFY(column(list, 1).isEmpty());
        QVERIFY(list->searchShown());
        clickHeader(list, 3);
        QVERIFY(column(list, 1).isEmpty());
        QCOMPARE(child<QLabel>(list, "Label3")->text(), QStringLiteral("0"));
    }

    // The list shows the stored text as it is, an empty value as an empty cell, and knows each
    // row's article after a sort.
    void listRowsAsStored()
    {
        const qint64 plain = addArticle(QStringLiteral("Zulu"), QStringLiteral("Heat"), QStringLiteral("x"), QStringLiteral("2025-03-04"));
        const qint64 accented = addArticle(QStringLiteral("\u00d6lheizung \u2013 W\u00e4rme \U0001F525"), QStringLiteral("K\u00e4lte"),
                                           QStringLiteral("x"), QStringLiteral("2024-01-01"));
        db().exec(QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES ('Attic', NULL, NULL, 'x')"));
        auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
        QCOMPARE(column(list, 1), (QStringList{"Attic", "Zulu", QStringLiteral("\u00d6lheizung \u2013 W\u00e4rme \U0001F525")}));
        QCOMPARE(column(list, 2), (QStringList{"", "3/4/2025", "1/1/2024"}));
        QCOMPARE(column(list, 3), (QStringList{"", "Heat", QStringLiteral("K\u00e4lte")}));
        QCOMPARE(column(list, 0).mid(1), (QStringList{QString::number(plain), QString::number(accented)}));
        clickHeader(list, 2);   // by date, ascending: the empty date first
        QCOMPARE(column(list, 0).mid(1), (QStringList{QString::number(accented), QString::number(plain)}));
        auto* view = child<QTreeView>(list, "ListView1");
        view->setCurrentIndex(view->model()->index(1, 1));
        qint64 opened = 0;
        closeOpenedArticle(&opened);
        list->ListView1_DblClick();
        QCOMPARE(opened, accented);
    }

    // A double-click opens the article modally; its Exit refills the list, which shows the new date.
    void openFromList()
    {
        const qint64 id = addArticle(QStringLiteral("Boiler"), QStringLiteral("Heat"), QStringLiteral("Body"), QStringLiteral("2025-01-01"));
        auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
        auto* view = child<QTreeView>(list, "ListView1");
        view->setCurrentIndex(view->model()->index(0, 1));
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* f = WindowRegistry::instance().find<Form41>(QStringLiteral("Form41"));
            QVERIFY(f && QTest::qWaitForWindowActive(f));
            seen = f->windowTitle();
            typeAtEnd(child<QPlainTextEdit>(f, "Text2"), QStringLiteral(" more"));
            dialogs().answer(MsgAnswer::vbYes);
            QTest::mouseClick(child<QPushButton>(f, "Command3"), Qt::LeftButton);
        });
        list->ListView1_DblClick();
        QCOMPARE(seen, QStringLiteral("Edit Article - Boiler"));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form41")));
        QCOMPARE(dialogs().texts(), (QStringList{"Changes have been made to this Knowledge Base article. Would you like to save them now?",
                                                 "Your changes have been saved."}));
        QCOMPARE(stored(id, "AddDate"), QStringLiteral("2026-12-15"));
        QCOMPARE(column(list, 2), QStringList{"12/15/2026"});
    }

    // Return and keypad Enter on the list open the current article, as its double click does.
    void returnOpensArticle_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void returnOpensArticle()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        addArticle(QStringLiteral("Attic"), QStringLiteral("Roof"), QStringLiteral("x"), QStringLiteral("2024-01-01"));
        const qint64 id = addArticle(QStringLiteral("Boiler"), QStringLiteral("Heat"), QStringLiteral("Body"),
                                     QStringLiteral("2025-01-01"));
        auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
        QVERIFY(showActive(list));
        auto* view = child<QTreeView>(list, "ListView1");
        view->setFocus(Qt::TabFocusReason);
        WindowKeys::click(view, Qt::Key_Down);
        WindowKeys::click(view, Qt::Key_Down);
        qint64 opened = 0;
        closeOpenedArticle(&opened);
        WindowKeys::click(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(opened, id);
    }

    // A screen reader presses Exit (or Cancel) while the window's own box is up: the window stays
    // until the box is answered, and what asked goes on in it.
    void pressedUnderItsBox_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("article window, Exit under Saved") << "Form41";
        QTest::newRow("add window, Cancel under New Article Saved") << "Form42";
    }
    void pressedUnderItsBox()
    {
        QFETCH(QString, window);
        const qint64 id = addManual(QStringLiteral("Body"));
        QWidget* f = nullptr;
        int reloads = 0;   // counted by the window until it closes, after this block
        if (window == u"Form41") {
            f = article(id, &reloads);
        } else {
            auto* add = qobject_cast<Form42*>(WindowRegistry::instance().load(window));
            add->setReload([] {});
            f = add;
            QVERIFY(showActive(f));
            child<QTextEdit>(f, "Text1")->setPlainText(QStringLiteral("Gutters"));
            child<QComboBox>(f, "Combo1")->setCurrentIndex(0);
        }
        QVERIFY(f);
        typeAtEnd(child<QPlainTextEdit>(f, "Text2"), QStringLiteral(" more"));
        QPointer<QWidget> guard(f);
        QPushButton* leave = child<QPushButton>(f, window == u"Form41" ? "Command3" : "Command2");
        bool pressed = false;
        dialogs().letEventsRun(0, [&] {
            if (!pressed && guard) {
                pressed = true;
                QAccessible::queryAccessibleInterface(leave)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QTest::qWait(250);   // the press is animated
            }
            return true;
        });
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QVERIFY(pressed);
        dialogs().letEventsRun(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (window == u"Form41") {
            QVERIFY(guard && guard->isVisible());
            QCOMPARE(stored(id, "Knowledge"), QStringLiteral("Body more"));
            guard->close();
        } else {
            QVERIFY(!guard);   // closed by its own Save, after the box
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM KnowledgeBase")).toInt(), 2);
        }
    }

    // In the add window, 20,000 characters pasted, then Ctrl+A, Ctrl+C and Ctrl+V: stored once.
    void addWindowPasteStoredOnce()
    {
        addCategory(QStringLiteral("Roof"));
        auto* f = qobject_cast<Form42*>(WindowRegistry::instance().load(QStringLiteral("Form42")));
        f->setReload([] {});
        QVERIFY(showActive(f));
        child<QTextEdit>(f, "Text1")->setPlainText(QStringLiteral("Gutters"));
        child<QComboBox>(f, "Combo1")->setCurrentIndex(0);
        QString pasted;
        for (int i = 0; pasted.size() < 20000; ++i)
            pasted += QStringLiteral("Sentence %1 about gutters and downpipes. ").arg(i);
        pasted.truncate(20000);
        pasted = pasted.trimmed();
        QGuiApplication::clipboard()->setText(pasted);
        auto* body = child<QPlainTextEdit>(f, "Text2");
        clickAtStart(body);
        WindowKeys::click(body, Qt::Key_V, Qt::ControlModifier);
        WindowKeys::click(body, Qt::Key_A, Qt::ControlModifier);
        WindowKeys::click(body, Qt::Key_C, Qt::ControlModifier);
        WindowKeys::click(body, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("New Article Saved"));
        const QString stored = db().scalar(QStringLiteral("SELECT Knowledge FROM KnowledgeBase")).toString();
        QCOMPARE(stored.size(), pasted.size());
        QVERIFY(stored == pasted);
    }

    // With no category to file it under, the add window says so before anything is typed and
    // does not open; a typed article is dropped only when the clerk says so.
    void typedArticleKept()
    {
        auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
        QVERIFY(showActive(list));
        bool opened = false;
        QTimer inItsLoop;   // an add window opened after all is closed again
        inItsLoop.setSingleShot(true);
        connect(&inItsLoop, &QTimer::timeout, [&opened] {
            if (auto* add = WindowRegistry::instance().find<Form42>(QStringLiteral("Form42")); add && add->isVisible()) {
                opened = true;
                add->close();
            }
        });
        inItsLoop.start(0);
        QTest::mouseClick(child<QPushButton>(list, "Command1"), Qt::LeftButton);
        inItsLoop.stop();
        QVERIFY(!opened);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Categories"));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form42")));

        addCategory(QStringLiteral("Roof"));
        auto* f = qobject_cast<Form42*>(WindowRegistry::instance().load(QStringLiteral("Form42")));
        QVERIFY(f->hasCategories());
        QVERIFY(showActive(f));
        typeAtEnd(child<QPlainTextEdit>(f, "Text2"), QStringLiteral("Clear them."));
        QPointer<Form42> guard(f);
        dialogs().answer(MsgAnswer::vbNo);
        QTest::mouseClick(child<QPushButton>(f, "Command2"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Article Not Saved"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(child<QPlainTextEdit>(f, "Text2")->toPlainText(), QStringLiteral("Clear them."));
        dialogs().answer(MsgAnswer::vbYes);
        QTest::mouseClick(child<QPushButton>(f, "Command2"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM KnowledgeBase")).toInt(), 0);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");       // exit, close, save
        QTest::addColumn<QString>("edit");      // type, subject, category, body, or nothing
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QStringList>("titles");   // the boxes shown
        QTest::addColumn<bool>("open");         // still open afterwards
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("reloads");
        const int yes = int(MsgAnswer::vbYes), no = int(MsgAnswer::vbNo), cancel = int(MsgAnswer::vbCancel);
        QTest::newRow("exit clean") << "exit" << "" << QList<int>{} << false << QStringList{} << false << false << 1;
        QTest::newRow("exit dirty yes") << "exit" << "type" << QList<int>{yes} << false << QStringList{"Save Changes?", "Saved"} << false << true << 1;
        QTest::newRow("exit dirty no") << "exit" << "type" << QList<int>{no} << false << QStringList{"Save Changes?"} << false << false << 1;
        QTest::newRow("close dirty no") << "close" << "type" << QList<int>{no} << false << QStringList{"Save?"} << false << false << 0;
        QTest::newRow("close dirty yes") << "close" << "type" << QList<int>{yes} << false << QStringList{"Save?", "Saved"} << false << true << 0;
        QTest::newRow("close dirty cancel") << "close" << "type" << QList<int>{cancel} << false << QStringList{"Save?"} << true << false << 0;
        QTest::newRow("close clean") << "close" << "" << QList<int>{} << false << QStringList{} << false << false << 0;
        QTest::newRow("save") << "save" << "type" << QList<int>{} << false << QStringList{"Saved"} << true << true << 0;
        QTest::newRow("save no subject") << "save" << "subject" << QList<int>{} << false << QStringList{"Missing Subject"} << true << false << 0;
        QTest::newRow("save no category") << "save" << "category" << QList<int>{} << false << QStringList{"Missing Category"} << true << false << 0;
        QTest::newRow("exit no category") << "exit" << "category" << QList<int>{} << false << QStringList{"Missing Data"} << true << false << 0;
        QTest::newRow("close no body") << "close" << "body" << QList<int>{} << false << QStringList{"Missing Data"} << true << false << 0;
        QTest::newRow("forced complete") << "close" << "type" << QList<int>{} << true << QStringList{} << false << true << 0;
        QTest::newRow("forced incomplete") << "close" << "subject" << QList<int>{} << true << QStringList{} << false << false << 0;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(QString, edit);
        QFETCH(QList<int>, answers);
        QFETCH(bool, forced);
        QFETCH(QStringList, titles);
        QFETCH(bool, open);
        QFETCH(bool, saved);
        QFETCH(int, reloads);
        addCategory(QStringLiteral("Heat"));
        const qint64 id = addArticle(QStringLiteral("Boiler"), QStringLiteral("Heat"), QStringLiteral("Relight"), QStringLiteral("2025-01-01"));
        int reloaded = 0;
        QPointer<Form41> f = article(id, &reloaded);
        QVERIFY(f);
        QVERIFY(!child<QPushButton>(f, "Command1")->isEnabled());
        if (edit == QLatin1String("type"))
            typeAtEnd(child<QPlainTextEdit>(f, "Text2"), QStringLiteral(" twice"));
        else if (edit == QLatin1String("subject"))
            child<QTextEdit>(f, "Text1")->setPlainText(QStringLiteral("   "));
        else if (edit == QLatin1String("category"))
            child<QComboBox>(f, "Combo1")->setCurrentIndex(-1);
        else if (edit == QLatin1String("body"))
            child<QPlainTextEdit>(f, "Text2")->clear();
        for (int a : answers)
            dialogs().answer(MsgAnswer(a));
        m_main->forced = forced;
        if (how == QLatin1String("exit"))
            QTest::mouseClick(child<QPushButton>(f, "Command3"), Qt::LeftButton);
        else if (how == QLatin1String("save"))
            QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        else
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dialogs().titles(), titles);
        QCOMPARE(!f.isNull() && f->isVisible(), open);
        QCOMPARE(stored(id, "Knowledge") == QLatin1String("Relight twice"), saved);
        QCOMPARE(stored(id, "AddDate") == QLatin1String("2026-12-15"), saved);
        QCOMPARE(reloaded, reloads);
        if (f)
            f->setList({});
    }

    // A long body opens without being laid out whole, also one long paragraph, which the box
    // holds in pieces; saved, it is stored exactly as read, or with what was typed (and the end
    // blanks trimmed on leaving the box) and every byte not edited as it was, never with the pieces.
    void longArticle_data()
    {
        QTest::addColumn<QString>("body");
        QString lines, paragraph;
        for (int i = 0; i < 4000; ++i) {
            lines += QStringLiteral("Line %1 of the manual,\u00a0 heat pumps first.  \r\n").arg(i);
            paragraph += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
        }
        QTest::newRow("CR LF lines") << lines + QStringLiteral("last line\nwith a lone LF");
        QTest::newRow("one paragraph") << paragraph;
        QString longLines;
        for (int i = 0; i < 12; ++i)
            longLines += QString(QStringLiteral("heat pumps and valves ")).repeated(300) + QStringLiteral("\r\n");
        QTest::newRow("long CR LF lines") << longLines + QStringLiteral("end");
    }

    void longArticle()
    {
        QFETCH(QString, body);
        const qint64 id = addManual(body);
        int reloaded = 0;
        Form41* f = article(id, &reloaded, QStringLiteral("pumps and"));
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* box = child<QPlainTextEdit>(f, "Text2");
        QTextDocument* doc = box->document();
        QVERIFY(doc->blockCount() > 20);
        QCOMPARE(doc->findBlockByNumber(doc->blockCount() / 2).layout()->lineCount(), 0);   // not laid out until scrolled to
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.length() < 5000, "a paragraph held whole");
        // Every occurrence marked, also where the box cut the paragraph.
        int marked = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (const QTextLayout::FormatRange& r : b.textFormats())
                marked += r.format.fontWeight() == QFont::Bold ? r.length : 0;
        }
        const int expected = int(body.count(QStringLiteral("pumps and"))) * 9;
        QVERIFY(marked >= expected && marked <= expected + int(body.count(QStringLiteral("pumps and")) / 400 + 1));
        QVERIFY(!child<QPushButton>(f, "Command1")->isEnabled());

        // A copy across a cut holds the text as it is, without a line break there.
        const int cutAt = doc->firstBlock().length() - 1;
        const qsizetype lineEnd = body.indexOf(u'\r');
        if (lineEnd < 0 || lineEnd > cutAt) {
            QTextCursor across(doc);
            across.setPosition(cutAt - 3);
            across.setPosition(cutAt + 4, QTextCursor::KeepAnchor);
            box->setTextCursor(across);
            box->copy();
            QCOMPARE(QGuiApplication::clipboard()->text(), body.mid(cutAt - 3, 6));
            box->moveCursor(QTextCursor::Start);
        }

        // Only the subject changed: the body is stored as it was read.
        saveAfterSubjectKey(f);
        QVERIFY(stored(id, "Knowledge") == body);

        // A key typed at the start, and one at the end of the box's first piece.
        clickAtStart(box);
        box->moveCursor(QTextCursor::Start);
        WindowKeys::type(box, QStringLiteral("Y"));
        const int pieceEnd = doc->firstBlock().length() - 1;
        QTextCursor endOfPiece(doc);
        endOfPiece.setPosition(pieceEnd);
        box->setTextCursor(endOfPiece);
        WindowKeys::type(box, QStringLiteral("Z"));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QString expectedBody = u'Y' + body;
        expectedBody.insert(pieceEnd, u'Z');
        // The lone LF near the end was not touched: it stays one.
        const QString now = stored(id, "Knowledge");
        while (expectedBody.endsWith(u' '))
            expectedBody.chop(1);   // left behind with the focus
        QCOMPARE(now.size(), expectedBody.size());
        QVERIFY(now == expectedBody);

        // Text deleted from before a cut up to a line break of the article's own keeps the break.
        const QTextBlock first = doc->firstBlock();
        const QTextBlock second = first.next();
        const int start = first.length() - 1 - 5;
        const int removed = 5 + int(second.text().size());
        const qsizetype firstBreak = now.indexOf(u'\n');
        if (firstBreak < 0 || firstBreak > first.length()) {
            clickAtStart(box);
            QTextCursor cut(doc);
            cut.setPosition(start);
            cut.setPosition(second.position() + second.length() - 1, QTextCursor::KeepAnchor);
            box->setTextCursor(cut);
            WindowKeys::click(box, Qt::Key_Delete);
            QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
            QString expectedAfter = now;
            expectedAfter.remove(start, removed);
            QVERIFY(stored(id, "Knowledge") == expectedAfter);
        }
        dialogs().answer(MsgAnswer::vbNo);
    }

    // A body of a megabyte shows its start at once and is filled in later, marked where the search
    // found the term; a key typed before it is whole waits and lands where it was typed, and a
    // save before then stores the article as it was.
    void longBodyFilledIn()
    {
        QString body;
        for (int i = 0; body.size() < (1 << 20); ++i)
            body += QStringLiteral("Step %1: bleed the radiator valves.\r\n").arg(i);
        body += QStringLiteral("The last step.");
        addCategory(QStringLiteral("Heat"));
        const qint64 id = addArticle(QStringLiteral("Radiators"), QStringLiteral("Heat"), body, QStringLiteral("2025-01-01"));
        auto* f = qobject_cast<Form41*>(WindowRegistry::instance().load(QStringLiteral("Form41")));
        f->setRecordNumber(id);
        f->setList({QStringLiteral("last step"), [] {}});
        QVERIFY(f->load());
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* box = child<QPlainTextEdit>(f, "Text2");
        QTextDocument* doc = box->document();
        QVERIFY(doc->characterCount() < body.size() / 4);
        QVERIFY(box->isReadOnly());
        saveAfterSubjectKey(f);
        QVERIFY(stored(id, "Knowledge") == body);
        clickAtStart(box);
        WindowKeys::type(box, QStringLiteral("Q"));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isReadOnly(), 20000);
        QTRY_COMPARE(doc->characterAt(0), QChar(u'Q'));
        QCOMPARE(doc->characterCount() - 1, int(body.size() - body.count(u'\r') + 1));
        QTextCursor last(doc);
        last.setPosition(doc->characterCount() - 4);
        QCOMPARE(last.charFormat().fontWeight(), int(QFont::Bold));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QVERIFY(stored(id, "Knowledge") == u'Q' + body);
        clickAtStart(box);
        WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QVERIFY(stored(id, "Knowledge") == body);
    }

    // A body read in slices after the window shows stands in the box as the article holds it,
    // where a slice ends inside a character, a paragraph or a CR LF: a key typed at its start is
    // stored before the body, byte for byte.
    void bodyReadInSlices_data()
    {
        QTest::addColumn<QString>("body");
        QString paragraph;
        for (int i = 0; paragraph.size() < 700000; ++i)
            paragraph += QStringLiteral("Sentence %1 about heat pumps, caf\u00e9 \u20ac and \U0001d11e clefs. ").arg(i);
        QTest::newRow("one paragraph of many-byte characters") << paragraph + QStringLiteral("The end.");
        for (int before : {2, 1}) {
            // The CR of a CR LF the last byte the first read decodes, or the last it reads.
            QString lines;
            for (int i = 0; lines.size() < ArticleBoxes::FirstBytes - 100; ++i)
                lines += QStringLiteral("Line %1 of the manual.\r\n").arg(i);
            lines += QString(ArticleBoxes::FirstBytes - before - lines.size(), u'x');
            for (int i = 0; lines.size() < 600000; ++i)
                lines += QStringLiteral("\r\nLine %1 after the first read.").arg(i);
            QTest::addRow("a CR LF %d bytes before the first read's end", before) << lines;
        }
    }
    void bodyReadInSlices()
    {
        QFETCH(QString, body);
        const qint64 id = addManual(body);
        int reloaded = 0;
        Form41* f = article(id, &reloaded);
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* box = child<QPlainTextEdit>(f, "Text2");
        QTextDocument* doc = box->document();
        QCOMPARE(doc->characterCount() - 1 - (doc->blockCount() - 1), int(body.size() - 2 * body.count(u'\r')));
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.length() < 5000, "a paragraph held whole");
        clickAtStart(box);
        box->moveCursor(QTextCursor::Start);
        WindowKeys::type(box, QStringLiteral("Q"));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        const QString now = stored(id, "Knowledge");
        QCOMPARE(now.size(), body.size() + 1);
        QVERIFY(now == u'Q' + body);
        dialogs().answer(MsgAnswer::vbNo);
    }

    // A body whose rest cannot be read is never stored in part: the user is told, and the window
    // goes without storing what was typed meanwhile.
    void unreadableRestStoresNothing()
    {
        const QString body = QStringLiteral("Bleed the radiator valves.\r\n").repeated(40000);
        addCategory(QStringLiteral("Heat"));
        const qint64 id = addArticle(QStringLiteral("Radiators"), QStringLiteral("Heat"), body, QStringLiteral("2025-01-01"));
        QPointer<Form41> f = qobject_cast<Form41*>(WindowRegistry::instance().load(QStringLiteral("Form41")));
        int reloaded = 0;
        f->setRecordNumber(id);
        f->setList({QString(), [&reloaded] { ++reloaded; }});
        QVERIFY(f->load());
        f->show();
        // Edited before the rest is read; the loop that a window's activation takes would read it.
        child<QTextEdit>(f, "Text1")->insertPlainText(QStringLiteral("X"));
        // Changed on this connection under the reader: the rest of what it read is gone.
        db().exec(QStringLiteral("UPDATE KnowledgeBase SET AddDate = '2025-02-02' WHERE ID = ?"), {id});
        QTRY_VERIFY_WITH_TIMEOUT(!f, 20000);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Database Error"));
        QCOMPARE(reloaded, 1);
        QCOMPARE(stored(id, "Subject"), QStringLiteral("Radiators"));
        QVERIFY(stored(id, "Knowledge") == body);
    }

    // Undo and redo in a body whose long paragraphs the box holds in pieces store what was typed
    // and nothing else: the pieces' marks come back as marks, never as line breaks.
    void undoInALongParagraph_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("change");   // what the stored body loses or gains: "", "-19" or "piece=>break"
        QTest::newRow("none") << "" << "";
        QTest::newRow("type and delete one character") << "mid;type;backspace" << "";
        QTest::newRow("select all, Delete, undo") << "all;delete;undo" << "";
        QTest::newRow("over a cut, Delete, undo") << "across;delete;undo" << "";
        QTest::newRow("over a cut, Delete") << "across;delete" << "-19";
        QTest::newRow("over a cut, Delete, undo, redo") << "across;delete;undo;redo" << "-19";
        QTest::newRow("select all, Delete, undo, redo, undo") << "all;delete;undo;redo;undo" << "";
        QTest::newRow("a piece emptied, Enter") << "piece;delete;enter" << "piece=>break";
        QTest::newRow("a piece emptied, Enter, undo, undo") << "piece;delete;enter;undo;undo" << "";
    }
    void undoInALongParagraph()
    {
        QFETCH(QString, steps);
        QFETCH(QString, change);
        QString paragraph, second;
        for (int i = 0; paragraph.size() < 12000; ++i)
            paragraph += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
        for (int i = 0; second.size() < 6000; ++i)
            second += QStringLiteral("Line %1 of the valve notes. ").arg(i);
        const QString body = paragraph + QStringLiteral("\r\nA short one.\r\n") + second + QStringLiteral("The end.");
        const qint64 id = addManual(body);
        int reloaded = 0;
        Form41* f = article(id, &reloaded);
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* box = child<QPlainTextEdit>(f, "Text2");
        QTextDocument* doc = box->document();
        // Before the first cut the box's positions are the body's.
        const int cut1 = doc->firstBlock().length() - 1;
        const int cut2 = doc->firstBlock().next().position() + doc->firstBlock().next().length() - 1;
        QVERIFY(cut1 < paragraph.size() && cut2 < paragraph.size());
        clickAtStart(box);
        const auto select = [box, doc](int from, int to) {
            QTextCursor c(doc);
            c.setPosition(from);
            c.setPosition(to, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        };
        for (const QString& step : steps.split(u';', Qt::SkipEmptyParts)) {
            if (step == QLatin1String("mid"))
                select(cut1 + 7, cut1 + 7);
            else if (step == QLatin1String("type"))
                WindowKeys::type(box, QStringLiteral("x"));
            else if (step == QLatin1String("backspace"))
                WindowKeys::click(box, Qt::Key_Backspace);
            else if (step == QLatin1String("all"))
                WindowKeys::click(box, Qt::Key_A, Qt::ControlModifier);
            else if (step == QLatin1String("across"))
                select(cut1 - 10, cut1 + 10);
            else if (step == QLatin1String("piece"))
                select(cut1 + 1, cut2);
            else if (step == QLatin1String("delete"))
                WindowKeys::click(box, Qt::Key_Delete);
            else if (step == QLatin1String("enter"))
                WindowKeys::click(box, Qt::Key_Return);
            else if (step == QLatin1String("undo"))
                WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
            else if (step == QLatin1String("redo"))
                WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QFAIL(qPrintable(step));
        }
        QString expected = body;
        if (change == QLatin1String("-19"))
            expected.remove(cut1 - 10, 19);
        else if (change == QLatin1String("piece=>break"))
            expected.replace(cut1, cut2 - 1 - cut1, QStringLiteral("\r\n"));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        const QString now = stored(id, "Knowledge");
        QCOMPARE(now.count(u'\n'), expected.count(u'\n'));
        QCOMPARE(now.size(), expected.size());
        QVERIFY(now == expected);
        dialogs().answer(MsgAnswer::vbNo);
    }

    // Through the article window at 200,000 characters, by the keys a clerk gives it, saved with
    // Alt+S and read back: Undo gives the article back whole, Redo (Ctrl+Y or Ctrl+Shift+Z) what was
    // typed, and any chain of them stores the article once.
    void undoAndRedoSaved_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("outcome");   // "body", "typed" (" Mine." at the end) or "cut" (deleted from the middle on)
        QString p;
        for (int i = 0; p.size() < 200000; ++i)
            p += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
        p.truncate(200000);
        const QString framed = QStringLiteral("First line.\r\n") + p + QStringLiteral("\r\nLast line.");
        const QString letter = p.left(100000) + QStringLiteral("\r\nRegards,\r\nA. Clerk\r\nExt. 12");
        QTest::newRow("all, Delete, Ctrl+Z") << framed << "all;delete;z" << "body";
        QTest::newRow("all, Delete, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z") << framed << "all;delete;z;Z;z" << "body";
        QTest::newRow("all, typed, Ctrl+Z") << framed << "all;type;z" << "body";
        QTest::newRow("typed, Ctrl+Z, Ctrl+Y") << framed << "end;type;z;y" << "typed";
        QTest::newRow("typed, Ctrl+Z, Ctrl+Shift+Z") << framed << "end;type;z;Z" << "typed";
        QTest::newRow("letter: to the end, Delete, Ctrl+Z") << letter << "mid;to end;delete;z" << "body";
        QTest::newRow("letter: to the end, Delete, Ctrl+Z, Ctrl+Y") << letter << "mid;to end;delete;z;y" << "cut";
    }
    void undoAndRedoSaved()
    {
        QFETCH(QString, body);
        QFETCH(QString, keys);
        QFETCH(QString, outcome);
        qint64 id = 0;
        Form41* f = activeManual(body, &id);
        QVERIFY(f);
        auto* box = child<QPlainTextEdit>(f, "Text2");
        clickAtStart(box);
        const int mid = 2000;   // inside the long paragraph, which starts the letter, before its first cut
        for (const QString& k : keys.split(u';')) {
            if (k == QLatin1String("all"))
                WindowKeys::click(box, Qt::Key_A, Qt::ControlModifier);
            else if (k == QLatin1String("delete"))
                WindowKeys::click(box, Qt::Key_Delete);
            else if (k == QLatin1String("type"))
                WindowKeys::type(box, QStringLiteral(" Mine."));
            else if (k == QLatin1String("end"))
                WindowKeys::click(box, Qt::Key_End, Qt::ControlModifier);
            else if (k == QLatin1String("mid")) {
                QTextCursor c(box->document());
                c.setPosition(mid);
                box->setTextCursor(c);
            } else if (k == QLatin1String("to end"))
                WindowKeys::click(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
            else if (k == QLatin1String("z"))
                WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
            else if (k == QLatin1String("Z"))
                WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else if (k == QLatin1String("y"))
                WindowKeys::click(box, Qt::Key_Y, Qt::ControlModifier);
            else
                QFAIL(qPrintable(k));
        }
        // A subject key first: Save is offered whatever the body's keys did.
        clickAtStart(child<QTextEdit>(f, "Text1"));
        WindowKeys::type(child<QTextEdit>(f, "Text1"), QStringLiteral("X"));
        WindowKeys::click(child<QTextEdit>(f, "Text1"), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(dialogs().titles(), QStringList{QStringLiteral("Saved")});   // pressed as a click is, a moment later
        QString expected = body;
        if (outcome == QLatin1String("typed"))
            expected += QStringLiteral(" Mine.");
        else if (outcome == QLatin1String("cut"))
            expected.truncate(mid);
        while (expected.endsWith(u' '))
            expected.chop(1);   // left behind with the focus
        const QString now = stored(id, "Knowledge");
        QCOMPARE(now.size(), expected.size());
        QVERIFY(now == expected);
        dialogs().answer(MsgAnswer::vbNo);
    }

    // Where the lines in view start, as positions of an article of one paragraph (each of the
    // box's paragraph marks one of its cuts), and where a whole paragraph laid out as the box lays
    // it out would start them: a person sees the paragraph whole, with no line ending short.
    static void checkShownWhole(QPlainTextEdit* box)
    {
        QTextDocument* doc = box->document();
        QScrollBar* bar = box->verticalScrollBar();
        const QString article = doc->toRawText().remove(QChar::ParagraphSeparator);
        QTextLayout whole(article, doc->defaultFont());
        whole.setTextOption(doc->defaultTextOption());
        whole.beginLayout();
        qreal width = -1;
        QList<int> starts;
        for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine()) {
            if (width < 0) {
                box->viewport()->repaint();
                width = box->cursorForPosition(QPoint(0, 0)).block().layout()->lineAt(0).width();
            }
            line.setLineWidth(width);
            starts.append(line.textStart());
        }
        whole.endLayout();
        for (int page = 0; page <= bar->maximum(); page += bar->pageStep()) {
            bar->setValue(page);
            box->viewport()->repaint();
            QList<int> shown;
            for (QTextBlock b = box->cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next()) {
                QTextCursor at(b);
                if (box->cursorRect(at).top() > box->viewport()->height())
                    break;
                for (int i = 0; i < b.layout()->lineCount(); ++i)
                    shown.append(b.position() - b.blockNumber() + b.layout()->lineAt(i).textStart());
            }
            QVERIFY(!shown.isEmpty());
            const qsizetype from = starts.indexOf(shown.first());
            QVERIFY2(from >= 0 && starts.mid(from, shown.size()) == shown,
                     qPrintable(QStringLiteral("a line ends short near %1 at width %2").arg(shown.first()).arg(width)));
        }
    }

    // A long paragraph held in pieces shows as one at the box's width and at another, as
    // it is typed into at a cut and as that is undone: the arrows step over a cut as over any
    // character, a key lands where it would in the paragraph whole, and what is stored is what
    // was typed; undone after a resize, it is the article as it was.
    void longParagraphShownWhole()
    {
        QString body;
        for (int i = 0; body.size() < 20000; ++i)
            body += QStringLiteral("Sentence %1 about heat pumps and valves. ").arg(i);
        body += QStringLiteral("The end.");
        const qint64 id = addManual(body);
        int reloaded = 0;
        Form41* f = article(id, &reloaded);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* box = child<QPlainTextEdit>(f, "Text2");
        QTextDocument* doc = box->document();
        QVERIFY2(doc->blockCount() > 3, "the paragraph is not cut");
        checkShownWhole(box);
        if (QTest::currentTestFailed())
            return;
        const int narrow = box->width();
        // The window takes the size its contents need: a wider box (as another screen or face
        // gives) makes it wider.
        box->setMinimumWidth(narrow + 170);
        QTRY_VERIFY(box->width() > narrow);
        checkShownWhole(box);
        if (QTest::currentTestFailed())
            return;

        box->setFocus(Qt::MouseFocusReason);
        const auto caretAt = [box, doc](int at) {
            QTextCursor c(doc);
            c.setPosition(at);
            box->setTextCursor(c);
        };
        // Right from the end of a piece, then a key: the key lands after the article's next
        // character. Left from the start of the next piece, then a key: before its last one.
        QString expected = body;
        const int end = doc->firstBlock().length() - 1;
        caretAt(end);
        WindowKeys::click(box, Qt::Key_Right);
        WindowKeys::type(box, QStringLiteral("R"));
        expected.insert(end + 1, u'R');
        box->viewport()->repaint();
        const int third = doc->firstBlock().next().next().position();   // two cuts before it
        caretAt(third);
        WindowKeys::click(box, Qt::Key_Left);
        WindowKeys::type(box, QStringLiteral("L"));
        expected.insert(third - 2 - 1, u'L');
        QCOMPARE(doc->toRawText().remove(QChar::ParagraphSeparator), expected);
        checkShownWhole(box);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QVERIFY(stored(id, "Knowledge") == expected);

        // Undone at another width, the article is as it was; done again, as typed.
        box->setMinimumWidth(narrow);
        QTRY_COMPARE(box->width(), narrow);
        box->setFocus(Qt::MouseFocusReason);
        WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
        WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
        checkShownWhole(box);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QVERIFY(stored(id, "Knowledge") == body);
        box->setFocus(Qt::MouseFocusReason);
        WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QVERIFY(stored(id, "Knowledge") == expected);
        dialogs().answer(MsgAnswer::vbNo);
    }

    // The box's cuts of a long paragraph as a person meets them: no piece after the first starts
    // with a blank, none is cut inside a character, a copy from the very end of a piece starts
    // with the text, Backspace at a piece's start and Delete at its end erase the article's
    // character beyond the cut (and with Ctrl, its word, as in the paragraph whole), and a body
    // filled at once, typed into and undone twice, is stored as it was.
    void displayCuts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("step");
        QString blanks;
        for (int i = 0; blanks.size() < 9000; ++i)
            blanks += QStringLiteral("Sentence %1 with  two blanks  between words. ").arg(i);
        blanks += QStringLiteral("The end.");   // a blank at the end goes as the box is left
        const QString clef = u'a' + QString::fromUcs4(U"\U0001D11E").repeated(3000);
        QTest::newRow("no piece starts with a blank") << blanks << "blanks";
        QTest::newRow("3000 characters past 16 bits") << clef << "characters";
        QTest::newRow("copy from a piece's end") << blanks << "copy";
        QTest::newRow("Backspace at a piece's start") << blanks << "backspace";
        QTest::newRow("Delete at a piece's end") << blanks << "delete";
        QTest::newRow("Backspace past 16 bits") << clef << "backspace";
        QTest::newRow("Ctrl+Backspace at a piece's start") << blanks << "word back";
        QTest::newRow("Ctrl+Delete at a piece's end") << blanks << "word on";
        QTest::newRow("typed, undone twice") << blanks << "undo";
    }

    void displayCuts()
    {
        QFETCH(QString, body);
        QFETCH(QString, step);
        qint64 id = 0;
        Form41* f = activeManual(body, &id);
        QVERIFY(f);
        auto* box = child<QPlainTextEdit>(f, "Text2");
        QTextDocument* doc = box->document();
        QVERIFY2(doc->blockCount() > 1, "the paragraph is not cut");
        const int cutAt = doc->firstBlock().length() - 1;   // the first piece's end; the body's position too
        const auto caretAt = [box, doc](int at) {
            QTextCursor c(doc);
            c.setPosition(at);
            box->setTextCursor(c);
        };
        box->setFocus(Qt::MouseFocusReason);
        QString expected = body;
        if (step == QLatin1String("blanks") || step == QLatin1String("characters")) {
            for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
                const QString piece = b.text();
                QVERIFY2(b == doc->firstBlock() || !piece.startsWith(u' '), qPrintable(QString::number(b.blockNumber())));
                QVERIFY2(piece.isValidUtf16(), qPrintable(QString::number(b.blockNumber())));
            }
            saveAfterSubjectKey(f);
        } else if (step == QLatin1String("copy")) {
            QTextCursor from(doc);
            from.setPosition(cutAt);
            from.setPosition(cutAt + 10, QTextCursor::KeepAnchor);
            box->setTextCursor(from);
            WindowKeys::click(box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), body.mid(cutAt, 9));
            return;
        } else if (step == QLatin1String("backspace")) {
            caretAt(cutAt + 1);
            WindowKeys::click(box, Qt::Key_Backspace);
            expected.remove(cutAt - (body.at(cutAt - 1).isLowSurrogate() ? 2 : 1), body.at(cutAt - 1).isLowSurrogate() ? 2 : 1);
            QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        } else if (step == QLatin1String("delete")) {
            caretAt(cutAt);
            WindowKeys::click(box, Qt::Key_Delete);
            expected.remove(cutAt, 1);
            QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("word"))) {
            // As in the paragraph whole, in a box of its own.
            const bool back = step == QLatin1String("word back");
            const Qt::Key key = back ? Qt::Key_Backspace : Qt::Key_Delete;
            QPlainTextEdit whole(body);
            QTextCursor at(whole.document());
            at.setPosition(cutAt);
            whole.setTextCursor(at);
            QTest::keyClick(&whole, key, Qt::ControlModifier);
            expected = whole.toPlainText();
            QVERIFY(expected.size() < body.size());
            caretAt(back ? cutAt + 1 : cutAt);
            WindowKeys::click(box, key, Qt::ControlModifier);
            QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        } else if (step == QLatin1String("undo")) {
            caretAt(doc->characterCount() - 1);
            WindowKeys::type(box, QStringLiteral("X"));
            WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
            WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
            saveAfterSubjectKey(f);
        }
        const QString now = stored(id, "Knowledge");
        QCOMPARE(now.size(), expected.size());
        QVERIFY(now == expected);
    }

    // The last search term shows bold and blue in subject and body, for the eye only.
    void highlighting()
    {
        addCategory(QStringLiteral("Heat"));
        const qint64 id = addArticle(QStringLiteral("Heat pumps"), QStringLiteral("Heat"), QStringLiteral("Preheat the HEAT exchanger"),
                                     QStringLiteral("2025-01-01"));
        int reloaded = 0;
        Form41* f = article(id, &reloaded, QStringLiteral("heat"));
        auto* body = child<QPlainTextEdit>(f, "Text2");
        const auto marked = [](auto* box, int at) {
            QTextCursor c(box->document());
            c.setPosition(at + 1);
            return c.charFormat().fontWeight() == QFont::Bold && c.charFormat().foreground().color() == QColor(0, 0, 255);
        };
        QVERIFY(marked(body, 3));    // pre[heat]
        QVERIFY(marked(body, 15));   // [HEAT]
        QVERIFY(!marked(body, 0));
        QVERIFY(!marked(body, 10));
        QVERIFY(marked(child<QTextEdit>(f, "Text1"), 0));
        QVERIFY(!child<QPushButton>(f, "Command1")->isEnabled());
        QCOMPARE(body->textCursor().position(), 0);
        clickAtStart(body);
        WindowKeys::type(body, QStringLiteral("X"));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(stored(id, "Knowledge"), QStringLiteral("XPreheat the HEAT exchanger"));
    }

    // Typing in the category box changes nothing in it; without the right, no Delete.
    void categoryBoxAndRights()
    {
        addCategory(QStringLiteral("Roof"));
        addCategory(QStringLiteral("Heat"));
        const qint64 id = addArticle(QStringLiteral("Boiler"), QStringLiteral("Gone category"), QStringLiteral("x"), QStringLiteral("2025-01-01"));
        Rights clerk;
        clerk.user = QStringLiteral("CLERK");
        m_main->setRights(clerk);
        int reloaded = 0;
        Form41* f = article(id, &reloaded);
        auto* combo = child<QComboBox>(f, "Combo1");
        QCOMPARE(combo->currentText(), QStringLiteral("Gone category"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Heat"));
        QVERIFY(showActive(f));
        combo->setFocus(Qt::TabFocusReason);
        combo->lineEdit()->setCursorPosition(4);
        WindowKeys::click(combo, Qt::Key_X);
        QCOMPARE(dialogs().texts(), QStringList{"You can't type here. You can only select items from the list."});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error - Can't Type Here"));
        QCOMPARE(combo->currentText(), QStringLiteral("Gone category"));
        QVERIFY(!child<QPushButton>(f, "Command1")->isEnabled());
        QVERIFY(!child<QPushButton>(f, "Command2")->isEnabled());
        f->Command2_Click();   // asked again inside: nothing happens
        QCOMPARE(stored(id, "Subject"), QStringLiteral("Boiler"));
        combo->setCurrentIndex(1);
        QVERIFY(child<QPushButton>(f, "Command1")->isEnabled());
        dialogs().answer(MsgAnswer::vbNo);
    }

    // Deleted on another computer: before opening it says so and closes; while open, a save
    // offers to keep what was typed as a new article.
    void deletedElsewhere()
    {
        addCategory(QStringLiteral("Heat"));
        const qint64 gone = addArticle(QStringLiteral("Old"), QStringLiteral("Heat"), QStringLiteral("x"), QStringLiteral("2025-01-01"));
        db().exec(QStringLiteral("DELETE FROM KnowledgeBase WHERE ID = ?"), {gone});
        int reloaded = 0;
        QVERIFY(!article(gone, &reloaded));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Article Not Found"));
        QCOMPARE(reloaded, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form41")));

        const qint64 id = addArticle(QStringLiteral("Boiler"), QStringLiteral("Heat"), QStringLiteral("Relight"), QStringLiteral("2025-01-01"));
        Form41* f = article(id, &reloaded);
        db().exec(QStringLiteral("DELETE FROM KnowledgeBase WHERE ID = ?"), {id});
        typeAtEnd(child<QPlainTextEdit>(f, "Text2"), QStringLiteral(" twice"));
        dialogs().answer(MsgAnswer::vbNo);
        f->Command1_Click();
        QVERIFY(child<QPushButton>(f, "Command1")->isEnabled());   // nothing saved, still to save
        dialogs().answer(MsgAnswer::vbYes);
        f->Command1_Click();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Saved"));
        QVERIFY(f->recordNumber() != id);
        QCOMPARE(stored(f->recordNumber(), "Knowledge"), QStringLiteral("Relight twice"));
        // Delete of a row gone meanwhile closes all the same.
        db().exec(QStringLiteral("DELETE FROM KnowledgeBase"));
        dialogs().answer(MsgAnswer::vbYes);
        QTest::mouseClick(child<QPushButton>(f, "Command2"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form41")));
    }

    // A long article (read in slices) is shown; another computer then writes its row; " Mine." is
    // typed at the body's end and Save pressed, or the program is made to close. What is stored
    // afterwards, what was said and what the window shows; then, the window still showing the
    // article, the next save checks against what it shows now.
    void anotherComputerWroteTheArticle_data()
    {
        QTest::addColumn<QString>("elsewhere");     // the other computer's statement
        QTest::addColumn<int>("answer");            // to the first box, when one is shown
        QTest::addColumn<bool>("forced");           // the program made to close instead of Save
        QTest::addColumn<QStringList>("said");      // the titles of the boxes shown
        QTest::addColumn<bool>("exists");           // the row afterwards
        QTest::addColumn<QString>("storedEnd");     // what follows the body as opened, stored
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("shownEnd");      // and in the box

        const QString theirs = QStringLiteral("UPDATE KnowledgeBase SET Knowledge = Knowledge || ' Theirs.'");
        const QString dated = QStringLiteral("UPDATE KnowledgeBase SET AddDate = '2025-06-01'");
        const QString mine = QStringLiteral(" Mine."), their = QStringLiteral(" Theirs."), today = QStringLiteral("2026-12-15");
        const QString opened = QStringLiteral("2025-01-01");
        const QStringList asked{QStringLiteral("Saved On Another Computer")};
        const QStringList saved{QStringLiteral("Saved")};
        const int yes = int(MsgAnswer::vbYes), no = int(MsgAnswer::vbNo);
        QTest::newRow("unchanged") << QString() << 0 << false << saved << true << mine << today << mine;
        QTest::newRow("body changed after shown, own values kept")
            << theirs << yes << false << asked + saved << true << mine << today << mine;
        QTest::newRow("body changed after shown, the other's taken")
            << theirs << no << false << asked << true << their << opened << their;
        QTest::newRow("only the date changed, the other's taken") << dated << no << false << asked << true << QString()
                                                                  << QStringLiteral("2025-06-01") << QString();
        QTest::newRow("changed, the program made to close")
            << theirs << 0 << true << QStringList() << true << their << opened << mine;
        QTest::newRow("deleted, not kept as new") << QStringLiteral("DELETE FROM KnowledgeBase") << no << false
                                                  << QStringList{QStringLiteral("Article Not Found")} << false << QString() << QString()
                                                  << mine;
    }
    void anotherComputerWroteTheArticle()
    {
        QFETCH(QString, elsewhere);
        QFETCH(int, answer);
        QFETCH(bool, forced);
        QFETCH(bool, exists);
        const QString asked = QStringLiteral("Saved On Another Computer"), saved = QStringLiteral("Saved");
        QString body;
        for (int i = 0; body.size() < 4 * ArticleBoxes::FirstBytes; ++i)
            body += QStringLiteral("Step %1: bleed the radiator valves.\r\n").arg(i);
        body += QStringLiteral("The last step.");
        const qint64 id = addManual(body);
        int reloaded = 0;
        QPointer<Form41> f = article(id, &reloaded);
        QVERIFY(f);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const auto typeAtTheEnd = [](QPlainTextEdit* box, const QString& text) {
            box->setFocus(Qt::MouseFocusReason);
            box->moveCursor(QTextCursor::End);
            WindowKeys::type(box, text);
        };
        Database other;
        other.open(m_fx->file(QStringLiteral("work.mdb")));
        if (!elsewhere.isEmpty())
            other.exec(elsewhere);
        auto* box = child<QPlainTextEdit>(f, "Text2");
        typeAtTheEnd(box, QStringLiteral(" Mine."));
        if (answer)
            dialogs().answer(MsgAnswer(answer));
        m_main->forced = forced;
        if (forced)
            f->close();
        else
            QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        m_main->forced = false;

        QTEST(dialogs().titles(), "said");
        if (dialogs().titles().startsWith(asked))
            QVERIFY(dialogs().texts().constFirst().startsWith(QStringLiteral("Another computer saved this article after it was shown")));
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM KnowledgeBase")).toInt(), int(exists));
        if (exists) {
            QTEST(stored(id, "Knowledge").sliced(body.size()), "storedEnd");
            QVERIFY(stored(id, "Knowledge").startsWith(body));
            QTEST(stored(id, "AddDate"), "storedDate");
        }
        if (forced) {
            QVERIFY(!f || !f->isVisible());
            if (f)
                f->setList({});
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!box->isReadOnly(), 20000);
        QTEST(box->document()->lastBlock().text().sliced(14), "shownEnd");
        QCOMPARE(child<QPushButton>(f, "Command1")->isEnabled(), !exists);   // the typed text still to save when it was not
        if (answer == int(MsgAnswer::vbNo) && exists) {
            // The other computer's article shown: nothing typed into the one before is undone or
            // done again in it.
            const QString shown = box->toPlainText();
            box->setFocus(Qt::MouseFocusReason);
            WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(box->toPlainText() == shown);
            WindowKeys::click(box, Qt::Key_Y, Qt::ControlModifier);
            QVERIFY(box->toPlainText() == shown);
        }
        if (!exists) {
            f->setList({});
            return;
        }
        QCOMPARE(child<QLabel>(f, "Label5")->text(), Articles::shownDate(QVariant(stored(id, "AddDate"))));

        // Saved or reloaded, the window holds the row as stored: its next save asks nothing, and
        // a later change elsewhere is caught against it.
        dialogs().clear();
        const QString before = stored(id, "Knowledge");
        typeAtTheEnd(box, QStringLiteral(" Again."));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().titles(), QStringList{saved});
        QVERIFY(stored(id, "Knowledge") == before + QStringLiteral(" Again."));
        other.exec(QStringLiteral("UPDATE KnowledgeBase SET Subject = 'Their manual'"));
        child<QTextEdit>(f, "Text1")->setFocus(Qt::MouseFocusReason);
        WindowKeys::type(child<QTextEdit>(f, "Text1"), QStringLiteral("X"));
        dialogs().answer(MsgAnswer::vbNo);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().titles(), (QStringList{saved, asked}));
        QCOMPARE(stored(id, "Subject"), QStringLiteral("Their manual"));
        QCOMPARE(child<QTextEdit>(f, "Text1")->toPlainText(), QStringLiteral("Their manual"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Edit Article - Their manual"));
        QCOMPARE(reloaded, 0);
        f->setList({});
    }

    // The add window refuses a missing field with the long category text, then adds the article
    // dated today and refills the list.
    void addArticle()
    {
        addCategory(QStringLiteral("Roof"));
        addCategory(QStringLiteral("heat"));
        auto* f = qobject_cast<Form42*>(WindowRegistry::instance().load(QStringLiteral("Form42")));
        int reloaded = 0;
        f->setReload([&reloaded] { ++reloaded; });
        f->show();
        auto* combo = child<QComboBox>(f, "Combo1");
        QCOMPARE(combo->currentText(), QString());
        QCOMPARE(combo->itemText(0), QStringLiteral("heat"));
        child<QTextEdit>(f, "Text1")->setPlainText(QStringLiteral("Gutters"));
        child<QPlainTextEdit>(f, "Text2")->setPlainText(QStringLiteral("Clear them in the fall."));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Missing Category"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM KnowledgeBase")).toInt(), 0);
        combo->setCurrentIndex(1);
        QPointer<Form42> guard(f);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("New Article Saved"));
        QCOMPARE(reloaded, 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Subject || '|' || Category || '|' || AddDate || '|' || Knowledge FROM KnowledgeBase")).toString(),
                 QStringLiteral("Gutters|Roof|2026-12-15|Clear them in the fall."));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    // The arrows in the add window's category box start from the first category: with one, Down
    // picks it and Save takes it; with three, Down twice stands on the second.
    void categoryArrows_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("one, Down") << QStringList{"Roof"} << 1 << "Roof";
        QTest::newRow("one, Down twice") << QStringList{"Roof"} << 2 << "Roof";
        QTest::newRow("three, Down") << QStringList{"Roof", "Heat", "Doors"} << 1 << "Doors";
        QTest::newRow("three, Down twice") << QStringList{"Roof", "Heat", "Doors"} << 2 << "Heat";
    }

    void categoryArrows()
    {
        QFETCH(QStringList, categories);
        QFETCH(int, downs);
        QFETCH(QString, chosen);
        for (const QString& c : categories)
            addCategory(c);
        auto* f = qobject_cast<Form42*>(WindowRegistry::instance().load(QStringLiteral("Form42")));
        f->setReload([] {});
        QVERIFY(showActive(f));
        auto* combo = child<QComboBox>(f, "Combo1");
        QCOMPARE(combo->currentText(), QString());
        child<QTextEdit>(f, "Text1")->setPlainText(QStringLiteral("Gutters"));
        child<QPlainTextEdit>(f, "Text2")->setPlainText(QStringLiteral("Clear them in the fall."));
        combo->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < downs; ++i)
            WindowKeys::click(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), chosen);
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("New Article Saved"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Category FROM KnowledgeBase")).toString(), chosen);
    }

    // Blanks at the ends of a box go when the person leaves it for another box; switching to
    // another window mid-sentence keeps the blank just typed.
    void blanksTrimmedOnlyOnLeaving()
    {
        auto* f = qobject_cast<Form42*>(WindowRegistry::instance().load(QStringLiteral("Form42")));
        f->show();
        auto* body = child<QPlainTextEdit>(f, "Text2");
        body->setPlainText(QStringLiteral("Clear them "));
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(body, &away);
        QCOMPARE(body->toPlainText(), QStringLiteral("Clear them "));
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(body, &left);
        QCOMPARE(body->toPlainText(), QStringLiteral("Clear them"));
        dialogs().answer(MsgAnswer::vbYes);   // the typed article dropped
        f->close();
    }

    // No printer: the printer message; the export opens its file only once it is written.
    void printAndExportFailures()
    {
        addCategory(QStringLiteral("Heat"));
        const qint64 id = addArticle(QStringLiteral("Boiler: a/b"), QStringLiteral("Heat"), QStringLiteral("Relight"), QStringLiteral("2025-01-01"));
        int reloaded = 0;
        Form41* f = article(id, &reloaded);
        Printing::Test::pretendNoPrinter();
        child<QAction>(f, "mnuPrint")->trigger();
        Printing::Test::reset();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Printer Error"));
        Shell::Recorder shell;
        child<QAction>(f, "mnuExport")->trigger();
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().target, Environment::tempFile(QStringLiteral("Boiler ab.txt")));
        QVERIFY(QFile::exists(shell.requests().first().target));
        QFile::remove(shell.requests().first().target);
        QVERIFY(QDir().mkdir(shell.requests().first().target));   // a folder in its place: no file can be written
        child<QAction>(f, "mnuExport")->trigger();
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Export Error"));
    }

    // Add, duplicates, renames, the ends and the list of all categories.
    void categories()
    {
        auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
        child<QAction>(list, "mnuCategory")->trigger();
        auto* f = WindowRegistry::instance().find<Form44>(QStringLiteral("Form44"));
        QVERIFY(f && QTest::qWaitForWindowActive(f));
        QCOMPARE(f->windowTitle(), QStringLiteral("Service & Category Types"));
        auto* name = child<QLineEdit>(f, "Text2");
        const auto clickOn = [f](const char* b) { QTest::mouseClick(child<QPushButton>(f, b), Qt::LeftButton); };
        QVERIFY(dialogs().shown().isEmpty());
        QVERIFY(name->text().isEmpty());
        dialogs().answer(MsgAnswer::vbYes);
        clickOn("Command2");   // an empty table: asked, nothing changes
        name->setText(QStringLiteral("Typed"));
        clickOn("Command3");   // nothing shown to rename: no write, no message
        QCOMPARE(dialogs().texts(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CategoryKB")).toInt(), 0);

        const auto add = [&](const QString& text) {
            if (child<QPushButton>(f, "Command1")->text() == QLatin1String("Add New"))
                clickOn("Command1");
            name->setText(text);
            clickOn("Command3");
            return dialogs().lastShown().title;
        };
        QCOMPARE(add(QStringLiteral("Roof")), QStringLiteral("Added"));
        QCOMPARE(add(QStringLiteral("Attic")), QStringLiteral("Added"));
        QCOMPARE(name->text(), QStringLiteral("Roof"));   // the last by name, not the new one
        QCOMPARE(add(QStringLiteral("Roof")), QStringLiteral("Duplicate Category Detected"));
        QCOMPARE(child<QPushButton>(f, "Command1")->text(), QStringLiteral("Cancel"));
        QCOMPARE(name->text(), QStringLiteral("Roof"));
        QCOMPARE(add(QStringLiteral("Roof")), QStringLiteral("Duplicate Category Detected"));
        QCOMPARE(add(QStringLiteral("Attic")), QStringLiteral("Duplicate Category Detected"));   // under a smaller ID
        QCOMPARE(add(QStringLiteral("roof")), QStringLiteral("Added"));
        QCOMPARE(add(QString()), QStringLiteral("Empty Field"));
        clickOn("Command1");   // Cancel

        // Rename to an existing name: accepted.
        QCOMPARE(name->text(), QStringLiteral("roof"));
        name->setText(QStringLiteral("Attic"));
        clickOn("Command3");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Saved"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CategoryKB WHERE Category = 'Attic' COLLATE BINARY")).toInt(), 2);

        // At the last one: the message, the arrow off, and the Right key still says so.
        auto* sink = child<QLineEdit>(f, "Text1");
        clickOn("cmdMoveNext");
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the last record."));
        QVERIFY(!child<QPushButton>(f, "cmdMoveNext")->isEnabled());
        const qsizetype before = dialogs().shown().size();
        WindowKeys::click(sink, Qt::Key_Right);
        QCOMPARE(dialogs().shown().size(), before + 1);
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the last record."));
        WindowKeys::click(sink, Qt::Key_Left);
        QVERIFY(child<QPushButton>(f, "cmdMoveNext")->isEnabled());

        f->mnuListAll_Click();
        auto* viewer = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Complete list of All Category Types (3)"));
        QVERIFY(!viewer->opensWorkOrders());
        QVERIFY(viewer->textBox()->toolTip().isEmpty());
        QVERIFY(viewer->textBox()->toPlainText().contains(QStringLiteral("Total Number Of Records: (3)")));
    }

    // A refused write says why and claims nothing.
    void categoryWriteRefused()
    {
        auto* f = qobject_cast<Form44*>(WindowRegistry::instance().show(QStringLiteral("Form44")));
        db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CategoryKB BEGIN SELECT RAISE(ABORT, 'disk quota reached'); END"));
        QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton);
        child<QLineEdit>(f, "Text2")->setText(QStringLiteral("Roof"));
        QTest::mouseClick(child<QPushButton>(f, "Command3"), Qt::LeftButton);
        QCOMPARE(dialogs().shown().size(), 1);
        QVERIFY(dialogs().texts().first().contains(QStringLiteral("disk quota reached")));
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QStringLiteral("Roof"));
        QCOMPARE(child<QPushButton>(f, "Command1")->text(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestKbWindows)
#include "tst_kbwindows.moc"
