#pragma once

// The rows of a test that a window fits its contents at any font: the system font and a large
// one, and the application's font set to the row's size while the test runs.
#include <QApplication>
#include <QFont>
#include <QTest>

namespace FontRows {

inline void add()
{
    QTest::addColumn<int>("points");
    QTest::newRow("system font") << 0;
    QTest::newRow("large font") << 16;
}

// The application's font at `points` (0: as it is) until this goes.
class Applied
{
public:
    explicit Applied(int points)
        : m_before(QApplication::font())
    {
        if (points) {
            QFont large = m_before;
            large.setPointSize(points);
            QApplication::setFont(large);
        }
    }
    ~Applied() { QApplication::setFont(m_before); }
    Applied(const Applied&) = delete;
    Applied& operator=(const Applied&) = delete;

private:
    QFont m_before;
};

} // namespace FontRows
