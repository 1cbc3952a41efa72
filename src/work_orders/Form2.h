#pragma once

#include "common/reports/ReportWindow.h"

#include <functional>

// The duplicate list over "dupe.vlm": the outstanding work orders of the unit of the new order
// being entered. A double-click on one of them offers to open it in place of the new order.
class Form2 final : public ReportWindow
{
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

    // A fresh list over the file, captioned and shown.
    static Form2* showDupeList(const QString& caption, int fontSize = 0);

    // The main window's routine that cancels the new order and opens the one numbered `number`,
    // as written (fncFindWorkOrderFromDupScreen); the duplicate check installs it.
    using DupScreenOpener = std::function<void(const QString& number)>;
    static void setFindWorkOrderFromDupScreen(DupScreenOpener opener);

protected:
    void onWordDoubleClicked(int position) override;
    void onKeyTyped(QKeyEvent* event, bool* handled) override;
    void onClose() override;
    void onNotFound() override;
};
