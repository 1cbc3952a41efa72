/*
 * A printer-choice dialog with a copies count, set up from a Design: its name, caption, note, two
 * setting keys, colour, a print callback and a close callback. The constructor builds the widgets,
 * loads the remember flag and the count from settings and fills the sorted printer list, with OK
 * disabled until a printer is picked. The spinner steps the count between 1 and 99. OK checks the
 * count into strNum, makes the chosen printer current, saves the settings, then calls printPage
 * with the dialog and closes it if it still exists. Closing runs focusOnClose once.
 */
#include "common/printing/Form12.h"

#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"
#include "common/Keys.h"
#include "common/MainContext.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Widgets::named;

// A stored count the dialog can show: a whole number from 1 to 99, else one copy.
QString shownCount(const QString& stored)
{
    // For example " 12 " shows 12, while "0", "100" or "abc" show 1.
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 99 ? QString::number(n) : QStringLiteral("1");
}

} // namespace

// The fields follow Design's declaration order.
Form12::Design Form12::workOrderDesign(long colour, std::function<void(Form12&)> printPage, std::function<void()> focusOnClose)
{
    return Design{
        QStringLiteral("Form12"),
        QStringLiteral("Choose Printer For Work Order"),
        QStringLiteral("You can Save Work Orders to PDF by downloading the Free program CutePDF Writer from our "
                       "website at "),
        CommonKeys::RememberIfCopies,
        CommonKeys::NumberOfPrintCopies,
        colour,
        std::move(printPage),
        std::move(focusOnClose),
    };
}

QString Form12::printerErrorText()
{
    return QStringLiteral("There was a printer error. You either have no default printer, your printer drivers are "
                          "not correct, or you cancelled this print job.");
}

// A fixed-size dialog whose frame offers only a title and a close button.
Form12::Form12(Design design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_design(std::move(design))
{
    setObjectName(m_design.name);
    setWindowTitle(m_design.caption);

    auto* label1 = named(new QLabel(QStringLiteral("Choose the Printer then click OK"), this), "Label1",
                         "Choose the Printer then click OK");
    label1->setAlignment(Qt::AlignCenter);
    m_list = named(new QListWidget(this), "List1", "Double Click a printer in the list to print to");
    // Sorted, so the order printerNames returns does not matter: OK finds the printer again by its
    // text.
    m_list->setSortingEnabled(true);
    m_list->setAccessibleName(QStringLiteral("Printers"));
    label1->setBuddy(m_list);
    m_ok = named(new QPushButton(QStringLiteral("OK"), this), "Command1", "Click to print to the selected printer");
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "Command2", "Click to cancel the print job");
    m_remember = named(new QCheckBox(QStringLiteral("Remember # of Copies"), this), "Check1",
                       "Click here to remember the number of copies to print the next time you print. default is "
                       "one copy");
    auto* label2 = named(new QLabel(QStringLiteral("Number Of Copies"), this), "Label2", "Number Of Copies");
    m_copies = named(new QLabel(QStringLiteral("1"), this), "Text2", "Number of Copies");
    m_copies->setAlignment(Qt::AlignCenter);
    m_copies->setFrameShape(QFrame::Panel);
    m_copies->setFrameShadow(QFrame::Sunken);
    m_copies->setMinimumWidth(36);
    m_copies->setAccessibleName(QStringLiteral("Number Of Copies"));
    auto* spinner = new Widgets::ArrowSpinner("UpDown1", Qt::Vertical, "Click to adjust the number of copies you want", this);
    spinner->setArrowNames(QStringLiteral("More copies"), QStringLiteral("Fewer copies"));
    spinner->setArrowsTakeFocus(true);   // the count is a label: the arrows are the keyboard's way in
    connect(spinner, &Widgets::ArrowSpinner::upClicked, this, &Form12::UpDown1_UpClick);
    connect(spinner, &Widgets::ArrowSpinner::downClicked, this, &Form12::UpDown1_DownClick);
    // The note is read once here; a later change to the setting shows only in the next dialog.
    const QString address = Settings::get(CommonKeys::MakerWebAddress);
    auto* label3 = named(new QLabel(m_design.notePrefix + address + QStringLiteral(" or click the menu to download."), this),
                         "Label3");
    label3->setAlignment(Qt::AlignCenter);
    label3->setWordWrap(true);

    auto* menuBar = named(new QMenuBar(this), "menuBar");
    QAction* download = menuBar->addAction(QStringLiteral("Download Free CutePDF Writer"));
    download->setObjectName(QStringLiteral("mnuDownloadPDF"));
    connect(download, &QAction::triggered, this, &Form12::mnuDownloadPDF_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 3, 1);
    grid->addWidget(m_ok, 1, 1);
    grid->addWidget(cancel, 2, 1);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_remember);
    copiesRow->addStretch(1);
    copiesRow->addWidget(label2);
    copiesRow->addWidget(m_copies);
    copiesRow->addWidget(spinner);
    auto* page = new QVBoxLayout(this);
    page->setMenuBar(menuBar);
    page->addLayout(grid);
    page->addLayout(copiesRow);
    page->addWidget(label3);
    // The dialog takes the size the layout asks for and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);
    m_list->setMinimumSize(225, 70);
    label3->setFixedWidth(290);

    // Load.
    Widgets::paintBackground(this, m_design.colour, {m_remember, m_ok, cancel});
    // Only a stored "1", blanks aside, checks the box; any other text leaves it unchecked.
    m_remember->setChecked(Settings::get(m_design.rememberKey).trimmed() == QLatin1String("1"));
    m_copies->setText(shownCount(Settings::get(m_design.numberKey)));
    m_list->addItems(Printing::printerNames());
    m_ok->setEnabled(false);

    // OK waits for a printer the user picked: the list taking the focus makes its first entry
    // current without choosing it, and OK then would print on whichever printer sorts first.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { m_ok->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { m_ok->setEnabled(true); });
    // A double-click first selects the item, so OK is enabled by the time Command1_Click checks
    // it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Form12::Command1_Click);
    connect(m_ok, &QPushButton::clicked, this, &Form12::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &Form12::Command2_Click);
    // The flag is stored as soon as it changes, before any print.
    connect(m_remember, &QCheckBox::toggled, this, &Form12::Check1_Click);   // by mouse, key or screen reader
    m_ok->setDefault(true);
    Widgets::centreOnScreen(this);   // its title bar on a low screen too
}

Form12::~Form12() = default;

void Form12::spin(int by)
{
    const QString shown = m_copies->text();
    // A count that is no number is reset to 1 instead of stepped.
    if (!Vb::isNumeric(shown)) {
        Dialogs::instance().msgBox(QStringLiteral("You entered a unrecognized number into the copies field."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Error"));
        m_copies->setText(QStringLiteral("1"));
        return;
    }
    const double value = Vb::toNumber(shown).value_or(1.0);
    // Clamped before the cast so a huge count still fits qint16; value_or gives 1 when isNumeric
    // accepts a text toNumber cannot read.
    strNum = qint16(std::clamp(std::floor(value), -32768.0, 32767.0));
    // Up stops at 99 and below 1; down stops below 2. "2.7" down floors to 2 and shows 1; "99" up
    // stays 99; "0.5" up floors to 0 and is not stepped.
    if (by > 0) {
        if (value >= 99 || strNum < 1)
            return;
    } else if (strNum < 2) {
        return;
    }
    strNum = qint16(strNum + by);
    m_copies->setText(QString::number(strNum));
}

void Form12::UpDown1_UpClick()
{
    spin(+1);
}

void Form12::UpDown1_DownClick()
{
    spin(-1);
}

void Form12::Check1_Click()
{
    Settings::put(m_design.rememberKey, m_remember->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Form12::Command1_Click()
{
    // Any way in while OK is disabled, such as the default button's Enter key, does nothing.
    if (!m_ok->isEnabled())
        return;
    const std::optional<double> count = Vb::toNumber(m_copies->text());
    // Fractions within 1 to 99 are taken and floored: "2.5" prints 2 copies, though the stored
    // count keeps the text "2.5".
    if (!count || *count < 1 || *count > 99) {
        Dialogs::instance().msgBox(QStringLiteral("You entered a unrecognized number into the copies field."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Error"));
        m_copies->setText(QStringLiteral("1"));
        return;
    }
    strNum = qint16(std::floor(*count));

    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const QListWidgetItem* chosen = selected.isEmpty() ? nullptr : selected.first();
    if (!chosen)
        return;
    // The current printer changes only when the chosen name is still in a fresh list of printers.
    for (const QString& name : Printing::printerNames()) {
        if (name == chosen->text()) {
            Printing::setCurrentPrinter(name);
            break;
        }
    }
    // Saved before printing, so the settings stand even when printing fails.
    if (m_remember->isChecked()) {
        Settings::put(m_design.rememberKey, QStringLiteral("1"));
        Settings::put(m_design.numberKey, m_copies->text());
    } else {
        Settings::put(m_design.rememberKey, QStringLiteral("0"));
    }

    // printPage may delete the dialog; the QPointer shows whether it still exists before it is
    // touched.
    QPointer<Form12> self(this);
    try {
        if (m_design.printPage)
            m_design.printPage(*this);
    } catch (const VbError& e) {
        if (!self)
            return;
        if (e.number() != VbError::PrinterError)
            return;   // the dialog stays open for another try
        // After the printer-error message the dialog still closes below.
        Dialogs::instance().msgBox(printerErrorText(), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("Printer Error"));
    }
    if (self)
        close();
}

void Form12::Command2_Click()
{
    close();
}

void Form12::mnuDownloadPDF_Click()
{
    Shell::open(Settings::get(CommonKeys::MakerWebAddress) + QStringLiteral("/CuteWriter.exe"));
}

void Form12::closeEvent(QCloseEvent* event)
{
    // m_closing makes focusOnClose run once, even when closing is asked for again.
    if (!m_closing) {
        m_closing = true;
        if (m_design.focusOnClose)
            m_design.focusOnClose();
    }
    // Every close is accepted; nothing here can keep the dialog open.
    event->accept();
    QDialog::closeEvent(event);
}
