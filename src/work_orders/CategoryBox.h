#pragma once

#include <QObject>

class Form1;

// The category box in Address mode: the map button shows while the box holds an address and
// opens the web map search for it.
class CategoryBox final : public QObject
{
    Q_OBJECT

public:
    static CategoryBox& install(Form1& main);
    // The box holds an address (the caption beside it says so) rather than a category.
    static bool addressMode(const Form1& main);

    void cmbCategory_Change();
    void Command2_Click();

private:
    explicit CategoryBox(Form1& main);

    Form1& m_main;
};
