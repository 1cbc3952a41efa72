#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The history of a text's edits, kept in the text's own positions: what Undo and Redo put back.
// It holds the text itself, so that whatever shows it can be checked against it and rebuilt from
// it. The body box keeps one for the article, whose long paragraphs it holds cut into pieces: the
// cuts are the box's, never the history's.
class EditHistory final
{
public:
    // At `at` of the text, `removed` characters gave way to `inserted`.
    struct Change
    {
        qsizetype at = 0;
        qsizetype removed = 0;
        QString inserted;
    };

    // Starts over from `text`, with nothing to undo or redo.
    void reset(QString text);
    const QString& text() const { return m_text; }

    // The text's `removed` characters at `at` gave way to `inserted`: a step, or a part of the
    // last one when it types on from it or erases on beside it (Backspace or Delete again). False
    // when the range is not in the text (nothing is recorded) or nothing changed.
    bool edit(qsizetype at, qsizetype removed, QStringView inserted);
    // The text is now `now`, however it came to be: the step from the text as it was.
    bool replace(const QString& now);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // Undoes the last step done, or does again the last one undone: the change it makes to the
    // text, which the text already holds. None when there is nothing to undo or redo.
    std::optional<Change> undo();
    std::optional<Change> redo();

private:
    struct Step
    {
        qsizetype at = 0;
        QString removed;
        QString inserted;
    };
    void remember(Step step);
    static bool merge(Step& last, const Step& next);

    QString m_text;
    std::vector<Step> m_steps;
    size_t m_done = 0;
    bool m_mergeable = false;
};
