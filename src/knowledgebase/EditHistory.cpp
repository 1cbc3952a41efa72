#include "knowledgebase/EditHistory.h"

#include <algorithm>
#include <utility>

void EditHistory::reset(QString text)
{
    m_text = std::move(text);
    m_steps.clear();
    m_done = 0;
    m_mergeable = false;
}

bool EditHistory::edit(qsizetype at, qsizetype removed, QStringView inserted)
{
    if (at < 0 || removed < 0 || at > m_text.size() || removed > m_text.size() - at)
        return false;
    const QStringView was = QStringView(m_text).mid(at, removed);
    // Their common ends left out: a change that only touched a format is none.
    const qsizetype common = std::min(was.size(), inserted.size());
    const qsizetype prefix = std::mismatch(inserted.cbegin(), inserted.cbegin() + common, was.cbegin()).first - inserted.cbegin();
    qsizetype suffix = 0;
    while (suffix < common - prefix && inserted.at(inserted.size() - 1 - suffix) == was.at(was.size() - 1 - suffix))
        ++suffix;
    if (prefix == common && was.size() == inserted.size())
        return false;
    Step step{at + prefix, was.mid(prefix, was.size() - suffix - prefix).toString(),
              inserted.mid(prefix, inserted.size() - suffix - prefix).toString()};
    m_text.replace(step.at, step.removed.size(), step.inserted);
    remember(std::move(step));
    return true;
}

bool EditHistory::replace(const QString& now)
{
    return edit(0, m_text.size(), now);
}

void EditHistory::remember(Step step)
{
    m_steps.resize(m_done);
    if (!(m_mergeable && m_done > 0 && merge(m_steps.back(), step))) {
        m_steps.push_back(std::move(step));
        ++m_done;
    }
    m_mergeable = true;
}

// Typing on, and Backspace or Delete again, make one step, as a text box's own history has it; a
// paste after typing is a step of its own (one character, or a pair of halves, is typed).
bool EditHistory::merge(Step& last, const Step& next)
{
    const bool typed = next.inserted.size() == 1 || (next.inserted.size() == 2 && next.inserted.at(0).isHighSurrogate());
    if (next.removed.isEmpty() && typed && !last.inserted.isEmpty() && next.at == last.at + last.inserted.size()) {
        last.inserted += next.inserted;
        return true;
    }
    if (!next.inserted.isEmpty() || !last.inserted.isEmpty())
        return false;
    if (next.at == last.at) {   // Delete again
        last.removed += next.removed;
        return true;
    }
    if (next.at + next.removed.size() == last.at) {   // Backspace again
        last.removed.prepend(next.removed);
        last.at = next.at;
        return true;
    }
    return false;
}

std::optional<EditHistory::Change> EditHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    const Step& s = m_steps.at(--m_done);
    m_mergeable = false;
    m_text.replace(s.at, s.inserted.size(), s.removed);
    return Change{s.at, s.inserted.size(), s.removed};
}

std::optional<EditHistory::Change> EditHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    const Step& s = m_steps.at(m_done++);
    m_mergeable = false;
    m_text.replace(s.at, s.removed.size(), s.inserted);
    return Change{s.at, s.removed.size(), s.inserted};
}
