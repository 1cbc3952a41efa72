/*
 * A non-modal pick list window, one per list kind, found or made by open() through the window
 * registry. Its entries come from a file in the installation folder and are shown through a light
 * list model. Add New appends an entry, removes duplicates and saves at once. Delete removes the
 * highlighted entry. Picking by double-click or Enter hands the chosen text to the design's insert
 * callback and closes the window. Closing calls onClose and then saves the list.
 */
#include "work_orders/Form16.h"

#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

// The entries as the view reads them, a row at a time: no item object per entry, so a list of a
// hundred thousand opens as fast as one of ten. Shares the list's strings (no copy).
class PickListModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // A full reset for each change: the view drops its current index and selection and reads the
    // rows afresh.
    void setEntries(const QStringList& entries)
    {
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }

    // A flat list: only the invisible root has rows, and no item has children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_entries.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row past the end gives an empty value rather than an out-of-range read.
        if (!index.isValid() || index.row() >= m_entries.size())
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_entries.at(index.row());
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    QStringList m_entries;
};

Form16::Form16(Design design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , m_design(std::move(design))
    , m_entries(Environment::installFile(QString::fromLatin1(pickListDesign(m_design.kind).file)))
{
    const PickListDesign& d = pickListDesign(m_design.kind);
    setObjectName(QString::fromLatin1(d.window));
    setModal(false);
    setWindowTitle(pickListCaption(m_design.kind, m_design.labels));

    auto* label = new QLabel(QString::fromLatin1(d.label), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_model = new PickListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QString::fromLatin1(d.list));
    m_list->setToolTip(QString::fromLatin1(d.listTip));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line each: a list of many thousands lays out without measuring every entry.
    m_list->setUniformItemSizes(true);
    // Two-column kinds flow down and wrap into further columns, re-laid out whenever the view is
    // resized.
    if (d.twoColumns) {
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setResizeMode(QListView::Adjust);
    }
    label->setBuddy(m_list);
    m_list->setAccessibleName(windowTitle());   // the list it is, not the hint above it
    auto* add = new QPushButton(QStringLiteral("Add New"), this);
    add->setObjectName(QStringLiteral("Command1"));
    add->setToolTip(QString::fromLatin1(d.addTip));
    auto* del = new QPushButton(QStringLiteral("Delete"), this);
    del->setObjectName(QStringLiteral("Command2"));
    del->setToolTip(QString::fromLatin1(d.deleteTip));
    // The window's focus sink, out of sight.
    m_sink = Widgets::focusSink(this, "Text1");
    // Placed outside the visible area, yet still able to take the focus after Add New and Delete.
    m_sink->move(-100, -100);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    layout->addLayout(buttons);

    Widgets::paintBackground(this, m_design.backgroundColour, {add, del});

    // Enter belongs to the list (it picks the highlighted name), never to a default button.
    for (QPushButton* b : {add, del}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_list->installEventFilter(this);

    connect(add, &QPushButton::clicked, this, &Form16::Command1_Click);
    connect(del, &QPushButton::clicked, this, &Form16::Command2_Click);
    connect(m_list, &QListView::doubleClicked, this, [this] { list_DblClick(); });

    // The file is read before the first showEntries, so the window opens already filled.
    m_entries.load();
    showEntries();
    // As drawn, or wider where a large font needs it for the heading.
    resize(std::max(300, sizeHint().width()), 360);
    setFixedSize(size());
    Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);
}

Form16::~Form16() = default;

// An open window of the same kind is reused and shown again; it keeps the design it was made with,
// and the design passed in is then unused.
Form16* Form16::open(Design design)
{
    WindowRegistry& windows = WindowRegistry::instance();
    const QString name = QString::fromLatin1(pickListDesign(design.kind).window);
    auto* list = qobject_cast<Form16*>(windows.find(name));
    if (!list) {
        list = new Form16(std::move(design));
        windows.add(list);
    }
    windows.show(name);
    return list;
}

// An index outside the rows leaves no current row, which is also the state after the model reset.
void Form16::showEntries(int current)
{
    m_model->setEntries(m_entries.entries());
    if (current >= 0 && current < m_model->rowCount())
        m_list->setCurrentIndex(m_model->index(current));
}

// A failed write is reported in a message box rather than thrown, so closing the window or Add New
// always completes.
void Form16::save()
{
    try {
        m_entries.save();
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The list could not be saved to ") + m_entries.path() + QStringLiteral(". ")
                                       + e.description(),
                                   MsgButtons::OKOnly, MsgIcon::Critical, windowTitle());
    }
}

// The entry is added, duplicates are removed and the file is saved before the list is redrawn, so
// the new entry is on disk at once.
void Form16::Command1_Click()
{
    const QString answer = Dialogs::instance().inputBox(pickListAddPrompt(m_design.kind, m_design.labels),
                                                        pickListAddTitle(m_design.kind, m_design.labels));
    m_entries.add(answer);
    m_entries.removeDuplicates();
    save();
    showEntries();
    m_sink->setFocus();
}

int Form16::highlighted() const
{
    // The row current at opening is not highlighted: only a name the user chose counts.
    const QModelIndex current = m_list->currentIndex();
    // Needs both a current row and that row selected. The current row alone, for example after the
    // reset, does not count.
    return current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
}

bool Form16::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is swallowed even with nothing highlighted, so it can never reach a default button
        // or close the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (highlighted() >= 0)
                list_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Deleting does not save by itself; the file is written when the window closes, through
// closeEvent.
void Form16::Command2_Click()
{
    const int row = highlighted();
    if (row < 0) {
        m_sink->setFocus();
        return;
    }
    m_entries.removeAt(row);
    m_entries.removeDuplicates();
    showEntries();
    m_sink->setFocus();
}

// Without a highlighted row, nothing happens and the window stays open. The chosen text goes to
// insert together with bytWhereFrom, and close() then leads to closeEvent's save.
void Form16::list_DblClick()
{
    const int row = highlighted();
    if (row < 0)
        return;
    if (m_design.insert)
        m_design.insert(m_entries.entries().at(row), bytWhereFrom);
    close();
}

void Form16::closeEvent(QCloseEvent* event)
{
    // onClose runs before the save, so it runs even when the save fails.
    if (m_design.onClose)
        m_design.onClose();
    save();   // drops the duplicates as it writes
    event->accept();
}
