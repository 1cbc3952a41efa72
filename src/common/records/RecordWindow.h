#pragma once

#include "common/printing/Form12.h"
#include "common/records/RecordBrowser.h"

#include <QWidget>

class QAction;
class QCloseEvent;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
enum class MsgIcon;
struct ReportOutput;
struct ReportView;

// The base of the windows over one table: a fixed window without a close box whose rows a
// RecordBrowser browses, and which does not close while a new row is typed. A close that goes
// ahead closes the recordset.
//
// A window builds itself from the parts every such window shares:
//
//     const Buttons b = makeButtons();                  // Command1 Add New ... cmdBack, cmdNext
//     ... place b.addNew ... in the window's layout ...
//     RecordBrowser::Controls c = controlsFor(b, Text3);
//     setUpRecords(d, c, h);                            // h.canUpdate = [this] { return requireText(Text2, u"Category Item Name"_s); }
//     openRecords(conn, u"The categories could not be read from the database."_s);
class RecordWindow : public QWidget
{
    Q_OBJECT

public:
    ~RecordWindow() override;

    RecordBrowser& browser() const { return *m_browser; }
    // Shows the current row, or handles having moved past either end.
    void fillfields() { m_browser->fillfields(); }

protected:
    // One of the standard buttons: its objectName, caption and tooltip. A move button without a
    // caption shows its arrow.
    struct ButtonDesign
    {
        const char* name;
        const char* text;
        const char* tip;
    };
    // The standard buttons under the names and tips most record windows give them; a window
    // whose buttons were named otherwise overrides the ones that differ.
    struct ButtonsDesign
    {
        ButtonDesign addNew{"Command1", "Add New", "Click Here to Add a New Item"};
        ButtonDesign update{"Command4", "Update", "Click here to Update the current record or save a new record"};
        ButtonDesign remove{"Command2", "Delete", "Click here to Delete the current item"};
        ButtonDesign exit{"Command3", "Exit", "Click here to Exit this window"};   // name nullptr: none, the close box
        ButtonDesign back{"cmdBack", "", "Click here to move to the previous record"};
        ButtonDesign next{"cmdNext", "", "Click here to move to the next record"};
        bool exitCloses = true;   // Exit closes the window; false: the window connects its own
    };
    struct Buttons
    {
        QPushButton* addNew;
        QPushButton* update;
        QPushButton* remove;
        QPushButton* exit;   // nullptr when the design has none
        QPushButton* back;
        QPushButton* next;
    };

    // The menu bar of a window that moves through its rows: the window's own menus (added with
    // addMenu, in order), two empty spacers, then Move First and Move Last.
    struct Menus
    {
        QMenuBar* bar = nullptr;
        QAction* moveFirst = nullptr;
        QAction* moveLast = nullptr;
        QAction* firstSpace = nullptr;
    };

    explicit RecordWindow(QWidget* parent = nullptr);

    // The bar, its moves connected to the browser once it exists.
    Menus makeMenuBar();
    // A menu named `name` (the menu and its item) before the spacers.
    static QMenu* addMenu(const Menus& menus, const char* name, const QString& title);
    // The previous and next buttons centred in a row, the focus box beside them.
    QHBoxLayout* arrowRow(QPushButton** back, const char* backName, QPushButton** next, const char* nextName, QWidget* focusBox);
    // Keeps the size the layout gives the window and centres it on its screen.
    void fixAndCentre();
    // How the window's lists are shown: no work orders in them, no hint about them, and closing
    // the list hands the focus back to `focusControl` of this window; the list is `out`.
    ReportView listView(const QString& focusControl, const ReportOutput& out) const;
    // The printer-and-copies dialog this window prints through: made on first use from `design`
    // (and known to the registry under its name while open), then shown.
    void showPrinterDialog(Form12::Design design);
    // Delete: nothing to ask about on an empty table.
    void removeShown();

    // The standard buttons, children of this window for its layout to place.
    Buttons makeButtons();
    Buttons makeButtons(const ButtonsDesign& design);
    // The browser's controls over the standard buttons: Delete, Exit and the moves are disabled
    // while a new row is typed. The window adds what else it has.
    static RecordBrowser::Controls controlsFor(const Buttons& buttons, QWidget* focusBox);
    // Called once by the window's constructor, when its controls exist.
    void setUpRecords(RecordBrowser::Design design, RecordBrowser::Controls controls, RecordBrowser::Hooks hooks);
    // Opens the rows over `db` (first opening the file `path` into it, when given). When the
    // table cannot be read, says `failure` and the reason (title "Database Error") rather than
    // show an empty window as if there were no rows; false then.
    bool openRecords(Database& db, const QString& failure, const QString& path = {});
    bool openRecords(Database& db, const QString& failure, MsgIcon icon);
    // What a document window says when its table is held by another process at load.
    static QString databaseHeldText();
    // A required box left empty: "The <field> field is blank. ..." (title "Empty Field") and
    // the focus into `box`. True when `text` holds something.
    static bool requireText(const QString& text, QWidget* box, const QString& field);
    static bool requireText(QLineEdit* box, const QString& field);

    void closeEvent(QCloseEvent* event) override;

private:
    RecordBrowser* m_browser = nullptr;
};
