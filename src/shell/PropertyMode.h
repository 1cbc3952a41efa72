#pragma once

#include <QObject>

class Form1;

// The switch between single- and multiple-property mode, and the opener of the switch window
// Form22 (its menu, and a double-click on the property box).
class PropertyMode final : public QObject
{
    Q_OBJECT

public:
    explicit PropertyMode(Form1& main);

    void mnuMultipleAndSingleProperty_Click();
    void mnuChangeToProperty_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& m_main;
};

void installPropertyMode(Form1& main);
