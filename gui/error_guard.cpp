#include "gui/error_guard.h"

#include "gui/dialogs.h"
#include "store/errors.h"

#include <exception>

namespace anketer {

void ErrorGuard::run(const std::function<void()> &handler) noexcept
{
    if (m_stopped)
        return;
    try {
        handler();
    } catch (...) {
        report(messageOf(std::current_exception()));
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
