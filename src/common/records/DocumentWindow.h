#pragma once

#include "common/DocumentRules.h"
#include "common/records/RecordWindow.h"

#include <QHash>
#include <QString>
#include <QStringList>

class MainContext;
class QLabel;
class QLineEdit;

// A record window over numbered, dated documents (invoices, purchase orders): its boxes by name,
// the number Add New proposes and the write takes, the checks before Update, F11 for today's
// date, and the boxes' enter and leave rules (run as a person moves, through the window's
// LeaveWatch). The window gives what its own document has.
class DocumentWindow : public RecordWindow
{
    Q_OBJECT

public:
    struct DocumentDesign
    {
        const DocumentRules::Numbering* numbering = nullptr;
        QString numberBox;       // "Text68"
        QString numberField;     // "Invoice Number", for its "field is blank" box
        QString dateBox;         // takes today's date for a new document
        QString dateField;       // empty: no "field is blank" box for the date
        QString nameBox;         // required before anything else
        QString nameField;       // "Customer Name"
        QString firstBox;        // the focus for a new document
        QStringList todayBoxes;  // F11 puts today's date in them
    };

protected:
    DocumentWindow(MainContext& main, DocumentDesign design, QWidget* parent = nullptr);

    MainContext& main() const { return m_main; }
    QLineEdit* box(const QString& name) const { return m_boxes.value(name); }
    QLineEdit* box(const char* name) const { return m_boxes.value(QString::fromLatin1(name)); }
    // A box of the document: its enter and leave rules run through entered() and left().
    QLineEdit* addBox(const QString& name, int limit = 0, const QString& tip = QString());
    const QHash<QString, QLineEdit*>& boxes() const { return m_boxes; }

    static void setQuietly(QLineEdit* box, const QString& text);
    static QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy);

    // The browser's hooks over the window's own fill, write and clear; the numbering, the new
    // document and the checks are the same for every document.
    RecordBrowser::Hooks documentHooks();
    virtual void fillFromRow(const Recordset& rs) = 0;
    virtual void writeRow(Recordset& rs) = 0;
    virtual void clearRecordBoxes() = 0;
    // A new document's own defaults, after its boxes are cleared.
    virtual void newDocument() {}
    virtual void entered(QLineEdit*) {}
    virtual void left(QLineEdit*) {}

    // The required boxes in order, then a number no other document has.
    bool numberAccepted();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainContext& m_main;
    DocumentDesign m_design;
    QHash<QString, QLineEdit*> m_boxes;
    QString m_proposedNumber;   // what Add New put in the number box
    QString m_storedNumber;     // the number of the row shown, as stored
};
