// Every window the program opens, as a person on a 1366x768 laptop screen meets it, at the
// system font and at a font half as large again (and, with TICKWELL_FIT_SCALE=1.5, on a 1920x1080
// screen at 150 %): the window on the screen, title bar and all; every control it shows inside it
// (or inside a scrolled area that shows it on purpose), whole, its caption not cut, no control
// lying over another and no button scrolled out of view at the opening size. The keyboard goes
// round every window in screen order, and the window's menu keys win over its boxes.
#include "common/reports/frmScreenForm.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/SpellChecker.h"
#include "shell/Keys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/SpellingDialog.h"
#include "platform/ui/TitleBars.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/FontRows.h"
#include "support/KeyProbes.h"
#include "support/OffscreenScreen.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form2.h"
#include "work_orders/Form35.h"
#include "work_orders/WorkOrder.h"
#include "work_orders/PickListDesign.h"
#include "work_orders/PickListOpeners.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTextCursor>
#include <QKeySequence>
#include <QTimer>
#include <QTreeView>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the window manager adds above a window: its title bar. The offscreen screen draws none.
constexpr int TitleBar = 30;

// The scale the screen runs at: 1, or 1.5 for a 1920x1080 screen the program sees as 1280x720
// ("1.5") or for a 1366x768 one it sees as 911x512 ("laptop").
// A 1024x600 netbook at 150 %: 683x400 for the program, the smallest screen a clerk works on.
bool netbookScaled()
{
    return qEnvironmentVariable("TICKWELL_FIT_SCALE") == u"netbook"_s;
}

bool smallScaled()
{
    return netbookScaled() || qEnvironmentVariable("TICKWELL_FIT_SCALE") == u"laptop"_s;
}

bool scaled()
{
    return smallScaled() || qEnvironmentVariable("TICKWELL_FIT_SCALE") == u"1.5"_s;
}

QSize programScreen()
{
    if (netbookScaled())
        return {683, 400};
    if (smallScaled())
        return {911, 512};
    return scaled() ? QSize(1280, 720) : QSize(1366, 768);
}

// Every window and the steps a person takes to open it.
struct Opened
{
    const char* window;
    const char* steps;     // ';' between steps
    const char* buttons;   // the title bar's buttons its design gives: "min", "max", "close"
};
const Opened Windows[] = {
    {"Form1", "", "min close"},
    {"frmTip", "Form1:mnuTips", ""},
    {"Form3", "show:Form3", ""},
    {"Form21", "show:Form21", ""},
    {"Form22", "show:Form22", "close"},
    {"Form2", "dupes:", "min close"},
    {"Form16", "pick:", "close"},
    {"frmSpelling", "spelling:", "close"},
    {"Form32", "Form1:mnuInputCategories", ""},
    {"Form34", "Form1:mnuInsertPicture", "close"},
    {"Form35", "workers:", ""},
    {"Form36", "Form1:mnuEmailNotify", "close"},
    {"Form33", "Form1:mnuScreenByCategory", ""},
    {"Form12", "show:Form12", "close"},
    {"frmScreenForm", "viewer:", "min close"},
    {"Form30", "Form1:mnuPreventativeMaintenance", ""},
    {"Form45", "Form1:mnuPublicPreventativeMaintenance", ""},
    {"Form5", "Form1:mnuContacts", "min close"},
    {"Form6", "Form1:mnuContacts;show:Form6", ""},
    {"Form7", "show:Form7", ""},
    {"frmSDS", "Form1:mnuSDS", "min close"},
    {"Form13", "Form1:mnuCreateInvoice", ""},
    {"form14", "Form1:mnuCreateInvoice;type:Form13/Text1/JANE ROE;Form13:Command5;Form13:Command1", "close"},
    {"Form23", "Form1:mnuCreateInvoice;Form13:mnuEdit", "close"},
    {"InvoiceLogo", "Form1:mnuCreateInvoice;show:InvoiceLogo", ""},
    {"Form24", "Form1:mnuPurchaseOrder", ""},
    {"Form26", "Form1:mnuPurchaseOrder;Form24:Command1", "close"},
    {"Form27", "Form1:mnuInventoryTallix", ""},
    {"Form31", "Form1:mnuInventoryReduction", ""},
    {"Form40", "Form1:mnuKB", "close"},
    {"Form41", "Form1:mnuKB;Form40:ListView1", "close"},
    {"Form42", "Form1:mnuKB;Form40:Command1", "close"},
    {"Form44", "Form1:mnuKB;Form40:mnuCategory", "close"},
    {"frmChooseBackupDrive", "show:frmChooseBackupDrive", ""},
};

class NoWords final : public WordChecker
{
public:
    bool isCorrect(const QString&) override { return false; }
    QStringList suggestions(const QString&) override { return {u"the"_s}; }
    void addWord(const QString&) override {}
};

QString describe(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

QString shown(const QRect& r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control is what a person reads or works: a button, a box, a list, a label with something in it.
bool isControl(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) && w->width() <= 1 && w->height() <= 1)
        return false;   // a focus sink: too small to see on purpose
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() || l->pixmap().isNull() == false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// Widgets whose insides are their own business (a list's scroll bars, a spin box's editor).
bool isOpaque(const QWidget* w)
{
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollBar*>(w) || qobject_cast<const QAbstractButton*>(w);
}

struct Placed
{
    const QWidget* widget;
    QRect rect;         // in the coordinates of its scroll area's contents, or of the window
    const QWidget* area;   // the scrolled contents it lies in, or the window
};

// Boxes that must show what they are made to hold whole, on every screen, whatever the window
// declares; the others are held to what their window declares (Widgets::HoldsProperty).
struct Held
{
    const char* window;
    const char* box;
    const char* sample;
};
const Held MustHold[] = {
    {"Form1", "txtTimeLabels_0", "11:30 AM"},
    {"Form1", "txtTimeLabels_1", "11:30 AM"},
    {"Form1", "txtAssignedTo", "MARTINEZ"},
    {"Form1", "txtTotalManHours", "12.50"},
    {"Form1", "txtCostofmainRepair", "$12,345.00"},
    {"Form13", "Text1", "JANE ROE"},
    {"Form13", "Text2", "12 MAPLE STREET"},
    {"Form13", "Text3", "APT 4B"},
    {"Form13", "Text4", "PEORIA"},
    {"Form13", "Text5", "IL"},
    {"Form13", "Text6", "61602"},
    {"Form13", "Text72", "309-555-0123"},
    {"Form13", "Text73", "owen@example.com"},
    {"Form35", "Text1", "11:30 AM"},
    {"Form35", "Text2", "11:30 AM"},
};

class FitCheck
{
public:
    // atDesignFont: the system font, where a window that scrolls must still show its buttons.
    FitCheck(QWidget* window, bool atDesignFont)
        : m_window(window)
        , m_atDesignFont(atDesignFont)
    {
    }

    QStringList run()
    {
        const QScreen* screen = m_window->screen();
        const QRect available = screen->availableGeometry();
        // A window is placed by its frame's corner; the title bar and the border follow.
        const QRect frame(m_window->pos(), QSize(m_window->width() + 4, m_window->height() + TitleBar + 4));
        if (!available.contains(frame))
            m_faults << u"window %1 (title bar included) is not inside the screen's %2"_s.arg(shown(frame), shown(available));
        titleFits();
        menuLettersKept();
        walk(m_window, m_window->rect(), m_window);
        for (qsizetype i = 0; i < m_placed.size(); ++i) {
            for (qsizetype j = i + 1; j < m_placed.size(); ++j) {
                const Placed& a = m_placed.at(i);
                const Placed& b = m_placed.at(j);
                if (a.area != b.area || a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                    continue;
                const QRect common = a.rect.intersected(b.rect);
                if (common.width() > 1 && common.height() > 1)
                    m_faults << u"%1 and %2 overlap (%3)"_s.arg(describe(a.widget), describe(b.widget), shown(common));
            }
        }
        return m_faults;
    }

private:
    // A panel taller than what holds it, moved by a scroll bar beside it (the phone book's rows).
    static bool scrolledByHand(const QWidget* w)
    {
        const QWidget* holder = w->parentWidget();
        if (!holder || holder->isWindow() || w->height() <= holder->height())
            return false;
        const QWidget* around = holder->parentWidget();
        return around && !around->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly).isEmpty();
    }

    // The title bar shows the whole title beside its buttons (about 24 px each) and icon.
    void titleFits()
    {
        const Qt::WindowFlags f = m_window->windowFlags();
        int buttons = 3;
        if (f & Qt::CustomizeWindowHint)
            buttons = bool(f & Qt::WindowCloseButtonHint) + bool(f & Qt::WindowMinimizeButtonHint) + bool(f & Qt::WindowMaximizeButtonHint);
        else if (m_window->windowType() == Qt::Dialog || m_window->windowType() == Qt::Tool)
            buttons = 1;
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int need = QFontMetrics(bold).horizontalAdvance(m_window->windowTitle()) + 40 + 24 * buttons;
        if (need > m_window->width())
            m_faults << u"title \"%1\" needs %2 px, the window is %3"_s.arg(m_window->windowTitle()).arg(need).arg(m_window->width());
    }

    // Alt and a menu's letter opens the menu: no label or button of the window takes that letter
    // first, shown or not yet.
    void menuLettersKept()
    {
        QHash<QKeySequence, QString> menus;
        for (const QMenuBar* bar : m_window->findChildren<QMenuBar*>()) {
            for (const QAction* a : bar->actions()) {
                if (const QKeySequence key = QKeySequence::mnemonic(a->text()); !key.isEmpty())
                    menus.insert(key, Widgets::shownCaption(a->text()));
            }
        }
        if (menus.isEmpty())
            return;
        for (const QWidget* w : m_window->findChildren<QWidget*>()) {
            QString caption;
            if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
                caption = l->text();
            else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                caption = b->text();
            const QKeySequence key = QKeySequence::mnemonic(caption);
            if (!key.isEmpty() && menus.contains(key))
                m_faults << u"%1 \"%2\" takes %3 of the menu %4"_s.arg(describe(w), Widgets::shownCaption(caption), key.toString(),
                                                                        menus.value(key));
        }
    }

    void walk(const QWidget* parent, const QRect& clip, const QWidget* area)
    {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const QRect rect(w->mapTo(area, QPoint(0, 0)), w->size());
            if (isControl(w)) {
                if (!clip.contains(rect))
                    m_faults << u"%1 at %2 is not whole inside what holds it (%3)"_s.arg(describe(w), shown(rect), shown(clip));
                captionFits(w);
                m_placed.append({w, rect, area});
            }
            if (auto* group = qobject_cast<QGroupBox*>(w)) {
                const int need = group->fontMetrics().horizontalAdvance(Widgets::shownCaption(group->title())) + 16;
                if (!group->title().isEmpty() && need > group->width())
                    m_faults << u"frame %1 is narrower than its title \"%2\""_s.arg(describe(w), Widgets::shownCaption(group->title()));
            }
            if (isOpaque(w))
                continue;
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                if (QWidget* inside = scroll->widget()) {
                    walk(inside, inside->rect(), inside);
                    if (m_atDesignFont && !smallScaled())   // smaller than most designs: they scroll
                        buttonsInView(scroll);
                }
                continue;
            }
            if (scrolledByHand(w)) {
                walk(w, w->rect(), w);
                continue;
            }
            walk(w, clip.intersected(rect), area);
        }
    }

    // A window that scrolls still opens with its buttons in view: no save needs a scroll first.
    void buttonsInView(const QScrollArea* scroll)
    {
        for (const QPushButton* b : scroll->widget()->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(scroll->widget()))
                continue;
            const QRect r(b->mapTo(scroll->viewport(), QPoint()), b->size());
            if (!scroll->viewport()->rect().contains(r))
                m_faults << u"button %1 at %2 is scrolled out of view (%3 shown)"_s.arg(describe(b), shown(r),
                                                                                     shown(scroll->viewport()->rect()));
        }
    }

    void captionFits(const QWidget* w)
    {
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->text().isEmpty())
                return;
            const QRect inside = l->contentsRect();
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height())
                    m_faults << u"label %1 shows its text in %2 px of the %3 it needs"_s.arg(describe(w)).arg(l->height()).arg(
                                    l->heightForWidth(l->width()));
                return;
            }
            const QSize need = l->sizeHint();
            if (need.width() > l->width() || fm.height() > inside.height())
                m_faults << u"label %1 \"%2\" is cut: %3x%4 for %5x%6"_s.arg(describe(w), l->text().left(40))
                                .arg(l->width())
                                .arg(l->height())
                                .arg(need.width())
                                .arg(need.height());
            return;
        }
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            const QString caption = Widgets::shownCaption(b->text());
            if (caption.isEmpty())
                return;
            int need = fm.horizontalAdvance(caption) + 4;
            if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
                need = b->sizeHint().width();
            if (need > b->width() || fm.height() > b->height())
                m_faults << u"button %1 \"%2\" is cut: %3x%4 for its caption"_s.arg(describe(w), caption).arg(b->width()).arg(b->height());
            return;
        }
        if (auto* box = qobject_cast<const QLineEdit*>(w))
            holdsWhole(const_cast<QLineEdit*>(box));
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
            if (fm.height() > w->height())
                m_faults << u"box %1 is lower (%2 px) than a line of its text (%3 px)"_s.arg(describe(w)).arg(w->height()).arg(fm.height());
        }
    }

    // A box made to hold a time, a zip, a name shows it whole when it is written there: the caret
    // after it stands where the text would end unscrolled, inside the box.
    void holdsWhole(QLineEdit* box)
    {
        QString sample = box->property(Widgets::HoldsProperty).toString();
        for (const Held& h : MustHold) {
            if (m_window->objectName() == QLatin1String(h.window) && box->objectName() == QLatin1String(h.box))
                sample = QString::fromLatin1(h.sample);
        }
        if (sample.isEmpty())
            return;
        const QString before = box->text();
        const int at = box->cursorPosition();
        const QSignalBlocker quiet(box);
        // The box scrolls its text to the caret as it is drawn: the caret at the end, then back at
        // the start, stand as far apart as the text is wide only when it is all shown.
        box->setText(sample);
        const auto caretAt = [box](int position) {
            box->setCursorPosition(position);
            QPixmap drawn(box->size());
            box->render(&drawn);
            return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        };
        const int end = caretAt(int(sample.size()));
        const int start = caretAt(0);
        const int shown = end - start;
        const int need = box->fontMetrics().horizontalAdvance(sample);
        if (shown + 1 < need || end >= box->width())   // a pixel of rounding
            m_faults << u"box %1 is %2 px wide and shows %3 px of the %4 that \"%5\" needs"_s.arg(describe(box))
                            .arg(box->width())
                            .arg(shown)
                            .arg(need)
                            .arg(sample);
        box->setText(before);
        box->setCursorPosition(at);
    }

    QWidget* m_window;
    bool m_atDesignFont;
    QList<Placed> m_placed;
    QStringList m_faults;
};

} // namespace

class TestWindowsFit final : public WindowTestCase
{
    Q_OBJECT

private:
    NoWords m_words;
    std::unique_ptr<SpellingSession> m_session;
    std::unique_ptr<SpellingDialog> m_spelling;

    static QWidget* shownWindow(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }

    // One step toward the window: "Window:child" triggers the menu item or clicks the button
    // `child` of the shown window; "show:Name" shows a window through the registry.
    void step(const QString& s)
    {
        const QString what = s.section(u':', 0, 0);
        const QString arg = s.section(u':', 1);
        if (what == u"show"_s) {
            WindowRegistry::instance().show(arg);
            return;
        }
        if (what == u"pick"_s) {
            main()->findChild<PickListOpeners*>(u"PickListOpeners"_s)->open(PickListKind::AssignedTo);
            return;
        }
        if (what == u"type"_s) {   // type:Window/box/text
            const QStringList parts = arg.split(u'/');
            QWidget* window = shownWindow(parts.value(0));
            QVERIFY2(window, qPrintable(parts.value(0) + u" is not shown"_s));
            auto* box = WindowTest::child<QLineEdit>(window, qPrintable(parts.value(1)));
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            box->setFocus(Qt::MouseFocusReason);
            WindowKeys::type(box, parts.value(2));
            return;
        }
        if (what == u"dupes"_s) {
            Form2::showDupeList(*main(), u"Work Orders For Unit 101"_s, {});
            return;
        }
        if (what == u"viewer"_s) {
            frmScreenForm::showReport(u"Complete list of ALL Purchase Orders"_s);
            return;
        }
        if (what == u"workers"_s) {
            Database db;
            fixture().openWork(db);
            db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder, DateEntered, AssignedTo) "
                    "VALUES (1, '12B', 'Leaking tap', '12/01/2026', 'SMITH')"_s);
            WorkOrder shown;
            shown.orderId = u"1"_s;
            if (Form35* workers = Form35::load(*main(), shown, main()))
                workers->QDialog::show();
            return;
        }
        if (what == u"spelling"_s) {
            m_session = std::make_unique<SpellingSession>(u"teh"_s, m_words);
            m_spelling = std::make_unique<SpellingDialog>(*m_session);
            m_spelling->show();
            return;
        }
        QWidget* window = shownWindow(what);
        QVERIFY2(window, qPrintable(what + u" is not shown"_s));
        QObject* child = window->findChild<QObject*>(arg);
        QVERIFY2(child, qPrintable(what + u" has no "_s + arg));
        if (auto* a = qobject_cast<QAction*>(child))
            a->trigger();
        else if (auto* list = qobject_cast<QAbstractItemView*>(child)) {   // double-clicks its first row
            QVERIFY2(list->model()->rowCount() > 0, qPrintable(arg + u" is empty"_s));
            const QModelIndex first = list->model()->index(0, 1);
            list->setCurrentIndex(first);
            Q_EMIT list->doubleClicked(first);
        }
        else if (auto* b = qobject_cast<QAbstractButton*>(child))
            b->click();
        else
            QFAIL(qPrintable(arg + u" is neither a menu item nor a button"_s));
    }

    static void prepare(const QString& window, Fixture& fixture)
    {
        Database db;
        fixture.openWork(db);
        if (window == u"Form41"_s) {
            db.exec(u"INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)"_s,
                    {u"Boiler restart after a power cut"_s, u"Heating"_s, u"2026-12-01"_s, u"Press the reset."_s});
        }
        if (window == u"Form42"_s)   // the add window opens only with a category to file under
            db.exec(u"INSERT INTO CategoryKB (Category) VALUES ('Heating')"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(screen.size(), programScreen());
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scaled() ? 1.5 : 1.0);
    }

    void cleanup()
    {
        m_spelling.reset();
        m_session.reset();
        endTest();
    }

    void fits_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");   // ';' between steps
        for (const int points : {0, 16}) {
            if (points && scaled())
                continue;   // the scale is the larger font there
            for (const Opened& w : Windows) {
                QTest::addRow("%s, %s", w.window, points ? "large font" : "system font")
                    << points << QString::fromLatin1(w.window) << QString::fromLatin1(w.steps);
            }
        }
    }

    // Opens `window` by `steps` and hands it to `check` as soon as it shows, so that a modal one
    // is seen inside its loop; what `check` finds wrong fails the row.
    void lookAt(const QString& window, const QString& steps, const std::function<QStringList(QWidget*)>& check)
    {
        Fixture& fixture = fx();
        prepare(window, fixture);
        if (window != u"frmTip"_s)
            Settings::put(ShellKeys::Tips, u"off"_s);
        QVERIFY(start());

        QStringList faults;
        bool seen = false;
        QTimer look;
        look.setInterval(20);
        connect(&look, &QTimer::timeout, this, [&] {
            QPointer<QWidget> w = shownWindow(window);
            if (!w || seen)
                return;
            seen = true;
            look.stop();
            QTest::qWait(50);
            faults = check(w);
            if (w && w != main())
                w->hide();
        });
        look.start();
        for (const QString& s : steps.split(u';', Qt::SkipEmptyParts)) {
            step(s);
            if (QTest::currentTestFailed())
                return;
        }
        if (!QTest::qWaitFor([&] { return seen; }, 5000)) {
            QStringList open;
            for (const QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    open << describe(w);
            QFAIL(qPrintable(window + u" did not show; shown: "_s + open.join(u", "_s) + u"; boxes: "_s + dialogs().texts().join(u" | "_s)));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n  "_s + faults.join(u"\n  "_s)));
    }

    void fits()
    {
        QFETCH(int, points);
        QFETCH(QString, window);
        QFETCH(QString, steps);
        const FontRows::Applied font(points);
        lookAt(window, steps, [points](QWidget* w) { return FitCheck(w, points == 0).run(); });
    }

    void titleBarButtons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("buttons");
        for (const Opened& w : Windows)
            QTest::newRow(w.window) << QString::fromLatin1(w.window) << QString::fromLatin1(w.steps) << QString::fromLatin1(w.buttons);
        QTest::newRow("Form4") << u"Form4"_s << u"Form1:mnuUserSetup"_s << QString();
    }

    // The title bar shows the buttons the window's design gives and no others (a window manager
    // left to its defaults adds all three), on a border that does not resize, and the hints the
    // window manager reads ask for the same buttons in their decorations and their functions.
    void titleBarButtons()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        QFETCH(QString, buttons);
        lookAt(window, steps, [&buttons](QWidget* w) {
            const Qt::WindowFlags f = w->windowFlags();
            QStringList faults;
            if (!(f & Qt::CustomizeWindowHint) || !(f & Qt::WindowTitleHint))
                faults << u"the title bar is the window manager's default, not the design's"_s;
            if (!(f & Qt::MSWindowsFixedSizeDialogHint))
                faults << u"the border is not fixed"_s;
            if (w->minimumSize() != w->maximumSize())
                faults << u"the window can be resized"_s;
            QStringList shown;
            if (f & Qt::WindowMinimizeButtonHint)
                shown << u"min"_s;
            if (f & Qt::WindowMaximizeButtonHint)
                shown << u"max"_s;
            if (f & Qt::WindowCloseButtonHint)
                shown << u"close"_s;
            if (shown.join(u' ') != buttons)
                faults << u"the title bar has \"%1\", the design gives \"%2\""_s.arg(shown.join(u' '), buttons);
            using Hints = TitleBars::MotifHints;
            const std::optional<Hints> hints = TitleBars::hintsFor(w);
            if (!hints || hints->flags != (Hints::Functions | Hints::Decorations)) {
                faults << u"the window manager is left its own title bar"_s;
                return faults;
            }
            QStringList asked;
            if ((hints->decorations & Hints::DecorMinimize) && (hints->functions & Hints::FuncMinimize))
                asked << u"min"_s;
            if (hints->decorations & Hints::DecorMaximize || hints->functions & Hints::FuncMaximize)
                asked << u"max"_s;
            if ((hints->decorations & Hints::DecorMenu) && (hints->functions & Hints::FuncClose))
                asked << u"close"_s;
            if (hints->functions & Hints::FuncResize || hints->decorations & Hints::DecorResizeHandle)
                asked << u"resize"_s;
            if (asked.join(u' ') != buttons)
                faults << u"the window manager is asked for \"%1\", the design gives \"%2\""_s.arg(asked.join(u' '), buttons);
            return faults;
        });
    }

    static QList<QWidget*> tabStops(QWidget* window)
    {
        QList<QWidget*> stops;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) && !qobject_cast<QScrollArea*>(w->parentWidget()))
                continue;   // a list's or a text box's own viewport
            stops << w;
        }
        return stops;
    }

    // The block a control is read in: its frame, or the window.
    static const QWidget* groupOf(const QWidget* w)
    {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<const QGroupBox*>(p) || p->isWindow())
                return p;
        }
        return w->window();
    }

    // Tab from the first stop round the whole chain: each stop once, back at the start, and
    // within a block no step back up a column nor to the left along a row.
    QStringList tabRound(QWidget* window)
    {
        QStringList faults;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return {u"the window does not become active"_s};
        const QList<QWidget*> stops = tabStops(window);
        if (stops.isEmpty())
            return {};
        QWidget* start = nullptr;
        for (QWidget* w = window->nextInFocusChain(); w != window && !start; w = w->nextInFocusChain())
            if (stops.contains(w))
                start = w;
        if (!start)
            return {u"no control of the window is in its Tab chain"_s};
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (qsizetype i = 0; i <= 2 * stops.size() + 2; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f || f->window() != window) {
                faults << u"Tab left the window after %1"_s.arg(visited.isEmpty() ? u"nothing"_s : describe(visited.last()));
                return faults;
            }
            if (!visited.isEmpty() && f == start)
                break;
            if (visited.contains(f)) {
                faults << u"Tab comes back to %1 before the chain is round"_s.arg(describe(f));
                break;
            }
            visited << f;
            if (!inView(f))
                faults << u"%1 (%2 px wide) has the focus out of view"_s.arg(describe(f)).arg(f->width());
            const qsizetype boxes = dialogs().shown().size();
            // A date box goes through its day, month and year before it is left.
            for (int section = 0; section < 4 && QApplication::focusWidget() == f; ++section)
                WindowKeys::click(f, Qt::Key_Tab);
            if (dialogs().shown().size() != boxes)
                return faults;   // the box's own rule refused to let it go empty: the round ends there
        }
        for (QWidget* w : stops) {
            const auto* radio = qobject_cast<QRadioButton*>(w);
            // Tab enters an exclusive set of options once; the arrows move within it.
            if (radio && radio->autoExclusive())
                continue;
            if (!visited.contains(w))
                faults << u"Tab never reaches %1"_s.arg(describe(w));
        }
        for (qsizetype i = 1; i < visited.size(); ++i) {
            const QWidget* a = visited.at(i - 1);
            const QWidget* b = visited.at(i);
            if (groupOf(a) != groupOf(b))
                continue;
            const QRect ra(a->mapTo(window, QPoint()), a->size());
            const QRect rb(b->mapTo(window, QPoint()), b->size());
            const bool sameRow = ra.top() < rb.bottom() && rb.top() < ra.bottom();
            const bool sameColumn = ra.left() < rb.right() && rb.left() < ra.right();
            if ((sameRow && rb.right() <= ra.left()) || (sameColumn && !sameRow && rb.bottom() <= ra.top()))
                faults << u"Tab goes back from %1 to %2"_s.arg(describe(a), describe(b));
        }
        return faults;
    }

    void tabChain_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        for (const Opened& w : Windows)
            QTest::newRow(w.window) << QString::fromLatin1(w.window) << QString::fromLatin1(w.steps);
    }

    void tabChain()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        // The entry screen's boxes hand the focus on by their own rules, tested with the entry keys.
        if (window == u"Form1"_s)
            QSKIP("the entry screen's order is its own");
        lookAt(window, steps, [this](QWidget* w) { return tabRound(w); });
    }

    void menuKeysInBoxes_data() { tabChain_data(); }

    // Every menu key of a window works with the keyboard in each kind of box the window has.
    void menuKeysInBoxes()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        lookAt(window, steps, [](QWidget* w) {
            QStringList faults;
            QList<QWidget*> boxes;
            for (const char* kind : {"QLineEdit", "QPlainTextEdit", "QTextEdit", "QComboBox"}) {
                for (QWidget* b : tabStops(w)) {
                    if (b->inherits(kind) && !(qobject_cast<QLineEdit*>(b) && b->width() <= 1)) {
                        boxes << b;
                        break;
                    }
                }
            }
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                return QStringList{u"the window does not become active"_s};
            for (QAction* a : w->findChildren<QAction*>()) {
                if (a->shortcut().isEmpty() || !a->isEnabled() || a->shortcutContext() == Qt::WidgetShortcut
                    || !KeyboardRules::inEnabledMenu(a))
                    continue;
                const QKeyCombination keys = a->shortcut()[0];
                ShortcutCatcher caught(a);
                for (QWidget* b : std::as_const(boxes)) {
                    b->setFocus();
                    // Where the focus stands: a box may hand it on as it is entered.
                    QWidget* focus = QApplication::focusWidget();
                    if (!focus)
                        continue;
                    const int before = caught.count;
                    WindowKeys::click(focus, keys.key(), keys.keyboardModifiers());
                    if (caught.count == before)
                        faults << u"%1 takes %2 from %3"_s.arg(describe(b), a->shortcut().toString(), a->objectName());
                }
            }
            return faults;
        });
    }

    void disabledMenuKeys_data() { tabChain_data(); }

    // A menu disabled (as a new invoice or purchase order disables Edit, Reports and Settings)
    // takes its items' keys with it: pressed in a box, none runs its item, and the box keeps the
    // keys (Ctrl+A selects its text). The menus the window opens with disabled are taken as they
    // are, the others disabled here; an item the window holds as well as its menu is one that Qt
    // alone would run.
    void disabledMenuKeys()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        lookAt(window, steps, [](QWidget* w) {
            QStringList faults;
            QLineEdit* box = nullptr;
            for (QWidget* b : tabStops(w)) {
                if (auto* edit = qobject_cast<QLineEdit*>(b); edit && edit->width() > 1 && !edit->isReadOnly()) {
                    box = edit;
                    break;
                }
            }
            if (!box)
                return faults;
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                return QStringList{u"the window does not become active"_s};
            for (QMenu* menu : w->findChildren<QMenu*>()) {
                QList<QAction*> items;
                for (QAction* a : menu->actions()) {
                    if (!a->shortcut().isEmpty() && a->isEnabled() && a->shortcutContext() != Qt::WidgetShortcut)
                        items << a;
                }
                if (items.isEmpty())
                    continue;
                const bool wasEnabled = menu->menuAction()->isEnabled();
                menu->menuAction()->setEnabled(false);
                for (QAction* a : std::as_const(items)) {
                    ShortcutCatcher caught(a);
                    box->setFocus();
                    box->setText(u"TYPED"_s);
                    QWidget* focus = QApplication::focusWidget();   // a box may hand the focus on as it is entered
                    if (!focus)
                        continue;
                    const QKeyCombination keys = a->shortcut()[0];
                    WindowKeys::click(focus, keys.key(), keys.keyboardModifiers());
                    if (caught.count)
                        faults << u"%1 runs %2 of the disabled %3"_s.arg(a->shortcut().toString(), a->objectName(), menu->objectName());
                    if (focus == box && keys == QKeyCombination(Qt::ControlModifier, Qt::Key_A) && box->selectedText() != u"TYPED"_s)
                        faults << u"Ctrl+A does not select the text of %1"_s.arg(describe(box));
                }
                menu->menuAction()->setEnabled(wasEnabled);
            }
            return faults;
        });
    }

    void opensAtItsTop_data() { tabChain_data(); }

    // A window opens showing its top and left, on every screen: the box that takes the focus
    // first, a focus sink included, never scrolls the window away from its first fields.
    void opensAtItsTop()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        lookAt(window, steps, [](QWidget* w) {
            QStringList faults;
            for (const QScrollArea* area : w->findChildren<QScrollArea*>()) {
                if (!area->isVisible() || !area->widget())
                    continue;
                const int down = area->verticalScrollBar()->value();
                const int across = area->horizontalScrollBar()->value();
                if (down != 0 || across != 0)
                    faults << u"%1 opens scrolled %2 px down and %3 px across"_s.arg(describe(area)).arg(down).arg(across);
            }
            return faults;
        });
    }

    void distinctNames_data() { tabChain_data(); }

    // What a screen reader says for each control names it alone in its window, whether the
    // keyboard reaches it or the reader's own keys do (a locked total): two boxes called
    // "SUBTOTAL" leave the listener guessing which one is read.
    void distinctNames()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        lookAt(window, steps, [](QWidget* w) {
            QStringList faults;
            QHash<QString, const QWidget*> named;
            // The boxes besides the stops: an arrow the keyboard never takes steps the box beside it.
            QList<QWidget*> spoken = tabStops(w);
            for (QWidget* c : w->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QPlainTextEdit*>(c)
                                  || qobject_cast<QTextEdit*>(c);
                if (control && !spoken.contains(c) && c->isVisibleTo(w) && c->width() > 1 && !c->focusProxy()
                    && !qobject_cast<QComboBox*>(c->parentWidget()))
                    spoken << c;
            }
            for (const QWidget* stop : std::as_const(spoken)) {
                QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(stop));
                const QString name = spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
                if (name.isEmpty())
                    continue;
                if (const QWidget* first = named.value(name))
                    faults << u"%1 and %2 are both read as \"%3\""_s.arg(describe(first), describe(stop), name);
                else
                    named.insert(name, stop);
            }
            return faults;
        });
    }

    void longPasteCutInTheBox_data() { tabChain_data(); }

    // A text pasted past what a box takes, its own limit or the toolkit's 32,767 characters, is cut in
    // the box, where the clerk sees it, and said once with the count kept; a box that takes typed
    // letters as capitals takes pasted ones so too.
    void longPasteCutInTheBox()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        lookAt(window, steps, [this](QWidget* w) {
            QStringList faults;
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                return QStringList{u"the window does not become active"_s};
            const auto paste = [this](QLineEdit* box, const QString& text) {
                QGuiApplication::clipboard()->setText(text);
                box->selectAll();
                const qsizetype before = dialogs().shown().size();
                WindowKeys::click(box, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::processEvents();   // the word comes once the paste is done
                QStringList said;
                for (qsizetype i = before; i < dialogs().shown().size(); ++i) {
                    if (dialogs().shown().at(i).title == u"Text Cut"_s)
                        said << dialogs().shown().at(i).text;
                }
                return said;
            };
            for (QWidget* stop : tabStops(w)) {
                auto* box = qobject_cast<QLineEdit*>(stop);
                if (!box || box->isReadOnly() || box->width() <= 1 || !w->isVisible())
                    continue;
                box->setFocus(Qt::TabFocusReason);
                if (QApplication::focusWidget() != box)
                    continue;
                const QStringList said = paste(box, QString(100005, u'7'));
                const qsizetype kept = box->text().size();
                const QString cut =
                    u"The text pasted has 100005 characters, more than this box holds: only the first %1 were kept."_s.arg(kept);
                // A total the program works out writes its own text over the paste: the word is all there is to see.
                const bool rewritten = box->text() != QString(kept, u'7');
                if (rewritten ? said.size() != 1 : said != QStringList{cut})
                    faults << u"%1 kept %2 of 100,005 pasted characters and said %3"_s.arg(describe(box)).arg(kept).arg(
                                  said.isEmpty() ? u"nothing"_s : said.join(u" | "_s));
                box->setText(QString());
                if (QApplication::focusWidget() != box)
                    continue;
                WindowKeys::type(box, u"q"_s);
                if (QApplication::focusWidget() == box && box->text() == u"Q"_s) {
                    paste(box, u"qr"_s);
                    if (box->text() != u"QR"_s)
                        faults << u"%1 takes typed letters as capitals, pasted ones as \"%2\""_s.arg(describe(box), box->text());
                }
                box->setText(QString());
            }
            return faults;
        });
    }

    void enterPressesExit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("exit");
        QTest::newRow("phone book") << u"Form5"_s << u"Form1:mnuContacts"_s << u"Command4"_s;
        QTest::newRow("knowledge base") << u"Form40"_s << u"Form1:mnuKB"_s << u"Command4"_s;
        QTest::newRow("deposit statement") << u"frmSDS"_s << u"Form1:mnuSDS"_s << u"Command4"_s;
        QTest::newRow("purchase order") << u"Form24"_s << u"Form1:mnuPurchaseOrder"_s << u"Command7"_s;
    }

    // Enter on the focused Exit closes the window, as Space does.
    void enterPressesExit()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        QFETCH(QString, exit);
        lookAt(window, steps, [&exit](QWidget* w) {
            QPointer<QWidget> shown = w;
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                return QStringList{u"the window does not become active"_s};
            auto* button = WindowTest::child<QPushButton>(w, qPrintable(exit));
            button->setFocus(Qt::TabFocusReason);
            WindowKeys::click(button, Qt::Key_Return);
            QApplication::processEvents();
            return shown && shown->isVisible() ? QStringList{u"Enter on the focused %1 left the window open"_s.arg(exit)} : QStringList();
        });
    }

    // Where a person clicks a button: its middle, which must lie inside its window, on the screen,
    // clear of anything that holds it.
    static void clickAsSeen(QAbstractButton* button)
    {
        QWidget* window = button->window();
        const QPoint middle = button->rect().center();
        for (const QWidget* w = button; w != window; w = w->parentWidget()) {
            const QPoint at = button->mapTo(w->parentWidget(), middle);
            QVERIFY2(w->parentWidget()->rect().contains(at), qPrintable(button->objectName() + u" is out of sight"_s));
        }
        QVERIFY2(window->screen()->availableGeometry().contains(button->mapToGlobal(middle)),
                 qPrintable(button->objectName() + u" is off the screen"_s));
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + u" is greyed out"_s));
        QTest::mouseClick(button, Qt::LeftButton, {}, middle);
    }

    // A new article added, saved, changed and deleted through the knowledge-base windows with the
    // mouse (and Save by its key), every button where a person sees it.
    void knowledgeBaseByMouse()
    {
        Fixture& fixture = fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        {
            Database db;
            fixture.openWork(db);
            db.exec(u"INSERT INTO CategoryKB (Category) VALUES ('Roof')"_s);
        }
        QVERIFY(activated(start()));
        w<QAction>("mnuKB")->trigger();
        QWidget* list = shownWindow(u"Form40"_s);
        QVERIFY(list);
        const auto count = [list] { return WindowTest::child<QLabel>(list, "Label3")->text(); };
        QCOMPARE(count(), u"0"_s);

        bool added = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* add = shownWindow(u"Form42"_s);
            QVERIFY(add);
            add->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(add));
            WindowTest::child<QTextEdit>(add, "Text1")->setPlainText(u"Gutters"_s);
            WindowTest::child<QComboBox>(add, "Combo1")->setCurrentIndex(0);
            WindowTest::child<QPlainTextEdit>(add, "Text2")->setPlainText(u"Clear them in the fall."_s);
            auto* save = WindowTest::child<QPushButton>(add, "Command1");
            QVERIFY(save->isVisible() && add->rect().contains(QRect(save->mapTo(add, QPoint()), save->size())));
            // Alt+S is Save's alone.
            for (const QLabel* l : add->findChildren<QLabel*>())
                QVERIFY2(QKeySequence::mnemonic(l->text()) != QKeySequence(Qt::ALT | Qt::Key_S), qPrintable(l->text()));
            QCOMPARE(QKeySequence::mnemonic(save->text()), QKeySequence(Qt::ALT | Qt::Key_S));
            clickAsSeen(save);
            added = !shownWindow(u"Form42"_s);
            if (!added)
                add->hide();
        });
        clickAsSeen(WindowTest::child<QPushButton>(list, "Command1"));
        QVERIFY(added);
        QCOMPARE(dialogs().lastShown().title, u"New Article Saved"_s);
        QCOMPARE(count(), u"1"_s);

        dialogs().answer(MsgAnswer::vbYes);
        bool deleted = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* article = shownWindow(u"Form41"_s);
            QVERIFY(article);
            article->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(article));
            auto* body = WindowTest::child<QPlainTextEdit>(article, "Text2");
            body->setFocus(Qt::MouseFocusReason);
            body->moveCursor(QTextCursor::End);
            WindowKeys::type(body, u" Twice."_s);
            clickAsSeen(WindowTest::child<QPushButton>(article, "Command1"));   // Save
            clickAsSeen(WindowTest::child<QPushButton>(article, "Command2"));   // Delete
            deleted = !shownWindow(u"Form41"_s);
            if (!deleted)
                article->hide();
        });
        auto* rows = WindowTest::child<QTreeView>(list, "ListView1");
        const QModelIndex first = rows->model()->index(0, 1);
        const QPoint at = rows->visualRect(first).center();
        QVERIFY(rows->viewport()->rect().contains(at));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(deleted);
        QCOMPARE(count(), u"0"_s);
        Database db;
        fixture.openWork(db);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KnowledgeBase"_s).toInt(), 0);
        clickAsSeen(WindowTest::child<QPushButton>(list, "Command4"));   // Exit
        QTRY_VERIFY(!shownWindow(u"Form40"_s));
        noUnexpectedBoxes();
    }

    // Where the screen is smaller than the main window's design, the window fits the screen, in a
    // scrolled area where its boxes cannot give up enough room.
    void mainWindowScrollsOnASmallScreen()
    {
        fx();
        QVERIFY(start());
        Form1* window = main();
        const QSize room = Widgets::roomOnScreen(window);
        auto* scroll = window->findChild<QScrollArea*>(u"scrolledBody"_s);
        if (room.width() >= 980 && room.height() >= 620) {
            QVERIFY2(!scroll, "the main window scrolls on a screen that holds its design");
            return;
        }
        QVERIFY2(scroll, "the main window does not scroll on a screen smaller than its design");
        QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
                 qPrintable(u"the main window is %1x%2 on a screen with room for %3x%4"_s.arg(window->width())
                                .arg(window->height())
                                .arg(room.width())
                                .arg(room.height())));
        // Every box and button the keyboard reaches is in view once it has the keyboard, from
        // either end of the scrolled window.
        for (const bool fromEnd : {true, false}) {
            for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
                if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled())
                    continue;
                for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
                    bar->setValue(fromEnd ? bar->maximum() : 0);
                w->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY2(inView(w), qPrintable(describe(w) + u" has the keyboard out of view"_s));
            }
        }
    }

    // On the smallest screen each Tab step of the entry screen, and each caption's access key, leaves
    // the box with the keyboard whole in view, from either end of the scrolled window.
    void mainWindowTabSteps()
    {
        Fixture& fixture = fx();
        {
            Database db;
            fixture.openWork(db);
            db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, TenantName) "
                    "VALUES (1, '12B', '12/01/2026', 'Leaking tap', 'ANN')"_s);
        }
        Settings::put(ShellKeys::Tips, u"off"_s);
        Form1* window = activated(start());
        QVERIFY(window);
        auto* scroll = window->findChild<QScrollArea*>(u"scrolledBody"_s);
        QStringList faults;
        const auto look = [&](const QString& how) {
            QWidget* f = QApplication::focusWidget();
            if (f && f->window() == window && !inView(f))
                faults << u"%1 leaves %2 partly out of view"_s.arg(how, describe(f));
        };
        WindowTest::child<QWidget>(window, "txtUnitNumber")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 40; ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            look(u"Tab"_s);
            WindowKeys::click(f, Qt::Key_Tab);
            dialogs().clear();
        }
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QKeySequence key = QKeySequence::mnemonic(label->text());
            if (key.isEmpty() || !label->buddy() || !label->isVisible() || !label->buddy()->isEnabled())
                continue;
            for (const bool fromEnd : {true, false}) {
                window->focusSink();
                if (scroll)
                    scroll->verticalScrollBar()->setValue(fromEnd ? scroll->verticalScrollBar()->maximum() : 0);
                WindowKeys::click(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
                if (QApplication::focusWidget() == label->buddy() || label->buddy()->isAncestorOf(QApplication::focusWidget()))
                    look(key.toString());
                dialogs().clear();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n  "_s + faults.join(u"\n  "_s)));
    }

    // The background colour's dialog of Settings > Properties, the system's own, on every screen:
    // inside the screen, title bar and all, with OK and Cancel in view as it opens.
    void colourDialogFits()
    {
        fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        QVERIFY(activated(start()));
        QtDialogs real;
        Dialogs* scripted = Dialogs::setInstance(&real);
        QStringList faults;
        bool seen = false;
        QTimer look;
        look.setInterval(20);
        connect(&look, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            QTest::qWait(50);
            const QRect frame(dialog->pos(), QSize(dialog->width() + 4, dialog->height() + TitleBar + 4));
            if (!dialog->screen()->availableGeometry().contains(frame))
                faults << u"the dialog %1 (title bar included) is not inside the screen"_s.arg(shown(frame));
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            for (const QString& caption : {u"OK"_s, u"Cancel"_s}) {
                const auto at = std::find_if(buttons.begin(), buttons.end(),
                                             [&caption](const QPushButton* b) { return Widgets::shownCaption(b->text()) == caption; });
                if (at == buttons.end() || !inView(*at))
                    faults << caption + u" is not in view"_s;
            }
            dialog->reject();
        });
        look.start();
        w<QAction>("mnuChangeColor")->trigger();
        Dialogs::setInstance(scripted);
        QVERIFY(seen);
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n  "_s + faults.join(u"\n  "_s)));
    }

    // The table above knows every window the program can register.
    void everyWindowListed()
    {
        fx();
        QVERIFY(start());
        QStringList listed;
        for (const Opened& w : Windows)
            listed << QString::fromLatin1(w.window);
        for (const QString& name : WindowRegistry::instance().registeredNames())
            QVERIFY2(listed.contains(name), qPrintable(name + u" is not in the table"_s));
    }
};

int main(int argc, char** argv)
{
    if (netbookScaled()) {
        useOffscreenScreen(1024, 600);
        qputenv("QT_SCALE_FACTOR", "1.5");
    } else if (smallScaled()) {
        useOffscreenScreen(1366, 768);
        qputenv("QT_SCALE_FACTOR", "1.5");
    } else if (scaled()) {
        useOffscreenScreen(1920, 1080);
        qputenv("QT_SCALE_FACTOR", "1.5");
    } else {
        useOffscreenScreen(1366, 768);
    }
    GuardedApplication app(argc, argv);
    TestWindowsFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsfit.moc"
