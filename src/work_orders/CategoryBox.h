#pragma once

#include <QObject>

class MainContext;
class QAbstractButton;
class QComboBox;

// The category box in Address mode: the map button shows while the box holds an address and
// opens the web map search for it.
class CategoryBox final : public QObject
{
    Q_OBJECT

public:
    // `box` is the category box (cmbCategory), `mapButton` the button beside it (Command2); a
    // child of `parent`.
    CategoryBox(MainContext& main, QComboBox* box, QAbstractButton* mapButton, QObject* parent);

    void cmbCategory_Change();
    void Command2_Click();

private:
    QString text() const;

    MainContext& m_main;
    QComboBox* m_box;
    QAbstractButton* m_mapButton;
};
