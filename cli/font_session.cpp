/*
 * Puts a filter in front of Qt's message handler and, where no application object exists yet,
 * creates one to supply fonts; the destructor takes both away again.
 */
#include "cli/font_session.h"

#include <QGuiApplication>

namespace anketer {

namespace {

QtMessageHandler s_previous = nullptr;

void passOnlyCritical(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && s_previous != nullptr)
        s_previous(type, context, text);
}

} // namespace

FontSession::FontSession() : m_previousHandler(qInstallMessageHandler(&passOnlyCritical))
{
    s_previous = m_previousHandler;
    if (QCoreApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The arguments must outlive the application.
    static char name[] = "anketer-cli";
    static char *argv[] = {name, nullptr};
    static int argc = 1;
    m_application = std::make_unique<QGuiApplication>(argc, argv);
}

FontSession::~FontSession()
{
    // The application goes first, so that what Qt reports while it shuts down still meets the
    // filter. The pointer is null when an application existed before the session.
    m_application.reset();
    qInstallMessageHandler(m_previousHandler);
}

} // namespace anketer
