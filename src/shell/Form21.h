#pragma once

#include "platform/Database.h"
#include "common/records/RecordWindow.h"

#include <QList>

#include <array>
#include <initializer_list>

class Form1;
class MainContext;
class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace PropertyRecord {
struct TextColumn;
}

// "Add & Edit Properties": the companies and properties of multiple-property mode, one row of
// Property_Name at a time over a connection of its own, and their list. Editing a row here does
// not change the current property; the switch window makes a row current.
class Form21 final : public RecordWindow
{
    Q_OBJECT

public:
    explicit Form21(MainContext& main, QWidget* parent = nullptr);
    ~Form21() override;

    void mnuAllCompanies_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Menus
    {
        QAction* all = nullptr;     // the list of every property
        QAction* first = nullptr;
        QAction* last = nullptr;
    };
    // The window in its parts, top to bottom, then the browser over Property_Name.
    Menus buildMenus(QGridLayout* layout);
    QWidget* makeBox(QWidget* owner, const PropertyRecord::TextColumn& column, const char* name, const char* tip);
    QGroupBox* buildBoxes(QGridLayout* layout);
    QGroupBox* buildSections(QGridLayout* layout);
    static void boldFrameTitles(std::initializer_list<QGroupBox*> frames);
    Buttons buildButtons(QGridLayout* layout);
    void setUpBrowser(const Buttons& buttons, const Menus& menus);

    struct Box
    {
        const PropertyRecord::TextColumn* column;
        QWidget* widget;   // a QLineEdit, or a QPlainTextEdit for the lines of several rows
    };

    QString boxText(const Box& box) const;
    void setBoxText(const Box& box, const QString& text);
    void trimBoxes();
    void clearBoxes();
    bool nameGiven();
    void sectionClicked(int index, bool ticked);
    void setSections(const std::array<bool, 4>& ticks);   // no rule runs
    void soleSection();   // at most one section box stays ticked

    MainContext& m_main;
    Database m_db;
    QList<Box> m_boxes;
    QLineEdit* Text3 = nullptr;
    QCheckBox* m_check[6] = {};   // Check1 ... Check5
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QLineEdit* Text4 = nullptr;
    bool m_settingSections = false;
};

// Teaches the window registry to make Form21 for this main window.
void installPropertyEditor(Form1& main);
