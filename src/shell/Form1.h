#pragma once

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/MainSettings.h"
#include "platform/DateText.h"

#include <QMainWindow>
#include <QVariantHash>

#include <memory>

class QAction;
class QTimer;

// The main window: the work-order entry screen and the shared context of the running
// program. Other windows read and write its public members directly, as they always have;
// they reach it through the window registry under the name "Form1".
class Form1 final : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The main window, when it is loaded.
    static Form1* instance();

    // Shared context.
    QString strWorkOrderMessage;
    QString strCompanyName, strCompanyAddress, strCompanyCity, strCompanyState, strCompanyStateFull, strCompanyCounty,
        strCompanyZip, strCompanyPhone, strCompanyFax;
    QString strDateFormat;
    QString strLoadUnitNumberLabel;
    QString strSecurityDepositMessageLine1, strSecurityDepositMessageLine2, strSecurityDepositMessageLine3;
    QString strPriorityWorkOrderLabel;
    QString strInvoiceMessage1, strInvoiceMessage2, strInvoiceMessage3, strInvoiceMessage4;
    QString strPOMessage1, strPOMessage2, strPOMessage3, strPOMessage4;
    QString strUnitNumber;
    bool blEmailTickwell = false;
    QString strAdminEmailAddress;
    QString strEmailOnceAddress;
    QString strBilling, strFollowUp;
    bool blTurnOffUnitNumberCheck = false;
    QString strMoveInLabel, strSpecialInfoLabel, strBackChargeLabel;
    int bytReportSection = 0;
    Database conn;
    bool LogMeOut = false;
    int bytTimerSelection = 0;

    // State other parts of the program share.
    std::unique_ptr<Recordset> rsBrowse;
    int intIdleSeconds = 0;
    int bytExitConfirmation = 0;
    int bytVistaOS = 0;
    QString strBackupDrive;
    bool blDupeCheck = false;
    bool blPersonManHoursOnly = false;
    long backgroundColor = MainSettingsDefaults::BackgroundColor;

    // The activity flag of the idle log-out, kept by the window registry.
    bool moved() const;
    void setMoved(bool moved);

    // Unload modes: why the main window is closing.
    enum UnloadMode { CloseBox = 0, ByProgram = 1, WindowsShutdown = 2, TaskManager = 3 };

    // Runs the load; false when it ended the program (its message has been shown).
    bool load();
    // Shows the order rsBrowse stands on. In add mode it leaves the typed order alone, so a
    // stray move can never overwrite a new order being entered.
    void fillfields();
    void fncClearComboBox();
    void fncResetTabStops();
    void fncSetPermissions();
    void fncGetEmailPropertiesAtStartup();
    // Runs the call-in rule, which recomputes the Days Open figure of the order shown.
    void refreshDaysOpen();

    // ---- the work-order record --------------------------------------------------------------
    // New Work Order, and Cancel while a new order is being entered (button and menu).
    void cmdNewWorkOrder_Click();
    // Update Record: stores the order shown (a new row in add mode). True when it was saved or
    // there was nothing to save; false when the save was refused (its message has been shown;
    // a new order stays on the screen in add mode).
    bool cmdUpdateRecord_Click();
    // The e-mail notices a save starts: one new-order notice per recipient, or the completion
    // notice to the order's "Email When Completed" address. Sends nothing until the notices
    // are built.
    enum class Notice { NewOrder, Completed };
    void fncSendEmailNotices(Notice notice, int orderId);
    // Update Record is offered while the work description holds text and the user may save.
    void txtWorkOrderToBeDone_Change();

    // ---- dates, Days Open and the alert date ------------------------------------------------
    void txtCallInDate_LostFocus();     // the call-in rule
    void txtCompletedDate_LostFocus();  // the completed-date rule, then the call-in rule
    void upCallInDate_UpClick();
    void upCallInDate_DownClick();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void cmbAlert_Click();              // an entry chosen from the alert list
    void cmbAlert_LostFocus();
    void txtAlert_Change();
    void txtAlert_LostFocus();
    // The start-up alert-check toggle: checked "On", unchecked "Off", stored at once.
    void mnuAlertCheck_Click();

    // What the logged-in user may do, from the rights boxes: everything when nobody logged in
    // (protection off) or for an administrator.
    enum class Right { Print, Add, Edit, Administrator };
    bool userHas(Right right) const;

    // Add mode: a new work order is being entered. The New button's caption says so.
    bool isAddMode() const { return m_addMode; }
    void setAddMode(bool on);

    // The start-up timers and the idle timer's tick, public so tests can drive them.
    void Timer1_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    QTimer* idleTimer() const { return m_timer4; }

    // The close query; false when the user chose to stay.
    bool queryUnload(UnloadMode mode);
    // Closes the window as the given way out does.
    void exitProgram(UnloadMode mode);
    bool isExiting() const { return m_exiting; }
    // True while the program leaves with nobody to answer (idle log-out, shut-down, a signal):
    // a window's close handler then saves or discards by its own rule and asks nothing.
    bool isForcedExit() const { return m_forcedExit; }

    void mnuEnd_Click();
    void mnuExitConfirmation_Click();
    // Shows or hides the navigation tool and stores the choice for the next start.
    void mnuShowTool_Click();

    // Named children, made by the layout; a missing name is a programming error, reported once.
    template <class T = QWidget>
    T* control(const QString& name) const
    {
        return qobject_cast<T*>(namedChild(name));
    }
    QAction* action(const QString& name) const;
    QString caption(const QString& name) const;   // text of a control or menu item
    void setCaption(const QString& name, const QString& text);
    void setShown(const QString& name, bool visible);
    void setEnabledNamed(const QString& name, bool enabled);
    void setLocked(const QString& name, bool locked);
    bool isLocked(const QString& name) const;
    void focusSink();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* namedChild(const QString& name) const;
    void applySettings(const MainSettings& s);
    void applyLabelTexts();
    void applyBackground(long colour);
    void showNavigationTool(bool shown);
    void checkGroup(const QStringList& items, int index);
    void openDatabase();
    void exitBlock(UnloadMode mode);

    // The record's commands and the date boxes, connected once by the constructor.
    void wireRecord();
    void wireDates();
    void reopenBrowse();
    QVariantHash recordValues() const;
    bool checkDatesBeforeSave();
    void stepDate(bool callIn, int days);
    void completedDateRule(bool thenCallInRule);
    void txtCallInDate_GotFocus();
    void txtCompletedDate_GotFocus();
    bool dateBoxKey(bool callIn, int key);
    bool spinnerShown(const char* name) const;
    DateText::Pattern datePattern() const;

    QTimer* m_timer1 = nullptr;
    QTimer* m_timer3 = nullptr;
    QTimer* m_timer4 = nullptr;
    bool m_addMode = false;
    bool m_exiting = false;
    bool m_forcedExit = false;
    bool m_exitDone = false;
    int m_pendingMode = CloseBox;
    bool m_holdEnd = false;   // the idle log-out ends the program itself, after its notice
    // While a date rule runs, the focus moves it makes run no further leave rules.
    int m_dateRuleDepth = 0;
};
