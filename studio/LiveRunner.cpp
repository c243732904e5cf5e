/*
 * Runs submitted work on a single pool thread and hands results back to the object's own thread.
 * One slot holds the next work, so a newer submission replaces one not yet started, and generation
 * numbers tell whether a finished run is still the newest.
 */
#include "studio/LiveRunner.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <new>

LiveRunner::LiveRunner(QObject *parent) : QObject(parent) {
    // Runs share what they keep between them (fonts and pictures read once).
    pool.setMaxThreadCount(1);
}

LiveRunner::~LiveRunner() {
    // The running task uses this object to post its result, so it must end first.
    pool.waitForDone();
}

void LiveRunner::submit(Work work) {
    const bool wasStale = stale();
    waiting = std::move(work);
    waitingGeneration = ++submittedGeneration;
    if (!wasStale) {
        Q_EMIT staleChanged(true);
    }
    if (!running) {
        startNext();
    }
}

void LiveRunner::startNext() {
    if (!waiting) {
        return;
    }
    running = true;
    Work work = std::move(waiting);
    // A moved-from std::function has no specified state, and emptiness means that nothing waits.
    waiting = nullptr;
    const std::uint64_t generation = waitingGeneration;
    pool.start([this, work = std::move(work), generation] {
        auto result = std::make_shared<PageResult>();
        try {
            *result = work();
        } catch (const std::bad_alloc &) {
            result->usage = tr("out of memory");
        }
        QMetaObject::invokeMethod(
            this, [this, generation, result] { takeResult(generation, result); },
            Qt::QueuedConnection);
    });
}

void LiveRunner::takeResult(std::uint64_t generation, const std::shared_ptr<PageResult> &result) {
    running = false;
    if (generation == submittedGeneration) {
        shownGeneration = generation;
        Q_EMIT finished(*result);
        Q_EMIT staleChanged(false);
    }
    startNext();
}

void LiveRunner::waitForIdle() {
    while (running || waiting) {
        // The result comes as a queued call, so it must be delivered here for running to clear.
        pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}
