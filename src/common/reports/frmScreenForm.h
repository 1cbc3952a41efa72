#pragma once

#include "common/reports/ReportWindow.h"

// How a caller wants its report shown. The caption still decides what the lists of invoices,
// inventory, properties, users, purchase orders and categories are; these say the rest, so that
// no list is taken for a list of work orders because of what its caption holds.
struct ReportView
{
    // The numbers in the list are work orders: a double-click on one offers to open it.
    bool workOrders = true;
    // The hint Label1 and the text's tooltip about the double-click (the unit phone list hides
    // them and still opens work orders).
    bool hint = true;
    bool exportButton = false;   // Command2, for the screening reports' Report.csv
    int fontSize = 0;            // the printout's size: ReportOutput::fontSize of the writer
    // The bytes the writer kept (ReportOutput::kept, or ReportFile::kept() while it writes):
    // shown without reading the file back. Taken by showReport only.
    std::shared_ptr<const ReportText::Feed> text;
    // Where the focus goes on close when the caption does not say (a window of the registry and
    // one of its boxes); empty: the main window's focus sink.
    QString focusWindow;
    QString focusControl;
};

// The report viewer over "report.vlm" of the private temporary folder.
//
//     frmScreenForm::unloadViewer();
//     ReportFile file; ...; const ReportOutput out = file.close();
//     ReportView view;
//     view.workOrders = view.hint = false;
//     view.fontSize = out.fontSize;
//     view.text = out.kept;
//     frmScreenForm::showReport(QStringLiteral("Complete list of ALL Purchase Orders"), view);
class frmScreenForm final : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmScreenForm(QWidget* parent = nullptr);

    // Closes the viewer when it is open, before a new report file is written.
    static void unloadViewer();
    // A fresh viewer over the report file, set up as `view` says, captioned and shown.
    static frmScreenForm* showReport(const QString& caption, const ReportView& view = ReportView());

    void applyView(const ReportView& view);
    const ReportView& view() const { return m_view; }
    // Whether a double-click on a number opens that work order.
    bool opensWorkOrders() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void onWordDoubleClicked(int position) override;
    void onKeyTyped(QKeyEvent* event, bool* handled) override;
    void onClose() override;

private:
    void routeFocus();

    ReportView m_view;
};
