#pragma once

#include "common/reports/ReportTextView.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class MainContext;
class QLabel;
class QLineEdit;
class QPushButton;

// What the report windows need of the work orders, handed over once by the work orders as they
// install and taken back with their main window.
struct WorkOrderLinks
{
    MainContext* main = nullptr;                           // the numbers open on it; its focus sink takes the focus back
    std::function<qint64()> highest;                       // the highest number now stored
    std::function<void(const QString& number)> open;       // opens one (fncFindWorkOrderFromReportScreens)
};

// What the report viewer and the duplicate list share: the text loaded from their file in the
// private temporary folder, the search box with FindNextInReport, the work-order number under a
// double-click, the count of work orders taken at load, and printing through ShowPrinter.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    ~ReportWindow() override;

    // Case-insensitive search of `box` for `text`, on from the last match; "Text Not Found."
    // after the last one, and the next search starts again at the top.
    void FindNextInReport(ReportTextView* box, const QString& text);

    // Prints the text through the print dialog (`PrintFlags` is not used).
    void ShowPrinter(QWidget* frmOwner, qint32 PrintFlags = 0);

    ReportTextView* textBox() const { return m_text; }
    // The text box in the report's typewriter face at the size it has; set only where it differs,
    // so a text shown whole is not laid out again.
    void useReportFace();
    // The highest work-order number now stored: only whole numbers up to it are taken for one
    // (after a gap it runs past the count). Asked when a number is picked, not at load; 0 until
    // the work orders are linked.
    qint64 highestWorkOrder() const;
    static void linkWorkOrders(WorkOrderLinks links);
    static const WorkOrderLinks& workOrderLinks();

    // The printout's type size: the last one the report's writer set.
    void setPrintFontSize(int points) { m_printFontSize = points; }
    int printFontSize() const;

    // Large files are read in pieces while the window is up; these finish the reading.
    bool isLoading() const;
    void finishLoading();

    // The number that a double-click at `position` names: the up to 6 characters from the
    // blank before the word, as text (trimmed), when they make a whole number; empty otherwise.
    QString numberAt(int position) const;

protected:
    struct Design
    {
        QString fileName;        // in the private temporary folder
        QString textName;        // objectName of the text box
        QString textTip;
        QString printTip;        // the print button's design tooltip
        QString closeName;
        bool exportButton = false;
        bool enterFinds = false;   // Enter in the search box acts as Find
        bool openAtLoad = true;    // false: the window opens its text itself (openText)
    };
    ReportWindow(const Design& design, QWidget* parent);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void onWordDoubleClicked(int position) = 0;
    virtual void onKeyTyped(QKeyEvent* event, bool* handled) = 0;
    virtual void onClose() = 0;
    virtual void onNotFound();

    // Shows the file, or the bytes its writer kept of it (see ReportText::open).
    void openText(std::shared_ptr<const ReportText::Feed> kept);
    void resetFindButton();
    void focusSearch();
    void setExportShown(bool shown);

    QPushButton* Command1 = nullptr;   // "&Print"
    QPushButton* closeButton = nullptr;
    QPushButton* exportButton = nullptr;   // the viewer's Command2
    QLabel* Label1 = nullptr;
    QPushButton* cmdFindText = nullptr;
    QLineEdit* txtSearch = nullptr;
    ReportTextView* m_text = nullptr;

private:
    void applyBackground();

    QString m_fileName;
    int m_printFontSize = 0;
    QString m_printerAtLoad;   // empty: the system's default
    bool m_printTipNamed = false;

    // The find state.
    int m_lastMatch = 0;
    bool m_foundBefore = false;
    QString m_lastSearch;
};

// The close-and-focus rules that report captions carry. Each subsystem adds the rows of its own
// lists when it is installed; a caption without a row is a work-order list.
namespace ReportCaptions {

struct FocusTarget
{
    QString window;
    QString control;
};

// The list `caption` is no work-order list: its numbers open nothing, and when it closes the
// focus goes to `control` of `window` (when that window is open). Typing in its text is refused
// with `typingNotice`, or with nothing said when it is empty.
inline const QString CannotType = QStringLiteral("You can't type in this area.");
void add(const QString& caption, const QString& window, const QString& control, const QString& typingNotice = CannotType);

// The window box that takes the focus when the list with this caption closes; nothing for a
// caption of a work-order list (the main window's focus sink then takes it when enabled).
std::optional<FocusTarget> focusOnClose(const QString& caption);
// The lists whose numbers are not work orders.
bool isBarred(const QString& caption);
// What typing in the text of the list `caption` is refused with (empty: nothing said); nothing
// for a work-order list, which says its own.
std::optional<QString> typingNotice(const QString& caption);

} // namespace ReportCaptions
