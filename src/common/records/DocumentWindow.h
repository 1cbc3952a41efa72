#pragma once

#include "common/DocumentRules.h"
#include "common/TotalsColumn.h"
#include "common/records/RecordWindow.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class MainContext;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Widgets {
class ArrowSpinner;
}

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

    // The totals column from the boxes as they stand.
    void fncTotals();

protected:
    DocumentWindow(MainContext& main, DocumentDesign design, QWidget* parent = nullptr);

    MainContext& main() const { return m_main; }
    QLineEdit* box(const QString& name) const { return m_boxes.value(name); }
    QLineEdit* box(const char* name) const { return m_boxes.value(QString::fromLatin1(name)); }
    // A box of the document: its enter and leave rules run through entered() and left().
    QLineEdit* addBox(const QString& name, int limit = 0, const QString& tip = QString());
    const QHash<QString, QLineEdit*>& boxes() const { return m_boxes; }

    // A box as wide as `chars` average characters of its font, and no wider.
    static void charsWide(QLineEdit* box, int chars);
    // Rows and frames packed as closely as the font allows, so that the whole document shows
    // on a laptop screen; called once the layout is complete, before it is held on the screen.
    void packLayouts();

    // The browser's hooks over the window's own fill, write and clear; the numbering, the new
    // document and the checks are the same for every document.
    RecordBrowser::Hooks documentHooks();
    // The browser over `table`, standing on the last document at the start; Add New's tips name
    // the `document` ("Invoice"), and the menus that the window greys out while one is added.
    void setUpBrowser(const QString& table, const QString& orderBy, const QString& document, RecordBrowser::Controls controls,
                      const QList<QAction*>& menusWhileAdding);
    virtual void fillFromRow(const Recordset& rs) = 0;
    virtual void writeRow(Recordset& rs) = 0;
    virtual void clearRecordBoxes() = 0;
    // A new document's own defaults, after its boxes are cleared.
    virtual void newDocument() {}
    virtual void entered(QLineEdit*) {}
    virtual void left(QLineEdit*) {}

    // The money column: every input recomputes it, the spinner steps the rate, the two options
    // recompute and keep the choice under `shippingTaxed`; the computed boxes are read-only and
    // no stop of the Tab key.
    struct TotalsDesign
    {
        std::array<TotalsColumn::LineBoxes, 10> lines;
        // The subtotal, discount, net subtotal, shipping, sales tax, total and rate boxes.
        std::array<const char*, 7> column{};
        QRadioButton* taxShipping = nullptr;     // "Yes"
        QRadioButton* untaxedShipping = nullptr; // "No"
        const Settings::Key* storedRate = nullptr;
        const Settings::Key* shippingTaxed = nullptr;
        Widgets::ArrowSpinner* rateSpinner = nullptr;
    };
    void wireTotals(const TotalsDesign& design);
    const TotalsColumn& totals() const { return *m_totals; }

    // The required boxes in order, then a number no other document has.
    bool numberAccepted();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainContext& m_main;
    DocumentDesign m_design;
    QHash<QString, QLineEdit*> m_boxes;
    std::unique_ptr<TotalsColumn> m_totals;
    QString m_proposedNumber;   // what Add New put in the number box
    QString m_storedNumber;     // the number of the row shown, as stored
    QString m_writtenNumber;    // the number a new row took, shown once the write went through
};
