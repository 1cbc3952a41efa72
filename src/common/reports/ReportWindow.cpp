#include "common/reports/ReportWindow.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "common/reports/ReportFile.h"
#include "common/reports/ShowPrinter.h"
#include "common/printing/PageForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString FindTip = QStringLiteral("Enter Search Text In Text Box And Click Find. Click again to Find the Next match.");

} // namespace

// ---- the window ----------------------------------------------------------------------------

ReportWindow::ReportWindow(const Design& design, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    Command1 = new QPushButton(QStringLiteral("&Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(design.printTip);

    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(design.closeName);
    closeButton->setToolTip(QStringLiteral("Close This Report Window"));

    if (design.exportButton) {
        exportButton = new QPushButton(this);
        exportButton->setObjectName(QStringLiteral("Command2"));
        exportButton->setToolTip(QStringLiteral("Click here to open this report in Excel format"));
        exportButton->setAccessibleName(QStringLiteral("Open this report in Excel format"));
        exportButton->hide();
    }

    Label1 = new Widgets::WrappingLabel(QStringLiteral("Double click the Work Order Number to view record in Edit Mode."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("TIP: Double click the Work Order Number to view record in Edit Mode."));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    cmdFindText = new QPushButton(QStringLiteral("&Find"), this);
    cmdFindText->setObjectName(QStringLiteral("cmdFindText"));
    cmdFindText->setToolTip(FindTip);

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("Enter Search Text In Text Box And Click Find"));
    txtSearch->setAccessibleName(QStringLiteral("Search Text"));

    m_text = new ReportTextView(this);
    m_text->setObjectName(design.textName);
    m_text->setToolTip(design.textTip);
    m_text->setAccessibleName(QStringLiteral("Report"));

    auto* top = new QHBoxLayout;
    top->addWidget(Command1);
    top->addWidget(closeButton);
    if (exportButton)
        top->addWidget(exportButton);
    top->addWidget(Label1, 1);
    top->addWidget(cmdFindText);
    top->addWidget(txtSearch);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(m_text, 1);
    setFixedSize(Widgets::boundedToRoom(this, QSize(800, 600)));   // the text scrolls on a smaller screen
    Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);

    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString upper = text;
        for (QChar& c : upper)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 'a' + 'A');
        if (upper != text) {
            const int at = txtSearch->cursorPosition();
            txtSearch->setText(upper);
            txtSearch->setCursorPosition(at);
        }
    });
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            cmdFindText->setText(QStringLiteral("&Find"));
    });
    if (design.enterFinds) {
        connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
            if (!txtSearch->text().isEmpty())
                cmdFindText->click();
        });
    }
    connect(cmdFindText, &QPushButton::clicked, this, [this] {
        cmdFindText->setToolTip(QStringLiteral("Click Again to find the next match"));
        cmdFindText->setText(QStringLiteral("&Next"));
        FindNextInReport(m_text, txtSearch->text());
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        ShowPrinter(this, 0);
        focusSearch();
    });
    connect(closeButton, &QPushButton::clicked, this, [this] { onClose(); });
    connect(m_text, &ReportTextView::wordDoubleClicked, this, [this](int position) { onWordDoubleClicked(position); });
    connect(m_text, &ReportTextView::keyTyped, this, [this](QKeyEvent* event, bool* handled) { onKeyTyped(event, handled); });

    // The load: every step goes on whatever the one before it met (no file: an empty window).
    applyBackground();
    m_fileName = design.fileName;
    if (design.openAtLoad)
        openText({});
    // The printer current at load is named when the tooltip is first shown: asking for the
    // default printer starts the print system, which the load (or a start that shows an alert
    // list) should not wait for. A printer chosen in a dialog later does not change it.
    m_printerAtLoad = Printing::chosenPrinter();
    Command1->installEventFilter(this);
}

void ReportWindow::useReportFace()
{
    // Asked for by the family the system has (Courier New's metric twin): a family it lacks
    // first sends the font search through every installed face, a third of the alert report's
    // time at start-up.
    QFont face(pageFontFamily(QStringLiteral("Courier New")), m_text->font().pointSize());
    face.setStyleHint(QFont::Monospace);
    face.setFixedPitch(true);
    // One advance for every character of a typewriter face: nothing for a shaper to arrange.
    face.setStyleStrategy(QFont::PreferNoShaping);
    if (m_text->font() != face)
        m_text->setFont(face);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Command1 && event->type() == QEvent::ToolTip && !m_printTipNamed) {
        m_printTipNamed = true;
        const QString printer = m_printerAtLoad.isEmpty() ? Printing::defaultPrinterName() : m_printerAtLoad;
        Command1->setToolTip(QStringLiteral("Click to Print Report to Printer (") + printer + u')');
    }
    return QWidget::eventFilter(watched, event);
}

ReportWindow::~ReportWindow() = default;

bool ReportWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A closed report window is deleted later; its report's memory goes now, before the caller
    // writes and shows the next one.
    if (event->type() == QEvent::Close && event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
        m_text->clear();
    return handled;
}

void ReportWindow::setExportShown(bool shown)
{
    if (!exportButton)
        return;
    // The icon is drawn the first time the button is wanted: most reports never show it.
    if (shown && exportButton->icon().isNull())
        exportButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    exportButton->setVisible(shown);
}

namespace {
WorkOrderLinks& links();
}

void ReportWindow::openText(std::shared_ptr<const ReportText::Feed> kept)
{
    m_text->open(Environment::tempFile(m_fileName), std::move(kept));
}

void ReportWindow::applyBackground()
{
    Widgets::paintBackground(this, MainContext::backgroundOf(links().main), {Command1, closeButton, exportButton, cmdFindText});
}

bool ReportWindow::isLoading() const
{
    return m_text->isLoading();
}

void ReportWindow::finishLoading()
{
    m_text->finishLoading();
}

namespace {

WorkOrderLinks& links()
{
    static WorkOrderLinks l;
    return l;
}

} // namespace

void ReportWindow::linkWorkOrders(WorkOrderLinks l)
{
    links() = std::move(l);
}

const WorkOrderLinks& ReportWindow::workOrderLinks()
{
    return links();
}

qint64 ReportWindow::highestWorkOrder() const
{
    if (!links().highest)
        return 0;   // no count: no number is taken for a work order
    try {
        return links().highest();
    } catch (const VbError&) {
        return 0;
    }
}

int ReportWindow::printFontSize() const
{
    return m_printFontSize > 0 ? m_printFontSize : ReportFile::TextFontSize;
}

void ReportWindow::focusSearch()
{
    if (txtSearch)
        txtSearch->setFocus();
}

void ReportWindow::resetFindButton()
{
    cmdFindText->setToolTip(FindTip);
    cmdFindText->setText(QStringLiteral("&Find"));
}

void ReportWindow::FindNextInReport(ReportTextView* box, const QString& text)
{
    if (text.isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("The Search Text Box is Empty."), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("Error - Empty Field"));
        resetFindButton();
        focusSearch();
        return;
    }
    if (text != m_lastSearch) {
        m_foundBefore = false;
        cmdFindText->setText(QStringLiteral("&Next"));
    }
    m_lastSearch = text;

    // The search reads the report's bytes: it does not wait for the rest to be shown.
    const int from = m_foundBefore ? m_lastMatch + 1 : 0;
    m_foundBefore = true;
    const int match = box->find(text, from);
    if (match >= 0) {
        m_lastMatch = match;
        box->setFocus();
        box->select(match, text.size());
        box->ensureCursorVisible();
        return;
    }
    m_foundBefore = false;
    onNotFound();
    resetFindButton();
    focusSearch();
}

void ReportWindow::onNotFound()
{
    Dialogs::instance().msgBox(QStringLiteral("Text Not Found."), MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Not Found"));
}

void ReportWindow::ShowPrinter(QWidget* frmOwner, qint32 PrintFlags)
{
    Q_UNUSED(PrintFlags);
    // From the report's bytes as they were read from the file, whatever the window shows.
    ::ShowPrinter(frmOwner ? frmOwner : this, m_text->toPlainText(), printFontSize());
    focusSearch();
}

QString ReportWindow::numberAt(int position) const
{
    if (position < 0 || position > m_text->characterCount())
        return QString();
    const int line = m_text->lineOf(position);
    const QString text = m_text->lineText(line);
    qsizetype start = qBound(qsizetype(0), qsizetype(position - m_text->lineStart(line)), text.size());
    // From the blank before the word; a number at the start of a line starts there.
    while (start > 0 && text.at(start - 1) != u' ')
        --start;
    const QString token = text.mid(start, 6).trimmed();
    if (token.isEmpty())
        return QString();
    for (const QChar c : token)
        if (c < u'0' || c > u'9')
            return QString();   // "1.50" hours, "$45.00" costs and phone numbers are no work orders
    return token;
}

// ---- captions ------------------------------------------------------------------------------

namespace ReportCaptions {

namespace {

struct Row
{
    QString caption;
    FocusTarget focus;
    QString typingNotice;
};

QList<Row>& rows()
{
    static QList<Row> r;
    return r;
}

const Row* rowOf(const QString& caption)
{
    for (const Row& r : rows())
        if (caption == r.caption)
            return &r;
    return nullptr;
}

} // namespace

void add(const QString& caption, const QString& window, const QString& control, const QString& typingNotice)
{
    Row row{caption, FocusTarget{window, control}, typingNotice};
    for (Row& r : rows()) {
        if (r.caption == caption) {
            r = row;
            return;
        }
    }
    rows().append(row);
}

std::optional<FocusTarget> focusOnClose(const QString& caption)
{
    if (const Row* r = rowOf(caption))
        return r->focus;
    return std::nullopt;
}

bool isBarred(const QString& caption)
{
    return rowOf(caption) != nullptr;
}

std::optional<QString> typingNotice(const QString& caption)
{
    if (const Row* r = rowOf(caption))
        return r->typingNotice;
    return std::nullopt;
}

} // namespace ReportCaptions
