#pragma once

#include "common/reports/ReportWindow.h"

#include <functional>

class MainContext;

// The duplicate list over "dupe.vlm": the outstanding work orders of the unit of the new order
// being entered. A double-click on one of them offers to open it in place of the new order.
class Form2 final : public ReportWindow
{
    Q_OBJECT

public:
    // What a double-click on an order number does once the user said Yes, in add mode only: the
    // new order gives way to the one numbered `number`, as written (fncFindWorkOrderFromDupScreen).
    using DupScreenOpener = std::function<void(const QString& number)>;

    Form2(MainContext& main, DupScreenOpener opener, QWidget* parent = nullptr);

    // A fresh list over the file, captioned and shown.
    static Form2* showDupeList(MainContext& main, const QString& caption, DupScreenOpener opener, int fontSize = 0);

protected:
    void onWordDoubleClicked(int position) override;
    void onKeyTyped(QKeyEvent* event, bool* handled) override;
    void onClose() override;
    void onNotFound() override;

private:
    MainContext& m_main;
    DupScreenOpener m_opener;
};
