/*
 * Checks the main entry screen that buildForm1Layout builds into a bare QMainWindow, with none of
 * the program's logic attached. It covers names and kinds, captions, the menu tree, shortcuts and
 * access keys, label buddies, combo boxes, ticked groups, hidden controls, and the fit in the
 * fixed-size window. init builds a fresh window for every test function and data row and cleanup
 * destroys it, so no test sees another's changes. The name lists and the label tables are checked
 * against the built objects in both directions. A control missing from a list, or a caption naming
 * a label but absent from its table, fails with the object's name as message.
 */
#include "shell/Form1Layout.h"

#include "support/KeyProbes.h"
#include "support/OffscreenScreen.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>
#include <span>

namespace {

// The letter after a single "&", upper-cased; empty when the text has no access key.
QString accessKey(const QString& text)
{
    // Stops one short of the end, because an "&" in the last position has no letter after it to
    // mark.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        // "&&" is an escaped literal ampersand, so both characters are skipped. For "User &&
        // Password Prote&ction Setup" the pair is passed over and "C" is returned.
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        // Upper-casing makes "&x" and "&X" the same key, so the clash check treats them as one.
        return text.at(i + 1).toUpper();
    }
    return QString();
}

// The renamable labels with their defaults.
const std::pair<MainContext::LabelField, QString> DefaultLabels[] = {
    {MainContext::LabelField::UnitNumber, QStringLiteral("Unit Number")},
    {MainContext::LabelField::Priority, QStringLiteral("Priority Work Order")},
    {MainContext::LabelField::MoveIn, QStringLiteral("Move In Inspection")},
    {MainContext::LabelField::SpecialInfo, QStringLiteral("Special Info")},
    {MainContext::LabelField::BackCharge, QStringLiteral("Back Charge")},
    {MainContext::LabelField::Billing, QStringLiteral("Entered into Billing System")},
    {MainContext::LabelField::FollowUp, QStringLiteral("Customer Follow Up")},
};

// Returns the text a user sees for each kind: an action's or button's text (check boxes included),
// a label, a line edit, or a combo's current text. Any other kind, such as a plain text edit or
// status bar, gives an empty string, which the controls table expects as "".
QString textOf(QObject* o)
{
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    return QString();
}

} // namespace

class TestForm1Layout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test function and every data row, so each run reads a newly
    // built layout.
    void init()
    {
        m_window = std::make_unique<QMainWindow>();
        // The controls returned by the layout are kept for form1LabelledControlTexts, which looks
        // up the labelled texts through them.
        m_controls = buildForm1Layout(m_window.get());
    }
    void cleanup() { m_window.reset(); }

    void everyNameIsUniqueAndFindable();
    void nothingIsLeftOutOfTheLists();
    void controls_data();
    void controls();
    void menus_data();
    void menus();
    void menuTreeHoldsEachItemWhereTheProgramLooksForIt();
    void labelledCaptionsFollowTheirLabel();
    void labelledControlTextsFollowTheirLabel();
    void shortcutsAndAccessKeysAreUnambiguous();
    void altFOpensTheFileMenu();
    void everyEntryFieldHasItsLabel();
    void comboBoxesAreEditableWithoutCompletion();
    void tickedGroupsAreExclusiveButMayBeEmpty();
    void hiddenStateStaysOutOfSightButTheSinkTakesFocus();
    void visibleControlsFitTheFixedWindow();

private:
    // Searches all descendants and returns the object only when exactly one has the name. A
    // duplicate name therefore reads as missing, and any check built on one() fails.
    QObject* one(const QString& name) const
    {
        const QList<QObject*> found = m_window->findChildren<QObject*>(name);
        return found.size() == 1 ? found.first() : nullptr;
    }

    // Owns the window for one test function. Resetting it in cleanup deletes the window and every
    // widget built into it.
    std::unique_ptr<QMainWindow> m_window;
    // What buildForm1Layout returned for the current window; labelledControlTextsFollowTheirLabel
    // is the only test that reads it.
    EntryScreenControls m_controls;
};

void TestForm1Layout::everyNameIsUniqueAndFindable()
{
    const QStringList controls = form1ControlNames();
    const QStringList menus = form1MenuNames();
    QStringList all = controls + menus;
    // If any name repeats, within a list or across the two lists, removeDuplicates shrinks the
    // joined list and the size comparison fails.
    all.removeDuplicates();
    QCOMPARE(all.size(), controls.size() + menus.size());

    // Each control name must match exactly one object, and that object must be a widget.
    for (const QString& name : controls)
        QVERIFY2(one(name) && one(name)->isWidgetType(), qPrintable(name));

    // A submenu is named on the menu and on its action, so that both can be found.
    for (const QString& name : menus) {
        // Each menu name must be carried by exactly one action. When a QMenu shares the name, it
        // must be that action's menu, so looking up either the menu or its action works.
        const auto actions = m_window->findChildren<QAction*>(name);
        QVERIFY2(actions.size() == 1, qPrintable(name));
        const auto menu = m_window->findChildren<QMenu*>(name);
        QVERIFY2(menu.size() <= 1, qPrintable(name));
        if (!menu.isEmpty())
            QCOMPARE(menu.first()->menuAction(), actions.first());
    }
}

void TestForm1Layout::nothingIsLeftOutOfTheLists()
{
    const QStringList names = form1ControlNames() + form1MenuNames();
    const QSet<QString> listed(names.cbegin(), names.cend());
    // Every named descendant must appear in one of the lists. Qt's own "qt_"-prefixed objects are
    // exempt, and so are names starting with "_".
    for (QObject* o : m_window->findChildren<QObject*>()) {
        const QString name = o->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name.startsWith(u'_'))
            continue;
        QVERIFY2(listed.contains(name), qPrintable(name));
    }
}

void TestForm1Layout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("visible");

    // A maxLength of -1 marks rows whose length limit is not checked.
    const int none = -1;
    QTest::newRow("new") << "cmdNewWorkOrder" << "QPushButton" << "&New Work Order" << none << true;
    QTest::newRow("update") << "cmdUpdateRecord" << "QPushButton" << "Update &Record" << none << true;
    QTest::newRow("print") << "cmdPrint" << "QPushButton" << "&Print Work Order" << none << true;
    QTest::newRow("find order") << "cmdFindWorkOrder" << "QPushButton" << "Find Work Order Number" << none << true;
    QTest::newRow("find unit") << "cmdFindUnitNumber" << "QPushButton" << "Find By &Unit Number" << none << true;
    // Rows with visible false are controls the layout builds but keeps hidden at start, such as
    // the Clear button and the billing and follow-up boxes.
    QTest::newRow("clear") << "Command1" << "QPushButton" << "Clear" << none << false;
    QTest::newRow("unit label") << "Label1" << "QLabel" << "Unit Number" << none << true;
    QTest::newRow("name label") << "LabelMainArray_4" << "QLabel" << "Name" << none << true;
    QTest::newRow("cost label") << "LabelMainArray_8" << "QLabel" << "Cost Of Repair" << none << true;
    QTest::newRow("special info") << "LabelMainArray_11" << "QLabel" << "Special Info" << none << true;
    QTest::newRow("category") << "LabelMainArray_16" << "QLabel" << "Category" << none << true;
    QTest::newRow("back charge") << "LabelMainArray_21" << "QLabel" << "Back Charge" << none << true;
    QTest::newRow("move in") << "lblMoveInInspection" << "QLabel" << "Move In Inspection" << none << true;
    QTest::newRow("total hours") << "lblTotalManHours" << "QLabel" << "Total Man Hours: " << none << true;
    QTest::newRow("priority") << "ckPriority" << "QCheckBox" << "Priority Work Order" << none << true;
    QTest::newRow("billing") << "CkBilling" << "QCheckBox" << "Entered into Billing System" << none << false;
    QTest::newRow("follow up") << "CkFollowUp" << "QCheckBox" << "Customer Follow Up" << none << false;
    // The date fields, the cost, and the alert date each accept at most 10 characters; the hours
    // field accepts 5.
    QTest::newRow("call-in") << "txtCallInDate" << "QLineEdit" << "" << 10 << true;
    QTest::newRow("completed") << "txtCompletedDate" << "QLineEdit" << "" << 10 << true;
    QTest::newRow("taken by") << "txtTakenBy" << "QLineEdit" << "" << none << true;
    QTest::newRow("assigned to") << "txtAssignedTo" << "QLineEdit" << "" << none << true;
    QTest::newRow("time in") << "txtTimeLabels_0" << "QLineEdit" << "" << none << true;
    QTest::newRow("time out") << "txtTimeLabels_1" << "QLineEdit" << "" << none << true;
    QTest::newRow("cost") << "txtCostofmainRepair" << "QLineEdit" << "" << 10 << true;
    QTest::newRow("hours") << "txtTotalManHours" << "QLineEdit" << "" << 5 << true;
    QTest::newRow("alert date") << "txtAlert" << "QLineEdit" << "" << 10 << true;
    QTest::newRow("alert list") << "cmbAlert" << "QComboBox" << "Never" << none << true;
    QTest::newRow("unit") << "txtUnitNumber" << "QComboBox" << "" << none << true;
    QTest::newRow("to be done") << "txtWorkOrderToBeDone" << "QPlainTextEdit" << "" << none << true;
    QTest::newRow("done") << "txtCompletedWork" << "QPlainTextEdit" << "" << none << true;
    // The spinners are checked only as QWidget, so any widget class passes the kind test.
    QTest::newRow("spinner") << "upCallInDate" << "QWidget" << "" << none << true;
    QTest::newRow("unit spinner") << "UpDown2" << "QWidget" << "" << none << false;
    QTest::newRow("prior names") << "imgTenantCheck" << "QLabel" << "" << none << false;
    QTest::newRow("status bar") << "StatusBar1" << "QStatusBar" << "" << none << true;
    // These hidden fields start with fixed texts, which the table pins exactly.
    QTest::newRow("admin") << "txtIfAdmin" << "QLineEdit" << "if admin" << none << false;
    QTest::newRow("print right") << "Text1" << "QLineEdit" << "if print" << none << false;
    QTest::newRow("add right") << "Text2" << "QLineEdit" << "if add" << none << false;
    QTest::newRow("edit right") << "Text3" << "QLineEdit" << "if edit" << none << false;
    QTest::newRow("user") << "LabelMainArray_17" << "QLabel" << "" << none << false;
}

void TestForm1Layout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, maxLength);
    QFETCH(bool, visible);

    // A widget only reports isVisible() once its window is shown, so without this the visible
    // column would always read false.
    m_window->show();
    auto* w = qobject_cast<QWidget*>(one(name));
    QVERIFY(w);
    // inherits() also accepts subclasses. On failure the message names the real class.
    QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    QCOMPARE(textOf(w), caption);
    if (maxLength >= 0)
        QCOMPARE(qobject_cast<QLineEdit*>(w)->maxLength(), maxLength);
    QCOMPARE(w->isVisible(), visible);
}

void TestForm1Layout::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isMenu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");

    // Shortcuts are compared as portable text, such as "F4" or "Ctrl+F7", so the result does not
    // depend on the platform's key names. An empty string means no shortcut.
    QTest::newRow("exit") << "mnuEnd" << false << "E&xit" << "F4";
    QTest::newRow("user setup") << "mnuUserSetup" << false << "User && Password Prote&ction Setup" << "F9";
    QTest::newRow("settings") << "MnuSettings" << true << "&Settings" << "";
    QTest::newRow("backup") << "mnuBackup" << false << "&Back Up Database" << "";
    QTest::newRow("restore") << "mnuRestore" << false << "Restore &Database" << "";
    QTest::newRow("nav tool") << "mnuShowTool" << false << "Show Navigational Tool" << "F5";
    QTest::newRow("phone book") << "mnuContacts" << false << "Phone Book && Contacts Tallix" << "F3";
    QTest::newRow("three day") << "mnu3day" << false << "Three Day Notice - Quick Print" << "F8";
    QTest::newRow("parts stock") << "mnuInventoryReduction" << false << "Inventory Adjustment" << "Ctrl+F7";
    // "\\" in the literal is one backslash in the caption.
    QTest::newRow("property") << "mnuChangeToProperty" << false << "Change To Another Company \\ Property" << "Ctrl+Z";
    QTest::newRow("outstanding") << "mnuScreenOutstandingAllWithWorkCompleted" << false
                                 << "Screen Outstanding Work Orders - ALL Unit Number - All Dates && Work Completed"
                                 << "Ctrl+O";
    // The double blank after "&&" is part of the expected caption and is compared exactly.
    QTest::newRow("two blanks") << "mnuScreenOutstandingOmittingMoveInInspectionsWithWork" << false
                                << "Screen Outstanding Work Orders Omitting Move In Inspection - ALL &&  Work Completed"
                                << "";
    // The caption ends in the pound sign, written as a UTF-8 escape.
    QTest::newRow("pound") << "mnuBritishPound" << false << QString::fromUtf8("British Pound - \u00a3") << "";
    QTest::newRow("print reports") << "mnuPrintToSreen" << true << "Print Reports" << "";
    QTest::newRow("font size") << "mnuPrintUnitNumberSize" << true << "Change Unit Number Font Size" << "";
    QTest::newRow("move first") << "MnuMoveFirst" << false << "Move First" << "";
}

void TestForm1Layout::menus()
{
    QFETCH(QString, name);
    QFETCH(bool, isMenu);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);

    // findChild returns the first match; everyNameIsUniqueAndFindable checks that there is only
    // one.
    auto* action = m_window->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(action->menu() != nullptr, isMenu);
    if (isMenu)
        QCOMPARE(m_window->findChild<QMenu*>(name)->title(), caption);
}

// The File menu must be first on the bar, with Back Up and Restore as its first two items, the
// positions named in the comment above.
void TestForm1Layout::menuTreeHoldsEachItemWhereTheProgramLooksForIt()
{
    // The first menu's first two items carry the disk picture at load.
    const QList<QAction*> bar = m_window->menuBar()->actions();
    QVERIFY(bar.size() >= 2);
    QCOMPARE(bar.first()->objectName(), QStringLiteral("mnuFile"));
    const QList<QAction*> file = bar.first()->menu()->actions();
    QCOMPARE(file.at(0)->objectName(), QStringLiteral("mnuBackup"));
    QCOMPARE(file.at(1)->objectName(), QStringLiteral("mnuRestore"));

    // Print Reports: 65 screening reports, the category picker and the phone list.
    int reports = 0;
    // Descends into every submenu, skips separators and counts every other action. It is a
    // std::function because the lambda calls itself.
    std::function<void(QMenu*)> count = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                count(a->menu());
            else if (!a->isSeparator())
                ++reports;
        }
    };
    count(m_window->findChild<QMenu*>(QStringLiteral("mnuPrintToSreen")));
    // 67 is the 65 screening reports plus the category picker and the phone list.
    QCOMPARE(reports, 67);

    // Where the rights and the web update reach the menus.
    const QStringList topLevel = {QStringLiteral("mnuFile"), QStringLiteral("mnuEdit"), QStringLiteral("mnuReports"),
                                  QStringLiteral("MnuSettings"), QStringLiteral("mnuHelp"),
                                  QStringLiteral("MnuMoveFirst"), QStringLiteral("MnuMoveLast")};
    // Each of these names must be an action placed directly on the menu bar, not inside a menu.
    for (const QString& name : topLevel)
        QVERIFY2(bar.contains(m_window->findChild<QAction*>(name)), qPrintable(name));
    // For an action added to a menu, the first associated object is that QMenu, and its name is
    // the menu's name. For example, "mnuContacts" gives "mnuUtilities". An unknown action, or one
    // placed nowhere, gives an empty string.
    auto parentMenu = [this](const char* item) {
        auto* a = m_window->findChild<QAction*>(QLatin1String(item));
        return a && !a->associatedObjects().isEmpty() ? a->associatedObjects().first()->objectName() : QString();
    };
    QCOMPARE(parentMenu("mnuInventoryTallix"), QStringLiteral("mnuEdit"));
    QCOMPARE(parentMenu("mnuInventoryReduction"), QStringLiteral("mnuEdit"));
    QCOMPARE(parentMenu("mnuInvTallix"), QStringLiteral("mnuUtilities"));
    QCOMPARE(parentMenu("mnuContacts"), QStringLiteral("mnuUtilities"));
    QCOMPARE(parentMenu("mnuInkSaver"), QStringLiteral("mnuWorkOrderReportSettings"));
    QCOMPARE(parentMenu("mnContractorReport"), QStringLiteral("mnuChooseWorkOrderSections"));
    QCOMPARE(parentMenu("mnuPrinterDialogYesNo"), QStringLiteral("mnuProperties"));
    QCOMPARE(parentMenu("mnuUtilities"), QStringLiteral("MnuSettings"));

    // The spell-check menus exist only for F7.
    for (const char* hidden : {"mnuSpellCheckWorkToBeDone", "mnuSpellCheckWorkCompleted"})
        QVERIFY(!m_window->findChild<QAction*>(QLatin1String(hidden))->isVisible());
    QVERIFY(m_window->findChild<QAction*>(QStringLiteral("mnuSpellCheckWorkDon"))->isVisible());
}

// The layout shows the table's captions with the default labels, and every menu caption naming a
// default label is in the table, so that a rename reaches it.
void TestForm1Layout::labelledCaptionsFollowTheirLabel()
{
    using F = MainContext::LabelField;
    int listed = 0;
    // The billing and follow-up labels name no menu item.
    for (const auto& [field, label] : std::span(DefaultLabels).first(5)) {
        // Asks the table twice: once for the default label, and once with "Suite", which appears
        // in no default caption. The two lists must pair up item by item.
        const auto shown = form1LabelledMenuCaptions(field, label);
        const auto renamed = form1LabelledMenuCaptions(field, QStringLiteral("Suite"));
        QCOMPARE(renamed.size(), shown.size());
        QSet<QString> named;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const auto& [name, caption] = shown.at(i);
            QCOMPARE(m_window->findChild<QAction*>(name)->text(), caption);
            // The renamed caption must equal the default caption with every occurrence of the
            // label replaced. For example, "Screen By Unit Number…" becomes "Screen By Suite…".
            QCOMPARE(renamed.at(i).second, QString(caption).replace(label, QStringLiteral("Suite")));
            named << name;
        }
        // The converse check: any menu item whose text contains the default label must be in the
        // table, so that a rename cannot skip it.
        for (const QString& name : form1MenuNames()) {
            if (m_window->findChild<QAction*>(name)->text().contains(label))
                QVERIFY2(named.contains(name), qPrintable(name));
        }
        listed += int(named.size());
    }
    QCOMPARE(listed, 48);
    // The billing label names no menu item, whatever text it is given.
    QVERIFY(form1LabelledMenuCaptions(F::Billing, QStringLiteral("Billed")).isEmpty());
}

// The controls' captions and tooltips that name a label: the layout shows what the table says with
// the default labels, the table gives the renamed ones, and nothing else names a label.
void TestForm1Layout::labelledControlTextsFollowTheirLabel()
{
    int listed = 0;
    for (const auto& [field, label] : DefaultLabels) {
        // Each entry names a control, the text it must carry, and whether that text is the tooltip
        // or the visible caption.
        const QList<Form1LabelledText> shown = form1LabelledControlTexts(m_controls, field, label);
        const QList<Form1LabelledText> renamed = form1LabelledControlTexts(m_controls, field, QStringLiteral("Suite"));
        QCOMPARE(renamed.size(), shown.size());
        QSet<QString> captions, tips;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Form1LabelledText& t = shown.at(i);
            QWidget* w = t.control;
            QVERIFY(w && w->window() == m_window.get());
            // The toolTip flag decides what is compared: the tooltip, or the caption as textOf
            // reads it.
            QCOMPARE(t.toolTip ? w->toolTip() : textOf(w), t.text);
            QCOMPARE(renamed.at(i).control, w);
            QCOMPARE(renamed.at(i).text, QString(t.text).replace(label, QStringLiteral("Suite")));
            (t.toolTip ? tips : captions) << w->objectName();
        }
        for (const QString& name : form1ControlNames()) {
            auto* w = qobject_cast<QWidget*>(one(name));
            // Any control whose tooltip contains the default label must be listed as a tooltip
            // entry, and any whose caption contains it must be listed as a caption entry.
            if (w->toolTip().contains(label))
                QVERIFY2(tips.contains(name), qPrintable(name));
            // The Find By button cuts a renamed label to fit: its own rule.
            if (textOf(w).contains(label) && name != QLatin1String("cmdFindUnitNumber"))
                QVERIFY2(captions.contains(name), qPrintable(name));
        }
        listed += int(shown.size());
    }
    // 19 labelled control texts across all seven labels.
    QCOMPARE(listed, 19);
    // The find caption follows its own rule. The default label gives the caption the layout starts
    // with. "Flat" gives "Find Flat". The 16-character "Apartment Number" is cut so that the whole
    // caption stays at 20 characters: "Find " plus "Apartment Numbe".
    QCOMPARE(textOf(one(QStringLiteral("cmdFindUnitNumber"))), form1FindUnitCaption(QStringLiteral("Unit Number")));
    QCOMPARE(form1FindUnitCaption(QStringLiteral("Flat")), QStringLiteral("Find Flat"));
    QCOMPARE(form1FindUnitCaption(QStringLiteral("Apartment Number")), QStringLiteral("Find Apartment Numbe"));
}

void TestForm1Layout::shortcutsAndAccessKeysAreUnambiguous()
{
    // Two actions with one shortcut would both stop working.
    QHash<QKeySequence, QString> shortcuts;
    // Covers every action in the window, in menus and out of them. Actions without a shortcut are
    // skipped.
    for (QAction* a : m_window->findChildren<QAction*>()) {
        if (a->shortcut().isEmpty())
            continue;
        // The failure message names both actions that share the key.
        QVERIFY2(!shortcuts.contains(a->shortcut()),
                 qPrintable(a->objectName() + QStringLiteral(" and ") + shortcuts.value(a->shortcut())));
        shortcuts.insert(a->shortcut(), a->objectName());
    }

    // Alt + letter on the screen: the menu titles, the buttons and the labels of the fields.
    QHash<QString, QString> keys;
    // Records the first owner of each key and fails on a second one. An empty key means the text
    // has no access key and claims nothing.
    auto claim = [&](const QString& key, const QString& who) {
        if (key.isEmpty())
            return;
        QVERIFY2(!keys.contains(key), qPrintable(who + QStringLiteral(" and ") + keys.value(key)));
        keys.insert(key, who);
    };
    // "C" is claimed up front because its caption appears only in add mode, after the layout is
    // built, so no other control may take it.
    claim(QStringLiteral("C"), QStringLiteral("the add-mode caption \"&Cancel\""));
    // Only the menu-bar titles compete here, not the items inside the menus.
    for (QAction* a : m_window->menuBar()->actions())
        claim(accessKey(a->text()), a->objectName());
    for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>())
        claim(accessKey(b->text()), b->objectName());
    for (QLabel* l : m_window->findChildren<QLabel*>()) {
        // A label's access key moves focus to its buddy. A label without a buddy must carry no
        // access key.
        if (l->buddy())
            claim(accessKey(l->text()), l->objectName());
        else
            QVERIFY2(accessKey(l->text()).isEmpty(), qPrintable(l->objectName()));
    }
}

void TestForm1Layout::altFOpensTheFileMenu()
{
    // Alt+F reaches the menu bar only while the window is shown and active.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* find = m_window->findChild<QAbstractButton*>(QStringLiteral("cmdFindWorkOrder"));
    QVERIFY(find);
    WindowKeys::click(m_window.get(), Qt::Key_F, Qt::AltModifier);
    auto* file = m_window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    // The menu opens through queued events, so QTRY_VERIFY polls until the popup shows or the
    // timeout passes.
    QTRY_VERIFY(file->isVisible());
    // Alt+F must open the File menu and must not move focus to the find button.
    QVERIFY(!find->hasFocus());
    file->close();
}

void TestForm1Layout::everyEntryFieldHasItsLabel()
{
    // Every data-entry control that must have a caption pointing at it.
    const QStringList fields = {
        QStringLiteral("txtWorkOrderNumber"), QStringLiteral("txtUnitNumber"), QStringLiteral("txtCallInDate"),
        QStringLiteral("txtCompletedDate"), QStringLiteral("txtTenantName"), QStringLiteral("txtTenantPhone"),
        QStringLiteral("txtTakenBy"), QStringLiteral("txtEmailMeHere"), QStringLiteral("txtAssignedTo"),
        QStringLiteral("txtTimeLabels_0"), QStringLiteral("txtTimeLabels_1"), QStringLiteral("txtCostofmainRepair"),
        QStringLiteral("txtTotalManHours"), QStringLiteral("txtWorkOrderToBeDone"), QStringLiteral("txtCompletedWork"),
        QStringLiteral("ckMoveIn"), QStringLiteral("txtSpecialInfo"), QStringLiteral("cmbBackCharge"),
        QStringLiteral("cmbCategory"), QStringLiteral("cmbAlert"), QStringLiteral("txtAlert"),
        QStringLiteral("txtPropertyName"),
    };
    // Maps each buddy to its label. If two labels share a buddy, QHash::insert keeps the later
    // one.
    QHash<QWidget*, QLabel*> buddies;
    for (QLabel* l : m_window->findChildren<QLabel*>()) {
        if (l->buddy())
            buddies.insert(l->buddy(), l);
    }
    for (const QString& name : fields) {
        auto* field = qobject_cast<QWidget*>(one(name));
        QVERIFY2(field, qPrintable(name));
        QLabel* l = buddies.value(field);
        // Each field needs a label whose text is not empty.
        QVERIFY2(l && !l->text().isEmpty(), qPrintable(name));
    }
    // The unit field's label must be Label1, the caption that the rename and the double-click act
    // on.
    QCOMPARE(buddies.value(qobject_cast<QWidget*>(one(QStringLiteral("txtUnitNumber"))))->objectName(),
             QStringLiteral("Label1"));
}

void TestForm1Layout::comboBoxesAreEditableWithoutCompletion()
{
    const auto combos = m_window->findChildren<QComboBox*>();
    // Exactly eight combo boxes, so a new one cannot be added without this test changing.
    QCOMPARE(combos.size(), 8);
    for (QComboBox* c : combos) {
        // Each combo is editable without a completer, so typed text is not filled in from the
        // list.
        QVERIFY2(c->isEditable() && !c->completer(), qPrintable(c->objectName()));
        QCOMPARE(c->insertPolicy(), QComboBox::NoInsert);   // the lists are the program's
    }
    auto* alert = m_window->findChild<QComboBox*>(QStringLiteral("cmbAlert"));
    QStringList items;
    for (int i = 0; i < alert->count(); ++i)
        items << alert->itemText(i);
    // The alert choices must appear in exactly this order.
    QCOMPARE(items, QStringList({QStringLiteral("Never"), QStringLiteral("24 Hours"), QStringLiteral("48 Hours"),
                                 QStringLiteral("72 Hours"), QStringLiteral("Today"), QStringLiteral("7 Days"),
                                 QStringLiteral("14 Days"), QStringLiteral("21 Days")}));
}

void TestForm1Layout::tickedGroupsAreExclusiveButMayBeEmpty()
{
    auto act = [this](const char* name) { return m_window->findChild<QAction*>(QLatin1String(name)); };
    // In each group the first item is the default and must start ticked.
    const QList<QStringList> groups = {
        {QStringLiteral("mnuAutoPunctuation"), QStringLiteral("mnuManualPunctuation")},
        {QStringLiteral("mnuFormatUppercase"), QStringLiteral("mnuFormatSentenceCase"), QStringLiteral("MnuFormatNone")},
        {QStringLiteral("mnuBoxOn"), QStringLiteral("MnuBoxOff")},
        {QStringLiteral("mnuPrinterEntireReport"), QStringLiteral("mnuPrintTopSectionOnly"),
         QStringLiteral("mnuPrintBottomSectionOnly"), QStringLiteral("mnContractorReport")},
        {QStringLiteral("mnuFontsize10"), QStringLiteral("mnuFontsize12"), QStringLiteral("mnuFontsize14")},
        {QStringLiteral("mnuIncludefirstDay"), QStringLiteral("mnuDontIncludeFirstDay")},
        {QStringLiteral("mnuUSCanadianDollar"), QStringLiteral("mnuBritishPound"), QStringLiteral("mnuEuro"),
         QStringLiteral("Mnunone"), QStringLiteral("mnuSaudiArabia"), QStringLiteral("mnuSouthAfricaCurrency"),
         QStringLiteral("mnuSwedishKrona")},
    };
    for (const QStringList& group : groups) {
        // The defaults: the first item ticked.
        for (int i = 0; i < group.size(); ++i) {
            QAction* a = m_window->findChild<QAction*>(group.at(i));
            // Every item is checkable and is ticked only if it is first in its group.
            QVERIFY2(a->isCheckable() && a->isChecked() == (i == 0), qPrintable(group.at(i)));
            // Each item belongs to an action group holding exactly as many actions as the list
            // names.
            QVERIFY(a->actionGroup() && a->actionGroup()->actions().size() == group.size());
        }
    }

    // Choosing "None" after the krona leaves only "None" ticked.
    act("mnuSwedishKrona")->trigger();
    act("Mnunone")->trigger();
    QVERIFY(act("Mnunone")->isChecked());
    QVERIFY(!act("mnuSwedishKrona")->isChecked() && !act("mnuUSCanadianDollar")->isChecked());
    // A stored number outside the list ticks none.
    act("Mnunone")->setChecked(false);
    // After setChecked(false) on the ticked item, the group must report no checked action at all.
    QVERIFY(!act("Mnunone")->actionGroup()->checkedAction());

    // Duplicate checking starts ticked. The alert item starts unticked and is in no group, so it
    // toggles on its own.
    QVERIFY(act("mnuDupeWorkOrderCheck")->isChecked());
    QVERIFY(act("mnuAlertCheck")->isCheckable() && !act("mnuAlertCheck")->isChecked());
    QVERIFY(!act("mnuAlertCheck")->actionGroup());
}

void TestForm1Layout::hiddenStateStaysOutOfSightButTheSinkTakesFocus()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Each of these controls holds state and must stay hidden while the window is shown.
    for (const char* name : {"txtHiddenPropertyName", "LabelMainArray_17", "txtIfAdmin", "Text1", "Text2", "Text3",
                             "Picture1_0"})
        QVERIFY2(!qobject_cast<QWidget*>(one(QLatin1String(name)))->isVisible(), name);

    auto* sink = qobject_cast<QLineEdit*>(one(QStringLiteral("txtSetFocusToMe")));
    // The sink must be visible, since a hidden widget cannot take focus, yet read-only and 1×1 so
    // it can neither be edited nor seen.
    QVERIFY(sink->isVisible() && sink->isReadOnly());
    QCOMPARE(sink->size(), QSize(1, 1));
    // The sink must sit within 12 pixels of the bottom edge of the central widget.
    QVERIFY(sink->geometry().bottom() >= m_window->centralWidget()->height() - 12);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    sink->setFocus();
    // Focus arrives through events, so the check polls.
    QTRY_VERIFY(sink->hasFocus());
}

void TestForm1Layout::visibleControlsFitTheFixedWindow()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // 9300 / 15 is 620, the window's height in pixels. Equal minimum and maximum sizes mean the
    // window cannot be resized.
    QCOMPARE(m_window->height(), 9300 / 15);
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());

    // Every control with its hidden neighbours shown must still fit: nothing clipped, nothing squeezed.
    for (const char* name : {"Command1", "CkBilling", "CkFollowUp", "UpDown2", "Command2", "image1", "Image2",
                             "imgTenantCheck", "pcCheckMark"})
        qobject_cast<QWidget*>(one(QLatin1String(name)))->show();
    // Lets the layouts react to the controls just shown, so the geometries read below are current.
    QApplication::processEvents();
    QWidget* central = m_window->centralWidget();
    for (const QString& name : form1ControlNames()) {
        auto* w = qobject_cast<QWidget*>(one(name));
        // Skips hidden controls, controls outside the central widget, and the focus sink, whose
        // 1×1 size is checked in its own test.
        if (!w->isVisible() || !central->isAncestorOf(w) || name == QLatin1String("txtSetFocusToMe"))
            continue;
        // The control's rectangle in the central widget's coordinates must lie wholly inside that
        // widget.
        const QRect r(w->mapTo(central, QPoint(0, 0)), w->size());
        QVERIFY2(central->rect().contains(r), qPrintable(name));
        // A control whose size is fixed is exempt from the size-hint check; any other control must
        // be at least its minimumSizeHint in both width and height.
        const bool fixedSize = w->minimumSize() == w->maximumSize();
        QVERIFY2(fixedSize || (w->width() >= w->minimumSizeHint().width()
                               && w->height() >= w->minimumSizeHint().height()),
                 qPrintable(name));
    }
    const auto* description = qobject_cast<QWidget*>(one(QStringLiteral("txtWorkOrderToBeDone")));
    // The work-to-be-done box must be at least 120 pixels tall; the failure message shows the
    // height found.
    QVERIFY2(description->height() >= 120, qPrintable(QString::number(description->height())));
}

// The layout at its design size: on a screen that holds it (smaller ones scroll it, tested with the
// windows' fit).
TICKWELL_TEST_MAIN_ON_SCREEN(TestForm1Layout, 1366, 768)
#include "tst_form1layout.moc"
