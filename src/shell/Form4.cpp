/*
 * Runs the log-in dialog in one of two roles, told apart only by the window title. The constructor
 * builds the name and password boxes and a hidden panel that holds the first user row. load() sets
 * the colours, fills the log-out list, opens users.mdb, copies that row and starts a short timer.
 * Timer1_Timer then either skips the log-in or shows it. Command1_Click checks the name and
 * password with Users::find: in the log-in role it opens the main window with the account's
 * rights, in the other role the user accounts window. m_users and m_rs stay open until
 * closeDatabase runs, on close or destruction.
 */
#include "shell/Form4.h"

#include "platform/Environment.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "common/Keys.h"
#include "shell/MainSettings.h"
#include "shell/Schema.h"
#include "common/Program.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

namespace {

// isLogInRole compares the title with LogInCaption, so these strings are also the role marker;
// changing a caption changes how the role is detected.
const QString LogInCaption = QStringLiteral("Log In");
const QString ChangeCaption = QStringLiteral("Change User Info");

} // namespace

Form4::Form4(QWidget* parent)
    : QDialog(parent)
{
    // openChangeUserInfo uses this same name when it unloads "Form4" from the window registry.
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(LogInCaption);
    // Each close() deletes the dialog, so a fresh Form4 is built for every use.
    setAttribute(Qt::WA_DeleteOnClose);
    // With CustomizeWindowHint and no close-button hint the title bar has no close button, so the
    // window is left through Exit or a log-in.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);

    auto* grid = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("User Name"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("User Password"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Eleven characters is the same limit InstallFolder::make puts on the administrator's name and
    // password.
    Text1->setMaxLength(11);
    Text1->setToolTip(QStringLiteral("Enter User Name here. Not case sensitive."));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(11);
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setToolTip(QStringLiteral("Enter User Password here. Not case sensitive."));
    label1->setBuddy(Text1);
    label2->setBuddy(Text2);
    Command1 = new QPushButton(QStringLiteral("&Log In"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Click to Log In"));
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Click To Exit Velmora Without Logging In"));
    // Neither button is auto-default, so Enter in the name box presses nothing; only the password
    // box's returnPressed (below) logs in.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    Check5 = new QCheckBox(QStringLiteral("Enable Log Out Timer"), this);
    Check5->setObjectName(QStringLiteral("Check5"));
    Check5->setToolTip(QStringLiteral("Click here to enable Log Out Timer then choose the amount below"));
    cmbLogOutSelection = new QComboBox(this);
    cmbLogOutSelection->setObjectName(QStringLiteral("cmbLogOutSelection"));
    // Typed text never becomes a new entry; Command1_Click maps it back to an index or falls back
    // to the current one.
    cmbLogOutSelection->setEditable(true);
    cmbLogOutSelection->setInsertPolicy(QComboBox::NoInsert);
    cmbLogOutSelection->setToolTip(QStringLiteral("Click here to choose the Log Out Timer time amount"));
    auto* timerLabel = new QLabel(QStringLiteral("Log Out &Time"), this);
    timerLabel->setBuddy(cmbLogOutSelection);

    grid->addWidget(label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Command2, 2, 1);
    grid->addWidget(Check5, 3, 0, 1, 2);
    grid->addWidget(timerLabel, 4, 0);
    grid->addWidget(cmbLogOutSelection, 4, 1);

    // The current row's values, kept out of sight; the password column is never among them.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("hiddenState"));
    hidden->hide();
    Text3 = new QLineEdit(hidden);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text5 = new QLineEdit(hidden);
    Text5->setObjectName(QStringLiteral("Text5"));
    // The hidden boxes follow the row's Print, Add, Edit and Administrator columns in that order,
    // as Check1 to Check4; fillfields sets them and nobody can change them.
    const char* rights[] = {"&Print", "&Add", "&Edit", "A&dministrator"};
    QCheckBox** boxes[] = {&Check1, &Check2, &Check3, &Check4};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(QString::fromLatin1(rights[i]), hidden);
        (*boxes[i])->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        (*boxes[i])->setEnabled(false);
    }

    // Letters are entered in upper case, as the stored names and passwords are.
    for (QLineEdit* e : {Text1, Text2}) {
        // setText would move the cursor to the end, so the position is put back: typing "b" at
        // position 1 of "AC" gives "ABC" with the cursor still after the B.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString upper = t.toUpper();
            if (upper != t) {
                const int pos = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(pos);
            }
        });
        // A last upper-case pass when editing ends, whatever way the text got there.
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(e->text().toUpper()); });
    }
    connect(Text2, &QLineEdit::returnPressed, this, &Form4::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    // The box writes straight into a main window that already exists. At start-up there is none,
    // and openMainWindow sets LogMeOut instead.
    connect(Check5, &QCheckBox::toggled, this, [](bool on) {
        if (Form1* main = mainWindow())
            main->LogMeOut = on;
    });

    // The 55 ms single-shot timer is started at the end of load, so Timer1_Timer makes its
    // decision from the event loop after load has returned.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(55);
    connect(m_timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
}

Form4::~Form4()
{
    // closeEvent also calls closeDatabase; this call covers a window destroyed without being
    // closed.
    closeDatabase();
}

bool Form4::isLogInRole() const
{
    return windowTitle() == LogInCaption;
}

void Form4::setChangeUserInfoRole()
{
    // The title change is the whole role switch; no other state records it.
    setWindowTitle(ChangeCaption);
    // The log-out timer controls are not part of this role.
    Check5->hide();
    cmbLogOutSelection->hide();
    // The timer label has no object name, so it is found through its buddy.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == cmbLogOutSelection)
            label->hide();
    }
    // Shrinks the dialog to the controls still shown.
    adjustSize();
}

void Form4::openChangeUserInfo(long backgroundColour)
{
    WindowRegistry& windows = WindowRegistry::instance();
    for (const char* name : {"frmScreenForm", "Form2", "Form4"})
        windows.unload(QString::fromLatin1(name));
    // If unloading Form3 fails, that window stayed open, so it is brought forward and no log-in
    // window is made.
    if (!windows.unload(QStringLiteral("Form3"))) {
        windows.show(QStringLiteral("Form3"));
        return;
    }
    // The log-in window takes its colour from the setting.
    Settings::put(CommonKeys::BackgroundColor, QString::number(backgroundColour & 0xFFFFFF));
    auto* login = new Form4;
    windows.add(login, WindowRegistry::Activity::Silent);
    // The role is set before load, so a failed load closes only this window instead of ending the
    // program, and the timer does not skip the log-in.
    login->setChangeUserInfoRole();
    // On false, load has already closed the window or ended the program.
    if (!login->load())
        return;
    login->show();
    login->raise();
    login->activateWindow();
    login->Text1->setFocus();
}

void Form4::closeDatabase()
{
    m_rs.reset();
    m_users.close();
}

bool Form4::load()
{
    const QColor colour = Vb::colorFromNumber(quint32(readBackgroundColour()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Button, colour);
    setPalette(pal);
    // Without autofill the Window colour in the palette would not be painted behind the controls.
    setAutoFillBackground(true);
    WindowRegistry::instance().unload(QStringLiteral("frmTip"));

    // The stored value is a list index from 0 to 29; anything outside that, or a value that cannot
    // be read, selects the first entry (1 minute).
    int index = settingNumber(Settings::get(ShellKeys::LogOutTimer), 0);
    if (index < 0 || index > 29)
        index = 0;
    cmbLogOutSelection->clear();
    for (int i = 1; i <= 30; ++i)
        cmbLogOutSelection->addItem(i < 10 ? QStringLiteral("%1  Minute Log Out").arg(i) : QStringLiteral("%1 Minute Log Out").arg(i));
    cmbLogOutSelection->setCurrentIndex(index);

    try {
        m_users.open(Environment::installFile(QStringLiteral("users.mdb")));
        // An upgrade that did not run is only reported; the load goes on with the file as it is.
        if (const QString why = migrateIfOurs(m_users, usersSchemaSteps()); !why.isEmpty())
            Dialogs::instance().msgBox(notUpgradedText(QStringLiteral("users.mdb"), why), MsgButtons::OKOnly, MsgIcon::Exclamation,
                                       QStringLiteral("users.mdb Not Upgraded"));
        try {
            Users::protectPlainTextPasswords(m_users);
        } catch (const VbError&) {
            // A read-only or busy file: its plain rows still match until a later start rewrites them.
        }
        // Rows come in UserId order, so fillfields reads the same first row that InstallFolder's
        // protection check selects.
        m_rs = std::make_unique<Recordset>(m_users, QStringLiteral("UsersId"), QString(), QVariantList{}, QStringLiteral("UserId"));
        fillfields();
    } catch (const VbError& e) {
        closeDatabase();
        const bool loggingIn = isLogInRole();
        // ObjectNotSet is reported as missing folder rights; any other failure as the file being
        // open in another program.
        if (e.number() == VbError::ObjectNotSet) {
            Dialogs::instance().msgBox(Program::foldersRightsText(), MsgButtons::OKOnly, MsgIcon::Critical, Program::foldersRightsTitle(5));
        } else {
            Dialogs::instance().msgBox(Program::openByAnotherText(), MsgButtons::OKOnly, MsgIcon::Critical,
                                       QStringLiteral("Opened Database File"));
        }
        // Over a running main window only this window goes: ending the program here would drop
        // whatever is being typed there.
        if (loggingIn)
            Program::end();
        else
            close();
        return false;
    }
    // Centring and the timer are reached only after a successful open.
    Widgets::centreOnScreen(this);
    m_timer1->start();
    return true;
}

void Form4::fillfields()
{
    try {
        // A missing recordset is raised as ObjectNotSet, which the handler below treats as a
        // missing database.
        if (!m_rs)
            raiseVbError(VbError::ObjectNotSet);
        // An empty table leaves the hidden boxes blank, and Timer1_Timer then sees no users.
        if (m_rs->eof())
            return;
        // A column that cannot be read is passed over; no row or no database ends the copy.
        auto read = [this](const char* column) -> QVariant {
            try {
                return m_rs->value(QString::fromLatin1(column));
            } catch (const VbError& e) {
                // Only these two errors end the whole copy; any other column error yields a null
                // value, so that box keeps its previous content.
                if (e.number() == VbError::ObjectNotSet || e.number() == VbError::NoCurrentRecord)
                    throw;
                return QVariant();
            }
        };
        auto text = [&read](QLineEdit* box, const char* column) {
            const QVariant v = read(column);
            if (!v.isNull())
                box->setText(v.toString().trimmed());
        };
        text(Text3, "UserId");
        text(Text5, "UserNum");
        auto right = [&read](QCheckBox* box, const char* column) {
            const QVariant v = read(column);
            if (!v.isNull())
                box->setChecked(v.toInt() != 0);
        };
        right(Check1, "Print");
        right(Check2, "Add");
        right(Check3, "Edit");
        right(Check4, "Administrator");
    } catch (const VbError& e) {
        // Other errors, such as NoCurrentRecord, end the copy silently and can leave the boxes
        // partly filled.
        if (e.number() != VbError::ObjectNotSet)
            return;
        Dialogs::instance().msgBox(Program::foldersRightsText(), MsgButtons::OKOnly, MsgIcon::Critical, Program::foldersRightsTitle(6));
        // The role is read before close() so the start-up check below still sees it.
        const bool loggingIn = isLogInRole();
        close();
        // At start-up this window is the only one: without it nothing would be left to end the program.
        if (loggingIn && !mainWindow())
            Program::end();
    }
}

void Form4::Timer1_Timer()
{
    m_timer1->stop();
    // In the change role openChangeUserInfo shows the window itself.
    if (!isLogInRole())
        return;
    // With no user row at all nobody could ever log in: such a folder runs unprotected, as a
    // fresh one does, until the user accounts window adds someone.
    const bool noUsers = !m_rs || m_rs->isEmpty();
    // The flag comes from the first row's UserNum, trimmed, and must be exactly lower-case "off":
    // "OFF" or "on" both keep the log-in.
    if (Text5->text() == QLatin1String("off") || noUsers) {
        Text1->clear();
        Text2->clear();
        // With no account, openMainWindow writes no rights and leaves LogMeOut false.
        openMainWindow(nullptr);
        return;
    }
    show();
    raise();
    activateWindow();
    Text1->setFocus();
}

void Form4::failed(const QString& text)
{
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Log-In Failed"));
    // Both boxes are cleared, so a retry starts from empty fields.
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
}

void Form4::Command1_Click()
{
    // Both values are trimmed and upper-cased and written back, e.g. " bob " becomes "BOB",
    // matching how make stores names.
    const QString name = Text1->text().trimmed().toUpper();
    const QString password = Text2->text().trimmed().toUpper();
    Text1->setText(name);
    Text2->setText(password);
    // Either box empty: a message, both boxes cleared, and no lookup.
    if (name.isEmpty() || password.isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("Both text boxes must be completed."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   Program::title());
        Text1->clear();
        Text2->clear();
        Text1->setFocus();
        return;
    }
    try {
        if (!isLogInRole()) {
            // The extra true is passed only in this role, whose failure text asks for
            // administrative rights.
            const std::optional<Users::Account> m = Users::find(m_users, name, password, true);
            if (!m) {
                failed(QStringLiteral("The User Name: (") + name
                       + QStringLiteral(") does not exist, or you don't have Administrative rights. You must have administrative rights "
                                        "in order to change user information. Please try again. If you still can't log In please "
                                        "consult your administrator."));
                return;
            }
            Dialogs::instance().msgBox(QStringLiteral("You have successfully Logged in as ") + m->userId, MsgButtons::OKOnly, MsgIcon::None,
                                       QStringLiteral("Successfull Log-In"));
            // The log-in window closes first, then the user accounts window is shown from the
            // registry.
            close();
            WindowRegistry::instance().show(QStringLiteral("Form3"));   // the user accounts window, once it is built
            return;
        }
        const std::optional<Users::Account> m = Users::find(m_users, name, password);
        if (!m) {
            failed(QStringLiteral("The User Name: (") + name
                   + QStringLiteral(") does not exist. Please try again. If you still can't log In please consult your administrator."));
            return;
        }
        if (Check5->isChecked()) {
            // Text typed into the list that matches no entry keeps the last valid choice.
            int index = cmbLogOutSelection->findText(cmbLogOutSelection->currentText(), Qt::MatchExactly);
            if (index < 0)
                index = qBound(0, cmbLogOutSelection->currentIndex(), 29);
            const int minutes = index + 1;
            Dialogs::instance().msgBox(
                QStringLiteral("You have successfully Logged in as ") + m->userId + QStringLiteral(".\r\n\r\nYou have also enabled the Log Out timer for ")
                    + QString::number(minutes)
                    + (minutes == 1 ? QStringLiteral(" minute. Velmora will log you out after this amount of time of inactivity to secure your Log-In user name.")
                                    : QStringLiteral(" minutes. Velmora will log you out after this amount of time of inactivity to secure your Log-In user name.")),
                MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Successfull Log-In"));
            // The index is saved so the next load selects it again.
            Settings::put(ShellKeys::LogOutTimer, QString::number(index));
            // Passed to the main window as bytTimerSelection; stays 0 when the box is not ticked.
            m_timerMinutes = minutes;
        } else {
            Dialogs::instance().msgBox(QStringLiteral("You have successfully Logged in as ") + m->userId, MsgButtons::OKOnly, MsgIcon::None,
                                       QStringLiteral("Successfull Log-In"));
        }
        // The pointer refers to the value inside the optional and is used only until
        // openMainWindow returns.
        openMainWindow(&*m);
    } catch (const VbError& e) {
        // ObjectNotSet means users.mdb is missing: the database is closed and the program ends.
        if (e.number() == VbError::ObjectNotSet) {
            Dialogs::instance().msgBox(
                QStringLiteral("The Database file Users.mdb could not be found in the Velmora Software folder. Locate this database file "
                               "and place it along with database file work.mdb into the Velmora Software folder. This Program will now "
                               "Close."),
                MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Velmora Software - Critical Error"));
            closeDatabase();
            Program::end();
            close();
        }
        // Any other failure ends the click without a message.
    }
}

void Form4::openMainWindow(const Users::Account* user)
{
    Text1->clear();
    Text2->clear();
    // The main window is registered before its load, so mainWindow() can find it.
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    // A log-out timer needs both the ticked box and a real account; an unprotected start never
    // gets one.
    main->LogMeOut = Check5->isChecked() && user;
    main->bytTimerSelection = m_timerMinutes;
    // Hidden before the main window loads; closed only after the rights are written.
    hide();
    // The load clears the rights boxes; the user's rights are written after it.
    if (!main->load()) {
        close();
        return;
    }
    if (user) {
        // Rights takes the name, then administrator, print, add and edit, in this order.
        main->setRights(Rights{user->userId, user->admin, user->print, user->add, user->edit});
        main->fncSetPermissions();
    }
    // This deletes only the log-in window; the main window stays in the registry.
    close();
}

void Form4::Command2_Click()
{
    // The role is read before close(), as in fillfields.
    const bool loggingIn = isLogInRole();
    close();
    // The program ends only at start-up with no main window; in the change role only this window
    // closes.
    if (loggingIn && !mainWindow())
        Program::end();
}

void Form4::closeEvent(QCloseEvent* event)
{
    // users.mdb is released on every close, and the close is always accepted.
    closeDatabase();
    event->accept();
}
