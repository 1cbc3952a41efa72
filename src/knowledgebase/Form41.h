#pragma once

#include "knowledgebase/Articles.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

class ArticleBoxes;
class MainContext;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// "Edit a Knowledge Base Article": one article of the knowledge base to read, change, save,
// delete, print or export. The list window sets intRecNum, loads it and shows it modally.
class Form41 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form41)

public:
    explicit Form41(MainContext& main, QWidget* parent = nullptr);
    ~Form41() override;

    // The article the window reads at load(), and holds after a save (a new one's number).
    void setRecordNumber(qint64 number) { intRecNum = number; }
    qint64 recordNumber() const { return intRecNum; }

    // What the article window takes from the list that opened it: the last search term, shown
    // highlighted, and the list's refill after a change.
    struct List
    {
        QString search;
        std::function<void()> reload;
    };
    void setList(List list) { m_list = std::move(list); }

    // Reads article intRecNum into the boxes. False when it no longer exists: the user has been
    // told, and the window closes itself.
    bool load();

    void Command1_Click();   // Save
    void Command2_Click();   // Delete
    void Command3_Click();   // Exit
    void mnuPrint_Click();
    void mnuExport_Click();

    bool isDirty() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Save's steps 4 and 5; false when nothing was stored (the user has been told why).
    bool store(bool quiet);
    void reloadList() const;
    void closeGone();

    MainContext& m_main;
    qint64 intRecNum = 0;
    QDate dtModifiedDate;
    Articles::Version m_read;   // the article as shown, to know whether another computer saved it since
    List m_list;
    bool blSaveDeclined = false;
    bool m_closingAfterDelete = false;
    ArticleBoxes* m_boxes = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text3 = nullptr;
};
