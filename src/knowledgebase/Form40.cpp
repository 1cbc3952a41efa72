/*
 * The Knowledge Base list window. ArticleRows holds the rows of whatever statement fill() last
 * ran. Form40 picks that statement from its sort state (bytSortColumn, bytSortDirection) and from
 * whether a search result is shown (blSearchShown with strSearch). A heading click, Reload, Search
 * and the reload callbacks handed to the add window (Form42) and the article window (Form41) all
 * end in fill(), which leaves the rows and the count untouched when the database refuses. Closing
 * first unloads the article windows and keeps the list open if either one stays.
 */
#include "knowledgebase/Form40.h"

#include "common/MainContext.h"
#include "knowledgebase/Form41.h"
#include "knowledgebase/Form42.h"
#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The list's rows as the engine gives them: every value's UTF-8 in one buffer, turned into text
// only for the rows drawn, so that a click on a heading costs about the query it runs.
class ArticleRows final : public QAbstractTableModel
{
public:
    explicit ArticleRows(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    // Runs the statement and shows its rows; the number of rows. A refused statement raises
    // VbError and leaves the rows as they were.
    int read(Database& db, const Articles::Statement& statement)
    {
        // The new rows are built in locals and swapped in only after the whole query has run, so a
        // VbError from eachRawRow leaves m_text, m_rows and the view as they were. Reserving the
        // previous sizes fits a refill of about the same size.
        QByteArray text;
        QList<Row> rows;
        text.reserve(m_text.size());
        rows.reserve(m_rows.size());
        // Returns the buffer offset where the appended value begins; offsets are kept as qint32.
        const auto append = [&text](const char* bytes, qsizetype size) {
            const auto at = qint32(text.size());
            text.append(bytes, size);
            return at;
        };
        db.eachRawRow(statement.sql, statement.params, [&](const RawRow& r) {
            Row row;
            row.id = r.integer(0);
            // Result columns 1 to 3 are the subject, date and category, and column 0 is the ID.
            // Only each value's start is stored, and its end is the next start, so a NULL or empty
            // value adds no bytes and shows as empty text.
            for (int c = 1; c <= 3; ++c) {
                const std::string_view bytes = r.utf8(c);   // NULL: none
                row.at[c - 1] = append(bytes.data(), qsizetype(bytes.size()));
            }
            // end closes the category, the last of the three values.
            row.end = qint32(text.size());
            rows.append(row);
        });
        // The reset brackets the swap so the view drops every index into the old rows before they
        // go.
        beginResetModel();
        m_text = std::move(text);
        m_rows = std::move(rows);
        endResetModel();
        return int(m_rows.size());
    }

    qint64 recordNumber(int row) const { return m_rows.at(row).id; }

    // A flat table: only the invisible root has children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        const Row& row = m_rows.at(index.row());
        // Model column 0 is the hidden ID, columns 1 and 3 are the subject and category as text,
        // and column 2 is the date, which goes through the shown-date cache.
        if (index.column() == 0)
            return QString::number(row.id);
        const QByteArrayView value = this->value(row, index.column());
        if (index.column() != 2)
            return QString::fromUtf8(value);
        // Many articles share a day.
        auto date = m_dates.constFind(value.toByteArray());
        if (date == m_dates.constEnd())
            date = m_dates.insert(value.toByteArray(), Articles::shownDate(QVariant(QString::fromUtf8(value))));
        return *date;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList names{QStringLiteral("Record #"), QStringLiteral("Subject"), QStringLiteral("Date Modified"),
                                       QStringLiteral("Category")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < names.size())
            return names.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // Where the subject, date and category of a row start in the buffer; each ends where the
    // next one starts, the last at `end`.
    struct Row
    {
        qint64 id = 0;
        qint32 at[3] = {};
        qint32 end = 0;
    };

    // Model column c (1 to 3) starts at at[c - 1]. Column 2 runs from at[1] to at[2], and column 3
    // from at[2] to end.
    QByteArrayView value(const Row& row, int column) const
    {
        const qint32 from = row.at[column - 1];
        const qint32 to = column == 3 ? row.end : row.at[column];
        return QByteArrayView(m_text.constData() + from, to - from);
    }

    QByteArray m_text;
    QList<Row> m_rows;
    mutable QHash<QByteArray, QString> m_dates;   // stored dates as shown
};

namespace {

// The window's sizes are given in twips and are turned into pixels here.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

const QString Caption = QStringLiteral("Knowledge Base");

} // namespace

// Builds the menu, the list, the count and the buttons, then fills the list ascending by subject.
// If that first fill fails, the error is shown and the list stays empty with a count of 0.
Form40::Form40(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form40"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* find = file->addAction(QStringLiteral("Find"));
    find->setObjectName(QStringLiteral("mnuFind"));
    find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    // Ctrl+F searches from anywhere in this window, not only from the focused widget.
    find->setShortcutContext(Qt::WindowShortcut);
    QAction* categories = bar->addAction(QStringLiteral("Categories"));
    categories->setObjectName(QStringLiteral("mnuCategory"));

    // Laid out in the drawn order: the note, the list, and under it the count and the buttons.
    auto* content = new QWidget(this);
    layout->addWidget(content);
    auto* column = new QVBoxLayout(content);

    auto* label1 = Widgets::boldLabel(content, "Label1", QStringLiteral("Double Click an Item to Edit or Print"));
    column->addWidget(label1);

    ListView1 = new QTreeView(content);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Click Column to sort by column title in ascending or descending order"));
    ListView1->setAccessibleName(QStringLiteral("Knowledge Base articles"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    // The view never sorts by itself: a heading click runs a new ordered statement instead.
    ListView1->setSortingEnabled(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows = new ArticleRows(ListView1);
    ListView1->setModel(m_rows);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSectionsMovable(false);
    // The record number stays in the model so an article can be opened by it, but it is not shown.
    ListView1->setColumnHidden(0, true);
    ListView1->setMinimumSize(px(11110), px(5775));
    label1->setBuddy(ListView1);
    column->addWidget(ListView1, 1);

    auto* label2 = new QLabel(QStringLiteral("Number of Records:"), content);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setToolTip(QStringLiteral("Number of records in the current view"));
    Label3 = new QLabel(QStringLiteral("0"), content);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setToolTip(QStringLiteral("Number of records in the current view"));
    // Wide enough for seven digits, so the row does not shift as the count changes.
    Label3->setMinimumWidth(Label3->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    label2->setBuddy(Label3);

    Command1 = Widgets::button(content, "Command1", QStringLiteral("&Add"), "Click here to add a new Knowledge base article");
    Command2 = Widgets::button(content, "Command2", QStringLiteral("&Search"), "Click here to search the Knowledge Base by keyword");
    Command3 = Widgets::button(content, "Command3", QStringLiteral("&Reload"), "Click here to Reload all Knowledge Base articles");
    Command4 = Widgets::button(content, "Command4", QStringLiteral("E&xit"), "Click here to exit this window");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label2);
    bottom->addWidget(Label3);
    bottom->addStretch(1);
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) {
        b->setMinimumWidth(px(1215));
        bottom->addWidget(b);
    }
    // The commands move the keyboard focus to this field.
    Text1 = Widgets::focusSink(content, "Text1");
    bottom->addWidget(Text1);
    column->addLayout(bottom);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3, Command4});

    connect(Command1, &QPushButton::clicked, this, &Form40::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form40::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form40::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(find, &QAction::triggered, this, &Form40::Command2_Click);
    connect(categories, &QAction::triggered, this, &Form40::mnuCategory_Click);
    // Header sections count from 0 and the handler takes the statement's 1-based column. Clicking
    // the Subject heading (section 1) therefore asks for column 2, Articles::SubjectColumn.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int section) { ListView1_ColumnClick(section + 1); });
    connect(ListView1, &QTreeView::doubleClicked, this, [this] { ListView1_DblClick(); });
    // Return and Enter on the list act as a double click; see eventFilter.
    ListView1->installEventFilter(this);   // Return and Enter open the article too

    // The column widths are set before the window is fitted to the screen and centred.
    setWidths();
    Widgets::yieldToRoom(this, ListView1);
    Widgets::centreOnScreen(this);

    try {
        fill(Articles::listStatement(Articles::SubjectColumn));
    } catch (const VbError& e) {
        failed(e);
    }
}

Form40::~Form40() = default;

// Column 0 stays hidden and gets no width.
void Form40::setWidths()
{
    ListView1->setColumnWidth(1, px(7050));
    ListView1->setColumnWidth(2, px(1300));
    ListView1->setColumnWidth(3, px(2465));
}

void Form40::failed(const VbError& error)
{
    Dialogs::databaseError(QStringLiteral("The Knowledge Base could not be read from the database."), error.reason());
}

// read() raises before it touches the model, so on a failure the count label also keeps its old
// number.
int Form40::fill(const Articles::Statement& statement)
{
    const int rows = m_rows->read(m_main.conn, statement);
    Label3->setText(QString::number(rows));
    return rows;
}

// The reload callback of the add and article windows. It leaves any search result and lists every
// article by the current sort column, always ascending because listStatement gets its default
// direction; bytSortDirection itself is not changed. The flag and the title are reset only when
// the fill worked.
void Form40::fncReloadListBox()
{
    try {
        fill(Articles::listStatement(bytSortColumn));
    } catch (const VbError& e) {
        failed(e);
        return;
    }
    blSearchShown = false;
    setWindowTitle(Caption);
}

// Like fncReloadListBox, but it also restores the column widths. The title is reset before the
// query, so it shows the plain caption even when the query fails.
void Form40::Command3_Click()
{
    Text1->setFocus();
    setWindowTitle(Caption);
    try {
        fill(Articles::listStatement(bytSortColumn));
    } catch (const VbError& e) {
        failed(e);
        return;
    }
    setWidths();
    blSearchShown = false;
}

// Only columns 2 to 4 sort; column 1 would be the hidden record number. The sort runs in the
// direction stored before the click, and the stored one is flipped for the next click, so from the
// start the first click sorts ascending and the second descending. One direction is shared by all
// columns, so moving to another heading carries on the alternation.
void Form40::ListView1_ColumnClick(int column)
{
    if (column < Articles::SubjectColumn || column > Articles::CategoryColumn)
        return;
    // The column and the direction change even when the fill then fails, so the next click starts
    // from the new state.
    bytSortColumn = column;
    const int direction = bytSortDirection;
    bytSortDirection = direction == Articles::Ascending ? Articles::Descending : Articles::Ascending;
    try {
        // While a search result is shown, the same term runs again in the new order, so sorting
        // keeps only the found rows.
        fill(blSearchShown ? Articles::searchStatement(m_main.conn, strSearch, column, direction) : Articles::listStatement(column, direction));
    } catch (const VbError& e) {
        failed(e);
    }
}

// The box opens with the last term. An answer that trims to nothing leaves the list and the last
// term as they are.
void Form40::Command2_Click()
{
    Text1->setFocus();
    setWindowTitle(Caption);
    const QString term = Dialogs::instance()
                             .inputBox(QStringLiteral("Enter the text you would like to search for in the Knowledge Base. You can do a "
                                                      "partial word search as well."),
                                       QStringLiteral("Knowledge Base Search"), strSearch)
                             .trimmed();
    if (term.isEmpty())
        return;
    // The term is kept even when the search fails or finds nothing, so the next search box offers
    // it and an article opened from the list highlights it.
    strSearch = term;
    int found = 0;
    try {
        found = fill(Articles::searchStatement(m_main.conn, term));
    } catch (const VbError& e) {
        failed(e);
        return;
    }
    // Only a search with hits marks the list as a search result.
    if (found > 0) {
        setWindowTitle(QStringLiteral("Knowledge Base - Found (") + term + u')');
        blSearchShown = true;
    } else {
        setWindowTitle(QStringLiteral("Knowledge Base - Not Found (") + term + u')');
        Dialogs::instance().msgBox(term + QStringLiteral(" was not found in the Knowledge Base."), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("Not Found"));
    }
}

// Form42 is loaded first to learn whether any category exists. Without one it is unloaded again
// and nothing opens.
void Form40::Command1_Click()
{
    Text1->setFocus();
    setWindowTitle(Caption);
    auto* add = qobject_cast<Form42*>(WindowRegistry::instance().load(QStringLiteral("Form42")));
    if (!add)
        return;
    if (!add->hasCategories()) {
        WindowRegistry::instance().unload(QStringLiteral("Form42"));
        return;
    }
    // QPointer guards the callback: if this list has closed before the add window asks for a
    // reload, the callback does nothing.
    QPointer<Form40> self(this);
    add->setReload([self] {
        if (self)
            self->fncReloadListBox();
    });
    WindowRegistry::instance().showModal(QStringLiteral("Form42"));
}

// Opens only the current row, and only when that row is also selected; a current index on an
// unselected row does nothing.
void Form40::ListView1_DblClick()
{
    const QModelIndex current = ListView1->currentIndex();
    if (!current.isValid() || !ListView1->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    auto* article = qobject_cast<Form41*>(WindowRegistry::instance().load(QStringLiteral("Form41")));
    if (!article)
        return;
    QPointer<Form40> self(this);
    // The article window gets the record number, the term to highlight and the reload callback
    // before load(). When load() returns false the window has already closed itself, so no modal
    // loop starts.
    article->setRecordNumber(m_rows->recordNumber(current.row()));
    article->setList({strSearch, [self] {
                          if (self)
                              self->fncReloadListBox();
                      }});
    if (article->load())
        WindowRegistry::instance().showModal(QStringLiteral("Form41"));
}

// Form44 is shown, not run modally.
void Form40::mnuCategory_Click()
{
    setWindowTitle(Caption);
    WindowRegistry::instance().show(QStringLiteral("Form44"));
}

bool Form40::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare key, or one carrying just the keypad flag as keypad Enter does, opens the
        // article. Return or Enter held with Shift, Ctrl or Alt goes on to the view.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
            ListView1_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form40::closeEvent(QCloseEvent* event)
{
    // The article windows go first, by their own rules; one that stays keeps the list too. On the
    // program's way out the registry closes them in their turn.
    if (!m_main.isExiting()) {
        WindowRegistry& windows = WindowRegistry::instance();
        // Form41 is asked first; the || stops there, so Form42 is not asked when Form41 stays.
        if (!windows.unload(QStringLiteral("Form41")) || !windows.unload(QStringLiteral("Form42"))) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
