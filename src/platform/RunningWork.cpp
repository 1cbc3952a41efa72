/*
 * Keeps every live RunningWork in one function-local vector in the order they were made, so the
 * last entry is the innermost loop; constructors append, destructors remove, and the static
 * queries read that list.
 */
#include "platform/RunningWork.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<RunningWork*>& listed()
{
    static std::vector<RunningWork*> works;
    return works;
}

} // namespace

RunningWork::RunningWork(QString what, std::function<void()> cancel)
    : m_what(std::move(what))
    , m_cancel(std::move(cancel))
{
    listed().push_back(this);
}

RunningWork::~RunningWork()
{
    auto& works = listed();
    works.erase(std::remove(works.begin(), works.end(), this), works.end());
}

bool RunningWork::any()
{
    return !listed().empty();
}

QStringList RunningWork::running()
{
    QStringList names;
    for (const RunningWork* w : listed())
        names << w->m_what;
    return names;
}

void RunningWork::cancelAll()
{
    // A cancel may end other work as it runs: each is looked up again before it is asked.
    const std::vector<RunningWork*> snapshot = listed();
    // Walks a copy from the back, so the innermost work is asked first even when a cancel removes
    // entries from the live list.
    for (auto it = snapshot.crbegin(); it != snapshot.crend(); ++it) {
        const auto& works = listed();
        if (std::find(works.begin(), works.end(), *it) == works.end())
            continue;
        RunningWork& work = **it;
        work.m_cancelled = true;
        if (work.m_cancel)
            work.m_cancel();
    }
}
