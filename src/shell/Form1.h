#pragma once

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/MainSettings.h"

#include <QMainWindow>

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
    void fillfields();
    void fncClearComboBox();
    void fncResetTabStops();
    void fncSetPermissions();
    void fncGetEmailPropertiesAtStartup();
    void refreshDaysOpen();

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

    void mnuEnd_Click();
    void mnuExitConfirmation_Click();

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
    void checkGroup(const QStringList& items, int index);
    void openDatabase();
    void exitBlock(UnloadMode mode);
    void showRightsError(const QString& code);

    QTimer* m_timer1 = nullptr;
    QTimer* m_timer3 = nullptr;
    QTimer* m_timer4 = nullptr;
    bool m_addMode = false;
    bool m_exiting = false;
    bool m_exitDone = false;
    int m_pendingMode = CloseBox;
};
