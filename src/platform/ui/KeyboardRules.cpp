#include "platform/ui/KeyboardRules.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace KeyboardRules {

namespace {

// Room left round a widget scrolled into view, so its frame and label edge show too.
constexpr int ViewMargin = 8;

void bringIntoView(QWidget* focus)
{
    // A focus sink shows nothing: scrolling to it would only hide what the window shows first.
    if (!focus || focus->isWindow() || focus->property(FocusSinkProperty).toBool())
        return;
    // Innermost area first: an area scrolled inside another is then itself brought into view.
    QWidget* inner = focus;
    for (QWidget* w = focus->parentWidget(); w && !inner->isWindow(); w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(inner)) {
            // The whole box, not just its caret (which is all a text box asks the area for); one
            // larger than the view shows its top left, and then its caret.
            const QPoint middle = inner->mapTo(area->widget(), inner->rect().center());
            area->ensureVisible(middle.x(), middle.y(), inner->width() / 2 + ViewMargin, inner->height() / 2 + ViewMargin);
            area->ensureWidgetVisible(inner, ViewMargin, ViewMargin);
            inner = area;
        }
    }
}

// A paste longer than the room a box has left keeps what fits, the box's maximum length or the
// program's own limit, and says so once the paste is done: a name of 100,005 characters must not
// go in as 27 unseen. The room is taken before the paste, whichever way it comes: the paste keys,
// the box's menu or a middle click (which replaces no selection).
qsizetype roomBeforePaste(const QLineEdit* box, bool replacesSelection)
{
    bool limited = false;
    const int limit = box->property(TypingLimitProperty).toInt(&limited);
    const qsizetype most = limited ? std::min(limit, box->maxLength()) : box->maxLength();
    return most - (box->text().size() - (replacesSelection ? box->selectedText().size() : 0));
}

void sayWhenPasteIsCut(QLineEdit* box, qsizetype room, const QString& pasted)
{
    if (pasted.size() <= room)
        return;
    QTimer::singleShot(0, box, [kept = std::max<qsizetype>(room, 0), size = pasted.size()] {
        Dialogs::instance().msgBox(QStringLiteral("The text pasted has %1 characters, more than this box holds: only the first %2 "
                                                  "were kept.")
                                       .arg(size)
                                       .arg(kept),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Text Cut"));
    });
}

QLineEdit* editableLineBox(QObject* watched)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    return box && !box->isReadOnly() ? box : nullptr;
}

void pasteKeys(QObject* watched, const QKeyEvent* key)
{
    QLineEdit* box = editableLineBox(watched);
    if (box && box->hasFocus() && key->matches(QKeySequence::Paste))
        sayWhenPasteIsCut(box, roomBeforePaste(box, true), QGuiApplication::clipboard()->text());
}

// The Paste of a line box's own menu: the menu is shown before anything is pasted, and the box
// cannot change while it is open, so the room is taken then.
void pasteByMenu(QObject* watched)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    QLineEdit* box = menu ? editableLineBox(menu->parentWidget()) : nullptr;
    if (!box || menu->objectName() != QLatin1String("qt_edit_menu"))
        return;
    const QList<QAction*> actions = menu->actions();
    // Qt names the item by its text alone, in its own translation, the shortcut after a tab.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    const auto paste = std::find_if(actions.begin(), actions.end(),
                                    [&pasteText](const QAction* a) { return a->text().section(u'\t', 0, 0) == pasteText; });
    if (paste == actions.end())
        return;
    // Taken at every showing of the menu, said at most once for each choice of its item.
    (*paste)->setProperty("twRoom", roomBeforePaste(box, true));
    if ((*paste)->property("twSaysCut").toBool())
        return;
    (*paste)->setProperty("twSaysCut", true);
    // Connected after the box's own answer to the item: the paste is done when this runs.
    QAction::connect(*paste, &QAction::triggered, box, [box, action = *paste] {
        sayWhenPasteIsCut(box, action->property("twRoom").value<qsizetype>(), QGuiApplication::clipboard()->text());
    });
}

// The editable box of several lines whose text area `watched` is.
QAbstractScrollArea* multiLineBoxOf(QObject* watched)
{
    auto* area = qobject_cast<QWidget*>(watched);
    auto* box = area ? qobject_cast<QAbstractScrollArea*>(area->parentWidget()) : nullptr;
    if (!box || box->viewport() != area)
        return nullptr;
    if (auto* text = qobject_cast<QTextEdit*>(box))
        return text->isReadOnly() ? nullptr : box;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->isReadOnly() ? nullptr : box;
    return nullptr;
}

// A middle click into a box of several lines inserts the plain text selected elsewhere, as a line
// box does, and does nothing when nothing is selected: the box's own answer reads what the window
// system offers when nobody holds a selection, and may end the program. It goes in as a drop at
// the click would, through the box's own way of taking text in.
bool middleClick(QObject* watched, QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::MiddleButton)
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (QLineEdit* line = editableLineBox(watched)) {
        // The box pastes on the release, after letting go of its selection.
        if (event->type() == QEvent::MouseButtonRelease && clipboard->supportsSelection())
            sayWhenPasteIsCut(line, roomBeforePaste(line, false), clipboard->text(QClipboard::Selection));
        return false;
    }
    QAbstractScrollArea* box = multiLineBoxOf(watched);
    if (!box)
        return false;
    if (event->type() != QEvent::MouseButtonRelease || !clipboard->supportsSelection())
        return true;
    const QString text = clipboard->text(QClipboard::Selection);
    if (text.isEmpty())
        return true;
    QMimeData data;
    data.setText(text);
    // A drop is taken only after the drag entered.
    QDragEnterEvent enter(mouse->position().toPoint(), Qt::CopyAction, &data, Qt::NoButton, mouse->modifiers());
    QCoreApplication::sendEvent(box->viewport(), &enter);
    QDropEvent drop(mouse->position(), Qt::CopyAction, &data, Qt::NoButton, mouse->modifiers());
    QCoreApplication::sendEvent(box->viewport(), &drop);
    return true;
}

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
}

// A button that Enter presses here; a dialog's push buttons answer Enter themselves.
QAbstractButton* pressedByEnter(QObject* watched)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return nullptr;
    if (auto* push = qobject_cast<QPushButton*>(button))
        return push->autoDefault() || push->isDefault() ? nullptr : push;
    return qobject_cast<QToolButton*>(button);
}

// Only these can be a menu's keys: plain typing never pays for the search of the window's actions.
bool mayBeShortcut(const QKeyEvent* key)
{
    constexpr auto Chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (key->modifiers() & Chords) || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
}

bool reachable(const QAction* action, int depth)
{
    bool inMenu = false;
    for (const QObject* o : action->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(o);
        if (!menu)
            continue;
        inMenu = true;
        const QAction* opens = menu->menuAction();
        if (menu->isEnabled() && opens->isEnabled() && (depth > 8 || reachable(opens, depth + 1)))
            return true;
    }
    return !inMenu;
}

bool windowHasShortcut(const QWidget* focus, const QKeySequence& keys)
{
    const QWidget* window = focus->window();
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (const QAction* a : actions) {
        if (!a->isEnabled() || a->shortcutContext() == Qt::WidgetShortcut || !inEnabledMenu(a))
            continue;
        if (a->shortcuts().contains(keys))
            return true;
    }
    return false;
}

// An access key presses its button as a click does, at once (Qt's own answer animates the press for
// 100 ms first): the button takes the focus first, so that the box being left runs its rule, and it
// is pressed only when it still holds the focus once that rule, and what the rule put off to the next
// turn, has run (a refusal takes it back). Ambiguous keys are Qt's: they move the focus among the
// buttons that share them. A disabled button does nothing.
bool pressLikeAClick(QAbstractButton* button, const QShortcutEvent* shortcut)
{
    if (shortcut->isAmbiguous())
        return false;
    if (!button->isEnabled())
        return true;
    const bool takesFocus = button->focusPolicy() != Qt::NoFocus;
    if (takesFocus && !button->hasFocus())
        button->setFocus(Qt::ShortcutFocusReason);
    QTimer::singleShot(0, button, [button, takesFocus] {
        if ((!takesFocus || button->window()->focusWidget() == button) && button->isEnabled() && button->isVisible())
            button->click();
    });
    return true;
}

class Rules final : public QObject
{
public:
    explicit Rules(QApplication* app)
        : QObject(app)
    {
        app->installEventFilter(this);
        // Queued: the new focus widget may be shown or moved by the same handler that set it.
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            QPointer<QWidget> target = now;
            QMetaObject::invokeMethod(this, [target] { if (target && target->hasFocus()) bringIntoView(target); },
                                      Qt::QueuedConnection);
            bringIntoView(now);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            // The keys of an item in a disabled menu do nothing, as the item cannot be chosen.
            if (auto* action = qobject_cast<QAction*>(watched))
                return !inEnabledMenu(action);
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                return pressLikeAClick(button, static_cast<QShortcutEvent*>(event));
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            pasteKeys(watched, key);
            if (!isEnter(key))
                return false;
            if (QAbstractButton* button = pressedByEnter(watched)) {
                button->click();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::Show) {
            pasteByMenu(watched);
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)
            return middleClick(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            auto* focus = qobject_cast<QWidget*>(watched);
            auto* key = static_cast<QKeyEvent*>(event);
            if (!focus || key->key() == Qt::Key_unknown || !mayBeShortcut(key)
                || !windowHasShortcut(focus, QKeySequence(key->keyCombination())))
                return false;
            // Not accepted, and never seen by the box: the shortcut goes to its action.
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

bool inEnabledMenu(const QAction* action)
{
    return reachable(action, 0);
}

void install()
{
    static QPointer<QObject> installed;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || installed)
        return;
    installed = new Rules(app);
}

} // namespace KeyboardRules
