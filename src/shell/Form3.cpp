/*
 * Manages the log-in users in UsersId of users.mdb through RecordWindow's browser, which calls
 * back here to show, clear, check, write and delete rows. Four boxes hold the Print, Add, Edit and
 * Administrator rights. rightsRule and nestRights keep higher rights resting on lower ones, and
 * m_inRule stops code-driven box changes from re-running those rules. The password-protection
 * state lives in the hidden Text4 flag and the Command4 caption; Exit writes it to every row.
 * While the window is open, the main window's exit is blocked.
 */
#include "shell/Form3.h"

#include "common/reports/ReportWindow.h"
#include "platform/Environment.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "common/Passwords.h"
#include "common/Program.h"
#include "common/Rights.h"
#include "common/reports/ReportFile.h"
#include "shell/Schema.h"
#include "shell/Users.h"
#include "common/reports/frmScreenForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString AddCaption = QStringLiteral("Add User");
const QString CancelCaption = QStringLiteral("Cancel");
const QString OffCaption = QStringLiteral("Turn Off Password");   // protection is on
const QString OnCaption = QStringLiteral("Turn On Password");     // protection is off
// Index 0 is empty so that Check1 to Check4 use the same index as their column.
const char* const RightColumns[5] = {nullptr, "Print", "Add", "Edit", "Administrator"};
const QString ReportTitle = QStringLiteral("Complete list of All Velmora Users & Permissions");

void info(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Information)
{
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, icon, title);
}

} // namespace

Form3::Form3(MainContext& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
    , m_mainAlive(&main.changes())
{
    using Widgets::named;
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("User ID Setup"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* menus = new QMenuBar(this);
    QMenu* reports = menus->addMenu(QStringLiteral("Reports"));
    reports->menuAction()->setObjectName(QStringLiteral("mnuReports"));
    QAction* all = reports->addAction(QStringLiteral("All Users && Passwords"));
    all->setObjectName(QStringLiteral("mnuAll"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    auto* grid = new QGridLayout;
    m_name = named(new QLineEdit(this), "Text1", "Enter User Name here. Not case sensitive.");
    // Names and passwords are limited to 11 characters on entry.
    m_name->setMaxLength(11);
    m_password = named(new QLineEdit(this), "Text2", "Enter User Password here. Not case sensitive.");
    m_password->setMaxLength(11);
    m_password->setEchoMode(QLineEdit::Password);
    auto* nameLabel = new QLabel(QStringLiteral("User Name"), this);
    nameLabel->setBuddy(m_name);
    auto* passwordLabel = new QLabel(QStringLiteral("User Password"), this);
    passwordLabel->setBuddy(m_password);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    layout->addLayout(grid);

    auto* frame = named(new QGroupBox(QStringLiteral("Permissions"), this), "Frame1",
                        "Click the permissions you want to grant to this user");
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    auto* rights = new QHBoxLayout(frame);
    const char* captions[5] = {nullptr, "&Print", "&Add ", "&Edit", "A&dministrator"};
    const char* tips[5] = {nullptr, "Click here to give the user Print permissions", "Click here to give user Add permissions",
                           "Click here to give user Edit permissions", "Click here to give user Administrator permissions"};
    for (int i = 1; i <= 4; ++i) {
        m_check[i] = named(new QCheckBox(QString::fromLatin1(captions[i]), frame), qPrintable(QStringLiteral("Check%1").arg(i)), tips[i]);
        rights->addWidget(m_check[i]);
        // On the state, not the click: a screen reader's toggle and a key change it without a click.
        connect(m_check[i], &QCheckBox::toggled, this, [this, i](bool nowTicked) { rightsRule(i, !nowTicked); });
    }
    // Lets eventFilter insist on the Print right when the focus leaves Check1.
    m_check[1]->installEventFilter(this);
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    ButtonsDesign names;
    names.back = {"Command5", "<", "Click here to move to the previous record"};
    names.addNew = {"Command2", "Add User", "Click to Add a New User"};
    names.update = {"Command7", "Update", "Click To Update The Current Record"};
    names.remove = {"Command3", "De&lete", "Click to Delete the User above"};
    names.exit = {"Command1", "Exit", "Click to Exit"};
    names.next = {"Command6", ">", "Click here to move to the next record"};
    names.exitCloses = false;   // Exit writes the protection first
    const Buttons b = makeButtons(names);
    m_prev = b.back;
    m_add = b.addNew;
    m_update = b.update;
    m_delete = b.remove;
    m_exit = b.exit;
    m_next = b.next;
    m_protect = named(new QPushButton(OffCaption, this), "Command4", "Click here to toggle Password protection On & Off");
    Widgets::tabOrder({m_prev, m_add, m_update, m_delete, m_exit, m_protect, m_next});
    for (QPushButton* b : {m_prev, m_add, m_update, m_delete, m_exit, m_protect, m_next})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    m_flag = Widgets::focusSink(this, "Text4");   // holds the flag and takes the focus; not for reading
    layout->addWidget(m_flag);

    // Both boxes turn upper case as typed, and again when editing ends, covering pasted or
    // otherwise set text.
    for (QLineEdit* box : {m_name, m_password}) {
        Widgets::upperAsTyped(box);
        connect(box, &QLineEdit::editingFinished, box, [box] { box->setText(box->text().toUpper()); });
    }
    connect(m_protect, &QPushButton::clicked, this, &Form3::Command4_Click);
    connect(m_exit, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(all, &QAction::triggered, this, &Form3::mnuAll_Click);

    Widgets::paintBackground(this, main.backgroundColor);

    RecordBrowser::Design d;
    d.table = QStringLiteral("UsersId");
    d.orderBy = QStringLiteral("UserId");
    d.addCaption = AddCaption;
    d.addTip = QStringLiteral("Click to Add a New User");
    d.cancelTip = QStringLiteral("Click here to cancel the new User");
    d.notSavedTitle = QStringLiteral("User Not Saved");
    RecordBrowser::Controls c = controlsFor(b, m_flag);
    // Without a browser update connection, the handler below can refill the window after a
    // successful update.
    c.update = nullptr;   // connected below
    // Protection cannot be toggled while a new user is being entered.
    c.disabledWhileAdding << m_protect;
    RecordBrowser::Hooks h;
    h.fillfields = [this](const Recordset& rs) { showRow(rs); };
    h.clearFields = [this] { clearBoxes(); };
    h.startNew = [this] {
        clearBoxes();
        m_name->setFocus();
    };
    h.canUpdate = [this] { return mayUpdate(); };
    h.writeFields = [this](Recordset& rs) { writeRow(rs); };
    h.canRemove = [this] { return mayDelete(); };
    setUpRecords(d, c, h);
    // Update shows the row as stored afterwards: the password box empty again.
    connect(m_update, &QPushButton::clicked, this, [this] {
        if (browser().update())
            fillfields();
    });

    // The main window cannot exit while user setup is open. The destructor gives exit back only
    // while m_mainAlive still tests true, so it does not touch a main context that is gone.
    m_main.setExitAllowed(false);
    m_db.open(Environment::installFile(QStringLiteral("users.mdb")));
    // The schema is brought up to date before the browser reads the table and shows the first row,
    // which is what sets m_flag.
    migrateIfOurs(m_db, usersSchemaSteps());
    browser().open(m_db);
    // The protection state starts as the first user's flag says.
    const bool off = m_flag->text() == QLatin1String("off");
    // The caption names the action, so a flag of "off" shows "Turn On Password".
    m_protect->setText(off ? OnCaption : OffCaption);
    m_protect->setToolTip(off ? QStringLiteral("Click to turn On Password Protection")
                              : QStringLiteral("Click to turn Off Password Protection"));
    Widgets::centreOnScreen(this);
}

Form3::~Form3()
{
    if (m_mainAlive)
        m_main.setExitAllowed(true);
}

// Null columns leave their boxes unchanged. The password box is always emptied, because only a
// hash of the password is stored.
void Form3::showRow(const Recordset& rs)
{
    if (!rs.value(QStringLiteral("UserNum")).isNull())
        m_flag->setText(rs.text(QStringLiteral("UserNum")).trimmed());
    if (!rs.value(QStringLiteral("UserId")).isNull())
        m_name->setText(rs.text(QStringLiteral("UserId")).trimmed());
    m_password->clear();
    bool r[5] = {};
    for (int i = 1; i <= 4; ++i)
        r[i] = rs.value(QString::fromLatin1(RightColumns[i])).toInt() != 0;
    setChecks(r[1], r[2], r[3], r[4]);   // as stored: showing a row applies no rule
}

void Form3::clearBoxes()
{
    m_name->clear();
    m_password->clear();
    setChecks(false, false, false, false);
}

// Sets the boxes with the rules switched off, since each setChecked fires toggled. The previous
// m_inRule value is restored rather than cleared, so calling this from inside rightsRule keeps the
// rules off until rightsRule ends.
void Form3::setChecks(bool print, bool add, bool edit, bool admin)
{
    const bool states[5] = {false, print, add, edit, admin};
    const bool wasInRule = std::exchange(m_inRule, true);
    for (int i = 1; i <= 4; ++i)
        m_check[i]->setChecked(states[i]);
    m_inRule = wasInRule;
}

// Each right implies the ones below it. Example: only Edit ticked gives Edit, Add and Print, with
// Administrator off; Administrator alone gives all four.
void Form3::nestRights()
{
    const bool admin = m_check[4]->isChecked();
    const bool edit = admin || m_check[3]->isChecked();
    const bool add = edit || m_check[2]->isChecked();
    setChecks(add || m_check[1]->isChecked(), add, edit, admin);
}

qint64 Form3::rowCount()
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId")).toLongLong();
}

qint64 Form3::adminCount()
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId WHERE Administrator <> 0")).toLongLong();
}

// Reads the current stored row, not the box. It is false while adding or when no row is current.
bool Form3::storedIsAdmin()
{
    const Recordset* rs = browser().recordset();
    return !browser().isAdding() && rs && !rs->isEmpty() && !rs->bof() && !rs->eof()
           && rs->value(QStringLiteral("Administrator")).toInt() != 0;
}

// Derived from the caption: "Turn On Password" means protection is off, so the flag is "off".
QString Form3::protectionFlag() const
{
    return m_protect->text() == OnCaption ? QStringLiteral("off") : QStringLiteral("on");
}

// Names are compared after Users::normalised. While editing, a typed name matching the row's own
// stored name is not a clash, so "bob" on the row "BOB" is accepted. Otherwise every stored name
// is scanned.
bool Form3::nameTaken(const QString& name)
{
    const QString typed = Users::normalised(name);
    if (!browser().isAdding() && Users::normalised(browser().recordset()->text(QStringLiteral("UserId"))) == typed)
        return false;   // the user keeps its own name
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT UserID FROM UsersID ORDER BY UserId"));
    while (q.next()) {
        if (Users::normalised(q.value(0).toString()) == typed)
            return true;
    }
    return false;
}

bool Form3::mayUpdate()
{
    // Whatever ticked the boxes, a right is never stored without the rights it stands on.
    nestRights();
    // The name is stored trimmed and upper case. The password is checked in the same normalised
    // form that writeRow hashes.
    const QString name = m_name->text().trimmed().toUpper();
    const QString password = Users::normalised(m_password->text());
    // Blanks only are no password: the log-in trims what is typed and could never match it.
    if (!requireText(name, m_name, QStringLiteral("User Name")) || !requireText(password, m_password, QStringLiteral("Password")))
        return false;
    try {
        // A taken name, whatever its case, would leave one of the two users unable to log in.
        if (nameTaken(name)) {
            info(QStringLiteral("You already have a user with the UserName (") + name + QStringLiteral("). Please try again."),
                 QStringLiteral("Duplicate Record Detected"));
            m_flag->setFocus();
            return false;
        }
        // After nestRights, any ticked right also ticks Print, so this fails only when all four
        // boxes are empty.
        const bool any = m_check[1]->isChecked() || m_check[2]->isChecked() || m_check[3]->isChecked() || m_check[4]->isChecked();
        if (!any) {
            info(QStringLiteral("You need to set some permissions for this user first."), QStringLiteral("Permissions Not Set"));
            m_flag->setFocus();
            return false;
        }
        // Unticking Administrator on the only stored administrator is refused.
        if (storedIsAdmin() && !m_check[4]->isChecked() && adminCount() <= 1) {
            info(QStringLiteral("You attempted to remove the Administrator rights of the last User with Administrator rights. If this "
                                "was done you would be locked out Velmora Software forever if password protection is turned on, "
                                "therefore this action won't be performed."),
                 QStringLiteral("Error - Can't Change This User"), MsgIcon::Critical);
            // All four boxes are ticked again, because Administrator stands on the three below it.
            setChecks(true, true, true, true);
            m_flag->setFocus();
            return false;
        }
    } catch (const VbError& e) {
        info(QStringLiteral("The user was not saved: ") + e.description(), QStringLiteral("User Not Saved"), MsgIcon::Critical);
        return false;
    }
    return true;
}

// Stores the normalised password only as its hash. Each written row also takes the current
// protection flag, so a new user matches the others.
void Form3::writeRow(Recordset& rs)
{
    rs.setValue(QStringLiteral("UserId"), m_name->text().trimmed().toUpper());
    rs.setValue(QStringLiteral("UserPassword"), Passwords::hash(Users::normalised(m_password->text())));
    rs.setValue(QStringLiteral("UserNum"), protectionFlag());
    for (int i = 1; i <= 4; ++i)
        rs.setValue(QString::fromLatin1(RightColumns[i]), m_check[i]->isChecked() ? 1 : 0);
}

// Example: with two users of whom one is an administrator, deleting the administrator fails
// because adminCount is 1, and deleting the other user passes because rows is 2. A lone user can
// never be deleted.
bool Form3::mayDelete()
{
    try {
        const qint64 rows = rowCount();
        // The stored row decides, not the box: an unticked box on screen does not make a user less of an administrator.
        if ((storedIsAdmin() || m_check[4]->isChecked()) && (rows <= 1 || adminCount() <= 1)) {
            info(QStringLiteral("You attempted to delete the last User with Administrator rights. If this was done you would be locked "
                                "out Velmora Software forever if password protection is turned on, therefore this action won't be "
                                "performed. Instead try changing the user name and password. "),
                 QStringLiteral("Error - Can't Delete This User"), MsgIcon::Critical);
            return false;
        }
        if (rows <= 1) {
            info(QStringLiteral("You must have at least one user in Database. Note: At least one user with administrative rights must "
                                "remain in the database."),
                 Program::title(), MsgIcon::Critical);
            return false;
        }
    } catch (const VbError& e) {
        info(QStringLiteral("The user was not deleted: ") + e.description(), QStringLiteral("User Not Deleted"), MsgIcon::Critical);
        return false;
    }
    return true;
}

// Runs on each person-driven toggle, and returns at once for the changes setChecks makes. The
// boxes are read after the toggle, so before[index] restores the state the click changed.
void Form3::rightsRule(int index, bool wasTicked)
{
    if (m_inRule)
        return;
    m_inRule = true;
    const auto done = qScopeGuard([this] { m_inRule = false; });   // a failed count must not leave the rules off
    // The name and password boxes are uppercased here as well, whenever a right box changes.
    m_name->setText(m_name->text().toUpper());
    m_password->setText(m_password->text().toUpper());
    const bool print = m_check[1]->isChecked(), add = m_check[2]->isChecked(), edit = m_check[3]->isChecked();
    bool before[5] = {false, print, add, edit, m_check[4]->isChecked()};
    before[index] = wasTicked;   // the box has toggled already
    // While editing with only one stored user, any change forces all four rights back on.
    if (!browser().isAdding() && rowCount() <= 1) {
        setChecks(true, true, true, true);
        info(QStringLiteral("The Last User must have ADMIN right$. If this was done you would be locked out Velmora Software forever, "
                            "therefore this action won't be performed. Instead try changing user name and password. "),
             QStringLiteral("Error - Can't Change User"), MsgIcon::Critical);
        m_flag->setFocus();
        return;
    }
    // Entry 0 only fills the slot so that the box index picks its right.
    static const Rights::Right boxes[5] = {Rights::Right::Print, Rights::Right::Print, Rights::Right::Add, Rights::Right::Edit,
                                           Rights::Right::Administrator};
    if (index >= 1 && index <= 4) {
        Rights b;
        b.print = before[1];
        b.add = before[2];
        b.edit = before[3];
        b.administrator = before[4];
        // afterRightClicked decides the new set from the rights before the click, the right
        // clicked and whether it was ticked, and setChecks shows the result without re-running the
        // rule.
        const Rights r = afterRightClicked(b, boxes[index], wasTicked);
        setChecks(r.print, r.add, r.edit, r.administrator);
        if (index == 4 && !wasTicked)
            info(QStringLiteral("By making this user an administrator you allow them to edit all passwords and control password "
                                "protection."),
                 Program::title());
    }
}

// Only flips the caption and the flag; nothing is stored until Exit writes the flag to every row,
// or a saved row takes it through writeRow.
void Form3::Command4_Click()
{
    if (m_protect->text() == OffCaption) {
        m_flag->setText(QStringLiteral("off"));
        info(QStringLiteral("To Complete turning Off Password protection you must close and restart Velmora Software. If networked close "
                            "any running copies and restart."),
             QStringLiteral("Velmora Software - Password protection turned Off"));
        m_protect->setText(OnCaption);
    } else {
        m_protect->setText(OffCaption);
        m_flag->setText(QStringLiteral("on"));
        info(QStringLiteral("To Complete turning On Password protection you must close and restart Velmora Software. If networked close "
                            "any running copies and restart."),
             QStringLiteral("Velmora Software  - Password protection turned On"));
    }
    m_flag->setFocus();
}

void Form3::Command1_Click()
{
    // Exit does nothing while a new user is being entered.
    if (browser().isAdding())
        return;
    try {
        // Every row gets the same flag in one transaction. If it fails, the window stays open and
        // exit stays blocked.
        Database::WriteTransaction t(m_db);
        m_db.exec(QStringLiteral("UPDATE UsersId SET UserNum = ?"), {protectionFlag()});
        t.commit();
    } catch (const VbError& e) {
        info(QStringLiteral("The password protection setting was not saved: ") + e.description(), QStringLiteral("Not Saved"),
             MsgIcon::Critical);
        return;
    }
    m_main.setExitAllowed(true);
    close();
    m_main.focusSink();
}

// Lists every user by name with their four rights shown as Yes or No, each value at column 28. The
// heading states protection from the first user's UserNum, trimmed and uppercased, so "on" shows
// as "ON".
void Form3::mnuAll_Click()
{
    Widgets::WaitCursor wait;
    frmScreenForm::unloadViewer();
    try {
        // "Add" is quoted because ADD is an SQL keyword.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT UserId, UserNum, Print, \"Add\", Edit, Administrator FROM UsersId ORDER BY UserId"));
        ReportHead head(m_main.strCompanyName, ReportTitle, m_main.strDateFormat);
        const QString first = m_db.scalar(QStringLiteral("SELECT UserNum FROM UsersId ORDER BY UserId LIMIT 1")).toString();
        head.beforeDate << QStringLiteral("User & Password Protection is Turned ") + first.trimmed().toUpper();
        ReportFile report;
        report.writeHead(head);
        const auto yesNo = [](const QVariant& v) { return v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"); };
        while (q.next()) {
            report.writeLine({QStringLiteral("User Name:"), ReportFile::tab(28, q.value(0).toString().trimmed())});
            report.writeLine({QStringLiteral("Print Permission:"), ReportFile::tab(28, yesNo(q.value(2)))});
            report.writeLine({QStringLiteral("Add Permission:"), ReportFile::tab(28, yesNo(q.value(3)))});
            report.writeLine({QStringLiteral("Edit Permission:"), ReportFile::tab(28, yesNo(q.value(4)))});
            report.writeLine({QStringLiteral("Administrator Permission:"), ReportFile::tab(28, yesNo(q.value(5)))});
            report.endRecord();
        }
        report.writeFoot(2);
        const ReportOutput out = report.close();
        ReportView view;
        view.workOrders = view.hint = false;
        view.fontSize = out.fontSize;
        frmScreenForm::showReport(ReportTitle, view);
    } catch (const VbError& e) {
        info(e.description(), ReportTitle, MsgIcon::Critical);
    }
}

bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    // Only a person leaving Check1 with Print unticked triggers this, and not while a rule is
    // setting the boxes. Print is ticked again, the other rights are kept, and the event still
    // goes to the base filter.
    if (watched == m_check[1] && event->type() == QEvent::FocusOut && LeaveWatch::byPerson(event) && !m_check[1]->isChecked()
        && !m_inRule) {
        Dialogs::instance().msgBox(QStringLiteral("You must Grant at least Print rights to this user."), MsgButtons::OKOnly, MsgIcon::None,
                                   Program::title());
        setChecks(true, m_check[2]->isChecked(), m_check[3]->isChecked(), m_check[4]->isChecked());
        m_name->setFocus();
    }
    return RecordWindow::eventFilter(watched, event);
}

void Form3::closeEvent(QCloseEvent* event)
{
    // The database closes only if the base class accepted the close; a refused close leaves the
    // window working.
    RecordWindow::closeEvent(event);
    if (event->isAccepted())
        m_db.close();
}

void installUserAccounts(Form1& main)
{
    ReportCaptions::add(QStringLiteral("Complete list of All Velmora Users & Permissions"), QStringLiteral("Form3"), QStringLiteral("Text4"));
    WindowRegistry::instance().closeForSearch(QStringLiteral("Form3"));
    WindowRegistry::instance().closeForSearch(QStringLiteral("Form4"));
    Form1* owner = &main;
    // The factory keeps a pointer to the main window, so every Form3 it makes works on that same
    // context.
    WindowRegistry::instance().registerWindow(QStringLiteral("Form3"), [owner] { return new Form3(*owner); });
    // The User Setup menu entry opens Form4's change-user-info window, not this one.
    if (QAction* a = main.action(QStringLiteral("mnuUserSetup")))
        QObject::connect(a, &QAction::triggered, &main, [owner] { Form4::openChangeUserInfo(owner->backgroundColor); });
}
