#pragma once

#include "platform/DateText.h"
#include "shell/EntryScreen.h"
#include "shell/Form1.h"
#include "work_orders/WorkOrder.h"

#include <QObject>

class FindBrowse;
class NoticeSender;
class WorkOrderEntry;

// The work orders' part of a new main window: the entry screen, its texts and its keys.
WorkOrderEntry& installWorkOrders(Form1& main);

// The work-order entry screen of the main window: New, Cancel and Update Record, showing and
// reading the order through the field table, the date boxes, Days Open and the alert date. It
// lives as a child of the main window, as the screening menus do, and is what the main window
// calls for its entry-screen routines.
class WorkOrderEntry final : public QObject, public EntryScreen
{
    Q_OBJECT

public:
    // Creates the entry screen of `main` and connects its boxes and commands.
    static WorkOrderEntry& install(EntryScreenHost& host);
    static WorkOrderEntry* of(const QObject& mainWindow);

    // EntryScreen
    void loaded() override;
    void fillfields() override;
    void fncClearComboBox() override;
    void fncResetTabStops() override;
    void refreshDaysOpen() override;
    void cmdNewWorkOrder_Click() override;
    bool cmdUpdateRecord_Click() override;
    WorkOrder shownOrder() const override;
    void showOrder(const WorkOrder& order) override;
    void refillCategories() override;

    // The e-mail notices a save starts: one new-order notice per recipient, or the completion
    // notice to the order's "Email When Completed" address. Sends nothing until the notices
    // are built.
    enum class Notice { NewOrder, Completed };
    // Whether saves send notices, and from which address, as the database holds them.
    void fncGetEmailPropertiesAtStartup();
    void fncSendEmailNotices(Notice notice, const WorkOrder& saved, qint64 orderId);
    // The sender of those notices, handed over as it is installed (a child of the same window).
    void setNoticeSender(NoticeSender* sender) { m_notices = sender; }
    // Update Record is offered while the work description holds text and the user may save.
    void txtWorkOrderToBeDone_Change();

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

    // Finds the order whose number stands in the focus sink and shows it (the report viewer's
    // double-click).
    void fncFindWorkOrderFromReportScreens();

private:
    explicit WorkOrderEntry(EntryScreenHost& host);

    void wireRecord();
    void wireDates();
    // Brings the browse up to date after `savedOrder` was stored.
    void reopenBrowse(qint64 savedOrder, bool added);
    bool checkDatesBeforeSave();
    // Update Record's two writes, each saying why when nothing was stored: the new order's number
    // (0 then), and whether the order shown was written.
    qint64 saveNew(const WorkOrder& saved);
    bool saveShown(const WorkOrder& saved, int shownNumber);
    bool noRecordToUpdate();   // says so; false
    void stepDate(bool callIn, int days);
    void completedDateRule(bool thenCallInRule);
    void txtCallInDate_GotFocus();
    void txtCompletedDate_GotFocus();
    bool dateBoxKey(bool callIn, int key);
    bool spinnerShown(bool callIn) const;
    // The box that shows a field of the table.
    QWidget* boxOf(const WorkOrderFields::Field& f) const;
    DateText::Pattern datePattern() const { return m_main.dateFormat(); }

    // The main window's controls, its menus and modes, as this screen uses them.
    const EntryScreenControls& ui() const { return m_host.controls(); }
    void focusSink() { m_main.focusSink(); }
    bool isAddMode() const { return m_main.isAddMode(); }
    const QString& currentProperty() const { return m_main.currentProperty(); }
    void setAddMode(bool on) { m_main.setAddMode(on); }
    bool userHas(MainContext::Right right) const { return m_main.userHas(right); }

    EntryScreenHost& m_host;
    MainContext& m_main;
    FindBrowse* m_browse = nullptr;    // the find and browse commands, made at install
    NoticeSender* m_notices = nullptr;
    QAction* m_alertCheck = nullptr;   // the start-up alert-check toggle
    // While a date rule runs, the focus moves it makes run no further leave rules.
};
