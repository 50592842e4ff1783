// Long work on the user-interface thread in short turns of the event loop. Between turns the
// windows repaint and timers run; what the user types or clicks meanwhile is dropped, but for
// Escape, which stops the work before its next turn.
#pragma once

#include <QDeadlineTimer>

#include <functional>

class WorkInTurns
{
public:
    // How long one turn may take before the event loop runs again.
    static constexpr int kTurnMilliseconds = 10;

    // Whether Escape stops the work. Work that has begun to change what it cannot take back
    // runs to its end; Escape is dropped as any other key.
    enum class Stop { OnEscape, Never };

    // Runs `turn` (it works until the deadline passes and returns true once everything is done)
    // until it is done or Escape is pressed; `afterTurn` runs after every turn that did not end
    // the work, to show progress. True when the work ran to its end, false when it was stopped.
    static bool run(const std::function<bool(const QDeadlineTimer &)> &turn,
                    const std::function<void()> &afterTurn = {}, Stop stop = Stop::OnEscape);

    // Whether a run is under way (a command started meanwhile must wait its turn).
    static bool running();

    // Tests: turns this long (0: each turn does the least it can), so a small collection also
    // takes several turns. A negative value restores the normal length.
    static void setTurnMillisecondsForTests(int milliseconds);
};
