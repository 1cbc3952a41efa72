#pragma once

#include "platform/Recordset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class Database;
class QAbstractButton;
class QAction;
class QWidget;

// The record windows' way of browsing one table a row at a time: a Recordset over the table in
// the window's order (rows added during the visit stand at its end), fillfields showing the
// current row, the end messages disabling Back or Next, Add New turning into Cancel while a new
// row is typed, Update, Delete, Move First and Move Last, the Left and Right keys of the
// window's focus box, and no closing while a new row is typed (mayClose(), from the window's
// closeEvent).
//
// Every write checks its result: a write the database refuses shows its reason, keeps what was
// typed and the mode the window was in, and leaves the recordset as it was. A row another program
// saved after it was shown is never written over unasked: the user keeps their values or takes
// the other program's.
//
//     RecordBrowser::Design d;
//     d.table = QStringLiteral("PublicTask");
//     d.orderBy = QStringLiteral("TaskDate");
//     RecordBrowser::Hooks h;
//     h.fillfields = [this](const Recordset& rs) { Text2->setText(rs.text(u"TaskName"_s)); ... };
//     ...
//     m_browser = new RecordBrowser(d, controls, h, this);
//     m_browser->open(conn);
class RecordBrowser final : public QObject
{
    Q_OBJECT

public:
    struct Design
    {
        QString table;
        QString where;           // program text; values go in params
        QVariantList params;
        QString orderBy;
        bool startAtLast = false;   // open on the last row instead of the first

        QString addCaption = QStringLiteral("Add New");
        QString cancelCaption = QStringLiteral("Cancel");
        QString addTip;          // the Add New button's tip in browse state, after a Cancel
        QString cancelTip;       // its tip while a new row is typed
        QString updatedText;     // shown after a successful Update (title "Updated"); empty: nothing
        QString addedText;       // shown instead after a new row was saved (title "Added"); empty: updatedText
        QString notSavedTitle = QStringLiteral("Record Not Saved");   // a refused write's message
    };

    // The window's controls the browser drives; any may be null when the window lacks it.
    struct Controls
    {
        QAbstractButton* addNew = nullptr;
        QAbstractButton* update = nullptr;
        QAbstractButton* remove = nullptr;
        QAbstractButton* back = nullptr;
        QAbstractButton* next = nullptr;
        QWidget* focusBox = nullptr;            // takes the focus after each command; Left/Right step
        QList<QWidget*> disabledWhileAdding;    // Delete, Exit, Back and Next, and what else the window has
        QList<QAction*> actionsDisabledWhileAdding;   // Move First, Move Last
    };

    // What the window knows of its own boxes.
    struct Hooks
    {
        std::function<void(const Recordset&)> fillfields;   // the current row into the boxes
        std::function<void()> clearFields;                   // empties the boxes (Cancel, last row deleted)
        std::function<void()> startNew;                      // Add New: empties and seeds the boxes, focuses the first
        // The boxes into the edit buffer of a new or the current row.
        std::function<void(Recordset&)> writeFields;
        // Before any write: false when the window has said what is missing (nothing is written).
        std::function<bool()> canUpdate;
        // After a write went through, before its message: what else the window keeps of it.
        std::function<void(bool added)> saved;
        // Before Delete asks about a row: false when the window has said why it must stay.
        std::function<bool()> canRemove;
        // A new row's own number ("count + 1"), set after writeFields: it runs inside the write
        // transaction that stores the row, so the number it counts is still free at the insert
        // and two programs sharing the file never take the same one.
        std::function<void(Recordset&)> numberNew;
    };

    RecordBrowser(Design design, Controls controls, Hooks hooks, QWidget* window);
    ~RecordBrowser() override;

    // Opens the recordset over the window's connection and shows the first (or last) row.
    // Raises VbError when the table cannot be read; the window decides what that means.
    void open(Database& db);
    void close();
    bool isOpen() const { return m_rs != nullptr; }
    Recordset* recordset() const { return m_rs.get(); }

    enum class Mode { Browse, Adding };
    Mode mode() const { return m_mode; }
    bool isAdding() const { return m_mode == Mode::Adding; }

    // Shows the current row; past either end it steps back onto the end row, disables that
    // direction's button and says so. An empty table leaves the boxes as they are.
    void fillfields();

    void back();
    void next();
    void moveFirst();   // "There are no records in the database." on an empty table
    void moveLast();
    void addNewOrCancel();
    void addNew();
    void cancel();
    // True when the row was written (or the window refused it before writing: false).
    bool update();
    void remove();

    void focusBox() const;
    // The window's closeEvent asks this: no closing while a new row is typed.
    bool mayClose() const;
    // The program's way out: the row being typed is dropped unwritten, so the window may close.
    void dropNewRow();

    static QString noRecordText();
    // The "No Record To Update" box: Update with no row to write, or the row shown gone.
    static void sayNoRecord();
    // Another program saved the row after the window showed it: asks whether the user keeps their
    // own values (true: they are written over the other's) or takes the other's. `what` names the
    // row: "this record", "work order # 200".
    static bool keepOwnValues(const QString& what);

    // One try of a save of the row a window shows.
    enum class Write { Done, Changed, Gone };   // Changed: another program saved it after it was read
    enum class Saved { Written, Theirs, Gone };
    // The one save-or-ask loop of every window that writes a row it shows: runs `write` until it
    // goes through. When another program saved the row after it was read, keepOwnValues(what)
    // asks; Yes: `keepOwn` makes the row as stored count as read and `write` runs again; No:
    // `showTheirs` puts the other's values on screen (Theirs). A gone row (Gone) is the caller's to
    // say, in its own words; so is any error `write` raises.
    static Saved saveOrAsk(const QString& what, const std::function<Write()>& write, const std::function<void()>& keepOwn,
                           const std::function<void()>& showTheirs);
    // saveOrAsk over the row `rs` stands on: `write` fills the edit buffer and updates, raising 3197
    // (Changed) or 3021 (Gone); after any failure the edit buffer is dropped, once. Theirs: the row
    // is read again before `showTheirs` shows it.
    static Saved writeShown(Recordset& rs, const QString& what, const std::function<void()>& write,
                            const std::function<void()>& showTheirs);
    // A row shown by a move that another program has deleted since the window read its rows.
    static QString goneText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(bool forward);
    void moveToEnd(bool last);
    void setMode(Mode mode);
    void showRefused(const QString& reason);
    bool hasRow() const;
    void showExistingRow();

    Design m_design;
    Controls m_controls;
    Hooks m_hooks;
    QPointer<QWidget> m_window;
    std::unique_ptr<Recordset> m_rs;
    Database* m_db = nullptr;
    Mode m_mode = Mode::Browse;
    bool m_forward = true;   // the way the last move went: a gone row is passed in that direction
};
