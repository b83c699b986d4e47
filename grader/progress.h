#pragma once
// A progress bar on standard error, only when it is a terminal and only once
// grading has taken a second: "[#######.............] 12/60".

#include <QElapsedTimer>
#include <QString>

namespace grader {

class Progress {
public:
    explicit Progress(int total);
    ~Progress();
    // Draws the bar with `done` programs graded, when it is due.
    void show(int done);
    // Clears the bar's line, before other output goes to the terminal.
    void hide();

private:
    int m_total;
    int m_done = 0;
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
};

} // namespace grader
