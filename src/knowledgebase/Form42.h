#pragma once

#include <QWidget>

#include <functional>

class ArticleBoxes;
class MainContext;
class QPushButton;

// "Add a Knowledge Base Article": a new article, shown modally by the list window.
class Form42 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form42)

public:
    explicit Form42(MainContext& main, QWidget* parent = nullptr);
    ~Form42() override;

    // The list's refill after the article was added.
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }

    void Command1_Click();   // Save

    // Whether there is a category to file an article under; says so when there is none, before
    // anything is typed (the category editor is behind this window, out of reach).
    bool hasCategories() const;

protected:
    // Asks before a typed article is dropped.
    void closeEvent(QCloseEvent* event) override;

private:
    MainContext& m_main;
    int m_categories = -1;   // in the category box; -1 when they could not be read
    bool m_saved = false;
    std::function<void()> m_reload;
    ArticleBoxes* m_boxes = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};
