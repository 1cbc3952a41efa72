/*
 * A fixed-size window that previews the invoice logo and stores the chosen picture's path in
 * settings, where the printed page reads it at each print. The constructor lays out the preview
 * frame, the note and three buttons, then previews the stored path if there is one. Load Picture
 * asks for a file starting in the remembered folder and refuses one that QImage cannot read; only
 * after that check does it remember the folder, show the picture and store its path. Remove
 * Picture clears the preview and stores an empty path. Exit runs the owner's callback, then closes
 * the window, which deletes itself.
 */
#include "invoices/InvoiceLogo.h"

#include "invoices/Keys.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

// Every size below is given in twips and turned into pixels here, so the window keeps the
// proportions of a twip layout.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

} // namespace

InvoiceLogo::InvoiceLogo(long backColor, std::function<void()> onExit, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_onExit(std::move(onExit))
{
    setObjectName(QStringLiteral("InvoiceLogo"));
    // Closing deletes the widget, so any pointer to it that the owner keeps dangles once close()
    // has run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Insert Invoice Logo"));

    // Laid out as drawn: the preview frame beside the note, the three buttons under them.
    auto* column = new QVBoxLayout(this);
    // The window takes exactly its layout's size hint, and with the fixed-size window hint it
    // cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    auto* frame = Widgets::named(new QGroupBox(QStringLiteral("Logo Preview"), this), "Frame1");
    frame->setFixedSize(px(2775), px(1815));
    top->addWidget(frame, 0, Qt::AlignTop);
    Image1 = Widgets::named(new QLabel(frame), "Image1");
    // The preview box is 2505 by 1455 twips, the same size as the box the printed page gives the
    // logo.
    Image1->setGeometry(px(120), px(240), px(2505), px(1455));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* note = Widgets::named(
        new QLabel(QStringLiteral("Once saved don't move or delete the picture file from its location. If your logo file is to large it will be "
                                  "modified to fit the image place holder. If you are printing on white paper a white background is ok. We "
                                  "recommend a transparent background."),
                   this),
        "Label1");
    note->setWordWrap(true);
    note->setMinimumWidth(px(2295));
    // The minimum height is the wrapped text's height at the minimum width, so the note is not
    // clipped even at its narrowest.
    note->setMinimumHeight(note->heightForWidth(px(2295)));
    top->addWidget(note, 1);
    auto* load = Widgets::button(this, "Command1", QStringLiteral("Load Picture"), "Click here to find the picture file that you have just saved");
    auto* remove = Widgets::button(this, "Command2", QStringLiteral("Remove Picture"), "Click here to remove the picture from the main window");
    auto* exit = Widgets::button(this, "Command3", QStringLiteral("Exit"), nullptr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {load, remove, exit}) {
        b->setMinimumWidth(px(1335));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The buttons hand focus to this box after they act.
    Setfocustome = Widgets::focusSink(this, "Setfocustome");
    column->addWidget(Setfocustome);
    connect(load, &QPushButton::clicked, this, &InvoiceLogo::Command1_Click);
    connect(remove, &QPushButton::clicked, this, &InvoiceLogo::Command2_Click);
    connect(exit, &QPushButton::clicked, this, &InvoiceLogo::Command3_Click);
    Widgets::paintBackground(this, backColor, {frame, load, remove, exit});

    // An empty stored path means there is no logo. A path that no longer loads leaves the preview
    // blank.
    const QString stored = Settings::get(InvoiceKeys::LoadLogoPicture);
    if (!stored.isEmpty())
        preview(stored);
    Widgets::centreOnScreen(this);
}

InvoiceLogo::~InvoiceLogo() = default;

bool InvoiceLogo::preview(const QString& path)
{
    // The picture keeps its own size; the frame cuts what does not fit.
    const QPixmap picture(path);
    // A null pixmap returns false and leaves whatever Image1 already shows.
    if (picture.isNull())
        return false;
    Image1->setPixmap(picture);
    return true;
}

void InvoiceLogo::Command1_Click()
{
    QString start = Settings::get(InvoiceKeys::InitialInvoiceLogoDirectory);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    const QString path = Dialogs::instance().openFile(QString(), start, QStringLiteral("Sports Teams Gif Type|*.gif"));
    // An empty result ends the click and stores nothing.
    if (path.isEmpty())
        return;
    if (QImage(path).isNull()) {
        // The stored logo stays what it was: the page would print nothing in its place.
        Dialogs::instance().msgBox(QStringLiteral("The file (") + QDir::toNativeSeparators(path)
                                       + QStringLiteral(") could not be read as a picture. The logo has not been changed."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Logo Not Loaded"));
        return;
    }
    const QFileInfo info(path);
    // Only a readable picture gets here. Its folder is stored with a trailing separator, and the
    // next click starts the dialog there, or in the home folder if that folder is gone.
    Settings::put(InvoiceKeys::InitialInvoiceLogoDirectory, QDir::toNativeSeparators(info.absolutePath() + u'/'));
    preview(path);
    Setfocustome->setFocus();
    // The path is stored last; the printed page reads this key at each print.
    Settings::put(InvoiceKeys::LoadLogoPicture, path);
}

void InvoiceLogo::Command2_Click()
{
    Image1->clear();
    // An empty path makes the page build skip the logo entirely.
    Settings::put(InvoiceKeys::LoadLogoPicture, QString());
    Setfocustome->setFocus();
}

void InvoiceLogo::Command3_Click()
{
    // The callback may be empty. When set, it runs while the window still exists, before close()
    // deletes it.
    if (m_onExit)
        m_onExit();
    close();
}
