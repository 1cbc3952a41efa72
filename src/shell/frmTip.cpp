/*
 * Builds and runs the tip-of-the-day window: it lays out its widgets, reads every line of the tips
 * file into m_tips, shows one picked at random, and keeps a date-and-time label current with a
 * one-minute timer. The start-up check box is read from the tips setting when the window is made
 * and written back only when OK is clicked (Escape included), so a close by any other route leaves
 * the setting unchanged. The pick normally comes from a generator seeded from the clock, but a
 * function set through setUniformForTest, shared by every window, takes its place. Closing stops
 * the timer and emits closed().
 */
#include "shell/frmTip.h"

#include "common/Program.h"
#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Widgets.h"
#include "shell/Keys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {

const char* const TickedTip = "Click to Disable the Tip of The Day Window From Starting Next Time";
const char* const ClearedTip = "Click to Show the Tip of The Day Window Each time Velmora Software Starts";

// A function-local static, so one replacement is shared by every frmTip window; it is made on
// first use and lasts until an empty function is set.
frmTip::Uniform& uniformForTest()
{
    static frmTip::Uniform u;
    return u;
}

// Folds the 64-bit tick count into 32 bits by XOR-ing its high half into its low half, so changes
// in either half reach the seed.
quint32 clockSeed()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return quint32(quint64(ticks) ^ (quint64(ticks) >> 32));
}

// "Tuesday - DECEMBER 15,  2026  -  9:00 AM"
QString dateLine(const QDateTime& when)
{
    // The day comes from QDate rather than from a format, so it has no leading zero; the double
    // spaces are part of the intended look.
    return Vb::formatDateTime(when, QStringLiteral("dddd")) + QStringLiteral(" - ") + Vb::formatDateTime(when, QStringLiteral("mmmm")).toUpper()
        + u' ' + QString::number(when.date().day()) + QStringLiteral(",  ") + Vb::formatDateTime(when, QStringLiteral("yyyy"))
        + QStringLiteral("  -  ") + Vb::formatDateTime(when, QStringLiteral("h:mm AM/PM"));
}

} // namespace

frmTip::frmTip(long backgroundColour, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_random(clockSeed())
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(Program::title() + QStringLiteral(" SOFTWARE") + u' ' + Program::versionText() + QStringLiteral("  -  TIP OF THE DAY"));
    // The widget is destroyed once closed, so nothing may use a pointer to it after closed() has
    // been emitted.
    setAttribute(Qt::WA_DeleteOnClose);

    Picture1 = Widgets::named(new QFrame(this), "Picture1", "Velmora Software Tip");
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);
    Picture1->setMinimumSize(330, 170);
    Label1 = Widgets::boldLabel(Picture1, "Label1", QStringLiteral("Did you know..."));
    Label1->setToolTip(QStringLiteral("Velmora Tip"));
    lblTipText = Widgets::named(new QLabel(Picture1), "lblTipText", "Velmora Software Tip");
    lblTipText->setTextFormat(Qt::PlainText);   // an "&" in a tip reads as typed
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* area = new QVBoxLayout(Picture1);
    area->addWidget(Label1);
    area->addWidget(lblTipText, 1);

    cmdOK = Widgets::button(this, "cmdOK", QStringLiteral("&OK"), "Click to close Tip of the Day Window");
    cmdNextTip = Widgets::button(this, "cmdNextTip", QStringLiteral("&Next Tip"), "Click to View more Tips");
    chkLoadTipsAtStartup = Widgets::named(new QCheckBox(QStringLiteral("&Show Tips at Start Up"), this), "chkLoadTipsAtStartup");
    lbDataAndTime = Widgets::named(new QLabel(this), "lbDataAndTime", "Current Date & Time");
    lbDataAndTime->setTextFormat(Qt::PlainText);
    lbDataAndTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1 = Widgets::focusSink(this, "Text1");
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One minute is enough because the label shows only hours and minutes.
    Timer1->setInterval(60000);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch(1);
    buttons->addWidget(Text1);
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1, 1);
    top->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkLoadTipsAtStartup);
    bottom->addStretch(1);
    bottom->addWidget(lbDataAndTime);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    Widgets::tabOrder({cmdOK, cmdNextTip, chkLoadTipsAtStartup, Text1});

    Widgets::paintBackground(this, backgroundColour, {chkLoadTipsAtStartup, lbDataAndTime, cmdOK, cmdNextTip});
    // Only the exact text "on" ticks the box; any other stored value, or none, leaves it clear.
    chkLoadTipsAtStartup->setChecked(Settings::get(ShellKeys::Tips) == QLatin1String("on"));
    // On success LoadTips has already shown a tip. An empty but readable file also returns true
    // and leaves the label blank.
    if (!LoadTips(Environment::installFile(QStringLiteral("TIPOFDAY.vlm"))))
        lblTipText->setText(notFoundText());
    // Called once here so the date shows at once, not a minute after opening.
    Timer1_Timer();
    // The toggled connection is made only after setChecked above, so without this call the initial
    // state would get no tooltip.
    showBoxTip();

    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, &frmTip::showBoxTip);
    connect(Timer1, &QTimer::timeout, this, &frmTip::Timer1_Timer);
    // Escape clicks OK, so it saves the check box as OK does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdOK, &QPushButton::click);
    Timer1->start();

    // The size is taken from the layout once the first tip and date are set, and then fixed.
    // Longer tips shown later wrap inside that size.
    resize(sizeHint());
    setFixedSize(size());
    Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);
}

frmTip::~frmTip() = default;

QString frmTip::notFoundText()
{
    return QStringLiteral("That the ") + QStringLiteral("TIPOFDAY.vlm") + QStringLiteral(" file was not found? ") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Get online and do a web update as soon as possible. ");
}

void frmTip::setUniformForTest(Uniform uniform)
{
    uniformForTest() = std::move(uniform);
}

bool frmTip::LoadTips(const QString& path)
{
    // A missing file returns false without touching m_tips, so tips read earlier stay.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    try {
        m_tips = AnsiText::readLines(path);
    } catch (const VbError&) {
        // Cleared so that no partly read list stays available to pick from.
        m_tips.clear();
        return false;
    }
    ShowRandomTip();
    return true;
}

void frmTip::DisplayCurrentTip()
{
    // m_currentTip counts from 1, so 0 or an index past the list shows nothing and leaves the
    // label as it was.
    if (m_tips.isEmpty() || m_currentTip < 1 || m_currentTip > m_tips.size())
        return;
    lblTipText->setText(m_tips.at(m_currentTip - 1));
}

void frmTip::ShowRandomTip()
{
    // An empty file holds no tip to pick.
    if (m_tips.isEmpty())
        return;
    // A test function, when set, takes the place of the generator; an empty std::function tests
    // false.
    const double r = uniformForTest() ? uniformForTest()() : m_random.generateDouble();
    const auto n = qint32(m_tips.size());
    // Maps r in [0, 1) to 1..n. With 4 tips, r = 0.6 gives qint32(2.4) + 1 = 3. qBound holds a
    // test value of 1.0 or more at n (1.0 would give 5, held at 4). The same tip may come up twice
    // in a row.
    m_currentTip = qBound(1, qint32(double(n) * r) + 1, n);
    DisplayCurrentTip();
}

void frmTip::cmdNextTip_Click()
{
    ShowRandomTip();
    // Focus moves to Text1, so the Next Tip button does not keep it.
    Text1->setFocus();
}

void frmTip::cmdOK_Click()
{
    // The only place the setting is written, always as "on" or "off".
    Settings::put(ShellKeys::Tips, chkLoadTipsAtStartup->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    close();
}

void frmTip::Timer1_Timer()
{
    lbDataAndTime->setText(dateLine(Clock::now()));
}

void frmTip::showBoxTip()
{
    chkLoadTipsAtStartup->setToolTip(QString::fromLatin1(chkLoadTipsAtStartup->isChecked() ? TickedTip : ClearedTip));
}

void frmTip::closeEvent(QCloseEvent* event)
{
    // Stopped first so that no tick runs on a window that is being closed.
    Timer1->stop();
    event->accept();
    // Emitted on every accepted close, including closes that do not go through OK.
    Q_EMIT closed();
}
