#pragma once

#include "studio/PageResult.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>

// Runs a page's work off the window's thread, one run at a time: a newer
// run supersedes those waiting, and the result of a run that was superseded
// while it ran is dropped, so only the newest settings' result is shown.
class LiveRunner : public QObject {
    Q_OBJECT

public:
    using Work = std::function<PageResult()>;

    explicit LiveRunner(QObject *parent = nullptr);
    ~LiveRunner() override;

    // Runs `work` once the run under way, if any, ends.
    void submit(Work work);
    // Whether the newest submitted run's result is not in yet.
    bool stale() const { return shownGeneration != submittedGeneration; }
    // Waits for every run to end (tests, and the window closing).
    void waitForIdle();

Q_SIGNALS:
    void finished(const PageResult &result);
    void staleChanged(bool stale);

private:
    void startNext();
    void takeResult(std::uint64_t generation, const std::shared_ptr<PageResult> &result);

    QThreadPool pool;
    Work waiting;
    bool running = false;
    std::uint64_t submittedGeneration = 0;
    std::uint64_t waitingGeneration = 0;
    std::uint64_t shownGeneration = 0;
};
