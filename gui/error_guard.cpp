#include "gui/error_guard.h"

#include "gui/dialogs.h"
#include "store/errors.h"

#include <exception>
#include <new>

namespace anketer {

void ErrorGuard::run(const std::function<void()> &handler) noexcept
{
    if (m_stopped)
        return;
    try {
        handler();
    } catch (const Exception &error) {
        report(error.message());
    } catch (const std::bad_alloc &) {
        report(QStringLiteral("Out of memory."));
    } catch (const std::exception &error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
}

void ErrorGuard::report(const QString &message) noexcept
{
    // Showing the box can fail only for want of memory; nothing is left to do then.
    try {
        m_dialogs.showError(errorBoxText(message), applicationTitle(), m_parent);
    } catch (...) {
    }
}

} // namespace anketer
