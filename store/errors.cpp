/*
 * Stores each failure's message as both UTF-16 and UTF-8, and turns a caught exception back into
 * displayable text.
 */
#include "store/errors.h"

#include <new>

namespace anketer {

Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toStdString())
{
}

QString errorBoxText(const QString &message)
{
    // "Done" and "Done?" gain a stop; "Done!" does not, since '!' has a lower code than '.'.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString messageOf(const std::exception_ptr &error)
{
    try {
        // Rethrowing recovers the type; bad_alloc must be caught before its base std::exception.
        std::rethrow_exception(error);
    } catch (const Exception &exception) {
        return exception.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

void raiseFormatError(int code)
{
    throw EReadError(QStringLiteral("Ошибка в формате входного файла (доп. код #%1)")
                         .arg(code, 3, 10, QLatin1Char('0')));
}

} // namespace anketer
