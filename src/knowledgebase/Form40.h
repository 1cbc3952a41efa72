#pragma once

#include "knowledgebase/Articles.h"

#include <QWidget>

class MainContext;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class ArticleRows;
class QTreeView;
class VbError;

// "Knowledge Base": every article in a list that sorts by its columns, a keyword search over
// all their text, and the doors to adding, opening and the categories.
class Form40 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form40)

public:
    explicit Form40(MainContext& main, QWidget* parent = nullptr);
    ~Form40() override;

    // Only an administrator changes the categories.
    void setAdministrator(bool administrator) { blnIsAdmin = administrator; }
    bool isAdministrator() const { return blnIsAdmin; }
    // The last term searched for, which an article opened from the list shows highlighted.
    const QString& lastSearch() const { return strSearch; }

    // Refills the list with every article, ascending by the sort column.
    void fncReloadListBox();

    void Command1_Click();   // Add
    void Command2_Click();   // Search
    void Command3_Click();   // Reload
    void ListView1_ColumnClick(int column);   // 1-based, as the columns are numbered
    void ListView1_DblClick();
    void mnuCategory_Click();

    int sortColumn() const { return bytSortColumn; }
    int sortDirection() const { return bytSortDirection; }
    bool searchShown() const { return blSearchShown; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the statement and puts its rows in the list; the number of rows listed. Raises VbError
    // when the database refuses it, leaving the list as it was.
    int fill(const Articles::Statement& statement);
    // Shows a database failure; the list keeps what it showed.
    void failed(const VbError& error);
    void setWidths();

    MainContext& m_main;
    QString strSearch;
    bool blnIsAdmin = false;
    int bytSortColumn = Articles::SubjectColumn;
    int bytSortDirection = Articles::Ascending;
    bool blSearchShown = false;

    QTreeView* ListView1 = nullptr;
    ArticleRows* m_rows = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text1 = nullptr;
};
