#pragma once

struct WorkOrder;

class MainContext;
class QAction;
class QString;
class QWidget;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace Widgets {
class ArrowSpinner;
}

// The main window's controls that the work-order code uses, made and filled by the layout. The
// objectNames stay what tests and screen readers know them by; code reaches the controls here.
struct EntryScreenControls
{
    // The bar and the top row.
    QLabel* statusPanel = nullptr;        // StatusBar1Panel1
    QLabel* webProgress = nullptr;        // LabelMainArray_18: the web update's bytes
    QLineEdit* txtPropertyName = nullptr;
    // The record navigator.
    QToolButton* cmdMovePrevious = nullptr;
    QLineEdit* txtData1Caption = nullptr;
    QToolButton* cmdMoveNext = nullptr;
    // The order.
    QLineEdit* txtWorkOrderNumber = nullptr;
    QLabel* image1 = nullptr;             // the order has attachments
    QLabel* unitLabel = nullptr;          // Label1
    QComboBox* txtUnitNumber = nullptr;
    QPushButton* Command1 = nullptr;      // clears the unit box
    QLineEdit* txtCallInDate = nullptr;
    Widgets::ArrowSpinner* upCallInDate = nullptr;
    QLineEdit* txtCompletedDate = nullptr;
    Widgets::ArrowSpinner* UpDown1 = nullptr;
    QLabel* daysOpen = nullptr;           // LabelMainArray_15
    QComboBox* cmbAlert = nullptr;
    QLineEdit* txtAlert = nullptr;
    // The customer.
    QComboBox* txtTenantName = nullptr;
    QLabel* imgTenantCheck = nullptr;
    QComboBox* txtTenantPhone = nullptr;
    QLabel* imgPhoneCheck = nullptr;
    QComboBox* txtEmailMeHere = nullptr;
    QLabel* imgEmailWhenDoneCheck = nullptr;
    QLineEdit* txtTakenBy = nullptr;
    QLabel* specialInfoLabel = nullptr;   // LabelMainArray_11
    QComboBox* txtSpecialInfo = nullptr;
    QLabel* pcCheckMark = nullptr;        // prior special info
    QLabel* backChargeLabel = nullptr;    // LabelMainArray_21
    QComboBox* cmbBackCharge = nullptr;
    QLabel* imgBackChargeCheck = nullptr;
    QComboBox* cmbCategory = nullptr;
    QToolButton* Command2 = nullptr;      // the map
    // The worker.
    QLineEdit* txtAssignedTo = nullptr;
    QLineEdit* txtTimeLabels_0 = nullptr; // time in
    QLabel* Image2 = nullptr;             // more workers recorded
    QLineEdit* txtTimeLabels_1 = nullptr; // time out
    QLineEdit* txtTotalManHours = nullptr;
    QLineEdit* txtCostofmainRepair = nullptr;
    QLabel* lblTotalManHours = nullptr;
    // The flags and the descriptions.
    QCheckBox* ckPriority = nullptr;
    QCheckBox* ckMoveIn = nullptr;
    QLabel* lblMoveInInspection = nullptr;
    QCheckBox* CkBilling = nullptr;
    QCheckBox* CkFollowUp = nullptr;
    QPlainTextEdit* txtWorkOrderToBeDone = nullptr;
    QPlainTextEdit* txtCompletedWork = nullptr;
    // The commands.
    QPushButton* cmdNewWorkOrder = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdUpdateRecord = nullptr;
    QPushButton* cmdFindWorkOrder = nullptr;
    QPushButton* cmdFindUnitNumber = nullptr;
    Widgets::ArrowSpinner* UpDown2 = nullptr;   // through the orders of one unit
    QLabel* emailStatus = nullptr;        // LabelMainArray_23
    QLineEdit* txtSetFocusToMe = nullptr;
    QLineEdit* txtHiddenPropertyName = nullptr;
};

// A control of the entry screen as a function of the controls, for the tables that name their
// controls before the window makes them: &entryControl<&EntryScreenControls::txtUnitNumber>.
using EntryControlPick = QWidget* (*)(const EntryScreenControls&);
template <auto Member>
QWidget* entryControl(const EntryScreenControls& c)
{
    return c.*Member;
}

// The work-order entry screen's behaviour, which the main window holds but does not own: the
// work-order part of the program installs it (src/app wires it in). The main window calls it
// for the routines that other windows ask of the main window by their names.
class EntryScreen
{
public:
    virtual ~EntryScreen() = default;

    // After the database is opened at load: the pick lists and notice settings read, the last order shown.
    virtual void loaded() = 0;
    virtual void fillfields() = 0;
    virtual void fncClearComboBox() = 0;
    virtual void fncResetTabStops() = 0;
    virtual void refreshDaysOpen() = 0;
    virtual void cmdNewWorkOrder_Click() = 0;
    virtual bool cmdUpdateRecord_Click() = 0;
    virtual WorkOrder shownOrder() const = 0;
    virtual void showOrder(const WorkOrder& order) = 0;
    // The category box gets the table's categories, in order, keeping what is typed in it.
    virtual void refillCategories() = 0;
};

// What a part of the entry screen (the find and browse commands, the typing rules) takes of the
// main window beyond its shared context: the window, its controls and the few states only it
// keeps. Form1 is one; a part takes this, never the main window's class. What the entry screen
// itself does (fillfields, the lists cleared, Days Open) a part asks of the EntryScreen it is given.
class EntryScreenHost
{
public:
    virtual MainContext& context() = 0;
    virtual QWidget& hostWindow() = 0;
    virtual const EntryScreenControls& controls() const = 0;
    // A menu item, to connect it when the part is installed.
    virtual QAction* action(const QString& name) const = 0;

    virtual bool phoneAutoFormatOn() const = 0;
    // The preferences kept as menu ticks: the alert check at start-up, the first day counted in Days Open.
    virtual bool alertCheckAtStartUp() const = 0;
    virtual bool includesFirstDay() const = 0;
    // A box made read-only, a list kept from being picked from.
    virtual void setLocked(QWidget* box, bool locked) = 0;
    virtual bool boxLocked(const QWidget* box) const = 0;
    // Update Record greyed out, button and menu item.
    virtual void lockUpdate() = 0;
    virtual void setUpdateEnabled(bool enabled) = 0;
    // The menus greyed while a new order is typed, and given back when it is cancelled or saved.
    enum class EntryMenus { Adding, Cancelled, Saved };
    virtual void setEntryMenus(EntryMenus state) = 0;
    // The rights' restrictions put on the screen again.
    virtual void fncSetPermissions() = 0;
    // The run ended by the program itself (an installation folder it cannot use).
    virtual void exitByProgram() = 0;

protected:
    ~EntryScreenHost() = default;
};
