#pragma once

#include "common/MainContext.h"
#include "common/Program.h"
#include "shell/EntryScreen.h"
#include "shell/MainSettings.h"
#include "shell/MenuChoice.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QTimer;
struct WorkOrder;

// The main window: the window of the work-order entry screen, and the shared context of the
// running program (MainContext), which other windows are handed. What the entry screen does
// belongs to the work-order subsystem (EntryScreen); the commands other subsystems own are
// connected by them, through the extension the program's entry installs.
class Form1 final : public QMainWindow, public MainContext, public EntryScreenHost
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Run on every new main window, after its layout and before unwired commands are greyed
    // out: the other subsystems connect their commands and install the entry screen here.
    using Extension = std::function<void(Form1&)>;
    static void setExtension(Extension extension);

    // The activity flag of the idle log-out, kept by the window registry.
    bool moved() const;
    void setMoved(bool moved);

    // Unload modes: why the main window is closing.
    enum UnloadMode { CloseBox = 0, ByProgram = 1, WindowsShutdown = 2, TaskManager = 3 };

    // Runs the load; false when it ended the program (its message has been shown).
    bool load();

    // ---- the entry screen (EntryScreen; each does nothing until one is installed) -----------
    void setEntryScreen(EntryScreen* entry) { m_entry = entry; }
    EntryScreen* entryScreen() const { return m_entry; }
    // Shows the order rsBrowse stands on. In add mode it leaves the typed order alone, so a
    // stray move can never overwrite a new order being entered.
    void fillfields();
    void fncResetTabStops();
    // Runs the call-in rule, which recomputes the Days Open figure of the order shown.
    void refreshDaysOpen();
    // New Work Order, and Cancel while a new order is being entered.
    void cmdNewWorkOrder_Click();
    // Update Record: stores the order shown (a new row in add mode). True when it was saved or
    // there was nothing to save; false when the save was refused (its message has been shown).
    bool cmdUpdateRecord_Click();
    // The order on the screen, as typed; and showing one (defined by the work-order part).
    WorkOrder shownOrder() const;
    void showOrder(const WorkOrder& order);

    void fncSetPermissions() override;

    // ---- the checks of what has fallen due (the alerts part installs them) -------------------
    struct DueChecks
    {
        std::function<void()> alerts;        // the work-order alert report, or the "none" message
        std::function<void()> tasks;         // the personal task slots
        std::function<bool()> publicTasks;   // the shared tasks; false: the database is unusable
    };
    void setDueChecks(DueChecks checks) { m_dueChecks = std::move(checks); }
    // Each may raise VbError; the start-up step and the menu handle it.
    void fncCheckForAlerts();
    void fncCheckForTask();
    // False when the shared tasks found the database unusable; the program must end.
    bool fncCheckForPublicAlerts();
    bool alertCheckAtStartUp() const override;   // mnuAlertCheck is ticked

    // The hidden boxes of the log-in follow the rights.
    void setRights(const Rights& rights) override;

    // The seven renamable field captions. setLabelText stores the caption (member and setting)
    // and rebuilds every caption and tooltip of this window that names the field, as the load does.
    void setLabelText(LabelField field, const QString& text) override;
    // The label or box that shows a renamable caption on the entry screen.
    QWidget* fieldLabel(LabelField field) const;
    // The entry screen's field captions as they read now, for reports and printed pages.
    struct FieldCaptions
    {
        QString unit, name, category, cost;
    };
    FieldCaptions fieldCaptions() const;

    using Choice = MenuChoice;
    // What is in force; none when the stored caption is neither of the two.
    std::optional<bool> choice(Choice c) const;
    // Puts `on` in force, in the menu and on screen; returns the caption, which is what is stored.
    QString setChoice(Choice c, bool on);
    // The print preferences kept as ticks: the box around the header, the unit number's font
    // size (10, 12 or 14; 0 when none is ticked).
    bool headerBoxOff() const;
    int unitFontSize() const;
    // The Days Open choice changed: the call-in date's rule recomputes the figure shown.
    void daysOpenChoiceChanged();
    // The window caption and the navigation caption, both naming strCompanyName.
    void applyCompanyCaptions();
    bool exitConfirmationOn() const { return bytExitConfirmation != 2; }
    // The phone box gets its dashes unless the menu offers to switch the format on.
    bool phoneAutoFormatOn() const override;

    // The start-up timers and the idle timer's tick, public so tests can drive them.
    void Timer1_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    QTimer* idleTimer() const { return m_timer4; }

    // The close query; false when the user chose to stay.
    bool queryUnload(UnloadMode mode);
    // Closes the window as the given way out does.
    void exitProgram(UnloadMode mode);
    // True while the program leaves with nobody to answer (idle log-out, shut-down, a signal):
    // a window's close handler then saves or discards by its own rule and asks nothing.
    bool isForcedExit() const override { return m_forcedExit; }

    // Ends the program without the exit step (nothing mirrored): a completed restore or the web
    // update's hand-off, and a database that cannot be used.
    void endAtOnce();
    // After a restore that failed once the connection was closed: the connection and the browse
    // recordset open again on the same file, the order shown again. False (with the reason said)
    // when the file cannot be opened.
    bool reopenDatabase();
    // The web update locks the entry screen while it downloads; the second undoes it when the
    // download or its check fails, so the window is never left dead.
    void fncDisableAllObjectsForUpdate();
    void fncEnableAllObjectsAfterUpdate();

    void mnuEnd_Click();
    void mnuExitConfirmation_Click();
    // Shows or hides the navigation tool and stores the choice for the next start.
    void mnuShowTool_Click();
    // The main window's colour and that of its buttons and boxes (the colour menu).
    void setBackgroundColour(long colour) { applyBackground(colour); }

    // A menu item made by the layout, to connect it; a missing name is a programming error, reported once.
    QAction* action(const QString& name) const override;
    // The entry screen's controls, typed; what the work-order code reaches them by.
    const EntryScreenControls& controls() const override { return m_controls; }
    MainContext& context() override { return *this; }
    QWidget& hostWindow() override { return *this; }
    // The same for a control in hand: its caption or text, and the read-only lock of a box
    // (a locked list keeps its text and cannot be picked from).
    static QString caption(const QObject* control);
    static void setCaption(QObject* control, const QString& text);
    void setLocked(QWidget* box, bool locked) override;
    static bool isLocked(const QWidget* box);
    bool boxLocked(const QWidget* box) const override { return isLocked(box); }
    void focusSink() override;
    void activate() override { activateWindow(); }
    void setExitAllowed(bool allowed) override { setEnabledNamed(QStringLiteral("mnuEnd"), allowed); }
    QWidget* propertyBox() const;
    QAbstractButton* printButton() const;
    void hideSearchArrows() override;
    // A user without the edit right keeps Update greyed out after a print.
    void lockUpdate() override;
    void setUpdateEnabled(bool enabled) override;
    void setEntryMenus(EntryMenus state) override;
    bool includesFirstDay() const override;
    void exitByProgram() override { exitProgram(ByProgram); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own menus and hidden boxes by name; a missing name is a programming error,
    // reported once. Controls the entry screen holds typed are reached through m_controls.
    QObject* namedChild(const QString& name) const;
    QString caption(const QString& name) const;   // text of a control or menu item
    void setCaption(const QString& name, const QString& text);
    void setShown(const QString& name, bool visible);
    void setEnabledNamed(const QString& name, bool enabled);
    void applySettings(const MainSettings& s);
    void applyLabelTexts();
    void applyLabelText(LabelField field);
    void applyBackground(long colour);
    void showInkSaver(bool on);
    void showPropertyMode(bool multiple);
    void showDateFormat();
    void showCurrency();   // the currency menu ticks the context's currency
    void showNavigationTool(bool shown);
    void checkGroup(const QStringList& items, int index);
    void openDatabase();
    void exitBlock(UnloadMode mode);
    static bool isForced(int mode) { return mode == WindowsShutdown || mode == TaskManager; }
    // A way out taken while a box is up waits for the boxes' loops to return (queueExit ends
    // them), and runs from the event loop outside them (runQueuedExit).
    void queueExit(UnloadMode mode);
    void runQueuedExit();
    // One step of the start-up: its failure is said by the step's own table and stops nothing after it.
    void startupStep(const std::function<void()>& step);

    QTimer* m_timer1 = nullptr;
    QTimer* m_timer3 = nullptr;
    QTimer* m_timer4 = nullptr;
    EntryScreen* m_entry = nullptr;
    EntryScreenControls m_controls;
    // The web update's lock-down: what it locks, greys out and hides, kept as the window is built,
    // and the state each had before it, so that undoing it gives each its own back.
    struct UpdateLockDown
    {
        QList<QWidget*> toLock;
        QList<QObject*> toDisable;   // controls and menus
        QList<QWidget*> toHide;
        struct Before
        {
            QList<bool> locked, enabled, shown;
        } before;
    };
    UpdateLockDown m_updateLock;
    void keepUpdateLockDown();
    // Every record shown looks up dozens of boxes by name: a search of the whole tree each time.
    mutable QHash<QString, QPointer<QObject>> m_named;
    DueChecks m_dueChecks;
    bool m_forcedExit = false;
    bool m_exitDone = false;
    int m_pendingMode = CloseBox;
    bool m_holdEnd = false;   // the idle log-out ends the program itself, after its notice
    bool m_exitQueued = false;
    int m_queuedMode = CloseBox;
    QString m_idleNotice;     // said once the idle log-out has closed everything
};

// The main window, when it is loaded (found in the window registry).
Form1* mainWindow();
