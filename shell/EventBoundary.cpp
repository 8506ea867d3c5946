/*
 * Runs handlers and shows the exceptions they throw, until Close sets a flag, never cleared here,
 * that silences both Run and Report.
 */
#include "shell/EventBoundary.h"

#include "shell/Application.h"
#include "shell/Exception.h"

namespace EventBoundary {

namespace {
bool closed = false;
} // namespace

void Run(const std::function<void()>& handler)
{
    if (closed)
        return;
    try {
        handler();
    } catch (const Exception& e) {
        // Caught ahead of its base std::exception, whose clause would rebuild it from what().
        Application->ShowException(e);
    } catch (const std::exception& e) {
        Application->ShowException(Exception(QString::fromLocal8Bit(e.what())));
    }
}

void Report(const Exception& e)
{
    if (!closed)
        Application->ShowException(e);
}

void Close()
{
    closed = true;
}

bool Closed()
{
    return closed;
}

} // namespace EventBoundary
