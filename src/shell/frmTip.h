#pragma once

#include <QRandomGenerator>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The tip of the day: one line of "TIPOFDAY.vlm" at random, the date and time, and the choice
// whether it opens at start-up (the key tips).
class frmTip final : public QWidget
{
    Q_OBJECT

public:
    explicit frmTip(long backgroundColour, QWidget* parent = nullptr);
    ~frmTip() override;

    // Reads every line of the file as a tip and shows one at random; false when the path is
    // empty or the file cannot be read (the window then says so).
    bool LoadTips(const QString& path);
    // Shows the tip at the current index; nothing while there is no tip.
    void DisplayCurrentTip();

    void cmdOK_Click();
    void cmdNextTip_Click();
    void Timer1_Timer();

    static QString notFoundText();
    // Tests: the uniform numbers in [0, 1) the random tip is chosen by, in place of the
    // generator seeded from the clock. An empty function goes back to the generator.
    using Uniform = std::function<double()>;
    static void setUniformForTest(Uniform uniform);

Q_SIGNALS:
    // The window is being unloaded.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRandomTip();
    void showBoxTip();

    QFrame* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QLabel* lbDataAndTime = nullptr;
    QTimer* Timer1 = nullptr;
    QLineEdit* Text1 = nullptr;

    QStringList m_tips;
    qint32 m_currentTip = 0;   // from 1; 0 while none is shown
    QRandomGenerator m_random;
};
