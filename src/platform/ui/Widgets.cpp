#include "platform/ui/Widgets.h"

#include "platform/ui/KeyboardRules.h"

#include "platform/RunningWork.h"
#include "platform/VbFormat.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPointer>
#include <QTextCursor>
#include <QPushButton>
#include <QToolButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <cmath>
#include <utility>

namespace Widgets {

ArrowSpinner::ArrowSpinner(const char* name, Qt::Orientation orientation, const char* tip, QWidget* parent)
    : QWidget(parent)
{
    named(this, name, tip);
    const bool vertical = orientation == Qt::Vertical;
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(vertical ? 0 : 2);
    const QSize buttonSize = vertical ? QSize(16, 11) : QSize(22, 16);
    for (bool up : {true, false}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name) + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(buttonSize);
        b->setToolTip(toolTip());
        b->setAccessibleName(up ? QStringLiteral("Up") : QStringLiteral("Down"));
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b, up] { step(b, up); });
        (up ? m_up : m_down) = b;
    }
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void ArrowSpinner::setArrowNames(const QString& up, const QString& down)
{
    m_up->setAccessibleName(up);
    m_down->setAccessibleName(down);
}

void ArrowSpinner::setArrowsTakeFocus(bool take)
{
    for (QToolButton* b : {m_up, m_down}) {
        b->setFocusPolicy(take ? Qt::TabFocus : Qt::NoFocus);
        if (take)
            b->installEventFilter(this);
        else
            b->removeEventFilter(this);
    }
}

void ArrowSpinner::step(QToolButton* arrow, bool up)
{
    // An arrow the keyboard pressed keeps it for the next step, wherever the step's rule parks the
    // focus and whatever message it shows first; one the mouse clicked leaves the focus to the rule.
    const QPointer<QToolButton> held = arrow->focusPolicy() != Qt::NoFocus && arrow->window()->focusWidget() == arrow ? arrow : nullptr;
    if (up)
        Q_EMIT upClicked();
    else
        Q_EMIT downClicked();
    if (held && held->isVisible() && held->isEnabled())
        held->setFocus(Qt::OtherFocusReason);
}

bool ArrowSpinner::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down on either arrow step as the arrow of that name does, and the keyboard stays on
    // the arrow for the next step, wherever the step's own rule parks the focus.
    if (event->type() != QEvent::KeyPress || (watched != m_up && watched != m_down))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || (key->modifiers() & ~Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event);
    QPointer<QToolButton> arrow = qobject_cast<QToolButton*>(watched);
    QToolButton* pressed = key->key() == Qt::Key_Up ? m_up : m_down;
    if (pressed->isEnabled())
        pressed->click();
    // The window takes it back as it is active again, after a message the step showed.
    if (arrow && arrow->isVisible() && arrow->isEnabled())
        arrow->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {

class FirstPaintJob final : public QObject
{
public:
    FirstPaintJob(QWidget* window, std::function<void()> job, IfNeverPainted unpainted)
        : QObject(window)
        , m_job(std::move(job))
        , m_unpainted(unpainted)
    {
        window->installEventFilter(this);
    }
    ~FirstPaintJob() override
    {
        if (m_job && m_unpainted == IfNeverPainted::RunAsItGoes)
            m_job();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_job) {
            watched->removeEventFilter(this);
            // Posted: the paint under way ends first.
            QTimer::singleShot(0, QCoreApplication::instance(), std::exchange(m_job, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_job;
    IfNeverPainted m_unpainted;
};

} // namespace

void afterFirstPaint(QWidget* window, std::function<void()> job, IfNeverPainted unpainted)
{
    if (window)
        new FirstPaintJob(window, std::move(job), unpainted);
    else if (unpainted == IfNeverPainted::RunAsItGoes)
        job();
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    release();
}

void WaitCursor::release()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const char* tip)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    if (text.isEmpty())   // a caption names the button itself, and goes on naming it as it changes
        b->setAccessibleName(QString::fromLatin1(tip));
    return b;
}

void tabOrder(const QList<QWidget*>& chain)
{
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QString shownCaption(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

QSize WrappingLabel::kept(int what, const std::function<QSize()>& work) const
{
    static QHash<QString, QSize> sizes;
    // Everything the label's own answer depends on.
    const QMargins m = contentsMargins();
    const QString key = QString::number(what) + u'|' + font().key() + u'|'
                        + QString::asprintf("%d %d %d %d %d %d %d %d %d %d", logicalDpiX(), logicalDpiY(), margin(), indent(),
                                            int(alignment()), int(textFormat()), frameWidth(), m.left() + m.right(), m.top() + m.bottom(),
                                            int(wordWrap()))
                        + u'|' + text();
    const auto found = sizes.constFind(key);
    if (found != sizes.cend())
        return *found;
    if (sizes.size() >= 512)
        sizes.clear();
    const QSize size = work();
    sizes.insert(key, size);
    return size;
}

QSize WrappingLabel::sizeHint() const
{
    return kept(-1, [this] { return QLabel::sizeHint(); });
}

QSize WrappingLabel::minimumSizeHint() const
{
    return kept(-2, [this] { return QLabel::minimumSizeHint(); });
}

int WrappingLabel::heightForWidth(int width) const
{
    return kept(width >= 0 ? width : -3, [this, width] { return QSize(0, QLabel::heightForWidth(width)); }).height();
}

QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

int charsWide(const QWidget* box, int chars)
{
    // The frame and the text margins take about a character beside the text.
    return box->fontMetrics().averageCharWidth() * (chars + 1) + 8;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = labelFor(parent, text, buddy);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* boldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

EditSpan editSpan(const QString& before, const QString& after)
{
    EditSpan span;
    while (span.head < before.size() && span.head < after.size() && before.at(span.head) == after.at(span.head))
        ++span.head;
    while (span.tail < before.size() - span.head && span.tail < after.size() - span.head
           && before.at(before.size() - 1 - span.tail) == after.at(after.size() - 1 - span.tail))
        ++span.tail;
    return span;
}

namespace {

// What `limitTyping` and `upperAsTyped` ask of one box, worked in one answer to each edit: two
// answers in turn would each see the other's text, the cut undone by the capitals or skipped.
class TypingRules final : public QObject
{
public:
    explicit TypingRules(QLineEdit* box)
        : QObject(box)
        , m_box(box)
        , m_before(box->text())
    {
        box->installEventFilter(this);
        // textEdited comes before textChanged: m_before is still the text before the edit.
        connect(box, &QLineEdit::textEdited, this, &TypingRules::edited);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    }

    static TypingRules* of(QLineEdit* box)
    {
        for (QObject* child : box->children()) {
            if (auto* rules = dynamic_cast<TypingRules*>(child))
                return rules;
        }
        return new TypingRules(box);
    }

    void setLength(int length)
    {
        m_length = length;
        // The box's own maximum stays out of the way; the paste message reads the limit from here.
        m_box->setMaxLength(32767);
        m_box->setProperty(KeyboardRules::TypingLimitProperty, length);
    }

    void setUpper() { m_upper = true; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || m_length < 0)
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        return m_box->text().size() - m_box->selectedText().size() + typed.size() > m_length;
    }

private:
    // Letters come in as capitals, typed or pasted; what a paste or drop brings in keeps only what
    // fits beside the text it did not replace. A text the program wrote longer than the limit is
    // never cut by an edit that brings nothing in.
    void edited(const QString& text)
    {
        QString out = text;
        int cursor = m_box->cursorPosition();
        if (m_length >= 0) {
            const auto [head, tail] = editSpan(m_before, text);
            const qsizetype inserted = text.size() - head - tail;
            const qsizetype room = std::max<qsizetype>(0, m_length - (head + tail));
            if (inserted > room) {
                out = text.left(head + room) + text.right(tail);
                cursor = int(head + room);
            }
        }
        if (m_upper) {
            const QString upper = out.toUpper();
            cursor += int(upper.size() - out.size());
            out = upper;
        }
        if (out == text)
            return;
        m_box->setText(out);
        m_box->setCursorPosition(cursor);
    }

    QLineEdit* m_box;
    int m_length = -1;   // none
    bool m_upper = false;
    QString m_before;
};

class WheelWhenFocused final : public QObject
{
public:
    explicit WheelWhenFocused(QComboBox* box)
        : QObject(box)
        , m_box(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || m_box->hasFocus())
            return false;
        // Ignored, the notch goes on to whatever holds the box.
        event->ignore();
        return true;
    }

private:
    QComboBox* m_box;
};

class FocusColour final : public QObject
{
public:
    FocusColour(QWidget* box, const QColor& colour)
        : QObject(box)
        , m_box(box)
        , m_colour(colour)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && !m_marked) {
            QPalette p = m_box->palette();
            m_before = p.brush(QPalette::Base);
            p.setColor(QPalette::Base, m_colour);
            m_box->setPalette(p);
            m_marked = true;
        } else if (event->type() == QEvent::FocusOut && m_marked) {
            QPalette p = m_box->palette();
            p.setBrush(QPalette::Base, m_before);
            m_box->setPalette(p);
            m_marked = false;
        }
        return false;
    }

private:
    QWidget* m_box;
    QColor m_colour;
    QBrush m_before;
    bool m_marked = false;
};

} // namespace

void colourOnFocus(QWidget* box, const QColor& colour)
{
    new FocusColour(box, colour);
}

void holdsWhole(QLineEdit* box, const QString& sample)
{
    box->setProperty(HoldsProperty, sample);
    // As the line edit measures its own hint: the text, its two-pixel margins and the caret, then
    // the frame the style draws round it.
    const QMargins text = box->textMargins();
    const QMargins contents = box->contentsMargins();
    const QFontMetrics fm = box->fontMetrics();
    const int inside = fm.horizontalAdvance(sample) + 2 * 2 + 1 + text.left() + text.right() + contents.left() + contents.right();
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QSize need = box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(inside, fm.height()), box);
    box->setMinimumWidth(std::max(box->minimumWidth(), need.width()));
}

void limitTyping(QLineEdit* box, int length)
{
    TypingRules::of(box)->setLength(length);
}

void wheelOnlyWhenFocused(QComboBox* box)
{
    new WheelWhenFocused(box);
}

void upperAsTyped(QLineEdit* box)
{
    TypingRules::of(box)->setUpper();
}

void setQuietly(QLineEdit* box, const QString& text)
{
    if (box->text() == text)
        return;
    const QSignalBlocker quiet(box);
    box->setText(text);
}

void selectAllOnEntry(QLineEdit* box)
{
    QTimer::singleShot(0, box, [box, entered = box->text()] {
        if (box->hasFocus() && box->text() == entered)
            box->selectAll();
    });
}

void limitLength(QPlainTextEdit* box, int length)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
        const QString text = box->toPlainText();
        const int over = int(text.size()) - length;
        if (over <= 0)
            return;
        // The characters just before the cursor are the ones that came in.
        QTextCursor c = box->textCursor();
        const int end = c.position() >= over ? c.position() : int(text.size());
        c.setPosition(end - over);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        box->setTextCursor(c);
    });
}

QLineEdit* focusSink(QWidget* parent, const char* name)
{
    auto* sink = named(new QLineEdit(parent), name);
    asFocusSink(sink);
    return sink;
}

void asFocusSink(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFixedSize(1, 1);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: transparent; }"));
    // setFocus() still reaches it; Tab does not.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setAccessibleName(QStringLiteral("Nothing selected"));
    box->setProperty(KeyboardRules::FocusSinkProperty, true);
    box->setAccessibleDescription(QStringLiteral("Press Tab to go to the fields of this window"));
}

void centreOnScreen(QWidget* window, Sizing sizing)
{
    if (sizing == Sizing::FitContents) {
        // The size its contents need, and no other: the border does not resize. Where the screen
        // is smaller than that, as large as it allows, its lists and text boxes giving up the room.
        if (QLayout* layout = window->layout(); layout && window->minimumSize() != window->maximumSize()) {
            const QSize hint = window->sizeHint();
            const QSize fits = boundedToRoom(window, hint);
            if (fits != hint)
                window->setFixedSize(fits.expandedTo(window->minimumSizeHint()));
            else
                layout->setSizeConstraint(QLayout::SetFixedSize);
        }
        window->adjustSize();
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is what must fit: a window as tall as the screen keeps its title bar on it.
    const QRect room = screen->availableGeometry();
    QRect frame(0, 0, window->width() + BorderAllowance, window->height() + TitleBarAllowance + BorderAllowance);
    frame.moveCenter(room.center());
    frame.moveTop(std::max(frame.top(), room.top()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    window->move(frame.topLeft());
}

QSize roomOnScreen(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    return screen->availableGeometry().size() - QSize(BorderAllowance, TitleBarAllowance + BorderAllowance);
}

QSize boundedToRoom(const QWidget* window, const QSize& size)
{
    const QSize room = roomOnScreen(window);
    return room.isValid() ? size.boundedTo(room) : size;
}

void yieldToRoom(QWidget* window, QWidget* box)
{
    const QSize need = window->sizeHint();
    const QSize lacking = need - boundedToRoom(window, need);
    if (lacking.width() <= 0 && lacking.height() <= 0)
        return;
    box->setMinimumSize((box->minimumSize() - lacking.expandedTo(QSize(0, 0))).expandedTo(box->minimumSizeHint()));
    // The layouts over it measure again: they keep what they measured until the window shows.
    for (QWidget* holder = box->parentWidget(); holder && holder != window; holder = holder->parentWidget())
        holder->updateGeometry();
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->invalidate();
}

QScrollArea* scrolledBody(QWidget* body, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("scrolledBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);   // the boxes are the stops, not the area round them
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

namespace {

// `footer`, when given, stands below the body, outside what scrolls, `margins` round it.
void hold(QWidget* window, QWidget* body, QWidget* footer = nullptr, const QMargins& margins = {})
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(titleSpace(window));
    const auto addFooter = [&] {
        if (!footer)
            return;
        auto* row = new QVBoxLayout;
        row->setContentsMargins(margins);
        row->addWidget(footer);
        layout->addLayout(row);
    };
    const int below = footer ? footer->sizeHint().height() + margins.top() + margins.bottom() : 0;
    const QSize need = body->sizeHint().expandedTo(body->minimumSizeHint()).expandedTo(QSize(titleWidth(window), 0));
    QSize room = roomOnScreen(window);
    if (!room.isValid()) {
        layout->addWidget(body);
        addFooter();
        return;
    }
    room.rheight() -= below;
    if (need.width() <= room.width() && need.height() <= room.height()) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(body);
        addFooter();
        window->adjustSize();   // the size is the window's from here on
        return;
    }
    QScrollArea* scroll = scrolledBody(body, window);
    body->setAutoFillBackground(false);
    layout->addWidget(scroll);
    addFooter();
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    const int width = std::min(need.width() + (need.height() > room.height() ? bar : 0), room.width());
    const int height = std::min(need.height() + (need.width() > room.width() ? bar : 0), room.height());
    window->setFixedSize(width, height + below);
    // No box wider than the view, so the one with the keyboard can be scrolled whole into it.
    const int view = width - (need.height() > room.height() ? bar : 0) - 2 * 10;
    for (QLineEdit* box : body->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(box->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            box->setMaximumWidth(std::max(std::min(box->maximumWidth(), view), box->minimumWidth()));
    }
}

// The window's layout, with the widgets it places, taken into a body of its own.
QWidget* takeContents(QWidget* window)
{
    QLayout* contents = window->layout();
    if (!contents)
        return nullptr;
    auto* body = new QWidget(window);
    body->setLayout(contents);   // taken off the window, with the widgets it places
    return body;
}

} // namespace

void holdOnScreen(QWidget* window, QWidget* body)
{
    hold(window, body);
}

void holdOnScreen(QWidget* window)
{
    QLayout* contents = window->layout();
    if (!contents)
        return;
    QWidget* bar = contents->menuBar();
    contents->setMenuBar(nullptr);
    hold(window, takeContents(window));
    if (bar)
        window->layout()->setMenuBar(bar);
}

void holdOnScreenButtonsInView(QWidget* window, QWidget* buttons)
{
    QLayout* contents = window->layout();
    if (!contents || !buttons)
        return;
    const QMargins margins = contents->contentsMargins();
    contents->removeWidget(buttons);
    QWidget* body = takeContents(window);
    buttons->setParent(window);
    hold(window, body, buttons, QMargins(margins.left(), 0, margins.right(), margins.bottom()));
}

double twipsScale(int boxTwips)
{
    // A line box's frame takes two pixels above and below its text.
    const int need = QFontMetrics(QApplication::font()).height() + 4;
    return std::max(1.0, double(need) / double(Vb::twipsToPixels(boxTwips)));
}

int scaledTwips(int twips, double scale)
{
    return int(std::lround(double(twips) * scale / Vb::TwipsPerPixel));
}

int titleWidth(const QWidget* window)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const Qt::WindowFlags f = window->windowFlags();
    int buttons = 3;
    if (f & Qt::CustomizeWindowHint)
        buttons = bool(f & Qt::WindowCloseButtonHint) + bool(f & Qt::WindowMinimizeButtonHint) + bool(f & Qt::WindowMaximizeButtonHint);
    else if (window->windowType() == Qt::Dialog || window->windowType() == Qt::Tool)
        buttons = 1;
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 48 + 24 * buttons;
}

QSpacerItem* titleSpace(const QWidget* window)
{
    return new QSpacerItem(titleWidth(window), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

namespace {

// The one palette kept for these colours, every role of it set. The style keeps what it drew of
// a button under its palette's key: a palette made anew for each window is a new key, and every
// new window's buttons were drawn again from nothing. A palette with every role set is taken by
// a widget as it is, so each window of these colours hands the style the same key.
QPalette keptPalette(QPalette wanted)
{
    static QList<QPalette> kept;
    for (const QPalette& p : std::as_const(kept)) {
        if (p == wanted)
            return p;
    }
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            wanted.setBrush(g, r, wanted.brush(g, r));
        }
    }
    if (kept.size() >= 64)
        kept.clear();
    kept.append(wanted);
    return wanted;
}

} // namespace

void paintBackground(QWidget* window, long colour, const QList<QWidget*>& controls)
{
    const QColor c = Vb::colorFromNumber(quint32(colour));
    QPalette p = window->palette();
    p.setColor(QPalette::Window, c);
    window->setPalette(keptPalette(p));
    window->setAutoFillBackground(true);
    for (QWidget* w : controls) {
        if (!w)
            continue;
        QPalette wp = w->palette();
        wp.setColor(QPalette::Window, c);
        wp.setColor(QPalette::Button, c);
        w->setPalette(keptPalette(wp));
    }
}

bool runBehindProgress(QWidget* owner, const QString& title, const QString& label, const QString& objectName,
                       const std::function<void(const std::function<void(const QString&)>& relabel)>& work)
{
    // On the heap, and deleted here unless its owner took it along: never freed as a child of a
    // window while it is still on this frame.
    const QPointer<QProgressDialog> progress = new QProgressDialog(label, QString(), 0, 0, owner);
    progress->setObjectName(objectName);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setWindowTitle(title);
    progress->setMinimumDuration(0);
    progress->setCancelButton(nullptr);
    progress->show();
    bool cancelled = false;
    {
        const RunningWork listed(label);
        QEventLoop loop;
        bool done = false;
        QDialog* box = progress.data();
        const auto relabel = [box, progress](const QString& text) {
            QMetaObject::invokeMethod(box, [progress, text] {
                if (progress)
                    progress->setLabelText(text);
            }, Qt::QueuedConnection);
        };
        std::thread worker([&] {
            work(relabel);
            QMetaObject::invokeMethod(&loop, [&] {
                done = true;
                loop.quit();
            }, Qt::QueuedConnection);
        });
        if (!done)
            loop.exec();
        // The loop also returns when the application is told to quit: the worker may still be
        // waiting for a question handed over to this thread, so events are let through until it ends.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worker.join();
        cancelled = listed.cancelled();
    }
    delete progress.data();
    return cancelled;
}

} // namespace Widgets
