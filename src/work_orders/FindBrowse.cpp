#include "work_orders/FindBrowse.h"

#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "common/Program.h"
#include "work_orders/FindOrder.h"
#include "work_orders/MoveOutCommand.h"
#include "work_orders/UnitSearch.h"
#include "work_orders/WorkOrderStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QString appTitle()
{
    return Program::title();
}

void noCurrentRow()
{
    Dialogs::instance().msgBox(QStringLiteral("An Error has occured. Please try again"), MsgButtons::OKOnly, MsgIcon::Critical,
                               appTitle() + QStringLiteral(" - Error"));
}

} // namespace

FindBrowse::FindBrowse(Form1& main)
    : QObject(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("FindBrowse"));
}

FindBrowse& FindBrowse::install(Form1& main)
{
    auto* f = new FindBrowse(main);
    f->wire();
    return *f;
}

FindBrowse* FindBrowse::of(const Form1& main)
{
    return main.findChild<FindBrowse*>(QStringLiteral("FindBrowse"), Qt::FindDirectChildrenOnly);
}

void FindBrowse::wire()
{
    auto action = [this](const char* name, void (FindBrowse::*slot)()) {
        if (QAction* a = m_main.action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    action("mnuFindWorkOrder", &FindBrowse::mnuFindWorkOrder_Click);
    action("mnuFindUnitNumber", &FindBrowse::mnuFindUnitNumber_Click);
    action("MnuMoveFirst", &FindBrowse::MnuMoveFirst_Click);
    action("MnuMoveLast", &FindBrowse::MnuMoveLast_Click);
    action("MnuMOveOutUnit", &FindBrowse::MnuMOveOutUnit_Click);
    // The buttons take the focus away from the field being edited before they search.
    auto button = [this](const char* name, void (FindBrowse::*slot)()) {
        if (auto* b = m_main.control<QAbstractButton>(QString::fromLatin1(name))) {
            connect(b, &QAbstractButton::clicked, this, [this, slot] {
                m_main.focusSink();
                try {
                    (this->*slot)();
                } catch (const VbError& e) {
                    if (e.number() != VbError::NoCurrentRecord)
                        throw;
                    noCurrentRow();
                    m_main.focusSink();
                }
            });
        }
    };
    button("cmdFindWorkOrder", &FindBrowse::mnuFindWorkOrder_Click);
    button("cmdFindUnitNumber", &FindBrowse::mnuFindUnitNumber_Click);
    if (auto* b = m_main.control<QAbstractButton>(QStringLiteral("cmdMovePrevious")))
        connect(b, &QAbstractButton::clicked, this, &FindBrowse::cmdMovePrevious_Click);
    if (auto* b = m_main.control<QAbstractButton>(QStringLiteral("cmdMoveNext")))
        connect(b, &QAbstractButton::clicked, this, &FindBrowse::cmdMoveNext_Click);
    if (QWidget* spinner = m_main.control(QStringLiteral("UpDown2Up")))
        connect(qobject_cast<QAbstractButton*>(spinner), &QAbstractButton::clicked, this, &FindBrowse::UpDown2_UpClick);
    if (QWidget* spinner = m_main.control(QStringLiteral("UpDown2Down")))
        connect(qobject_cast<QAbstractButton*>(spinner), &QAbstractButton::clicked, this, &FindBrowse::UpDown2_DownClick);
    if (QWidget* sink = m_main.control(QStringLiteral("txtSetFocusToMe")))
        sink->installEventFilter(this);
    for (const char* box : {"txtWorkOrderNumber", "txtHiddenPropertyName"}) {
        if (auto* e = m_main.control<QLineEdit>(QString::fromLatin1(box)))
            connect(e, &QLineEdit::textChanged, this, &FindBrowse::followShownOrder);
    }
    connect(&m_main.changes(), &ContextSignals::addModeChanged, this, &FindBrowse::followShownOrder);
}

void FindBrowse::followShownOrder()
{
    const QString number = m_main.caption(QStringLiteral("txtWorkOrderNumber"));
    bool more = false;
    try {
        // A new order being typed has no row yet: the row under it is the order shown before.
        const Recordset* rs = m_main.rsBrowse.get();
        if (!m_main.isAddMode() && rs && !rs->bof() && !rs->eof())
            more = FindOrder::hasMoreWorkers(rs->text(QStringLiteral("AssignedTo2")), rs->text(QStringLiteral("AssignedTo3")),
                                             rs->text(QStringLiteral("AssignedTo4")));
    } catch (const VbError&) {
        // No row to read: no picture.
    }
    if (QWidget* image = m_main.control(QStringLiteral("Image2")))
        image->setToolTip(FindOrder::workersTip(number));
    m_main.setShown(QStringLiteral("Image2"), more);
    m_main.setCaption(QStringLiteral("StatusBar1Panel1"),
                      FindOrder::statusBarText(m_main.caption(QStringLiteral("txtHiddenPropertyName")), m_main.isAddMode()));
}

QString FindBrowse::unitLabel() const
{
    return m_main.strLoadUnitNumberLabel;
}

void FindBrowse::unloadFindWindows()
{
    WindowRegistry::instance().unloadForSearch();
}

void FindBrowse::afterFind()
{
    m_main.setEnabledNamed(QStringLiteral("cmdMovePrevious"), true);
    m_main.setEnabledNamed(QStringLiteral("cmdMoveNext"), true);
}

void FindBrowse::mnuFindWorkOrder_Click()
{
    unloadFindWindows();
    m_main.fncClearComboBox();
    m_main.setShown(QStringLiteral("UpDown2"), false);
    m_main.fncResetTabStops();
    const qint64 highest = WorkOrderStore::highestOrder(m_main.conn);
    m_main.focusSink();
    Dialogs& dialogs = Dialogs::instance();
    const QString typed =
        dialogs.inputBox(FindOrder::findNumberPrompt(m_main.isMultipleProperty()), QStringLiteral("Find Work Order Number")).trimmed();
    const FindOrder::Answer answer = FindOrder::read(typed, highest);
    auto refused = [&](const QString& text, const QString& title) {
        dialogs.msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, title);
        m_main.focusSink();
        if (auto* b = m_main.control(QStringLiteral("cmdFindWorkOrder")))
            b->setToolTip(QStringLiteral("Click to Find a Work Order"));
    };
    switch (answer.outcome) {
    case FindOrder::Answer::Outcome::Empty:
        m_main.focusSink();
        return;
    case FindOrder::Answer::Outcome::NotNumeric:
        refused(FindOrder::notNumericText(), QStringLiteral("Invalid Number"));
        return;
    case FindOrder::Answer::Outcome::OutOfRange:
        refused(FindOrder::outOfRangeText(answer.number, highest), FindOrder::outOfRangeTitle(appTitle()));
        return;
    case FindOrder::Answer::Outcome::Number:
        break;
    }
    if (m_main.rsBrowse && m_main.rsBrowse->findForward(QStringLiteral("OrderID = ?"), {answer.number}, Recordset::From::First))
        m_main.fillfields();
    else
        dialogs.msgBox(FindOrder::notFoundText(typed), MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Not Found"));
    afterFind();
    m_main.refreshDaysOpen();
    if (m_main.caption(QStringLiteral("txtCompletedDate")).isEmpty()) {
        if (QWidget* box = m_main.control(QStringLiteral("txtCompletedDate")))
            box->setFocus();
    } else {
        m_main.focusSink();
    }
    // The order found may be read, not changed, by a user without the edit right.
    if (!m_main.rights().user.isEmpty() && !m_main.userHas(Form1::Right::Edit)) {
        m_main.setEnabledNamed(QStringLiteral("cmdUpdateRecord"), false);
        m_main.setEnabledNamed(QStringLiteral("mnuUpdateRecord"), false);
    }
}

void FindBrowse::mnuFindUnitNumber_Click()
{
    unloadFindWindows();
    m_main.fncClearComboBox();
    m_main.fncResetTabStops();
    m_main.setShown(QStringLiteral("UpDown2"), true);
    m_main.setEnabledNamed(QStringLiteral("UpDown2"), true);
    m_main.focusSink();
    strFindUnitNumber = Dialogs::instance().inputBox(FindOrder::findUnitPrompt(unitLabel()), FindOrder::findUnitTitle(unitLabel()))
                            .toUpper()
                            .trimmed();
    if (strFindUnitNumber.isEmpty()) {
        m_main.setShown(QStringLiteral("UpDown2"), false);
        m_main.focusSink();
        return;
    }
    if (m_main.rsBrowse && UnitSearch::positionOnUnit(m_main.conn, *m_main.rsBrowse, UnitFilter(strFindUnitNumber), true))
        m_main.fillfields();
    else
        Dialogs::instance().msgBox(FindOrder::unitNotFoundText(unitLabel(), strFindUnitNumber), MsgButtons::OKOnly, MsgIcon::Information,
                                   FindOrder::unitNotFoundTitle(unitLabel()));
    afterFind();
    if (m_main.caption(QStringLiteral("txtCompletedDate")).isEmpty()) {
        if (QWidget* box = m_main.control(QStringLiteral("txtCompletedDate")))
            box->setFocus();
    } else {
        m_main.focusSink();
    }
    m_main.refreshDaysOpen();
}

void FindBrowse::UpDown2_UpClick()
{
    try {
        if (m_main.rsBrowse && !m_main.rsBrowse->eof()) {
            if (UnitSearch::positionOnUnit(m_main.conn, *m_main.rsBrowse, UnitFilter(strFindUnitNumber), false))
                m_main.fillfields();
            else
                Dialogs::instance().msgBox(FindOrder::noMoreText(unitLabel(), strFindUnitNumber), MsgButtons::OKOnly, MsgIcon::Information,
                                           QStringLiteral("No More Records Found"));
        }
    } catch (const VbError&) {
        // The order shown stays.
    }
    m_main.focusSink();
}

void FindBrowse::UpDown2_DownClick()
{
    try {
        if (m_main.rsBrowse && UnitSearch::positionOnUnit(m_main.conn, *m_main.rsBrowse, UnitFilter(strFindUnitNumber), true))
            m_main.fillfields();
    } catch (const VbError&) {
        // The order shown stays.
    }
    m_main.focusSink();
}

void FindBrowse::MnuMoveFirst_Click()
{
    if (!m_main.rsBrowse || m_main.rsBrowse->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    m_main.rsBrowse->catchUp();   // the first order as the file has it now
    m_main.rsBrowse->moveFirst();
    m_main.rsBrowse->moveOverDeleted(true);
    m_main.fillfields();
    m_main.setEnabledNamed(QStringLiteral("cmdMoveNext"), true);
}

void FindBrowse::MnuMoveLast_Click()
{
    if (!m_main.rsBrowse || m_main.rsBrowse->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    m_main.rsBrowse->catchUp();   // the last order as the file has it now
    m_main.rsBrowse->moveLast();
    m_main.rsBrowse->moveOverDeleted(false);
    m_main.fillfields();
    m_main.setEnabledNamed(QStringLiteral("cmdMovePrevious"), true);
}

void FindBrowse::step(bool forward)
{
    m_main.setShown(QStringLiteral("UpDown2"), false);
    for (const char* mark : {"imgTenantCheck", "imgPhoneCheck", "imgEmailWhenDoneCheck", "pcCheckMark"})
        m_main.setShown(QString::fromLatin1(mark), false);
    m_main.fncClearComboBox();
    try {
        Recordset* rs = m_main.rsBrowse.get();
        m_main.setEnabledNamed(forward ? QStringLiteral("cmdMovePrevious") : QStringLiteral("cmdMoveNext"), true);
        if (rs && !(forward ? rs->eof() : rs->bof())) {
            forward ? rs->moveNext() : rs->movePrevious();
            // An order another computer deleted is passed over in the same press.
            rs->moveOverDeleted(forward);
            m_main.fillfields();
        }
    } catch (const VbError&) {
        // An empty table: nothing to step to.
    }
    m_main.focusSink();
    m_main.refreshDaysOpen();
}

void FindBrowse::cmdMovePrevious_Click()
{
    step(false);
}

void FindBrowse::cmdMoveNext_Click()
{
    step(true);
}

bool FindBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Only while the button of that direction is enabled: New disables both, so the
            // arrows never move the browse away from a new order being typed.
            const QString button = key == Qt::Key_Left ? QStringLiteral("cmdMovePrevious") : QStringLiteral("cmdMoveNext");
            QWidget* b = m_main.control(button);
            if (b && b->isEnabled() && !m_main.isAddMode())
                step(key == Qt::Key_Right);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FindBrowse::MnuMOveOutUnit_Click()
{
    MoveOut::Labels labels;
    labels.appTitle = appTitle();
    labels.unitLabel = unitLabel();
    auto captionOf = [this](const char* name) {
        auto* l = m_main.control<QLabel>(QString::fromLatin1(name));
        return l ? Widgets::shownCaption(l->text()) : QString();
    };
    labels.specialInfo = captionOf("LabelMainArray_11");
    labels.backCharge = captionOf("LabelMainArray_21");
    m_main.setShown(QStringLiteral("UpDown2"), false);
    QString property;
    if (m_main.isMultipleProperty())
        property = m_main.currentProperty();
    const MoveOut::Outcome out = MoveOut::command(m_main.conn, labels, m_main.isMultipleProperty(), property, [this] {
        // The order shown as it now stands.
        if (m_main.rsBrowse)
            m_main.rsBrowse->reread();
        m_main.fillfields();
    });
    if (!out.unit.isEmpty())
        strFindUnitNumber = out.unit;
    if (out.ended == MoveOut::Outcome::Ended::Done) {
        const struct {
            bool chosen;
            const char* mark;
            const char* box;
        } cleared[] = {{out.choice.specialInfo, "pcCheckMark", "txtSpecialInfo"},
                       {out.choice.backCharge, "imgBackChargeCheck", "cmbBackCharge"},
                       {out.choice.phone, "imgPhoneCheck", "txtTenantPhone"},
                       {out.choice.names, "imgTenantCheck", "txtTenantName"}};
        for (const auto& c : cleared) {
            if (!c.chosen)
                continue;
            m_main.setShown(QString::fromLatin1(c.mark), false);
            if (auto* combo = m_main.control<QComboBox>(QString::fromLatin1(c.box))) {
                const QString text = combo->currentText();
                combo->clear();
                combo->setEditText(text);
            }
        }
    }
    if (out.ended != MoveOut::Outcome::Ended::NothingChosen)
        m_main.focusSink();
}
