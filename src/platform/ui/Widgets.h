#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSpacerItem;
class QToolButton;

// The small pieces every window builds its controls from.
class QPushButton;

namespace Widgets {

// Runs `work` off the window thread behind a modal box with `label` and a busy bar (named
// `objectName`, titled `title`): the windows stay painted and nothing else can be started. Work
// that cannot stop half-way is let finish: an exit asked meanwhile waits for it (it is listed as
// running work). `work` may change the label with the function it is handed, from its thread.
// Returns whether the program asked it to stop meanwhile, so that the caller starts nothing after it.
bool runBehindProgress(QWidget* owner, const QString& title, const QString& label, const QString& objectName,
                       const std::function<void(const std::function<void(const QString&)>& relabel)>& work);

// The widget with its objectName and, when given, its tooltip (UTF-8).
template <class W>
W* named(W* widget, const char* name, const char* tip = nullptr)
{
    widget->setObjectName(QLatin1String(name));
    if (tip)
        widget->setToolTip(QString::fromUtf8(tip));
    return widget;
}

// An up-down control: a container named after it holding the arrow buttons <name>Up and
// <name>Down, which repeat while held. By default the arrows never take the focus away from
// the box they step; where there is no such box they take it, so the keyboard reaches them, and
// an arrow pressed by the keyboard keeps it after the step (connect to upClicked and downClicked,
// which come before the focus is put back).
// Its place is kept while it is hidden, so nothing around it moves.
class ArrowSpinner final : public QWidget
{
    Q_OBJECT

public:
    ArrowSpinner(const char* name, Qt::Orientation orientation, const char* tip, QWidget* parent);

    QToolButton* upArrow() const { return m_up; }
    QToolButton* downArrow() const { return m_down; }
    void setArrowNames(const QString& up, const QString& down);   // what a screen reader says
    // Tab then reaches the arrows, and Up and Down on them step.
    void setArrowsTakeFocus(bool take);

Q_SIGNALS:
    void upClicked();
    void downClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(QToolButton* arrow, bool up);

    QToolButton* m_up;
    QToolButton* m_down;
};

// A push button with its objectName and tooltip; a button without a caption is named by its tip.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const char* tip);

// The Tab key goes through `chain` in its order (a window whose controls were made in another).
void tabOrder(const QList<QWidget*>& chain);

// A caption as it reads on screen, without its access-key marks: "&Unit" reads "Unit", "A && B"
// reads "A & B".
QString shownCaption(const QString& caption);

// A word-wrapped label whose sizes for its text and font are worked out once in a run, not again
// in every window that shows them: a new window's layout asks for them several times, and each
// answer lays the text out anew.
class WrappingLabel final : public QLabel
{
public:
    WrappingLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    QSize kept(int what, const std::function<QSize()>& work) const;
};

// A bold label with its objectName.
QLabel* boldLabel(QWidget* parent, const char* name, const QString& text);

// The width of a box that shows `chars` average characters of its font, its frame and margins included.
int charsWide(const QWidget* box, int chars);

// The caption of a box: its "&" key takes the focus to `buddy`.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy);
// The same under its objectName (the buddy may be none), for the labels tests and captions find by name.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr);

// The box a window parks the focus in: it can hold the focus, so the rule of the box being left
// runs, but is too small to see, takes no typing and is no stop of the Tab key. A screen reader
// hears it as "Nothing selected", not as an unnamed box.
QLineEdit* focusSink(QWidget* parent, const char* name);
// An existing box made into one.
void asFocusSink(QLineEdit* box);

// The window in the middle of its own screen (the primary one while it has none), by default at
// the size its contents need, which its layout then holds (a fixed border: no resizing by hand),
// or as much of it as the screen holds; a window sized already keeps its size with KeepSize.
enum class Sizing { FitContents, KeepSize };
void centreOnScreen(QWidget* window, Sizing sizing = Sizing::FitContents);

// Room a window manager takes around a window: the title bar above it and a thin border.
inline constexpr int TitleBarAllowance = 30;
inline constexpr int BorderAllowance = 4;
// The inside of the largest window the window's screen shows whole, title bar and border
// included; invalid without a screen.
QSize roomOnScreen(const QWidget* window);
// `size`, no larger than that room.
QSize boundedToRoom(const QWidget* window, const QSize& size);
// Where the window, at the size its layout needs, is larger than its screen's room, `box` (a list or
// a text box held at its design size by its minimum) gives up what the screen lacks, down to what
// it needs to work. Call it once the layout is complete, before centreOnScreen.
void yieldToRoom(QWidget* window, QWidget* box);
// `body` in a frameless scrolled area ("scrolledBody") that shows its owner's background.
QScrollArea* scrolledBody(QWidget* body, QWidget* parent);

// Puts `body`, the window's laid-out contents, in `window` at the size they need (and as wide as
// its title) when that fits the screen (title bar included), otherwise in a scrolled area as large as the screen allows, so
// that every control can still be reached. Call it once the body's layout is complete.
void holdOnScreen(QWidget* window, QWidget* body);
// The same for a window whose layout is already set: its contents (all but the menu bar) become
// the body.
void holdOnScreen(QWidget* window);
// The same, with `buttons` (a dialog's OK and Cancel, placed by that layout) taken out of it to
// stand below what scrolls, always in view.
void holdOnScreenButtonsInView(QWidget* window, QWidget* buttons);

// How much a window placed in twips for its design font must grow at the application's font: 1
// while a box `boxTwips` high holds a line of that font inside its frame, more as the font
// outgrows it. Places, sizes and scroll steps all take the same factor (scaledTwips).
double twipsScale(int boxTwips);
int scaledTwips(int twips, double scale);   // nearest pixel

// How wide the window must be for its title bar to show the whole title beside its buttons;
// a layout takes it as a spacer (titleSpace) so that the window is never narrower.
int titleWidth(const QWidget* window);
QSpacerItem* titleSpace(const QWidget* window);

// The window fills its background with `colour` (a stored &H00BBGGRR number); each of `controls`
// shows it too: buttons are drawn in it, frames and check boxes stand on it. Nulls are passed over.
void paintBackground(QWidget* window, long colour, const QList<QWidget*>& controls = {});

// The wait pointer for as long as it lives; release() puts the pointer back early, before a
// message, say.
class WaitCursor final
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void release();

private:
    bool m_on = true;
};

// Runs `job` from the event loop once `window` has been drawn for the first time, so that what
// the user asked for is on screen before work that can wait. A window that goes before it is
// drawn runs the job as it goes, or never, as `unpainted` says.
enum class IfNeverPainted { RunAsItGoes, Skip };
void afterFirstPaint(QWidget* window, std::function<void()> job, IfNeverPainted unpainted = IfNeverPainted::RunAsItGoes);

// Where an edit from `before` to `after` changed the text: the head and the tail the two share
// (never overlapping); what lies between them in `after` is what came in.
struct EditSpan
{
    qsizetype head = 0;
    qsizetype tail = 0;
};
EditSpan editSpan(const QString& before, const QString& after);

// Limits what is typed or pasted into `box` to `length` characters, while a text the program
// writes there (a formatted amount, a stored name) is kept whole, as a plain maximum length would not.
void limitTyping(QLineEdit* box, int length);

// A mouse-wheel notch over `box` changes its choice only while the box has the focus (or over
// its open list); over a box the pointer merely passes, the notch goes on to what holds it.
void wheelOnlyWhenFocused(QComboBox* box);

// What a box is made to hold, written as wide as it reads: the box is never narrower than that
// text shown whole (holdsWhole). Where a window then needs more room than the screen has, it scrolls.
namespace Holds {
inline const QString Date = QStringLiteral("00/00/0000");
inline const QString Time = QStringLiteral("11:30 AM");
inline const QString State = QStringLiteral("WW");
inline const QString Zip = QStringLiteral("00000");
inline const QString Name = QStringLiteral("ROBERT MARTINEZ");
inline const QString Address = QStringLiteral("1234 NORTH MAPLE AVE");
inline const QString City = QStringLiteral("SPRINGFIELD");
inline const QString Phone = QStringLiteral("555-555-1234");
inline const QString Email = QStringLiteral("someone@example.com");
// An amount or a count of `length` characters.
inline QString digits(int length) { return QString(length, u'0'); }
} // namespace Holds

// The property a box made to hold a text carries: that text, which the window-fit tests write in it.
inline constexpr char HoldsProperty[] = "twHolds";
// `box` is never narrower than `sample` needs to show whole, its frame and margins included.
void holdsWhole(QLineEdit* box, const QString& sample);

// Letters a to z typed or pasted into `box` arrive as A to Z.
void upperAsTyped(QLineEdit* box);

// The colour an entry box takes while it holds the focus, in the windows that mark it so.
inline const QColor FocusYellow{255, 255, 0};

// While `box` holds the focus its background is `colour`; when it loses the focus it takes back
// the background it had (the system's window colour, unless the program set another).
void colourOnFocus(QWidget* box, const QColor& colour = FocusYellow);

// Writes `text` into `box` with its signals blocked: a computed or loaded text is no edit that
// runs the box's rules again.
void setQuietly(QLineEdit* box, const QString& text);

// Selects the whole of `box`, which has just taken the focus, once the click that brought it there
// is handled (its press would drop a selection made now); not when the box was left or typed into
// meanwhile: keys already typed are never selected and overwritten by the next one.
void selectAllOnEntry(QLineEdit* box);

// At most `length` characters in a box of several lines: what goes past it is cut where it was
// typed or pasted, as a line box's maximum length does.
void limitLength(QPlainTextEdit* box, int length);

} // namespace Widgets
