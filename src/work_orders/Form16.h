#pragma once

#include "work_orders/PickList.h"
#include "work_orders/PickListDesign.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListView;
class QPushButton;
class PickListModel;

// The pick-list window, one class for the five lists (Form16 to Form19, Form29; the Design says
// which): the entries of its file sorted, Add New and Delete, and a double-click that puts the
// entry into the box that opened it and closes the window. Closing writes the file back.
class Form16 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form16)

public:
    struct Design {
        PickListKind kind = PickListKind::AssignedTo;
        PickListLabels labels;
        long backgroundColour = 0;
        // Puts a picked entry where it belongs (the receiving box, focused, text selected when
        // the list's design says so); Form16 passes its bytWhereFrom.
        std::function<void(const QString&, int bytWhereFrom)> insert;
        std::function<void()> onClose;   // Form29 lets the unit box complain again
    };

    explicit Form16(Design design, QWidget* parent = nullptr);
    ~Form16() override;

    quint8 bytWhereFrom = 0;   // Form16: where the picked name goes

    // Shows the list of `design`, loading it when it is not open yet.
    static Form16* open(Design design);

    void Command1_Click();   // Add New
    void Command2_Click();   // Delete
    void list_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEntries(int current = -1);
    int highlighted() const;   // the row the user chose, or -1
    void save();

    Design m_design;
    PickList m_entries;
    PickListModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QLineEdit* m_sink = nullptr;
};
