#pragma once

#include "common/records/RecordBrowser.h"

#include <QWidget>

class QCloseEvent;

// The base of the windows over one table: a fixed window without a close box whose rows a
// RecordBrowser browses, and which does not close while a new row is typed. A close that goes
// ahead closes the recordset.
class RecordWindow : public QWidget
{
    Q_OBJECT

public:
    ~RecordWindow() override;

    RecordBrowser& browser() const { return *m_browser; }
    // Shows the current row, or handles having moved past either end.
    void fillfields() { m_browser->fillfields(); }

protected:
    explicit RecordWindow(QWidget* parent = nullptr);
    // Called once by the window's constructor, when its controls exist.
    void setUpRecords(RecordBrowser::Design design, RecordBrowser::Controls controls, RecordBrowser::Hooks hooks);

    void closeEvent(QCloseEvent* event) override;

private:
    RecordBrowser* m_browser = nullptr;
};
