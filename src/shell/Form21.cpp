/*
 * Builds and runs the Add & Edit Properties window. It has one text box per PropertyRecord text
 * column, made from the Boxes table, four print-section ticks kept to one on save, a category
 * switch, a record button row and a small menu bar. Moving between records, adding, updating and
 * deleting are left to the RecordBrowser set up in setUpBrowser, which calls back into this window
 * through its hooks to fill, clear, check and write the boxes. m_boxes pairs each column with its
 * widget and is what the fill, write and trim steps walk. installPropertyEditor registers the
 * window under "Form21" so the registry can create it.
 */
#include "shell/Form21.h"

#include "common/reports/ReportWindow.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "common/CategoryMode.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "shell/PropertiesReport.h"
#include "shell/PropertyRecord.h"
#include "common/reports/frmScreenForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

using PropertyRecord::Kind;
using PropertyRecord::TextColumns;

// The editor's box of each text column, in the columns' order.
struct ColumnBox
{
    const char* box;
    const char* label;
    // Tooltip of the box; it is null in the caption rows, whose label gets a fixed tooltip
    // instead.
    const char* tip;
};
// Row i describes the box for TextColumns[i]. buildBoxes reaches a column's box only through this
// shared index, so the two tables must stay in the same order.
const ColumnBox Boxes[] = {
    {"Text3", "Property Name", "Type in the name of the property that you want to add"},
    {"Text5", "Company / Property Street Address", "Type in the address to this property"},
    {"Text6", "Company / Property City", "Type in the name of the city that this property is in"},
    {"Text7", "State Abbreviation", "Type in the state abbreviation"},
    {"Text8", "State Full", "Type in the full name of the state"},
    {"Text9", "County", "Type the name of the county where the property is"},
    {"Text10", "Zip Code", "Type in the zip code either in format ##### or #####-####"},
    {"Text11", "Phone Number", "Type in the phone number to this property in any format"},
    {"Text12", "Fax Number", "Type in the fax number to this property in any format"},
    {"txtSDTLine1", "Security Deposit Transmittal - Line 1",
     "Type in the text that you want to appear at the bottom of the security deposit transmittal report on line 1"},
    {"Text1", "Security Deposit Transmittal - Line 2",
     "Type in the text that you want to appear at the bottom of the security deposit transmittal report on line 2"},
    {"Text2", "Security Deposit Transmittal - Line 3",
     "Type in the text that you want to appear at the bottom of the security deposit transmittal report on line 3"},
    {"txtWorkOrderMessage", "Work Order Message", "Type in the message that you want to appear at the bottom of the work order report"},
    {"Text13", "Invoice Message Line 1", "Invoice Message Line 1"},
    {"Text14", "Invoice Message Line 2", "Invoice Message Line 2"},
    {"Text15", "Invoice Message Line 3", "Invoice Message Line 3"},
    {"Text16", "Invoice Message Line 4", "Invoice Message Line 4"},
    {"Text17", "Purchase Order Line 1", "Purchase Order Line 1"},
    {"Text18", "Purchase Order Line 2", "Purchase Order Line 2"},
    {"Text19", "Purchase Order Line 3", "Purchase Order Line 3"},
    {"Text20", "Purchase Order Line 4", "Purchase Order Line 4"},
    // The captions: the label is the main window's default caption.
    {"Text21", "Unit Number", nullptr},
    {"Text22", "Priority Work Order", nullptr},
    {"Text23", "Move In Inspection", nullptr},
    {"Text24", "Special Info", nullptr},
    {"Text25", "Back Charge", nullptr},
    {"Text26", "Customer Follow Up", nullptr},
    {"Text27", "Entered into Billing System", nullptr},
};
// Checks the count only: a reordering of either table would still compile and would pair boxes
// with the wrong columns.
static_assert(std::size(Boxes) == std::size(TextColumns));

// Slot 0 is unused so that index i is both Check<i> and m_check[i]. Entries 1 to 4 are the print
// sections; entry 5 is the category switch.
const char* const CheckCaptions[6] = {
    nullptr, "Entire Report", "Top Section Only", "Bottom Section Only", "Contractor Report", "Change Category To Address"};

const QString UpdatedText = QStringLiteral(
    "The record has been updated. If you just made changes to a company record that you are currently using then in order to see the "
    "changes you just made then select this company under (Change to another company\\property) which is located under the Settings "
    "menu then Properties.");

} // namespace

// The steps run in this order for three reasons. boldFrameTitles needs the frames' children to
// exist, and the background painting needs every listed control. The browser can only be set up,
// and records opened, once its buttons and boxes are made.
Form21::Form21(MainContext& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form21"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add & Edit Properties"));

    auto* layout = new QGridLayout(this);
    const Menus menus = buildMenus(layout);
    QGroupBox* captions = buildBoxes(layout);
    QGroupBox* sections = buildSections(layout);
    boldFrameTitles({captions, sections});
    const Buttons b = buildButtons(layout);

    QList<QWidget*> coloured{captions, sections, Command1, Command2, Command3, Command6};
    for (int i = 1; i <= 5; ++i)
        coloured << m_check[i];
    Widgets::paintBackground(this, main.backgroundColor, coloured);

    setUpBrowser(b, menus);
    openRecords(m_db, QStringLiteral("The properties could not be read from the database."),
                Environment::installFile(QStringLiteral("work.mdb")));
    Widgets::holdOnScreen(this);
    Widgets::centreOnScreen(this);
}

// The two spacer actions are empty and disabled, and sit on the bar between Reports and the move
// commands. The move actions are returned so setUpBrowser can connect them and disable them while
// adding.
Form21::Menus Form21::buildMenus(QGridLayout* layout)
{
    auto* bar = new QMenuBar(this);
    QMenu* reports = bar->addMenu(QStringLiteral("Reports"));
    reports->menuAction()->setObjectName(QStringLiteral("mnuReports"));
    Menus m;
    m.all = reports->addAction(QStringLiteral("All Companies \\ Properties"));
    m.all->setObjectName(QStringLiteral("mnuAllCompanies"));
    for (const char* spacer : {"MnuSpace1", "MnuSpace2"}) {
        QAction* a = bar->addAction(QString());
        a->setObjectName(QLatin1String(spacer));
        a->setEnabled(false);
    }
    m.first = bar->addAction(QStringLiteral("Move First"));
    m.first->setObjectName(QStringLiteral("mnuMoveFirst"));
    m.last = bar->addAction(QStringLiteral("Move last"));
    m.last->setObjectName(QStringLiteral("mnuMoveLast"));
    layout->setMenuBar(bar);
    return m;
}

QWidget* Form21::makeBox(QWidget* owner, const PropertyRecord::TextColumn& c, const char* name, const char* tip)
{
    using Widgets::named;
    // Lines columns get a multi-line box: four lines high when the limit is over 118 characters,
    // else two, so a 255-character column shows four lines plus a 10-pixel margin. QPlainTextEdit
    // has no setMaxLength, hence limitLength. The event filter lets eventFilter trim the text when
    // the person leaves the box.
    if (c.kind == Kind::Lines) {
        auto* lines = named(new QPlainTextEdit(owner), name, tip);
        lines->setTabChangesFocus(true);
        lines->setFixedHeight(lines->fontMetrics().lineSpacing() * (c.limit > 118 ? 4 : 2) + 10);
        lines->setMinimumWidth(lines->fontMetrics().averageCharWidth() * 32);
        Widgets::limitLength(lines, c.limit);
        lines->installEventFilter(this);
        return lines;
    }
    auto* line = named(new QLineEdit(owner), name, tip);
    line->setMaxLength(c.limit);
    const int chars = line->fontMetrics().averageCharWidth();
    // Short fields get a fixed width of their limit plus four average characters, so a 2-character
    // state code is six characters wide. Longer ones get a minimum width of at most 32 characters.
    if (c.limit < 20)
        line->setFixedWidth(chars * (c.limit + 4));
    else
        line->setMinimumWidth(chars * std::min(c.limit, 32));   // longer texts scroll in the box
    if (c.kind == Kind::Upper) {
        Widgets::upperAsTyped(line);
        // Upper columns are upper-cased while typing and normalised by keptText on leaving; the
        // text is written back only when keptText changes it.
        connect(line, &QLineEdit::editingFinished, line, [line] {
            const QString kept = PropertyRecord::keptText(Kind::Upper, line->text());
            if (line->text() != kept)
                line->setText(kept);
        });
    }
    return line;
}

QGroupBox* Form21::buildBoxes(QGridLayout* layout)
{
    auto* fields = new QGridLayout;
    auto* captions = Widgets::named(new QGroupBox(QStringLiteral("Custom Label Text"), this), "Frame1",
                                    "Create custom label text for each property or company");
    auto* captionGrid = new QGridLayout(captions);
    captionGrid->addWidget(Widgets::boldLabel(captions, "lblDefaultValues", QStringLiteral("Default Values")), 0, 0);
    captionGrid->addWidget(Widgets::boldLabel(captions, "lblCurrentValues", QStringLiteral("Current Values")), 0, 1);
    // Rows from FirstCaption on go into the caption frame, each at row (i - FirstCaption + 1)
    // under the two headings in row 0. The others go into the left-hand grid.
    for (int i = 0; i < PropertyRecord::TextColumnCount; ++i) {
        const PropertyRecord::TextColumn& c = TextColumns[i];
        const ColumnBox& b = Boxes[i];
        const bool caption = i >= PropertyRecord::FirstCaption;
        QWidget* owner = caption ? static_cast<QWidget*>(captions) : this;
        QWidget* box = makeBox(owner, c, b.box, b.tip);
        // The first column is the property name. It is kept typed for the focus on a new row and
        // for the required-name check; the cast assumes that column is not of kind Lines.
        if (i == 0)
            Text3 = static_cast<QLineEdit*>(box);
        auto* label = Widgets::labelFor(owner, QString::fromLatin1(b.label), box);
        if (caption) {
            label->setToolTip(QStringLiteral("Default Value"));
            const int at = i - PropertyRecord::FirstCaption + 1;
            captionGrid->addWidget(label, at, 0);
            captionGrid->addWidget(box, at, 1);
        } else {
            // The property's identity on the left, the printed lines on the right.
            const bool identity = i < 9;
            // Columns 0 to 8 fill rows 0 to 8 on the left. From 9 on they restart at row 0 in grid
            // columns 2 and 3, so column 9 (txtSDTLine1) lands at row 0, grid column 2.
            fields->addWidget(label, identity ? i : i - 9, identity ? 0 : 2);
            fields->addWidget(box, identity ? i : i - 9, identity ? 1 : 3, Qt::AlignLeft);
        }
        // m_boxes keeps the table order, which is the order the fill, write and trim steps use.
        m_boxes.append({&c, box});
    }
    auto* note = new QLabel(QStringLiteral("If any of these are left blank they will not be changed on the main window"), captions);
    note->setObjectName(QStringLiteral("lblBlankNote"));
    note->setWordWrap(true);
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 2 + 4);
    // Row 8 sits below the caption rows as long as there are at most seven of them.
    captionGrid->addWidget(note, 8, 0, 1, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    // In the outer grid, the text boxes span rows 0 to 2 of column 0. Column 1 stacks the caption
    // frame, the sections frame and the category switch, and the buttons, the note and the focus
    // sink take rows 3 to 5.
    layout->addLayout(fields, 0, 0, 3, 1);
    layout->addWidget(captions, 0, 1);
    return captions;
}

QGroupBox* Form21::buildSections(QGridLayout* layout)
{
    auto* sections =
        Widgets::named(new QGroupBox(QStringLiteral("Work Order Sections"), this), "Frame2", "Set work order sections to print");
    auto* sectionBoxes = new QVBoxLayout(sections);
    for (int i = 1; i <= 5; ++i) {
        // Check5 is a child of the window, not of the frame, and has no toggled handler: it is the
        // category switch and is not part of the one-section rule.
        QWidget* owner = i <= 4 ? static_cast<QWidget*>(sections) : this;
        m_check[i] = new QCheckBox(QString::fromLatin1(CheckCaptions[i]), owner);
        m_check[i]->setObjectName(QStringLiteral("Check%1").arg(i));
        if (i <= 4) {
            sectionBoxes->addWidget(m_check[i]);
            // On the state, not the click: a screen reader's toggle changes it without a click.
            connect(m_check[i], &QCheckBox::toggled, this, [this, i](bool ticked) { sectionClicked(i, ticked); });
        }
    }
    m_check[5]->setToolTip(QStringLiteral("Choose this option to make the category field an Address field"));
    layout->addWidget(sections, 1, 1);
    layout->addWidget(m_check[5], 2, 1);
    return sections;
}

void Form21::boldFrameTitles(std::initializer_list<QGroupBox*> frames)
{
    // Only the frames' titles are bold: each child keeps the weight it has now.
    for (QGroupBox* frame : frames) {
        // Setting each direct child's weight to its own value marks the weight as set on that
        // child, so it does not take the bold font set on the frame below; grandchildren are not
        // pinned this way.
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QFont f = child->font();
            f.setBold(f.bold());
            child->setFont(f);
        }
        QFont bold = frame->font();
        bold.setBold(true);
        frame->setFont(bold);
    }
}

RecordWindow::Buttons Form21::buildButtons(QGridLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    ButtonsDesign names;
    names.addNew = {"Command1", "Add New", "Click here to add a new property record"};
    names.update = {"Command2", "Update", "click here after adding a new property record or editing one"};
    names.remove = {"Command3", "Delete", "Click here to delete the current property record"};
    names.exit = {"Command6", "Exit", ""};
    names.back.name = "Command4";
    names.next.name = "Command5";
    const Buttons b = makeButtons(names);
    Command1 = b.addNew;
    Command2 = b.update;
    Command3 = b.remove;
    Command6 = b.exit;
    Command4 = b.back;
    Command5 = b.next;
    // Tab order follows the left-to-right order of the row laid out below.
    Widgets::tabOrder({Command4, Command1, Command2, Command3, Command6, Command5});
    for (QPushButton* button : {Command4, Command1, Command2, Command3, Command6, Command5})
        buttons->addWidget(button);
    layout->addLayout(buttons, 3, 0, 1, 2);
    auto* label14 = Widgets::boldLabel(this, "Label14",
                                       QStringLiteral("If you make any changes to a property that you are currently working with you will "
                                                      "need to go back into Change To Another Property and select this property once "
                                                      "again."));
    label14->setWordWrap(true);
    layout->addWidget(label14, 4, 0, 1, 2);
    // Text4 is the focus sink handed to the browser's controls and named in the report caption
    // that installPropertyEditor registers.
    Text4 = Widgets::focusSink(this, "Text4");
    layout->addWidget(Text4, 5, 0);
    return b;
}

void Form21::setUpBrowser(const Buttons& b, const Menus& menus)
{
    RecordBrowser::Design d;
    d.table = QStringLiteral("Property_Name");
    d.orderBy = QStringLiteral("Prop_Name");
    d.addedText = QStringLiteral("The record has been added.");
    d.updatedText = UpdatedText;
    // The moves stay out of a new row: they would fill its boxes from a stored row, which
    // Update would then add a second time.
    RecordBrowser::Controls c = controlsFor(b, Text4);
    c.actionsDisabledWhileAdding = {menus.first, menus.last};
    RecordBrowser::Hooks h;
    // Fills every box from its column, then reads the five yes/no columns: the first four are the
    // print sections and the fifth is the category switch.
    h.fillfields = [this](const Recordset& rs) {
        for (const Box& b : std::as_const(m_boxes))
            setBoxText(b, rs.text(QString::fromLatin1(b.column->name)));
        bool ticked[5] = {};
        for (int i = 1; i <= 5; ++i)
            ticked[i - 1] = rs.value(QString::fromLatin1(PropertyRecord::YesNoColumns[i - 1])).toInt() != 0;
        setSections({ticked[0], ticked[1], ticked[2], ticked[3]});   // as stored
        m_check[5]->setChecked(ticked[4]);
    };
    h.clearFields = [this] { clearBoxes(); };
    h.startNew = [this] {
        clearBoxes();
        Text3->setFocus();
    };
    h.canUpdate = [this] { return nameGiven(); };
    h.writeFields = [this](Recordset& rs) {
        // soleSection runs before the boxes are read, so at most one section is written ticked and
        // the screen shows what was saved.
        soleSection();
        for (const Box& b : std::as_const(m_boxes))
            rs.setValue(QString::fromLatin1(b.column->name), boxText(b));
        for (int i = 1; i <= 5; ++i)
            rs.setValue(QString::fromLatin1(PropertyRecord::YesNoColumns[i - 1]), Vb::yesNo(m_check[i]->isChecked()));
    };
    h.saved = [this](bool added) {
        // A new property sets the installation's category mode; changing one leaves it.
        if (added)
            Settings::put(CommonKeys::CategoryAddress, CategoryMode::settingValue(PropertyRecord::categoryMode(m_check[5]->isChecked())));
    };
    setUpRecords(d, c, h);
    connect(menus.first, &QAction::triggered, this, [this] { browser().moveFirst(); });
    connect(menus.last, &QAction::triggered, this, [this] { browser().moveLast(); });
    connect(menus.all, &QAction::triggered, this, &Form21::mnuAllCompanies_Click);
}

Form21::~Form21() = default;

// Any box that is not a QPlainTextEdit is taken as a QLineEdit; makeBox makes only these two
// kinds.
QString Form21::boxText(const Box& box) const
{
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box.widget))
        return lines->toPlainText();
    return static_cast<QLineEdit*>(box.widget)->text();
}

void Form21::setBoxText(const Box& box, const QString& text)
{
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box.widget))
        lines->setPlainText(text);
    else
        static_cast<QLineEdit*>(box.widget)->setText(text);
}

// A box is set only when keptText changes its text; the other boxes are left as they are.
void Form21::trimBoxes()
{
    for (const Box& b : std::as_const(m_boxes)) {
        const QString text = boxText(b);
        const QString kept = PropertyRecord::keptText(b.column->kind, text);
        if (text != kept)
            setBoxText(b, kept);
    }
}

void Form21::clearBoxes()
{
    for (const Box& b : std::as_const(m_boxes))
        setBoxText(b, QString());
    // setSections sets the guard flag, so clearing the ticks does not run the one-section rule in
    // sectionClicked.
    setSections({});
    m_check[5]->setChecked(false);
}

bool Form21::nameGiven()
{
    // What is written is what leaving each box would have left in it, however Update was reached.
    trimBoxes();
    return requireText(Text3, QStringLiteral("Property Name"));
}

// index is the 1-based check number from the toggled handler. The current ticks, which already
// hold the new state, go to afterSectionClick with the 0-based index, and its result replaces all
// four.
void Form21::sectionClicked(int index, bool ticked)
{
    // The flag is set while setSections ticks boxes. Each setChecked there emits toggled, which
    // would otherwise re-enter here once for every box.
    if (m_settingSections)
        return;
    PropertyRecord::Sections ticks{};
    for (int i = 0; i < PropertyRecord::SectionCount; ++i)
        ticks[i] = m_check[i + 1]->isChecked();
    setSections(PropertyRecord::afterSectionClick(ticks, index - 1, ticked));
}

void Form21::setSections(const PropertyRecord::Sections& ticks)
{
    m_settingSections = true;
    for (int i = 0; i < PropertyRecord::SectionCount; ++i)
        m_check[i + 1]->setChecked(ticks[i]);
    m_settingSections = false;
}

void Form21::soleSection()
{
    PropertyRecord::Sections ticks{};
    for (int i = 0; i < PropertyRecord::SectionCount; ++i)
        ticks[i] = m_check[i + 1]->isChecked();
    // The section the row prints is the one that stays ticked.
    const int printed = PropertyRecord::reportSection(ticks);
    PropertyRecord::Sections sole{};
    if (printed > 0)
        sole[size_t(printed - 1)] = true;
    setSections(sole);
}

void Form21::mnuAllCompanies_Click()
{
    Widgets::WaitCursor hourglass;
    // Any viewer already open is unloaded before the report is written and shown again.
    frmScreenForm::unloadViewer();
    const QString title = QString::fromLatin1(PropertiesReport::EditorTitle);
    try {
        const ReportOutput out = PropertiesReport::write(m_db, title, true, m_main.strCompanyName, m_main.strDateFormat);
        ReportView view;
        view.workOrders = view.hint = false;
        view.fontSize = out.fontSize;
        frmScreenForm::showReport(title, view);
    } catch (const VbError& e) {
        // The wait cursor is given up before the message box, so the box does not appear under an
        // hourglass.
        hourglass.release();
        Dialogs::instance().msgBox(QStringLiteral("The list of properties could not be written.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, QStringLiteral("Report Error"));
    }
}

bool Form21::eventFilter(QObject* watched, QEvent* event)
{
    // Trimming happens only on a focus loss that LeaveWatch counts as the person's, and only for
    // the multi-line box being left. Line edits are left to trimBoxes on update, or to the
    // editingFinished handler for upper-case ones. The event always goes on to RecordWindow.
    if (event->type() == QEvent::FocusOut && LeaveWatch::byPerson(event)) {
        for (const Box& b : std::as_const(m_boxes)) {
            auto* lines = qobject_cast<QPlainTextEdit*>(b.widget);
            if (lines && lines == watched) {
                const QString text = lines->toPlainText();
                const QString kept = PropertyRecord::keptText(b.column->kind, text);
                if (text != kept)
                    lines->setPlainText(kept);
                break;
            }
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

void Form21::closeEvent(QCloseEvent* event)
{
    // RecordWindow may refuse the close. Only once the close is accepted is the database closed
    // and the focus handed back to the main window.
    RecordWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_db.close();
    m_main.focusSink();
}

// Registers the report caption for this window, and a factory that builds a new Form21 on the main
// window's context whenever the registry asks for one.
void installPropertyEditor(Form1& main)
{
    ReportCaptions::add(QStringLiteral("ALL Companies \\ Properties - Add & Edit Window"), QStringLiteral("Form21"), QStringLiteral("Text4"));
    Form1* owner = &main;
    WindowRegistry::instance().registerWindow(QStringLiteral("Form21"), [owner] { return new Form21(*owner); });
}
