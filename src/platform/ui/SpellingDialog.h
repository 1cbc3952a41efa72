#pragma once

#include <QDialog>

#include <exception>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class SpellingSession;

// The spelling dialog: the word that is not in the dictionary shown in its line, the
// suggestions, and the buttons to change it (here or everywhere), ignore it (here or
// everywhere), add it to the user's word list, or cancel the check. It accepts itself when the
// session reaches the end of the text.
class SpellingDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit SpellingDialog(SpellingSession& session, QWidget* parent = nullptr);

    // A checker fault stops the dialog (rejected); the fault is kept here for the caller.
    std::exception_ptr failure() const { return m_failure; }

private:
    template <typename Step>
    void run(Step step);
    void showWord();

    SpellingSession& m_session;
    QTextEdit* m_context = nullptr;
    QLineEdit* m_changeTo = nullptr;
    QListWidget* m_suggestions = nullptr;
    QPushButton* m_change = nullptr;
    std::exception_ptr m_failure;
};
