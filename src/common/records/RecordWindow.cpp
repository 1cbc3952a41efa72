#include "common/records/RecordWindow.h"

#include <QCloseEvent>

RecordWindow::RecordWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

RecordWindow::~RecordWindow() = default;

void RecordWindow::setUpRecords(RecordBrowser::Design design, RecordBrowser::Controls controls, RecordBrowser::Hooks hooks)
{
    m_browser = new RecordBrowser(std::move(design), std::move(controls), std::move(hooks), this);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    if (m_browser && !m_browser->mayClose())
        event->ignore();
    else if (m_browser)
        m_browser->close();   // before the window's own connection goes
}
